#pragma once
// The year table of the forecast and realised revenue reports: one row per revenue line with
// its gross and net amounts, the totals of the deductions RCT, FCSH, CUCF and "Autres CUCF",
// the column of the other accounts to deduct (the four fixed deductions, up to seven accounts
// and "Autres Cptes"), the totals row, the two amounts per meal and the notes.
#include <QString>

#include <array>

#include "budget/reports/BudgetReportFigures.h"
#include "platform/report/Report.h"

namespace budget
{

// What differs between the two reports: their headings and the place of "Autres CUCF".
struct RevenueTableTexts {
    std::array<QString, 2> gross; // heading of the gross column, two lines
    std::array<QString, 2> net;
    QString cucf2;
    std::array<QString, 2> total; // heading of the last column
    bool cucf2AfterNet = false; // "Autres CUCF" after the nets, else before
    QString grossNote; // the column that the first note names
    QString netNote; // ... and the second
};

// What the table shows.
struct RevenueTableValues {
    std::array<double, 8> brut {};
    std::array<double, 8> net {};
    double totalBrut = 0;
    double rct = 0, fcsh = 0, cucf = 0;
    double totalNet = 0;
    double autresCucf = 0;
    AccountRows accounts;
    std::array<double, 4> depenses {};
    double totalAccounts = 0;
    double total = 0;
    double perMealBoarders = 0;
    double perMealHalfBoarders = 0;
    bool perMealShown = false;
};

// Adds the table at the top of `band` (about 90 mm); returns its height.
double addRevenueTable(report::Band& band, const RevenueTableTexts& texts, double width);
void fillRevenueTable(report::Report& r, const RevenueTableValues& v);

} // namespace budget
