#pragma once
#include <QDate>
#include <QString>

#include <array>
#include <vector>

#include "budget/data/RealisedYear.h"

// The figures of the budget reports apart from their pages and windows: the food credit
// situation of a daily sheet, the comparison of the forecast with the realised revenue, and
// the forecast report's totals. Nothing here rounds: the pages and windows round when they
// show a figure.
namespace budget
{

// ---- Food credit situation ------------------------------------------------------------

// What a daily sheet (FCJ row) and the establishment store for the food credit.
struct FoodCreditSheet {
    // FCJ_CREDNOUF, FCJ_CREDNOUPE, FCJ_CREDNOUCO, FCJ_CREDNOURF, FCJ_CREDNOUVF,
    // FCJ_CREDNOUON, FCJ_CREDNOUAR: the credit per revenue line of the older sheets.
    std::array<double, 7> lines {};
    double crednou = 0; // FCJ_CREDNOU: the whole credit of the newer sheets (0 on older ones)
    double conso = 0; // FCJ_CONSO
    double stock = 0; // FCJ_STOCK
    double entreeEd = 0; // FCJ_ENTREE_ED
    double entreeNed = 0; // FCJ_ENTREE_NED
    double stockInitial = 0; // ETABLISSEMENT.ETA_STOCKTTCINI
};

// Where the credit opened comes from: the seven line credits, or FCJ_CREDNOU.
enum class CreditSource { Lines, Total };

// A gap between the credit opened and what it pays for: "AVANCE" when the credit covers it
// (gap >= 0), "RETARD" otherwise; shown without its sign.
struct CreditGap {
    double gap = 0; // signed: credit - measured amount
    bool advance() const { return gap >= 0; }
    double shown() const { return gap < 0 ? -gap : gap; }
    QString label() const;
};

struct FoodCredit {
    double credit = 0; // "CREDIT NOURRITURE OUVERT (*)"
    CreditGap consumption; // credit - FCJ_CONSO
    double entries = 0; // FCJ_ENTREE_ED + FCJ_ENTREE_NED
    CreditGap entriesGap; // credit - entries
    double stockVariation = 0; // FCJ_STOCK - ETA_STOCKTTCINI
};

// The situation of one sheet. `zeroStockNoVariation`: a sheet whose stock is 0 shows no
// variation (the windows); the printed report always subtracts.
FoodCredit foodCredit(const FoodCreditSheet& sheet, CreditSource source, bool zeroStockNoVariation);

// ---- Forecast and realised revenue -----------------------------------------------------

// The forecast n° 0 (BUDGET row).
struct ForecastAmounts {
    std::array<double, 8> brut {}; // BUD_MBIIE ... BUD_MBAR
    std::array<double, 6> net {}; // BUD_MNIIE ... BUD_MNVF
    double rct = 0, fcsh = 0, cucf = 0;
    double cucfAjout = 0, cucfDed = 0;
    std::array<double, 4> depenses {}; // BUD_PAIR, BUD_TROUSSEAUX, BUD_REPAS, BUD_VERSFORFD
    // "Autres CUCF" as the forecast dialog shows and stores it.
    double autresCucf() const { return cucfAjout - cucfDed; }
};

// The realised revenue of the year (RECETTE totals of RCP_NUMPER 0).
struct RealisedAmounts {
    std::array<double, 8> brut {}; // TOT_MTIIE ... TOT_MTAR
    double rct = 0, fcsh = 0, cucf = 0;
    double autresCucf = 0; // TOT_CUCF2
    std::array<double, 4> depenses {}; // TOT_PAIR, TOT_TROUSSEAUX, TOT_REPAS, TOT_VERSFORFD
};

// An account to deduct of the forecast (COMPTE row), in label order.
struct DeductedAccount {
    QString label;
    double budget = 0; // CPT_BUDGET
    double recette = 0; // CPT_RECETTE
};

// The captions of the eight revenue lines, as the comparison shows them.
const std::array<QString, 8>& comparisonLineCaptions();

// A forecast amount prorated by the days consumed so far over the operating days of the
// year (multiply first, then divide); 0 when the year has no operating day.
double prorate(double amount, int daysConsumed, int operatingDays);

struct ComparisonRow {
    QString caption;
    double forecast = 0; // prorated
    double realised = 0;
    double difference() const { return realised - forecast; }
};

struct Comparison {
    std::vector<ComparisonRow> lines; // the eight revenue lines
    ComparisonRow gross; // "Total brut"
    std::vector<ComparisonRow> deductions;
    ComparisonRow net; // "Total net": gross less every deduction row
};

// The comparison as the dialog groups it: five deduction rows, the accounts and the four
// fixed deductions summed in "Autres comptes".
Comparison dialogComparison(const ForecastAmounts& forecast, const RealisedAmounts& realised,
    double accountsBudget, double accountsRecette, int daysConsumed, int operatingDays);

// The comparison as the report groups it: eight deduction rows, then the first seven
// accounts one by one and the further ones summed in "Autres comptes" (a row that no account
// fills is left out).
Comparison reportComparison(const ForecastAmounts& forecast, const RealisedAmounts& realised,
    const std::vector<DeductedAccount>& accounts, int daysConsumed, int operatingDays);

// ---- Revenue forecast report -----------------------------------------------------------

// The seven account rows of a report and the sum of the further accounts ("Autres Cptes").
struct AccountRows {
    std::vector<DeductedAccount> shown; // at most seven
    double others = 0;
    double total() const;
};
// `forecast`: the rows carry CPT_BUDGET, else CPT_RECETTE (in `budget`).
AccountRows accountRows(const std::vector<DeductedAccount>& accounts, bool forecast);

struct ForecastReport {
    std::array<double, 8> brut {};
    double totalBrut = 0;
    std::array<double, 8> net {}; // IIE ... AR (ON and AR: the gross ones, or 0)
    double totalNet = 0; // gross total less RCT, FCSH, CUCF
    double autresCucf = 0;
    AccountRows accounts;
    double otherDeductions = 0; // accounts + the four fixed deductions
    double finalTotal = 0; // total net - other deductions - "Autres CUCF"
    double perMealBoarders = 0; // net IIE / boarders' meals
    double perMealHalfBoarders = 0; // net DP / half-boarders' meals
    bool perMealShown = false; // one of the nets IIE, DP, PE, CO, RF is not 0
};
ForecastReport forecastReport(const ForecastAmounts& forecast,
    const std::vector<DeductedAccount>& accounts, long long boardersMeals,
    long long halfBoardersMeals);

// ---- Realised revenue report --------------------------------------------------------------

struct RealisedReport {
    RealisedYear year;
    double totalBrut = 0;
    double totalNet = 0; // gross total less RCT, FCSH and CUCF (not the sum of the nets)
    double autresCucf = 0; // RCP_CUCFAJOUT - RCP_CUCFDED
    AccountRows accounts; // realised amounts (CPT_RECETTE)
    double totalAccounts = 0; // the accounts and the four fixed deductions
    double realised = 0; // "RECETTE REALISEE": total net - accounts - "Autres CUCF"
    double perMealBoarders = 0;
    double perMealHalfBoarders = 0;
    bool perMealShown = false; // one of the nets IIE, DP, PE, CO, RF is not 0
};
RealisedReport realisedReport(const RealisedYear& year,
    const std::vector<DeductedAccount>& accounts, long long boardersMeals,
    long long halfBoardersMeals);

// The forecast revenue of the year built like the realised one: gross amounts less the three
// deductions, the accounts (`accountsBudget`), "Autres CUCF" and the four fixed deductions.
double forecastRevenue(const ForecastAmounts& forecast, double accountsBudget);

// ---- Month columns ----------------------------------------------------------------------

// The captions of a period's five month columns: rank k is the k-th calendar month from the
// month of the period's first day, its French long name cut to 9 characters; ranks beyond
// the period's last month stay empty, and so do all five when the last month comes before
// the first (a period over the new year).
std::array<QString, 5> rankCaptions(const QDate& start, const QDate& end);
using MonthCaptions = std::array<std::array<QString, 5>, 3>; // [period][rank]

// One value per month column, [period][rank].
using MonthValues = std::array<std::array<double, 5>, 3>;
// The sum of a period's five values, and of the year's.
double periodSum(const MonthValues& v, int period);
double yearSum(const MonthValues& v);
// `total` spread over the columns by their days (see spreadByDays): 0 everywhere without days.
MonthValues spreadOver(double total, const MonthValues& days);

// ---- Observed revenue (gross amounts by month and period) -------------------------------------

// The gross realised amounts: the lines paid by ticket month by month (RECETTEMENSUELLE), the
// flat-rate lines period by period (RECETTE rows 1 to 3).
struct ObservedRevenue {
    enum Monthly { PE, CO, RF, AR };
    enum Periodic { IIE, DP, VF, ON };
    std::array<MonthValues, 4> monthly {};
    std::array<std::array<double, 3>, 4> periodic {};

    // A monthly line's period sum, a line's year sum.
    double period(Monthly line, int p) const { return periodSum(monthly[line], p); }
    double year(Monthly line) const { return yearSum(monthly[line]); }
    double year(Periodic line) const
    {
        return periodic[line][0] + periodic[line][1] + periodic[line][2];
    }
    // The total of a column (its four monthly lines), of a period (all eight), of the year.
    double columnTotal(int p, int rank) const;
    double periodTotal(int p) const;
    double yearTotal() const { return periodTotal(0) + periodTotal(1) + periodTotal(2); }
};

} // namespace budget
