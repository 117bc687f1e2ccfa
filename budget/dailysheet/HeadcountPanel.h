#pragma once
// The headcount grid of the daily sheet dialog and of the headcount correction: one row per
// category shown on the sheet, its theoretical and real lunches and dinners, and the four
// totals under it. The real cells take digits only; their totals follow the grid.
#include <QWidget>

#include <vector>

#include "budget/dailysheet/DailySheetFigures.h"

class QLabel;

namespace forms
{
class EditGrid;
}

namespace budget
{

class HeadcountPanel : public QWidget
{
public:
    explicit HeadcountPanel(QWidget* parent = nullptr);

    forms::EditGrid* tsGrdeffectifs;
    QLabel* lblTitretableau;
    QLabel* lblEfftm; // theoretical lunches
    QLabel* lblEffRM; // real lunches
    QLabel* lblEffTS; // theoretical dinners
    QLabel* lblEffRS; // real dinners

    // aff_effectifs: the rows of a date.
    void load(const std::vector<HeadcountRow>& rows);
    // aff_effectifs_blanc: the cells and the totals emptied, the rows kept.
    void clear();
    // The rows with their real cells as they stand.
    std::vector<HeadcountRow> typed() const;
    // The real totals of the cells as they stand.
    void showRealTotals();
    void setEditable(bool editable);

private:
    std::vector<HeadcountRow> rows_;
};

} // namespace budget
