#pragma once
#include <QString>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace budget
{

// The revenue forecast of a stock other than food (menu Prévisions de Recette outside the
// food domain): one amount kept in BUDGET row 0, beside the entries recorded so far
// (ETA_ENTREE_ED + ETA_ENTREE_NED) and what remains available. OK stores the amount and the
// working date in one save; Imprimer prints the three figures as they stand.
class TFmBudgetNonAlim : public forms::Form
{
public:
    TFmBudgetNonAlim(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);
    ~TFmBudgetNonAlim() override;

    QLineEdit* lblMontantBudget;
    QLabel* LblCumul;
    QLabel* lblDispo;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnImprimer;
    QPushButton* btnAide;

    double FMontant = 0;
    double FCumul = 0;
    bool FInsertion = false; // no row 0 when the dialog opened
    QString FTexteEnregistre; // the amount text as read or last saved

    void FormCreate();
    void lblMontantBudgetChange();
    void btnOKClick();
    void btnImprimerClick();

    // The amount the entries leave: shown in red when the forecast is below the entries.
    double disponible() const { return FMontant - FCumul; }
    bool depasse() const { return FMontant < FCumul; }

protected:
    bool closeQuestionNeeded() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString text(double v) const;
    void showDisponible();

    stock::WorkingState& state_;
    stock::TdmMain& dm_;

    db::Transaction IbTBudget;
    db::Query IBQryBudget;
    db::Query IBQryEtablissement;
};

} // namespace budget
