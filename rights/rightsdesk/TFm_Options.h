#pragma once
// The display options of the administrator: tool bar, status bar, tiling.
#include "platform/forms/Form.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace rightsdesk
{

class TDm_Main;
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

// Saves the display options of a user (the row made when the user has none). True when
// saved.
bool enregistreOptions(TDm_Main& dm, int utilisateurId, const QString& barreOutils,
    const QString& barreEtat, const QString& mosaique);

} // namespace rightsdesk
