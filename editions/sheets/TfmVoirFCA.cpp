/*
 * Runs the dialog for the sheet of other exits, from the request to the marking of what was
 * printed. checkRequest refuses a missing account or an empty selection, and runEdition prints the
 * sheet, preceded on a printer by a correction sheet if one is due. The ids of the main sheet's
 * movements are kept in printed_, which MAJDATE passes on once the user confirms the sheet.
 */
#include "editions/sheets/TfmVoirFCA.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editions/sheets/SheetWrites.h"
#include "editions/sheets/TrbFCA.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

namespace stock
{

TfmVoirFCA::TfmVoirFCA(WorkingState& state, TdmMain& dm, QWidget* parent)
    : EditionViewer(state, dm, QStringLiteral("fmVoirFCA"),
        QStringLiteral("Feuille de consommation Autres Sorties"), parent)
{
    setHelpContext(75);
    hideEditionList();
    auto* row = new QHBoxLayout;
    row->addWidget(
        namedLabel(this, "lblCpteimputation", QStringLiteral("Compte d'imputation de la recette")));
    edtCpteimputation = new QLineEdit(this);
    edtCpteimputation->setObjectName(QStringLiteral("edtCpteimputation"));
    edtCpteimputation->setMaxLength(10);
    row->addWidget(edtCpteimputation);
    options()->addLayout(row);
    // textEdited reacts to typing and not to setText, so writing the upper-case text back does not
    // trigger this handler again.
    connect(edtCpteimputation, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper())
            edtCpteimputation->setText(t.toUpper());
    });
    onClick(edtCpteimputation, [this] { edtCpteimputationClick(); });
    setModalResult(forms::mrOk);
    resetEditionImprimee(state_);
}

void TfmVoirFCA::edtCpteimputationClick()
{
    btnFermer->setDefault(false);
    btnApercu->setDefault(true);
    setDefaultButton(btnApercu);
}

// Returns whether at least one row matches; the row itself is not used, hence the empty callback.
// The activity falls back to 1 when the establishment table gives no value.
bool TfmVoirFCA::pending(bool correction)
{
    const int activity
        = readTexts(dm_.STOCKDatabase, QStringLiteral("select act_id from etablissement"))
              .value(0, QStringLiteral("1"))
              .toInt();
    return db::readFirstRow(dm_.STOCKDatabase,
        QStringLiteral("select first 1 m.mvt_id from mouvement m where ")
            + TrbFCA::pendingCondition(false)
            + (correction ? QStringLiteral("and m.mvt_type = 'C'") : QString()),
        { { QStringLiteral("act"), activity } }, [](const db::Query&) {});
}

bool TfmVoirFCA::checkRequest()
{
    if (!fieldsValid())
        return false;
    // The text is trimmed for this test, so an account made of blanks counts as missing.
    if (state_.FActivite != 1 && edtCpteimputation->text().trimmed().isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("G_008")));
        return false;
    }
    if (!pending(false)) {
        forms::showMessage(TexteMessage(QStringLiteral("G_009")));
        return false;
    }
    return true;
}

void TfmVoirFCA::runEdition(report::Device device)
{
    // Emptied first, so that an edition that stops early leaves no ids of a previous sheet to be
    // marked.
    printed_.clear();
    const QString account = edtCpteimputation->text();
    // A preview skips the correction sheet and shows the main sheet alone.
    if (device == report::Device::Printer && pending(true)) {
        // The correction sheet first, straight to the printer.
        forms::showMessage(QStringLiteral("EDITION DE LA FEUILLE DE CORRECTION AUTRE"));
        TrbFCA corrections(state_, dm_, true, account);
        // A correction sheet that could not be prepared stops the whole edition, and the main
        // sheet is not printed without it.
        if (corrections.modalResult() != forms::mrOk)
            return;
        corrections.report().showPrintDialog = false;
        corrections.report().run(report::Device::Printer, this);
        corrections.annule();
    }
    if (device == report::Device::Printer)
        forms::showMessage(QStringLiteral("EDITION DE LA FEUILLE DE CONSOMMATION AUTRE"));
    TrbFCA sheet(state_, dm_, false, account);
    if (sheet.modalResult() == forms::mrOk) {
        // Only the other-exit sheet tells whether the edition reached the printer.
        printEdition(sheet.report(), device, state_, this);
        // The ids are taken before the sheet is closed and destroyed, because MAJDATE needs them
        // afterwards. The correction sheet adds none of its own.
        printed_ = sheet.movements();
    }
    sheet.annule();
}

void TfmVoirFCA::MAJDATE()
{
    // An answer other than 0 leaves both the counter and the marks as they were.
    if (TfmVoirListeEntrees2::ask(QStringLiteral("Edition de la Feuille de Consommation Autre"),
            QStringLiteral("L'édition de la Feuille de Consommation Autre est-elle correcte ?"))
        != 0)
        return;
    // The counter and the marks of exactly the printed movements stand or fall together.
    runStockSave(
        { &dm_.STOCKDatabase }, [this](db::Save& save) { confirmOtherExitSheet(save, printed_); });
}

void TfmVoirFCA::FormClose()
{
    AnnuleTransactions(dm_);
}

} // namespace stock
