#pragma once
// The fifteen month columns of the yearly reports: five ranks for each of the three periods,
// each with its month caption above its cell (rank first, then period, in the names:
// <captionPrefix>m1p1 ... <captionPrefix>m5p3), and the period and year cells under them.
#include <QDate>
#include <QString>

#include <array>

#include "budget/reports/BudgetReportFigures.h"
#include "platform/report/Report.h"

namespace budget
{

struct MonthGridLayout {
    QString captionPrefix; // "pplbl"
    QString cellPrefix; // "pp"
    QString suffix; // after the column's name ("", "_MP", ...)
    bool integer = false; // day counts, else amounts
    double top = 0; // captions; the cells 4 mm below
    bool stacked = false; // periods side by side, ranks one under the other
    QString heading; // the bold caption above the grid (named lblTitre<suffix>)
    double headingTop = 0;
};

QString columnName(int period, int rank); // "m1p1" for rank 1 of period 1 (both 0-based in)

// Adds the grid to `band`: across the page (one line of 15 captions, one of cells, then the
// period totals "1ère période" ... and "Total Année") or stacked (a block per period, its five
// months one under the other, then its total, and the year's at the right).
void addMonthGrid(report::Band& band, const MonthGridLayout& layout, double width);

// Sets the captions of the grid, the cells (each shown only when not 0 if `hideZero`, else
// shown when its column has a caption), and the period and year sums.
void fillMonthGrid(report::Report& r, const MonthGridLayout& layout, const MonthCaptions& captions,
    const MonthValues& values, bool hideZero);

} // namespace budget
