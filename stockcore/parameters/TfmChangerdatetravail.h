#pragma once
#include <functional>

#include "platform/forms/Form.h"

class QPushButton;
class QToolButton;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// Changes the working date during the run (menu Fichier). The date is written into
// PARAMETRE and the working state; `refreshMain` then builds the main window's caption
// again. A date refused by the periods or after today closes the dialog after its message.
class TfmChangerdatetravail : public forms::Form
{
public:
    TfmChangerdatetravail(WorkingState& state, TdmMain& dm, std::function<void()> refreshMain = {},
        QWidget* parent = nullptr);

    forms::DateEdit* mskDatetravail;
    QToolButton* spdDate;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void FormCreate();
    void mskDatetravailExit();
    void spdDateClick();
    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();

private:
    void endParam();

    WorkingState& state_;
    TdmMain& dm_;
    std::function<void()> refreshMain_;
};

} // namespace stock
