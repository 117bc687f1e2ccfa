#pragma once
#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The figures of the revenue dialogs and the budget reports, apart from their screens: the
// amount texts, the totals of the entry page, the spread of a year's revenue over the months
// by operating days, the credit per day, and the months of a period.
namespace budget
{

// An amount as the revenue dialogs show it: fixed notation with `nbDecimales` decimals, at
// most 11 significant digits, decimal comma, no grouping, halves away from zero.
QString amountText(double v, int nbDecimales);
// An amount text read back: empty is 0; nothing when the text is no number.
std::optional<double> amountValue(const QString& text);
// The same where a text that is no number counts as 0 (a separator or a sign being typed).
double amountOrZero(const QString& text);

// What the entry page of both dialogs holds, read as numbers.
struct EntryAmounts {
    std::array<double, 8> brut {}; // IIE, DP, PE, CO, RF, VF, ON, AR
    std::array<double, 8> net {};
    double rct = 0, fcsh = 0, cucf = 0;
    double cucf2 = 0; // "Autres CUCF"
    double comptes = 0; // total of the other accounts
    std::array<double, 4> depenses {}; // PAIR, TROUSSEAUX, REPAS, VERSFORFD
};

struct EntryTotals {
    double totalBrut = 0;
    double totalNetLignes = 0;
    double totalNet = 0; // gross less RCT, FCSH and CUCF
    double totalDepenses = 0;
    double nourriture = 0; // total net less other CUCF, accounts and deductions
    bool netsEntered = false; // a net of lines 1 to 5 is not 0
};
EntryTotals entryTotals(const EntryAmounts& a);

// Spreads `annual` over months by their operating days: month i receives
// annual / daysOfYear × days[i] (unrounded). With no day in the year every month gets 0.
std::vector<double> spreadByDays(double annual, const std::vector<int>& days, int daysOfYear);

// The food credit per operating day: the total net over the days of the year, rounded to
// the decimals with ties to the even neighbour; and the credit consumed after `realDays`
// real days, the rounded credit per day times the days, rounded the same way.
double creditPerDay(double totalNet, int daysOfYear, int nbDecimales);
double consumedCredit(int realDays, double creditPerDay, int nbDecimales);

// One month of a period: its calendar month and its days within the period.
struct PeriodMonth {
    int month = 0; // 1 to 12
    int days = 0; // days of the month within the period (the most that may be worked)
};
// The months of a period, from the month of its first day to the month of its last day, in
// the exercise year; none when the last month comes before the first. The first month counts
// from the first day to its end (even when the period ends in the same month), the last
// month up to the last day.
std::vector<PeriodMonth> periodMonths(const QDate& debut, const QDate& fin, int annee);

// The French long name of a month ("janvier").
QString monthName(int month);

} // namespace budget
