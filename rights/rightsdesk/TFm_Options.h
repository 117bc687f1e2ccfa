#pragma once
// The display options of the administrator: tool bar, status bar, tiling.
#include "platform/forms/Form.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace rightsdesk
{

class Tfm_Main;

class TFm_Options : public forms::Form
{
public:
    explicit TFm_Options(Tfm_Main& main);

    QCheckBox* chkBarreOutils;
    QCheckBox* chkBarreEtat;
    QRadioButton* rbHorizontale;
    QRadioButton* rbVerticale;
    QCheckBox* chkDefaut;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void btnOKClick();
    void chkDefautClick();

private:
    Tfm_Main& main_;
};

} // namespace rightsdesk
