/*
 * Edits one Onilait row in dm_.ibdsOnilait: the bound edits change the dataset's current row, and
 * btnOKClick() posts and applies it inside runSave(). The field checks come first, while the
 * search for a duplicate code runs within the save itself. A refused save, or one whose codes
 * cannot be read, leaves the dialog open on the same row; otherwise the dataset is read again and
 * the dialog closes. globale::gSignet carries the position of the saved row back to the list.
 */
#include "stockcore/onilait/TfmModifierMontantOnilait.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/onilait/OnilaitWrites.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

namespace
{

// Set to 0 in a new row only; a modification leaves these columns as they are.
const char* const kCounters[] = { "LAI_QTETP1", "LAI_QTEBP1", "LAI_QTERP1", "LAI_QTETP2",
    "LAI_QTEBP2", "LAI_QTERP2", "LAI_QTETP3", "LAI_QTEBP3", "LAI_QTERP3" };

} // namespace

// dsOnilait has to be bound to dm_.ibdsOnilait: the edits write through the first, while the
// checks and the save read the second.
TfmModifierMontantOnilait::TfmModifierMontantOnilait(
    WorkingState&, TdmMain& dm, forms::DataSource& dsOnilait, bool creation, QWidget* parent)
    : forms::Form(parent)
    , dm_(dm)
    , creation_(creation)
{
    setObjectName(QStringLiteral("fmModifierMontantOnilait"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto edit
        = [this, &dsOnilait, grid](const char* name, const char* field, const QString& caption) {
              // An empty QGridLayout already reports one row, so the edits land in rows 1, 2 and
              // 3.
              const int row = grid->rowCount();
              auto* label = new QLabel(caption, this);
              auto* e = boundEdit(this, name, &dsOnilait, field);
              // A click in an edit selects its whole text.
              onClick(e, [e] { e->selectAll(); });
              label->setBuddy(e);
              grid->addWidget(label, row, 0);
              grid->addWidget(e, row, 1);
              return e;
          };
    dbedtCode = edit("dbedtCode", "LAI_CODE", QStringLiteral("Code Onilait"));
    dbedtUnite = edit("dbedtUnite", "LAI_UNITE", QStringLiteral("Unité"));
    dbedtMontant = edit("dbedtMontant", "LAI_MONTANT", QStringLiteral("Montant de l'aide Onilait"));
    forms::setUpperCase(dbedtCode);
    forms::setUpperCase(dbedtUnite);
    dbedtMontant->setMaxLength(9);
    // At most four digits before the decimal separator and five after it.
    forms::installKeyRule(dbedtMontant, forms::numericKeys({ 5, 4, false }));
    layout->addLayout(grid);

    layout->addLayout(
        forms::okCancelHelpRow(this, { .ok = { &btnOK }, .cancel = { &btnAnnuler } }));
    on(btnOK, &QPushButton::clicked, &TfmModifierMontantOnilait::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierMontantOnilait::btnAnnulerClick);

    FormCreate();
}

// The code kept here is what btnOKClick() compares with. The list builds this dialog before it
// appends a new row, so for a creation codeInitial_ holds the code of the row that was current
// until then; creation_ keeps that code from passing as the new row's own.
void TfmModifierMontantOnilait::FormCreate()
{
    setModalResult(forms::mrOk);
    const db::DataSet& ds = dm_.ibdsOnilait;
    codeInitial_ = ds.active() && !ds.isEmpty() ? ds.value(QStringLiteral("LAI_CODE")).toString()
                                                : QString();
}

void TfmModifierMontantOnilait::reopen()
{
    reopenShown(dm_.ibdsOnilait);
}

void TfmModifierMontantOnilait::btnOKClick()
{
    if (!fieldsValid())
        return;
    db::DataSet& ds = dm_.ibdsOnilait;
    // An appended row is already in Insert; only a row still in Browse has to enter Edit before it
    // can be posted.
    if (ds.state() == db::DataSetState::Browse)
        ds.edit();
    // Kept in a local because the row is read again after the save, and locate() then needs the
    // code.
    const QString code = ds.value(QStringLiteral("LAI_CODE")).toString();
    if (code.trimmed().isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("LAI_001")));
        dbedtCode->setFocus();
        return;
    }
    if (ds.value(QStringLiteral("LAI_MONTANT")).isNull()) {
        forms::showMessage(TexteMessage(QStringLiteral("LAI_005")));
        dbedtMontant->setFocus();
        return;
    }

    bool unreadable = false;
    const forms::SaveOutcome outcome = forms::runSave(
        { &dm_.STOCKDatabase },
        [&](db::Save& save) {
            // The codes as they stand for every workstation, read in the save: a code that
            // another row holds is refused (the row may keep its own code).
            const std::optional<bool> stored = onilaitCodeStored(save, code);
            if (!stored) {
                unreadable = true; // said once the save has ended
                throw forms::Abort();
            }
            // With "A1" in codeInitial_, a modification that keeps "A1" passes although the table
            // holds it, and one that changes it to a stored "B2" is refused. A creation that types
            // "A1" is refused through creation_.
            const bool duplicate = *stored && (creation_ || code != codeInitial_);
            if (duplicate)
                throw forms::SaveRefused(TexteMessage(QStringLiteral("LAI_002")));
            if (creation_)
                for (const char* counter : kCounters)
                    ds.setValue(QString::fromLatin1(counter), 0.0);
            ds.post();
            ds.applyUpdates(save);
        },
        [](const std::exception& e) {
            // A unique violation raised by the database gets the same message as the duplicate
            // check above; other errors get G_003.
            const auto* dbe = dynamic_cast<const db::Error*>(&e);
            forms::showMessage(
                TexteMessage(dbe && dbe->isUniqueViolation() ? QStringLiteral("LAI_002")
                                                             : QStringLiteral("G_003")));
        });
    // Tested before the outcome, so that the abort thrown above does not reach the branch that
    // reopens the dataset and closes the dialog.
    if (unreadable) {
        forms::information(
            QStringLiteral("Problème lors de l'ouverture de la query ibqryOnilaitMax"));
        return;
    }
    if (outcome == forms::SaveOutcome::Refused) {
        dbedtCode->setFocus();
        return;
    }
    if (outcome != forms::SaveOutcome::Saved) {
        globale::gSignet.clear();
        reopen();
        closeCompleted(forms::mrAbort, btnOK);
        return;
    }

    // Read the codes again and keep the position of the saved one for the list.
    reopen();
    // Cleared before the search, so that a code that is not found leaves no bookmark instead of an
    // old one.
    globale::gSignet.clear();
    if (ds.active()
        && ds.locate(QStringLiteral("LAI_CODE"), code, db::LocateOptions { false, true }))
        globale::gSignet = ds.bookmark();
    closeCompleted(forms::mrOk, btnOK);
}

void TfmModifierMontantOnilait::btnAnnulerClick()
{
    abandon();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

// The row being edited is cancelled first, then the changes that were posted but not applied. The
// bookmark is cleared as well, since there is no saved row to go back to.
void TfmModifierMontantOnilait::abandon()
{
    globale::gSignet.clear();
    db::DataSet& ds = dm_.ibdsOnilait;
    try {
        if (ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert)
            ds.cancel();
        if (ds.hasPendingChanges())
            ds.cancelUpdates();
    } catch (const db::Error&) {
        // The edits are dropped either way: reopen() below reads the rows afresh.
    }
    reopen();
}

} // namespace stock
