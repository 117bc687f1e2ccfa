#pragma once
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListCommands.h"

class QAction;
class QComboBox;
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

// The list of the establishment's suppliers ("Gestion des fournisseurs"), on the main data
// module's ibdsFou: a read-only grid whose titles sort it, two pick-only lists (numbers and
// names) that move the grid to the supplier picked, and the actions "Ajou&ter", "&Modifier",
// "&Supprimer" (buttons and pop-up menu) through the supplier dialog. A supplier is deleted,
// with the articles that had it as usual supplier left without one, in one save, only when no
// movement, turnover, planned purchase or order refers to it.
class TfmFournisseurs : public forms::Form
{
public:
    TfmFournisseurs(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmFournisseurs() override;

    forms::DBGrid* RxDBgrdFournisseurs;
    QComboBox* RxDBCmbCodeFou;
    QComboBox* RxDBCmbLibelleFou;
    QPushButton* btnAjouter;
    QPushButton* btnModifier;
    QPushButton* btnSupprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;
    QMenu* mnuFournisseurs;
    QAction* Ajouter2;
    QAction* Modifier2;
    QAction* Supprimer2;

    void btnAjouterClick();
    void btnModifierClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void btnAideClick();
    void RxDBgrdFournisseursTitleClick(int column);
    void RxDBCmbCodeFouChange(int index);
    void RxDBCmbLibelleFouChange(int index);
    void RemplitListesFournisseurs();

protected:
    void FormCreate();
    void FormShow() override;
    void FormClose() override;

private:
    bool hasRows() const;
    // Moves ibdsFou to the first supplier, in the grid's order, whose `field` as text begins
    // with `text`.
    void goToFirst(const QString& field, const QString& text);

    WorkingState& state_;
    TdmMain& dm_;
    forms::DataSource dsFou_;
    forms::ListCommands commands_;
};

} // namespace stock
