/*
 * Asks for confirmation, recomputes the stock totals inside one save and closes when they are
 * stored. btnOKClick leaves the work to calculeta, which returns true only for a saved outcome;
 * after any other outcome the dialog stays open and can be used again. Giving up in the progress
 * window throws Abort from the callback of recomputeStockTotals, so the exception leaves through
 * the save that surrounds it.
 */
#include "editions/checks/TfmControlecoherence.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <memory>

#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Progress.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/StockTotals.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmControlecoherence::TfmControlecoherence(WorkingState&, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmControlecoherence"));
    setWindowTitle(QStringLiteral("Traitement du contrôle de cohérence de la base"));
    setHelpContext(143);
    setCloseQuestion(QString());

    auto* layout = new QVBoxLayout(this);
    lblQuestion
        = namedLabel(this, "lblQuestion", QStringLiteral("VOULEZ-VOUS LANCER CE CONTROLE ?"));
    layout->addWidget(lblQuestion);
    const forms::NamedButtons row = forms::buttonRow(this,
        { { "btnOK", QStringLiteral("OUI") }, { "btnAnnuler", QStringLiteral("NON") },
            { "btnAide", QStringLiteral("&Aide") } });
    btnOK = row.buttons[0];
    btnAnnuler = row.buttons[1];
    btnAide = row.buttons[2];
    layout->addLayout(row.layout);
    StatusBar1 = addStatusBar(this, layout);
    setDefaultButton(btnOK);
    setCancelButton(btnAnnuler);

    on(btnOK, &QPushButton::clicked, &TfmControlecoherence::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmControlecoherence::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });
    setModalResult(forms::mrOk);
}

void TfmControlecoherence::btnOKClick()
{
    // On false the dialog stays open without the message of success.
    if (!calculeta())
        return;
    forms::information(
        QStringLiteral("CONTROLE DE COHERENCE DE LA BASE TERMINEE : INVENTAIRE CORRECT!"));
    closeCompleted(forms::mrOk, btnOK);
}

void TfmControlecoherence::btnAnnulerClick()
{
    closeCancelled(forms::mrCancel, btnAnnuler);
}

bool TfmControlecoherence::calculeta()
{
    // Neither button may start a second run or close the dialog during this one; both are enabled
    // again whatever outcome is returned.
    btnOK->setEnabled(false);
    btnAnnuler->setEnabled(false);
    // The total of 0 steps means that no count is shown, only the text of the step under way.
    auto progress = forms::progressWindow(this, windowTitle(), 0, true,
        { StatusBar1, QStringLiteral("TRAITEMENT EN COURS, VEUILLEZ PATIENTER...") });
    forms::showStep(progress.get(), QStringLiteral("Valorisation du stock de chaque article"));
    const forms::SaveOutcome outcome = runStockSave(
        { &dm_.STOCKDatabase },
        [&](db::Save& save) {
            recomputeStockTotals(save, [&] {
                // The label is passed back unchanged: the call refreshes the window, and the
                // cancel button is tested just after.
                forms::showStep(progress.get(), progress->labelText());
                // Giving up before the commit leaves the totals as they were.
                if (progress->wasCanceled())
                    throw forms::Abort();
            });
            // From here on cancelling is no longer tested.
            forms::showStep(progress.get(), QStringLiteral("Enregistrement des totaux du stock"));
        },
        TexteMessage(QStringLiteral("G_003")));
    // The progress window goes first, before the buttons can be used again.
    progress.reset();
    btnOK->setEnabled(true);
    btnAnnuler->setEnabled(true);
    if (outcome != forms::SaveOutcome::Saved)
        return false;
    // The establishment row read by the run shows the new totals.
    if (dm_.ibdsEtablissement.active())
        reopenShown(dm_.ibdsEtablissement);
    return true;
}

} // namespace stock
