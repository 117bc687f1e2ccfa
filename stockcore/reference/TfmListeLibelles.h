#pragma once
#include <memory>

#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListCommands.h"
#include "stockcore/reference/LabelTable.h"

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

// The list of the labels of a small reference table (see LabelTable): a read-only grid in
// label order (with the rate of a tax), a search button when the table has one, "Ajou&ter",
// "&Modifier", "&Supprimer", "&Fermer", help, and the grid's pop-up menu repeating the first three.
// Escape closes it. Modify and delete are enabled only while the table has a row. Each member of
// the pattern names its dialog.
class TfmListeLibelles : public forms::Form
{
public:
    TfmListeLibelles(
        const LabelTable& table, WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmListeLibelles() override;

    forms::DBGrid* grid;
    QPushButton* btnLoupe = nullptr;
    QFrame* pnlLoupe = nullptr;
    forms::TDBGridSearch* gridSearch = nullptr;
    QPushButton* btnAjouter;
    QPushButton* btnModifier;
    QPushButton* btnSupprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;
    QMenu* popup;
    QAction* Ajouter;
    QAction* Modifier;
    QAction* Supprimer;

    // Set while the add action runs, cleared by the modify action.
    bool FCreation = false;

    void btnAjouterClick();
    void btnModifierClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void BtnAideClick();
    void btnLoupeClick();
    void titleClick();

protected:
    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    // The edit dialog of the table, `creation` for a new row.
    virtual std::unique_ptr<forms::Form> createDialog(bool creation) = 0;

    WorkingState& state_;
    TdmMain& dm_;

private:
    void openDialog(bool creation);
    bool inUse(db::Transaction& transaction, const db::Value& key) const;

    const LabelTable& table_;
    db::DataSet& ds_;
    forms::DataSource source_;
    forms::ListCommands commands_;
};

} // namespace stock
