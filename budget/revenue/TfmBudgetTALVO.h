#pragma once
#include <array>
#include <memory>

#include "budget/revenue/PeriodGroups.h"
#include "budget/revenue/RevenueEntryPage.h"
#include "budget/revenue/RevenueImport.h"
#include "platform/forms/Form.h"

class QPushButton;
class QTabWidget;

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace budget
{

class TDmBudget;

// The revenue forecast of the exercise year (menu Dotations > Prévisions de Recette): the
// operating days of every month of the three periods, the eight revenue lines gross and net,
// the deductions and the other accounts, the annual forecast left for food and its monthly
// spread. OK stores the days, the forecast row 0 with its accounts and the food activity's
// credit per day in one save.
class TfmBudgetTALVO : public forms::Form
{
public:
    TfmBudgetTALVO(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);
    ~TfmBudgetTALVO() override;

    QTabWidget* pcBudget;
    QWidget* tshtNbJour;
    QWidget* tshtBudget;
    QWidget* tshtBudgetMP;
    PeriodPage jours; // tsgrdPeriode1..3, lblTotPeriode1..3, lblTotAn
    std::unique_ptr<RevenueEntryPage> montants;
    PeriodPage spread; // tsGrdBudget1..3, LblTotBudget1..3, LblTotBudgetAn
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    bool FJoursExistants = false;
    bool FPrevisionExistante = false;
    bool FModifie = false;
    std::array<int, 3> FNbJoursPeriode {};
    int FNbJoursAnnee = 0;
    RecupValues recup;
    bool FRecupFaite = false;

    void FormCreate();
    void CalcMtBudget();
    void pcBudgetChange(int index);
    void btnDovrenClick();
    void btnOKClick();
    void btnAnnulerClick();

protected:
    bool closeQuestionNeeded() const override { return FModifie; }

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
    // Ends the preparation: the message of `code` (none when empty), the module freed.
    void abort(const QString& code = {});

    stock::WorkingState& state_;
    stock::TdmMain& dm_;
    std::unique_ptr<TDmBudget> budget_;
    std::array<bool, 3> chargee_ {};
};

} // namespace budget
