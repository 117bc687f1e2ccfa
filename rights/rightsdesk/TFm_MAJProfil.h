#pragma once
// The profile dialog: creates a profile, or renames one and changes its domains.
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace forms
{
class EditGrid;
}

namespace rightsdesk
{

class TDm_Main;

class TFm_MAJProfil : public forms::Form
{
public:
    // `profil` -1: a new profile.
    TFm_MAJProfil(TDm_Main& dm, int profil, const QString& nom, QWidget* parent = nullptr);

    // The profile saved; -1 when nothing was.
    int profilSel() const { return profilSel_; }

    QLineEdit* edtNomProfil;
    forms::EditGrid* tsModules;
    QRadioButton* rbCode;
    QRadioButton* rbNomModule;
    QLineEdit* edtRecherche;
    QPushButton* btnTous;
    QPushButton* btnAucun;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void btnOKClick();
    void btnAnnulerClick();
    void tsModulesClick(int row);
    void rbTriClick();

protected:
    bool closeQuestionNeeded() const override { return modifie_; }

private:
    bool chargeDomaines();
    void coche(int value);

    TDm_Main& dm_;
    int profil_;
    QString nomLu_; // the name of the profile modified, as read
    int profilSel_ = -1;
    bool modifie_ = false;
};

} // namespace rightsdesk
