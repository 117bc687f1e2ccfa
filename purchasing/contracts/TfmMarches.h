#pragma once
#include <QString>

#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListCommands.h"

class QAction;
class QFrame;
class QMenu;
class QPushButton;

namespace forms
{
class DBGrid;
class TDBGridSearch;
} // namespace forms

namespace stock
{

class TdmMain;
struct WorkingState;

// The list of the supply contracts ("Gestion des marchés"), on the main data module's
// ibdsMarche: a read-only grid whose titles sort it, two search buttons, and the actions
// "&Reconduire", "Ajou&ter", "&Modifier", "&Supprimer" (buttons and pop-up menu). The contract
// dialog reads the action under way in FMode and, for a renewal, the newest contract of the
// family in the F...Reconduit fields. A contract is deleted with every planned purchase of it
// in one save.
class TfmMarches : public forms::Form
{
public:
    TfmMarches(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmMarches() override;

    // "A" add, "M" modify, "R" renew, "S" delete.
    QString FMode;
    QString FCodeReconduit;
    QString FLibelleReconduit;
    QString FTypeReconduit;
    QString FFinReconduit; // "dd/mm/yyyy"
    qint64 FIdReconduit = 0;

    forms::DBGrid* RxDBgrdMarche;
    QPushButton* SpeedButtonCode;
    QPushButton* SpeedButtonLibelle;
    QFrame* pnlRecherche;
    forms::TDBGridSearch* DBGridSearch;
    QPushButton* btnReconduire;
    QPushButton* btnAjouter;
    QPushButton* btnModifier;
    QPushButton* btnSupprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;
    QMenu* mnuMarches;
    QAction* Reconduire1;
    QAction* Ajouter1;
    QAction* Modifier1;
    QAction* Supprimer1;

    void btnReconduireClick();
    void btnAjouterClick();
    void btnModifierClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void btnAideClick();
    void RxDBgrdMarcheTitleClick(int column);
    void SpeedButtonCodeClick();
    void SpeedButtonLibelleClick();

protected:
    void FormCreate();
    void FormShow() override;
    void FormClose() override;

private:
    bool hasRows() const;
    void openDialog();
    void search(int column, const QString& field, int panelHeight);

    WorkingState& state_;
    TdmMain& dm_;
    forms::DataSource dsMarche_;
    forms::ListCommands commands_;
};

} // namespace stock
