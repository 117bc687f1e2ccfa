#include "stock/demo/DemoRevenue.h"

#include <QDir>

#include <stdexcept>
#include <vector>

#include "budget/data/RevenueFigures.h"
#include "budget/data/TDmBudget.h"
#include "budget/revenue/RevenueFiles.h"
#include "budget/revenue/RevenueWrites.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"

namespace stock::demo
{
namespace
{

// The forecast: 52 000 of boarders, 31 000 of half-boarders (nets 47 000 and 29 500), 4 000
// of meals sold; RCT 3 000, FCSH 2 000, CUCF 1 500; other CUCF 500; account 6011 of 800.
budget::RevenueEntry forecast()
{
    budget::RevenueEntry e;
    e.brut = { 52000, 31000, 0, 0, 4000, 0, 0, 0 };
    e.net = { 47000, 29500, 0, 0, 4000, 0, 0, 0 };
    e.rct = 3000;
    e.fcsh = 2000;
    e.cucf = 1500;
    e.cucf2 = 500;
    e.depenses = { 0, 0, 300, 0 };
    e.comptes = { { QStringLiteral("6011"), 800, 0, false } };
    return e;
}

// One month collected: a ninth of the forecast, more or less.
budget::RevenueEntry realised()
{
    budget::RevenueEntry e;
    e.brut = { 5900, 3500, 0, 0, 420, 0, 0, 0 };
    e.net = { 5190, 3500, 0, 0, 420, 0, 0, 0 }; // the deductions taken from the boarders
    e.rct = 330;
    e.fcsh = 220;
    e.cucf = 160;
    e.cucf2 = 50;
    e.comptes = { { QStringLiteral("6011"), 90, 800, true } };
    return e;
}

budget::EntryTotals totalsOf(const budget::RevenueEntry& e)
{
    budget::EntryAmounts a;
    a.brut = e.brut;
    a.net = e.net;
    a.rct = e.rct;
    a.fcsh = e.fcsh;
    a.cucf = e.cucf;
    a.cucf2 = e.cucf2;
    a.depenses = e.depenses;
    for (const budget::AccountRow& c : e.comptes)
        a.comptes += c.montant;
    return budget::entryTotals(a);
}

// The theoretical and real working days of each month, in the order of the periods and
// months: the real ones as the confirmed daily sheets counted them.
struct MonthDays {
    int period = 0;
    int theoretical = 0;
    int real = 0;
};

std::vector<MonthDays> monthDays(TdmMain& dm)
{
    std::vector<MonthDays> days;
    db::readEachRow(dm.STOCKDatabase,
        QStringLiteral("SELECT T.JTF_NUMPER, T.JTF_NBJTMOIS, R.JRF_NBJRMOIS "
                       "FROM JOURSTHEORIQUES T LEFT JOIN JOURSREELS R ON R.ACT_ID = 1 "
                       "AND R.JRF_NUMPER = T.JTF_NUMPER AND R.JRF_NUMMOIS = T.JTF_NUMMOIS "
                       "ORDER BY T.JTF_NUMPER, T.JTF_NUMMOIS"),
        {}, [&](const db::Query& q) {
            days.push_back({ q.field(0).toInt(), q.field(1).toInt(), q.field(2).toInt() });
        });
    return days;
}

void seedForecast(TdmMain& dm, WorkingState& state)
{
    int year = 0;
    for (const MonthDays& m : monthDays(dm))
        year += m.theoretical;
    const budget::RevenueEntry e = forecast();
    const double jour = budget::creditPerDay(totalsOf(e).totalNet, year, state.FNbDecimales);
    budget::TDmBudget module(dm, state);
    db::Save save(dm.STOCKDatabase);
    budget::storeForecast(save, module, e, false,
        state.dateTravail().isValid() ? state.dateTravail() : QDate::currentDate(), jour, 0.0);
    save.commit();
    state.FPrevisionRecette = QStringLiteral("O");
}

// The realised revenue of the month the daily sheets counted, saved as the realised revenue
// dialog saves it: the year's food revenue spread over the months by their real days (none
// without a counted day), and its difference to the forecast spread by the theoretical days,
// month by month as shown, period by period.
void seedRealised(TdmMain& dm, WorkingState& state)
{
    const std::vector<MonthDays> days = monthDays(dm);
    if (days.empty())
        return;
    int theoretical = 0;
    int real = 0;
    for (const MonthDays& m : days) {
        theoretical += m.theoretical;
        real += m.real;
    }
    const budget::RevenueEntry e = realised();
    const double food = totalsOf(e).nourriture;
    const double planned = totalsOf(forecast()).nourriture;
    const int nb = state.FNbDecimales;
    double recette = 0;
    double difference = 0;
    for (int p = 1; p <= 3; ++p) {
        std::vector<int> realDays;
        std::vector<int> theoreticalDays;
        for (const MonthDays& m : days)
            if (m.period == p) {
                realDays.push_back(m.real);
                theoreticalDays.push_back(m.theoretical);
            }
        const std::vector<double> months = budget::spreadByDays(food, realDays, real);
        const std::vector<double> plan
            = budget::spreadByDays(planned, theoreticalDays, theoretical);
        double periodRecette = 0;
        double periodDifference = 0;
        for (size_t m = 0; m < months.size(); ++m) {
            periodRecette += months[m];
            periodDifference += budget::amountOrZero(budget::amountText(months[m], nb))
                - budget::amountOrZero(budget::amountText(plan[m], nb));
        }
        recette += periodRecette;
        difference += periodDifference;
    }
    budget::TDmBudget module(dm, state);
    db::Save save(dm.STOCKDatabase);
    budget::storeRealised(save, module, e, false, recette, difference);
    save.commit();
}

} // namespace

void seedDemoRevenue(
    TdmMain& dm, WorkingState& state, const QString& dovrenFolder, const QString& uaj)
{
    if (db::firstValue(
            dm.STOCKDatabase, QStringLiteral("SELECT COUNT(*) FROM BUDGET WHERE BUD_NUM = 0"))
            .toInt64()
        == 0)
        seedForecast(dm, state);
    if (db::firstValue(
            dm.STOCKDatabase, QStringLiteral("SELECT COUNT(*) FROM RECETTE WHERE RCP_NUMPER = 0"))
            .toInt64()
        == 0)
        seedRealised(dm, state);

    // The files of the financial application: the same forecast a little raised, and the
    // realised revenue of two months.
    QDir().mkpath(dovrenFolder);
    const QDir folder(dovrenFolder);
    const int annee = state.FAnneeExercice.toInt();
    const QHash<QString, double> prevision { { "INTERNATB", 53000 }, { "INTERNATN", 48000 },
        { "DP_FORFB", 31500 }, { "DP_FORFN", 30000 }, { "RP_B", 4200 }, { "RP_N", 4200 },
        { "MGLOBRPI", 3000 }, { "MGLOBFCSH", 2000 }, { "MGLOBPCC", 2100 }, { "PCCAJOU", 700 },
        { "PCCDED", 100 }, { "REPAS", 300 } };
    QHash<QString, double> recette = prevision;
    recette.remove(QStringLiteral("PCCAJOU"));
    recette.remove(QStringLiteral("PCCDED"));
    const QHash<QString, double> realisedColumns { { "PCCAJOUN", 700 }, { "PCCDEDN", 100 },
        { "INTERNATR", 11800 }, { "DP_FORFR", 7000 }, { "RP_R", 850 }, { "MGLOBRPIR", 660 },
        { "MGLOBFCSHR", 440 }, { "MGLOBPCCR", 420 }, { "PCCAJOUR", 110 }, { "PCCDEDR", 10 },
        { "REPAS_R", 60 } };
    for (auto it = realisedColumns.begin(); it != realisedColumns.end(); ++it)
        recette.insert(it.key(), it.value());
    if (!budget::writeRevenueFile(
            folder.filePath(QStringLiteral("FTTORVEL.DBF")), true, uaj, annee, prevision)
        || !budget::writeRevenueFile(
            folder.filePath(QStringLiteral("CBTORVEL.DBF")), false, uaj, annee, recette))
        throw std::runtime_error("the revenue files of the demo cannot be written");
}

} // namespace stock::demo
