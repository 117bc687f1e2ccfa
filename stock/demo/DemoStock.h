#pragma once
// What the demo installation's food stock database holds beside a new database's rows.
#include <QDate>
#include <QString>
#include <QStringList>

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace stock::demo
{

// The code of the article the demo stock holds.
inline const QString kDemoArticleCode = QStringLiteral("POM01");
// The justifications of corrections the demo offers.
inline const QStringList kDemoJustifications { QStringLiteral("CASSE"),
    QStringLiteral("PRODUIT PERIME"), QStringLiteral("ERREUR D'INVENTAIRE") };

// What the demo seeds before its movements of `today`.
enum class DemoPast {
    None, // the article's entry and exit on `today` alone
    LastMonth, // its entry, then the confirmed daily sheets of the month before (DemoDailySheet.h)
};

// Seeds the stock database that `dm` is connected to, as its users would, for a food
// establishment (globale::gCodeDomaine is the food domain):
//  1. the first start's parameters of the year of `today` (stock::ecritPremiereUtilisation),
//     when the database has no year yet;
//  2. in one save, the working days of the year's months (budget::TDmBudget::maj_jours,
//     updating the rows of an earlier run), which ends the start of the year;
//     the justifications kDemoJustifications when none is stored; with DemoPast::LastMonth,
//     the flat-rate categories (seedFlatRates);
//  3. once (when no article bears kDemoArticleCode), in the order of their dates, so that the
//     movement numbers follow the dates and the running stock never goes below zero:
//     - in one save, the unit, location and supplier it needs when missing, the article (as
//       the article dialog creates one), and its entry of 40 through the movement engine,
//       dated `today`, or with DemoPast::LastMonth the first of demoPastDays when there is one;
//     - with DemoPast::LastMonth, the past days' exits and confirmed sheets (seedPastSheets);
//     - a food exit of 15 dated `today` (in the entry's save when no past day came between),
//       the entry and it marked as printed on the daily sheet (MVT_EDFCJ "O"), the entry
//       alone on the article card (MVT_EDFART "O": the next card, from the stock the entry
//       left, counts every exit); with DemoPast::LastMonth also a food exit of kDemoDailyExit
//       on `today`, not yet counted, for the day's new sheet;
//  4. once, its purchasing (seedDemoPurchasing): a supplier, a contract with a planned
//     purchase and a pending order of two lines.
// `state` receives the parameters read from the database. Each save is all or nothing; a
// failure throws (db::Error or the failure of the save). Run again, it writes nothing more.
void seedDemoStock(
    TdmMain& dm, WorkingState& state, const QDate& today, DemoPast past = DemoPast::None);

// Stores `date` as the working date when none is stored yet, in one save: the start-up then
// takes the exercise year from the database (an earlier year's demo) rather than from today.
void seedWorkingDate(TdmMain& dm, const QDate& date);

} // namespace stock::demo
