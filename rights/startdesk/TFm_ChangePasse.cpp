/*
 * Lets the user gLogin replace a password. OK goes through fixed stages: allowed characters,
 * confirmation, old password, then the hash and the save. A refusal at one of the first three
 * keeps the dialog open with the focus on a field to correct; from the save on, the dialog closes
 * whatever the outcome. The connection is closed after a refused old password and after the save,
 * so code that reads the database next must reopen it. The caller gets the result through the
 * modal code and gMotPasse.
 */
#include "rights/startdesk/TFm_ChangePasse.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Saves.h"
#include "rights/startdesk/Globale.h"
#include "rights/startdesk/StartdeskWrites.h"
#include "rights/startdesk/TDm_Chargement.h"
#include "rights/startdesk/UOutils.h"
#include "rights/toolbox/PasswordHash.h"

namespace startdesk
{

// `dm` is kept by reference, so the data module must outlive the dialog.
TFm_ChangePasse::TFm_ChangePasse(TDm_Chargement& dm, QWidget* parent)
    : forms::Form(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Fm_ChangePasse"));
    setCloseQuestion({});
    setHelpContext(2);

    auto makeEdit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(rights::kPasswordMaxLength);
        e->setEchoMode(QLineEdit::Password);
        on(e, &QLineEdit::textChanged, &TFm_ChangePasse::edtChange);
        return e;
    };
    edtAncienPasse = makeEdit("edtAncienPasse");
    edtNouveauPasse = makeEdit("edtNouveauPasse");
    edtConfirmation = makeEdit("edtConfirmation");

    auto* group = new QGroupBox(QStringLiteral(" Gestion du mot de passe "), this);
    auto* fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("Ancien mot de passe"), edtAncienPasse);
    fields->addRow(QStringLiteral("Nouveau mot de passe"), edtNouveauPasse);
    fields->addRow(QStringLiteral("Confirmation"), edtConfirmation);

    QHBoxLayout* const row = forms::okCancelHelpRow(this,
        { .ok = { &btbOK, "btbOK" },
            .cancel = { &btbAnnul, "btbAnnul" },
            .help = { &BtnAide, "BtnAide" } });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(row);

    on(btbOK, &QPushButton::clicked, &TFm_ChangePasse::btbOKClick);
    on(btbAnnul, &QPushButton::clicked, &TFm_ChangePasse::btbAnnulClick);
    on(BtnAide, &QPushButton::clicked, &TFm_ChangePasse::showHelp);

    // Runs last, because clearing a field can call edtChange, which uses btbOK and all three
    // fields.
    FormCreate();
}

void TFm_ChangePasse::FormCreate()
{
    edtAncienPasse->clear();
    edtNouveauPasse->clear();
    edtConfirmation->clear();
    btbOK->setEnabled(false);
    setModalResult(forms::mrOk);
}

void TFm_ChangePasse::edtChange()
{
    // Spaces alone count as empty, so they leave OK disabled.
    btbOK->setEnabled(!edtAncienPasse->text().trimmed().isEmpty()
        && !edtNouveauPasse->text().trimmed().isEmpty()
        && !edtConfirmation->text().trimmed().isEmpty());
}

void TFm_ChangePasse::refuse(const QString& text, QLineEdit* focus)
{
    forms::error(text);
    focus->setFocus();
}

void TFm_ChangePasse::btbOKClick()
{
    // The capitals serve the two checks below only: "Lait1" confirmed as "LAIT1" passes, and the
    // text hashed later is the one typed, trimmed.
    const QString nouveau = edtNouveauPasse->text().trimmed().toUpper();
    gAncienMotPasse = edtAncienPasse->text();
    if (!rights::CaracteresMotPasseValides(nouveau)) {
        refuse(rights::invalidPasswordCharactersMessage(), edtNouveauPasse);
        return;
    }
    if (nouveau != edtConfirmation->text().trimmed().toUpper()) {
        refuse(
            QStringLiteral(
                "La confirmation de votre mot de passe est erronée.\r\nRecommencez votre saisie."),
            edtNouveauPasse);
        return;
    }
    // Comes before any write. By the time of the save gUtilisateurId must name the same user as
    // gLogin, since changeMotPasse locks by id but updates by login.
    if (!VerifieMotPasse(dm_, gLogin, gAncienMotPasse)) {
        refuse(QStringLiteral("Utilisateur inconnu ou\r\nAncien mot de passe incorrect"),
            edtAncienPasse);
        try {
            dm_.ferme();
        } catch (const std::exception&) {
            // The refusal is told already; the connection ends with the window.
        }
        return;
    }
    const QString echec
        = QStringLiteral("Impossible de Mettre à jour le mot de passe dans la base de données.\r\n"
                         "Retentez votre demande.");
    // Set before the save and not put back when it fails; TFm_Connexion reads it after the dialog
    // only on mrOk.
    gMotPasse = edtNouveauPasse->text().trimmed();
    // The stored password stays as it was unless the save goes through.
    forms::SaveOutcome outcome = forms::SaveOutcome::Failed;
    // ouvre or hashPassword may throw before runSave is entered: outcome then stays Failed, and
    // the catch shows the same message as a failed save.
    try {
        dm_.ouvre();
        // Hashed before the save, which holds its locks only while it writes.
        const QString hash = rights::hashPassword(gMotPasse);
        outcome = forms::runSave(
            { &dm_.IBDtbTorvel },
            [&](db::Save& save) { changeMotPasse(save, gUtilisateurId, gLogin, hash, echec); },
            [&echec](const std::exception&) { forms::error(echec); });
    } catch (const std::exception&) {
        forms::error(echec);
    }
    try {
        dm_.ferme();
    } catch (const std::exception&) {
        // The outcome is told below; the connection ends with the window.
    }
    // Whatever is not Saved ends as a cancel, so the caller leaves its password field unchanged.
    if (outcome != forms::SaveOutcome::Saved) {
        closeCancelled(forms::mrCancel);
        return;
    }
    forms::information(QStringLiteral("Votre mot de passe a été modifié."));
    closeCompleted(forms::mrOk, btbOK);
}

void TFm_ChangePasse::btbAnnulClick()
{
    closeCancelled(forms::mrCancel, btbAnnul);
}

} // namespace startdesk
