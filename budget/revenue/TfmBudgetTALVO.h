#pragma once
#include <array>
#include <memory>

#include "budget/revenue/PeriodGroups.h"
#include "budget/revenue/RevenueDialog.h"

namespace budget
{

// The revenue forecast of the exercise year (menu Dotations > Prévisions de Recette): the
// operating days of every month of the three periods, the eight revenue lines gross and net,
// the deductions and the other accounts, the annual forecast left for food and its monthly
// spread. OK stores the days, the forecast row 0 with its accounts and the food activity's
// credit per day in one save.
class TfmBudgetTALVO : public RevenueDialog
{
public:
    TfmBudgetTALVO(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);
    ~TfmBudgetTALVO() override;

    QTabWidget* pcBudget; // the pages
    QWidget* tshtNbJour;
    QWidget* tshtBudget;
    QWidget* tshtBudgetMP;
    PeriodPage jours; // tsgrdPeriode1..3, lblTotPeriode1..3, lblTotAn
    PeriodPage spread; // tsGrdBudget1..3, LblTotBudget1..3, LblTotBudgetAn

    bool FJoursExistants = false;
    bool FPrevisionExistante = false;
    std::array<int, 3> FNbJoursPeriode {};
    int FNbJoursAnnee = 0;

    void FormCreate();
    void CalcMtBudget();
    void pcBudgetChange(int index);
    void btnDovrenClick();
    void btnOKClick();

private:
    bool loadDays(const PeriodBounds& bornes);
    bool loadForecast();
    void daysChanged(int period);
    // The faults of a period's row: G_011 for an empty cell (which receives "0"), DOT_014 above
    // the month's days. False after the message.
    bool dayRowValid(int period, int row);
    bool periodValid(int period);
    void computeSpread();
    void applyImport();

    std::array<bool, 3> chargee_ {};
};

} // namespace budget
