#pragma once
// The user dialog: creates a user, or modifies one (the password boxes stay empty: an
// empty pair keeps the stored password).
#include <optional>

#include "platform/forms/Form.h"
#include "rights/rightsdesk/UserWrites.h"

class QLineEdit;
class QPushButton;

namespace rightsdesk
{

class TDm_Main;

class TFm_MAJUtil : public forms::Form
{
public:
    explicit TFm_MAJUtil(TDm_Main& dm, QWidget* parent = nullptr);

    // Mode "MODIFIER" for a user of the list.
    void charge(int utilisateur, const QString& nom, const QString& prenom, const QString& login);

    // The user saved (created, modified or the namesake kept); -1 when nothing was.
    int utilisateurSel() const { return utilisateurSel_; }

    QLineEdit* edtNom;
    QLineEdit* edtPrenom;
    QLineEdit* edtLogin;
    QLineEdit* edtMotPasse;
    QLineEdit* edtConfirmation;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void btnOKClick();
    void btnAnnulerClick();

protected:
    bool closeQuestionNeeded() const override { return modifie_; }

private:
    TDm_Main& dm_;
    int utilisateur_ = -1;
    std::optional<UtilisateurLigne> lu_; // the user modified, as read
    int utilisateurSel_ = -1;
    bool modifie_ = false;
};

} // namespace rightsdesk
