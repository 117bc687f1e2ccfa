// torvel-demo-stock: seeds the demo installation's food stock database (see DemoStock.h).
//   torvel-demo-stock <stock database> [<establishment>]
// With the establishment, it also writes the financial application's revenue files of that
// establishment in the folder "dovren" beside the database.
// Run again, it keeps what an earlier run wrote.
//   torvel-demo-stock --older-milk-subsidy <stock database> [<establishment>]
// then puts the seeded database back to the milk-subsidy categories of before the
// switch-over (milkswitch/OlderForm.h), to try milkswitch on it.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <exception>

#include "milkswitch/OlderForm.h"
#include "platform/core/Clock.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "stock/demo/DemoRevenue.h"
#include "stock/demo/DemoStock.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    const bool older = !args.isEmpty() && args[0] == QLatin1String("--older-milk-subsidy");
    if (older)
        args.removeFirst();
    if (args.size() != 1 && args.size() != 2) {
        err << "usage: torvel-demo-stock [--older-milk-subsidy] <stock database> "
               "[<establishment>]\n";
        return 2;
    }
    globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
    try {
        {
            stock::TdmMain dm(args[0]);
            stock::WorkingState state;
            // TORVEL_DEMO_YEAR: a demo of an earlier year, seeded on 15 November of that year,
            // so that its year-end closing can be tried at any time of the current year.
            QDate today = core::Clock::today();
            const int year = qEnvironmentVariableIntValue("TORVEL_DEMO_YEAR");
            const bool earlierYear = year > 2000 && year < today.year();
            if (earlierYear)
                today = QDate(year, 11, 15);
            // The past month's sheets count their days, over which the realised revenue seed
            // spreads the month's revenue.
            stock::demo::seedDemoStock(dm, state, today, stock::demo::DemoPast::LastMonth);
            if (earlierYear)
                stock::demo::seedWorkingDate(dm, today);
            if (args.size() == 2)
                stock::demo::seedDemoRevenue(dm, state,
                    QFileInfo(args[0]).absoluteDir().filePath(QStringLiteral("dovren")), args[1]);
        }
        // On a connection of its own: the schema changes once the seed's data module is gone.
        if (older) {
            db::Database d(QStringLiteral("IBDatabase"));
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
