#pragma once
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace startdesk
{

class TDm_Chargement;

// The password dialog of gLogin: the old password, the new one and its confirmation. OK
// stores the new password's hash and closes with OK (gMotPasse is then the new password).
class TFm_ChangePasse : public forms::Form
{
public:
    explicit TFm_ChangePasse(TDm_Chargement& dm, QWidget* parent = nullptr);

    void btbOKClick();
    void btbAnnulClick();

    QLineEdit* edtAncienPasse;
    QLineEdit* edtNouveauPasse;
    QLineEdit* edtConfirmation;
    QPushButton* btbOK;
    QPushButton* btbAnnul;
    QPushButton* BtnAide;

private:
    void FormCreate();
    void edtChange();
    void refuse(const QString& text, QLineEdit* focus);

    TDm_Chargement& dm_;
};

} // namespace startdesk
