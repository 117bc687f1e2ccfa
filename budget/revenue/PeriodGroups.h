#pragma once
#include <QString>
#include <QStringList>

#include <array>

class QGroupBox;
class QLabel;
class QWidget;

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

// Names are given with "%1" for the period's number ("grpPeriode%1", "tsgrdPeriode%1",
// "lblTotPeriode%1"). Every grid column is read-only; the caller opens some.
PeriodPage addPeriodPage(QWidget* page, const QString& groupName, const QString& gridName,
    const QString& totalName, const QString& totalAnName, const QStringList& headings);

// The design captions of the three periods ("1ère Période " ...).
QString periodCaption(int period, bool trailingBlank);

} // namespace budget
