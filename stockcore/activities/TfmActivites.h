#pragma once
#include <functional>
#include <optional>

#include "platform/db/Query.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"

class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace forms
{
class DBGrid;
class TDBGridSearch;
} // namespace forms

namespace stock
{

class TdmMain;
struct WorkingState;

// The list of the activities (menu Fichier > Activités), the food activity included, in
// label order: opens an outside activity (TfmOuvertureActivite) and closes one
// (TfmClotureactivite) when no current or archived movement refers to it any more.
// `refreshMain` is called when closing an activity changed the run's current activity.
class TfmActivites : public forms::Form
{
public:
    TfmActivites(WorkingState& state, TdmMain& dm, std::function<void()> refreshMain = {},
        QWidget* parent = nullptr);

    forms::DBGrid* RxdbgrdActivites;
    QToolButton* btnLoupeActivites;
    QWidget* pnlactivite;
    forms::TDBGridSearch* DBGridSearchActivites;
    QPushButton* btnAjouter;
    QPushButton* btnSupprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;
    QMenu* mnuActivites;
    QAction* Ouverture;
    QAction* Cloture;

    // The movements or archived movements of one activity (:act); its statement is replaced
    // before each use.
    db::Query ibqryRechMvt;

    void FormCreate();
    void btnAjouterClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void btnAideClick();
    void btnLoupeActivitesClick();
    void RxdbgrdActivitesTitleClick();

protected:
    void FormClose() override;

private:
    // Whether a row of `table`'s statement refers to the activity; nothing when it could
    // not be read (the reason has been shown).
    std::optional<bool> refereA(const QString& sql, const db::Value& act);

    WorkingState& state_;
    TdmMain& dm_;
    std::function<void()> refreshMain_;
    forms::DataSource dsActivite_;
};

} // namespace stock
