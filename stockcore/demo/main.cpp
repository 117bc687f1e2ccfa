// torvel-demo-stock: seeds the demo installation's food stock database (see DemoStock.h).
//   torvel-demo-stock <stock database>
// Run again, it keeps what an earlier run wrote.
#include <QCoreApplication>
#include <QTextStream>

#include <exception>

#include "platform/core/Clock.h"
#include "platform/db/Error.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/demo/DemoDailySheet.h"
#include "stockcore/demo/DemoStock.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: torvel-demo-stock <stock database>\n";
        return 2;
    }
    globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
    try {
        stock::TdmMain dm(args[0]);
        stock::WorkingState state;
        stock::demo::seedDemoStock(dm, state, core::Clock::today());
        stock::demo::seedDemoDailySheet(dm, state);
    } catch (const db::Error& e) {
        err << e.text() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}
