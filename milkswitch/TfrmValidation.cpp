/*
 * Warns the user, then runs the final validation of the switch-over behind two checks. A click on
 * "Valider" first asks about old categories that remain, then asks the refusal callback, and only
 * after both swaps the warning panel for the waiting panel and calls Valide. The outcome travels
 * in finished_, which OuvreValidation returns once the modal dialog has closed.
 */
#include "milkswitch/TfrmValidation.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "milkswitch/TdmValidation.h"
#include "milkswitch/kit/MessageDovren.h"
#include "platform/forms/Buttons.h"

namespace milkswitch
{

TfrmValidation::TfrmValidation(
    db::Database& database, std::function<QString()> refusal, QWidget* parent)
    : TfrmModeleDetail(parent)
    , database_(database)
    , refusal_(std::move(refusal))
{
    setObjectName(QStringLiteral("frmValidation"));
    setWindowTitle(QStringLiteral("Validation de la bascule Onilait"));
    setHelpContext(4);
    auto* layout = new QVBoxLayout(this);
    pnAvertissement = new QWidget(this);
    pnAvertissement->setObjectName(QStringLiteral("pnAvertissement"));
    auto* warning = new QVBoxLayout(pnAvertissement);
    for (const char* line : { "Après Validation, vous ne pourrez plus revenir sur vos saisies.",
             "Assurez-vous que vos saisies sont correctes avant de valider.",
             "Cliquez sur \"Annuler\" pour vérifier vos saisies",
             "Cliquez sur \"Valider\" pour lancer la validation." })
        warning->addWidget(new QLabel(QString::fromUtf8(line), pnAvertissement));
    warning->addLayout(forms::okCancelHelpRow(pnAvertissement,
        { .ok = { &btValider, "btValider", QStringLiteral("Valider") },
            .cancel = { &BoutonAnnuler1, "BoutonAnnuler1" },
            .help = { &BoutonAide1, "BoutonAide1", QStringLiteral("&Aide") } }));
    layout->addWidget(pnAvertissement);

    pnEnCours = new QWidget(this);
    pnEnCours->setObjectName(QStringLiteral("pnEnCours"));
    auto* running = new QVBoxLayout(pnEnCours);
    auto* line
        = new QLabel(QStringLiteral("Validation en cours. Veuillez patienter ..."), pnEnCours);
    line->setAlignment(Qt::AlignCenter);
    running->addWidget(line);
    // Both panels share the layout and only one is shown at a time; this one stays hidden until
    // btValiderClick swaps them.
    pnEnCours->hide();
    layout->addWidget(pnEnCours);

    setDefaultButton(btValider);
    setCancelButton(BoutonAnnuler1);
    on(btValider, &QPushButton::clicked, &TfrmValidation::btValiderClick);
    on(BoutonAnnuler1, &QPushButton::clicked,
        [this] { closeCancelled(forms::mrCancel, BoutonAnnuler1); });
    on(BoutonAide1, &QPushButton::clicked, [this] { showHelp(); });
    setModalResult(forms::mrOk);
}

bool TfrmValidation::ConfirmeAnciennesCategories()
{
    // With no code left there is nothing to ask and the answer is yes. Otherwise only "Oui" goes
    // on; Escape gives mrNon for these buttons and so counts as a no.
    const QStringList codes = TdmValidation(database_).AnciennesCategoriesRestantes();
    if (codes.isEmpty())
        return true;
    return AfficheMessage(remainingCategoriesQuestion(codes), mtConfirmation, mbOui | mbNon)
        == mrOui;
}

void TfrmValidation::btValiderClick()
{
    if (!ConfirmeAnciennesCategories()) {
        closeCancelled(forms::mrCancel, btValider);
        return;
    }
    // The callback is optional and calling an empty std::function throws, hence this test. A
    // refusal leaves the dialog open on its warning, so the user can try again, whereas a "Non"
    // above closes it.
    if (refusal_) {
        const QString refused = refusal_();
        if (!refused.isEmpty()) {
            AfficheMessage(refused, mtAvertissement, mbOK);
            return;
        }
    }
    pnAvertissement->hide();
    pnEnCours->show();
    // Lets the waiting panel be painted before Valide takes over this thread. The buttons sit in
    // the panel just hidden, so they cannot be clicked while events are handled here.
    QApplication::processEvents();
    try {
        TdmValidation(database_).Valide();
    } catch (const std::exception& e) {
        ErreurImprevue(e);
        // finished_ is still false on this path, so OuvreValidation returns false and its caller
        // does not take the switch-over as done.
        closeCompleted(forms::mrAbort, btValider);
        return;
    }
    finished_ = true;
    AfficheMessage(QStringLiteral("Validation terminée."), mtInformation, mbOK);
    closeCompleted(forms::mrOk, btValider);
}

bool OuvreValidation(db::Database& database, std::function<QString()> refusal)
{
    TfrmValidation dialog(database, std::move(refusal), QApplication::activeWindow());
    dialog.showModal();
    return dialog.finished();
}

} // namespace milkswitch
