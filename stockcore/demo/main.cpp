// torvel-demo-stock: seeds the demo installation's food stock database (see DemoStock.h).
//   torvel-demo-stock <stock database>
// Run again, it keeps what an earlier run wrote.
//   torvel-demo-stock --older-milk-subsidy <stock database>
// then puts the seeded database back to the milk-subsidy categories of before the
// switch-over (milkswitch/OlderForm.h), to try milkswitch on it.
#include <QCoreApplication>
#include <QTextStream>

#include <exception>

#include "milkswitch/OlderForm.h"
#include "platform/core/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/demo/DemoStock.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    const bool older = !args.isEmpty() && args[0] == QLatin1String("--older-milk-subsidy");
    if (older)
        args.removeFirst();
    if (args.size() != 1) {
        err << "usage: torvel-demo-stock [--older-milk-subsidy] <stock database>\n";
        return 2;
    }
    globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
    try {
        {
            stock::TdmMain dm(args[0]);
            stock::WorkingState state;
            stock::demo::seedDemoStock(dm, state, core::Clock::today());
        }
        // On a connection of its own: the schema changes once the seed's data module is gone.
        db::Database d(QStringLiteral("IBDatabase"));
        if (older) {
            d.attach(args[0], db::Credentials::suite());
            if (!milkswitch::makeOlderDemoDatabase(d))
                QTextStream(stdout) << "The food stock database already has milk-subsidy "
                                       "articles or an unfinished switch-over: left as it is.\n";
        }
    } catch (const db::Error& e) {
        err << e.text() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}
