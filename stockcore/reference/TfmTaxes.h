#pragma once
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"

class QAction;
class QMenu;
class QPushButton;

namespace forms
{
class DBGrid;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The list of the taxes, in the mode that the opener set in WorkingState::FModeTaxe: "P" the
// percent taxes and VAT rates (TAXE), "M" the amount taxes (TAXEM). A grid of labels and
// rates, "Ajou&ter", "&Modifier", "&Supprimer", "&Fermer", help and the grid's pop-up menu;
// Escape closes it. The tax of id 1 is permanent; a tax that an article uses cannot be
// deleted; deleting the default VAT of new articles makes the tax 1 the default.
class TfmTaxes : public forms::Form
{
public:
    TfmTaxes(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmTaxes() override;

    forms::DBGrid* RxdbgrdTaxes;
    QPushButton* btnAjouter;
    QPushButton* btnModifier;
    QPushButton* btnSupprimer;
    QPushButton* btnFermer;
    QPushButton* BtnAide;
    QMenu* mnuTaxes;
    QAction* Ajouter;
    QAction* Modifier;
    QAction* Supprimer;

    // Set by the add action, cleared by the modify action.
    bool FCreation = false;

    void btnAjouterClick();
    void btnModifierClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void BtnAideClick();

protected:
    void FormCreate();
    void FormShow() override;
    void FormClose() override;

private:
    bool percentMode() const;
    void openDialog(bool creation);
    void updateButtons();

    WorkingState& state_;
    TdmMain& dm_;
    db::DataSet& ds_;
    forms::DataSource source_;
};

} // namespace stock
