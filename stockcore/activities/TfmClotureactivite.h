#pragma once
#include <QString>

#include <functional>

#include "platform/db/Value.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"

class QPushButton;
class QPlainTextEdit;

namespace forms
{
class DBText;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// Closes for good the outside activity that is current in the activity dataset when the
// dialog opens: the activity, its headcount rows and its working-day rows go in one save,
// and the establishment's current activity, when it was this one, becomes the food
// activity. When the run was working in that activity it goes back to the food activity
// too (label, and `refreshMain` for the caption and the menus).
class TfmClotureactivite : public forms::Form
{
public:
    TfmClotureactivite(WorkingState& state, TdmMain& dm, std::function<void()> refreshMain = {},
        QWidget* parent = nullptr);

    QPlainTextEdit* memAvertissement;
    forms::DBText* dbtxtActivite;
    forms::DBText* dbtxtSortieAlim;
    forms::DBText* dbtxtSortieAutre;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void FormCreate();
    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();
    // Rolls back what a failed closing left open.
    void annule();

protected:
    void abandon() override;

private:
    WorkingState& state_;
    TdmMain& dm_;
    std::function<void()> refreshMain_;
    forms::DataSource dsActivite_;
    db::Value actId_;
};

} // namespace stock
