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

// The realised revenue of the exercise year (menu Dotations > Recette réalisée): the eight
// revenue lines, the deductions and the accounts typed or imported; the realised food
// revenue spread over the months by the real operating days, and its difference to the
// forecast month by month. OK stores the year's figures, the accounts and the food
// activity's realised revenue and difference in one save.
class TfmRecetteTALVO : public forms::Form
{
public:
    TfmRecetteTALVO(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);
    ~TfmRecetteTALVO() override;

    QTabWidget* pcRecette;
    QWidget* tshtDeductions;
    QWidget* tshtRC;
    QWidget* tshtDifferenceBR;
    std::unique_ptr<RevenueEntryPage> montants;
    PeriodPage recettes; // tsgrdPeriode1..3 (Mois, Recette, Nb jours), lblTotalPeriode1..3
    PeriodPage differences; // tsgrddiffperiode1, tsgrdDiffPeriode2..3, LblDiffPeriode1..3
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    int FNbJoursReels = 0;
    bool FRecetteExiste = false;
    bool FModifie = false;
    std::array<double, 3> FRecettePeriode {};
    double FRecetteAnnee = 0;
    std::array<double, 3> FDifferencePeriode {};
    double FDifferenceAnnee = 0;
    RecupValues recup;
    bool FRecupFaite = false;

    void FormCreate();
    void CalcMtRecette();
    void CalcRecetteMensuelle();
    void CalcDifference();
    void pcRecetteChange(int index);
    void btnDovrenClick();
    void btnOKClick();

protected:
    bool closeQuestionNeeded() const override { return FModifie; }

private:
    bool loadRows();
    bool loadForecast(double& forecast);
    // Ends the preparation: the message of `code` (none when empty), the module freed.
    void abort(const QString& code = {});
    QString text(double v) const;

    stock::WorkingState& state_;
    stock::TdmMain& dm_;
    std::unique_ptr<TDmBudget> budget_;
};

} // namespace budget
