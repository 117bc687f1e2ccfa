/*
 * Asks for a login and a password and closes with OK once they are verified against the profiles
 * database. The change handlers keep the buttons in step with the two fields; a click then copies
 * the trimmed fields into gLogin and gMotPasse, which the checks and the password dialog use. A
 * failed connection or a refused password leaves the window open for another try. Changing the
 * password runs TFm_ChangePasse on the same data module and brings the new password back into the
 * field.
 */
#include "rights/startdesk/TFm_Connexion.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "rights/startdesk/Globale.h"
#include "rights/startdesk/TDm_Chargement.h"
#include "rights/startdesk/TFm_ChangePasse.h"
#include "rights/startdesk/UOutils.h"
#include "rights/toolbox/PasswordHash.h"
#include "rights/toolbox/UBOTorvel.h"

namespace startdesk
{

TFm_Connexion::TFm_Connexion(TDm_Chargement& dm, QWidget* parent)
    : forms::Form(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Fm_Connexion"));
    setWindowTitle(QStringLiteral("Connexion"));
    // Customised hints with the title alone leave out the system menu and the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCloseQuestion({});
    setHelpContext(1);

    edtLogin = new QLineEdit(this);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    edtLogin->setMaxLength(100);
    edtMotPasse = new QLineEdit(this);
    edtMotPasse->setObjectName(QStringLiteral("edtMotPasse"));
    edtMotPasse->setMaxLength(rights::kPasswordMaxLength);
    edtMotPasse->setEchoMode(QLineEdit::Password);

    QHBoxLayout* const row = forms::okCancelHelpRow(this,
        { .ok = { &btbOk, "btbOk" },
            .cancel = { &btbAnnul, "btbAnnul" },
            .help = { &BtnAide, "BtnAide" } },
        { { &btbChangerMotPasse, "btbChangerMotPasse",
            QStringLiteral("Changer le mot de passe") } });
    forms::keepTextClear(btbChangerMotPasse);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Login utilisateur"), edtLogin);
    fields->addRow(QStringLiteral("Mot de passe"), edtMotPasse);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(row);

    on(edtLogin, &QLineEdit::textChanged, &TFm_Connexion::edtLoginChange);
    on(edtMotPasse, &QLineEdit::textChanged, &TFm_Connexion::edtMotPasseChange);
    on(btbOk, &QPushButton::clicked, &TFm_Connexion::btbOkClick);
    on(btbChangerMotPasse, &QPushButton::clicked, &TFm_Connexion::btbChangerMotPasseClick);
    on(btbAnnul, &QPushButton::clicked, &TFm_Connexion::btbAnnulClick);
    on(BtnAide, &QPushButton::clicked, &TFm_Connexion::showHelp);

    // Needs the buttons in place: clearing the fields can run the change handlers, which enable or
    // disable them.
    FormCreate();
}

void TFm_Connexion::FormCreate()
{
    edtLogin->clear();
    edtMotPasse->clear();
    btbOk->setEnabled(false);
    btbChangerMotPasse->setEnabled(false);
    setModalResult(forms::mrOk);
}

void TFm_Connexion::edtLoginChange()
{
    // What is typed becomes capitals.
    const QString upper = edtLogin->text().toUpper();
    if (upper != edtLogin->text()) {
        // setText moves the cursor to the end: with "AxB" and the cursor after the x, it would
        // land after the B. The saved position, 2, puts it back.
        const int pos = edtLogin->cursorPosition();
        edtLogin->setText(upper);
        edtLogin->setCursorPosition(pos);
        return; // the change of the new text runs this again
    }
    if (!edtLogin->text().isEmpty()) {
        btbChangerMotPasse->setEnabled(true);
    } else {
        btbChangerMotPasse->setEnabled(false);
        btbOk->setEnabled(false);
        // No password is kept for a login that was erased.
        edtMotPasse->clear();
    }
}

void TFm_Connexion::edtMotPasseChange()
{
    btbOk->setEnabled(!edtLogin->text().isEmpty() && !edtMotPasse->text().isEmpty());
}

void TFm_Connexion::btbOkClick()
{
    gLogin = edtLogin->text().trimmed();
    gMotPasse = edtMotPasse->text().trimmed();
    // The password check reads the database, so the connection comes first.
    if (!rights::ConnecteBaseProfils(dm_.IBDtbTorvel, gCheminProfils)) {
        edtLogin->setFocus();
        return;
    }
    // One message covers both an unknown login and a wrong password, without telling which.
    if (!VerifieMotPasse(dm_, gLogin, gMotPasse)) {
        forms::error(QStringLiteral("Impossible de se connecter à la base de données Profils.\r\n"
                                    "Utilisateur ou mot de passe incorrect."));
        edtLogin->setFocus();
        return;
    }
    closeCompleted(forms::mrOk, btbOk);
}

void TFm_Connexion::btbChangerMotPasseClick()
{
    // Set before the dialog opens: it checks the old password and stores the new one for gLogin.
    gLogin = edtLogin->text().trimmed();
    gMotPasse = edtMotPasse->text().trimmed();
    TFm_ChangePasse dialog(dm_, this);
    dialog.setWindowTitle(QStringLiteral("Mot de Passe utilisateur : ") + gLogin);
    // Filling the field can enable OK through edtMotPasseChange, but the user still has to click
    // it; btbOkClick then connects again, as the dialog closed the connection.
    if (forms::showIfReady(dialog) == forms::mrOk)
        edtMotPasse->setText(gMotPasse);
}

void TFm_Connexion::btbAnnulClick()
{
    closeCancelled(forms::mrCancel, btbAnnul);
}

} // namespace startdesk
