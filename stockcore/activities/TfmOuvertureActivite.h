#pragma once
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"

class QPushButton;

namespace forms
{
class DBEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// Opens an outside activity: the label typed in the row that the list appended to the
// activity dataset. OK saves, in one save, the activity (its key drawn by the database) and
// its theoretical headcount row for every category.
class TfmOuvertureActivite : public forms::Form
{
public:
    TfmOuvertureActivite(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    forms::DBEdit* dbedtActivite;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;

    void FormCreate();
    void btnOKClick();
    void btnAnnulerClick();

protected:
    void abandon() override;

private:
    void reopenActivities(const db::Value& current = {});

    WorkingState& state_;
    TdmMain& dm_;
    forms::DataSource dsActivite_;
};

} // namespace stock
