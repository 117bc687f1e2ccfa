#pragma once
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"

class QPushButton;

namespace forms
{
class EditGrid;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The theoretical headcounts, midday and evening, of every flat-rate category for the current
// activity (menu Paramètres > Effectifs). OK saves them all in one save; when one changed,
// the forecast of revenue may need to be corrected (CAT_004, after the save).
class TfmEffectifs : public forms::Form
{
public:
    TfmEffectifs(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    forms::EditGrid* tsdbgrdLibres;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    // The grid's rows, and the same rows as they were when the dialog opened.
    db::Transaction ibtEffGrille;
    db::DataSet ibdsEffGrille;
    db::Transaction ibteffmodif;
    db::DataSet ibdseffmodif;

    void FormCreate();
    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();

protected:
    void FormShow() override;
    void abandon() override;

private:
    void finit();

    WorkingState& state_;
    TdmMain& dm_;
    forms::DataSource dsEffGrille_;
};

} // namespace stock
