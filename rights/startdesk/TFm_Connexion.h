#pragma once
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace startdesk
{

class TDm_Chargement;

// The login dialog: closes with OK once the login and password are those of a user
// (gLogin, gMotPasse, gMotPasseCode and gUtilisateurId are then set), or with Cancel.
// Its "Changer le mot de passe" opens the password dialog.
class TFm_Connexion : public forms::Form
{
public:
    explicit TFm_Connexion(TDm_Chargement& dm, QWidget* parent = nullptr);

    void edtLoginChange();
    void edtMotPasseChange();
    void btbOkClick();
    void btbChangerMotPasseClick();
    void btbAnnulClick();

    QLineEdit* edtLogin;
    QLineEdit* edtMotPasse;
    QPushButton* btbChangerMotPasse;
    QPushButton* btbOk;
    QPushButton* btbAnnul;
    QPushButton* BtnAide;

private:
    void FormCreate();

    TDm_Chargement& dm_;
};

} // namespace startdesk
