#pragma once
#include <optional>

#include "platform/db/Query.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListCommands.h"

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

// "Montant de l'aide Onilait": the list of the milk-subsidy codes with their unit and aid
// per unit, from which codes are added, modified (only the amount of a regulated code) and
// deleted (neither a regulated code nor one that an article uses).
class TfmMontantsOnilait : public forms::Form
{
public:
    TfmMontantsOnilait(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    forms::DBGrid* RxdbgrdOnilait;
    QPushButton* btnAjouter;
    QPushButton* btnModifier;
    QPushButton* btnSupprimer;
    QPushButton* btnFermer;
    QPushButton* BtnAide;
    QMenu* mnuOnilait;
    QAction* mnuAjouter;
    QAction* mnuModifier;
    QAction* mnuSupprimer;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void FormCreate();
    void btnAjouterClick();
    void btnModifierClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void BtnAideClick();
    // "&Modifier" and "&Supprimer" act only on a list that holds a row.
    // Whether the current code is a regulated one; nothing when it cannot be read.
    std::optional<bool> regulated();
    // Goes to the row that the edit dialog saved, and releases the bookmark.
    void goToSaved();
    // Ends the reading of the codes and reads them again.
    void reopen();

    WorkingState& state_;
    TdmMain& dm_;
    forms::DataSource dsOnilait;
    forms::ListCommands commands_;
    db::Query ibqryLaiRegl;
    db::Query ibqryRechArt;
    int FMode = 0; // 1 creation, 0 modification
};

} // namespace stock
