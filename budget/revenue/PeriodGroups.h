#pragma once
#include <QString>
#include <QStringList>

#include <QDate>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/forms/GridColumn.h"

class QGroupBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace db
{
class Query;
}

namespace forms
{
class EditGrid;
}

namespace budget
{

// The three period boxes of a revenue dialog's page, side by side, each with its grid of
// months and its "TOTAL PERIODE n" label, and the year's total beside them.
struct PeriodGroup {
    QGroupBox* group = nullptr;
    forms::EditGrid* grid = nullptr;
    QLabel* total = nullptr;
};
struct PeriodPage {
    std::array<PeriodGroup, 3> periods;
    QLabel* totalAn = nullptr;
};

// A read-only column of a period grid under `heading`; hidden, a column that holds what the
// dialog computes with.
forms::GridColumn periodColumn(const QString& heading);
forms::GridColumn hiddenPeriodColumn(const QString& heading = {});

// Names are given with "%1" for the period's number ("grpPeriode%1", "tsgrdPeriode%1",
// "lblTotPeriode%1"). Each grid has `columns`, left to right; a column without a width is made
// wide enough for its heading (90 pixels at least for the first, 80 for the others).
PeriodPage addPeriodPage(QWidget* page, const QString& groupName, const QString& gridName,
    const QString& totalName, const QString& totalAnName,
    const std::vector<forms::GridColumn>& columns);

// The design captions of the three periods ("1ère Période " ...).
QString periodCaption(int period, bool trailingBlank);

class TDmBudget;

// The first and last days of the three periods.
using PeriodBounds = std::array<std::pair<QDate, QDate>, 3>;
// Reads the periods of PARAMETRE (IBQryParam, closed after). A read failure shows DOT_009;
// no row, or a first period without start, shows DOT_010 followed by `subject` (what cannot
// be typed). Nothing then.
std::optional<PeriodBounds> readPeriods(TDmBudget& budget, const QString& subject);
// " du 01/01/2026 au 31/03/2026".
QString periodDates(const std::pair<QDate, QDate>& bounds);

// Puts the days of the rows of `q` (open; its columns `period`, `month` and `days`) into
// column `col` of the month rows of `page` (a period outside 1 to 3 or a month without row
// fills nothing) and returns the total of the days of every row. The query is closed after.
int fillDays(db::Query& q, const QString& period, const QString& month, const QString& days,
    PeriodPage& page, int col);

// A page of `tabs`, named, with its caption.
QWidget* addPage(QTabWidget* tabs, const char* name, const QString& caption);

} // namespace budget
