// A second workstation for the movement engine's tests: posts exits of one article, each
// in a save of its own, and saves again when another workstation held a row too long.
//   movement_worker <database> <article id> <count> <quantity>
// Exit code 0 when every exit was saved; the number of saves tried again goes to stdout.
#include <QCoreApplication>
#include <QDate>

#include <cstdio>

#include "platform/core/NumberFormat.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "purchasing/engine/MovementEngine.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    const QStringList a = app.arguments();
    if (a.size() != 5) {
        std::fprintf(stderr, "usage: movement_worker <database> <article id> <count> <quantity>\n");
        return 2;
    }
    const qint64 article = a[2].toLongLong();
    const int count = a[3].toInt();
    const double quantity = a[4].toDouble();
    purchasing::EngineState state;
    state.nbDecimales = 2;
    state.domain = QStringLiteral("GAL");
    state.activity = 1;
    int again = 0;
    try {
        db::Database d;
        d.attach(a[1], db::Credentials::suite());
        for (int i = 0; i < count; ++i) {
            for (int attempt = 0;; ++attempt) {
                try {
                    db::Save save(d);
                    purchasing::MovementEngine engine(save, state);
                    purchasing::Movement m;
                    m.date = QDate(2024, 3, 12);
                    m.articleId = article;
                    m.quantity = quantity;
                    m.unitPrice = 1;
                    m.exitType = QStringLiteral("1");
                    engine.addExit(m);
                    save.commit();
                    break;
                } catch (const db::Error& e) {
                    if (!e.isLockConflict() || attempt == 50)
                        throw;
                    ++again;
                }
            }
        }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    std::printf("%d\n", again);
    return 0;
}
