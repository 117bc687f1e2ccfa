/*
 * Collects the name, login and password of a user, and has them checked and written. The
 * constructor leaves the dialog ready to create a user; calling charge() before it is shown turns
 * it into an update of an existing one, told apart by utilisateur_ being above 0. OK passes the
 * trimmed boxes to controleSaisie() and then to enregistreUtilisateur(), whose result decides
 * whether the dialog closes. utilisateurSel_ receives an id only after a successful write.
 */
#include "rights/rightsdesk/TFm_MAJUtil.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "rights/rightsdesk/Globale.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "rights/rightsdesk/Tfm_Main.h"
#include "rights/rightsdesk/UOutils.h"
#include "rights/rightsdesk/UserWrites.h"
#include "rights/toolbox/PasswordHash.h"

namespace rightsdesk
{

TFm_MAJUtil::TFm_MAJUtil(TDm_Main& dm, QWidget* parent)
    : forms::Form(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Fm_MAJUtil"));
    setWindowTitle(QStringLiteral("Création d'un utilisateur"));
    setHelpContext(3);
    setMinimumWidth(420);
    auto make = [this](const QString& name, int maxLength) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        majuscules(*edit, maxLength);
        return edit;
    };
    edtNom = make(QStringLiteral("edtNom"), 30);
    edtPrenom = make(QStringLiteral("edtPrenom"), 30);
    edtLogin = make(QStringLiteral("edtLogin"), 15);
    edtMotPasse = make(QStringLiteral("edtMotPasse"), rights::kPasswordMaxLength);
    edtConfirmation = make(QStringLiteral("edtConfirmation"), rights::kPasswordMaxLength);
    edtMotPasse->setEchoMode(QLineEdit::Password);
    edtConfirmation->setEchoMode(QLineEdit::Password);
    QHBoxLayout* const row = forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nom"), edtNom);
    form->addRow(QStringLiteral("Prénom"), edtPrenom);
    form->addRow(QStringLiteral("Login"), edtLogin);
    form->addRow(QStringLiteral("Mot de passe"), edtMotPasse);
    form->addRow(QStringLiteral("Confirmation Mot passe"), edtConfirmation);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(row);

    setCloseQuestion(dm_.texte(QStringLiteral("GENI0002XXXX")));
    // Only typing emits textEdited, so the setText() calls in charge() leave modifie_ false.
    for (QLineEdit* e : { edtNom, edtPrenom, edtLogin, edtMotPasse })
        on(e, &QLineEdit::textEdited, [this] { modifie_ = true; });
    on(btnOK, &QPushButton::clicked, &TFm_MAJUtil::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TFm_MAJUtil::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });
    setModalResult(forms::mrOk);
}

// Keeps the values as read in lu_, which goes along with the new ones when OK writes the user.
void TFm_MAJUtil::charge(
    int utilisateur, const QString& nom, const QString& prenom, const QString& login)
{
    utilisateur_ = utilisateur;
    lu_ = UtilisateurLigne { nom, prenom, login, utilisateur };
    setWindowTitle(
        QStringLiteral("Mise à jour de l'utilisateur ") + nom + QStringLiteral(" ") + prenom);
    edtNom->setText(nom);
    edtPrenom->setText(prenom);
    edtLogin->setText(login);
}

void TFm_MAJUtil::btnOKClick()
{
    const bool modification = utilisateur_ > 0;
    // While modifie_ is false, an update closes without touching the database, and utilisateurSel_
    // keeps its value.
    if (modification && !modifie_) {
        closeCompleted();
        return;
    }
    if (!fieldsValid())
        return;
    // The order is shared: controle.champ indexes this array and champs has the same positions, so
    // a champ of 2 puts the focus on the login.
    QLineEdit* boxes[] = { edtNom, edtPrenom, edtLogin, edtMotPasse, edtConfirmation };
    QStringList champs;
    for (QLineEdit* box : boxes) {
        box->setText(box->text().trimmed());
        champs << box->text();
    }
    const ControleSaisie controle = controleSaisie(dm_, champs, modification);
    if (!controle.texte.isEmpty()) {
        forms::error(controle.texte);
        boxes[controle.champ]->setFocus();
        return;
    }
    Homonyme homonyme;
    // A copy is handed over, so that utilisateurSel_ changes only when the outcome is Enregistre.
    int selection = utilisateurSel_;
    // The id is -1 for a creation. The confirmation, champs[4], serves the check above and is not
    // passed on. Questions raised during the write count as accepted on Yes alone.
    const ResultatUtilisateur resultat = enregistreUtilisateur(
        dm_, globale::gEtabId, modification ? utilisateur_ : -1,
        { champs[0], champs[1], champs[2], champs[3], lu_ },
        [](const QString& text) {
            return forms::ask(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        },
        selection, &homonyme);
    switch (resultat) {
    case ResultatUtilisateur::Enregistre:
        utilisateurSel_ = selection;
        modifie_ = false;
        closeCompleted();
        break;
    case ResultatUtilisateur::Abandonne:
        modifie_ = false;
        closeCancelled();
        break;
    // The dialog stays open with modifie_ untouched; for a homonyme.resultat of 1 the focus goes
    // to the name or the login box, depending on memeNom.
    case ResultatUtilisateur::Refuse:
        if (homonyme.resultat == 1)
            (homonyme.memeNom ? edtNom : edtLogin)->setFocus();
        break;
    }
}

void TFm_MAJUtil::btnAnnulerClick()
{
    modifie_ = false;
    utilisateurSel_ = -1;
    closeCancelled();
}

} // namespace rightsdesk
