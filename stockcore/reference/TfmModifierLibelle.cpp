/*
 * Edits one label of whichever reference table the LabelTable describes; field names, captions,
 * message codes and comparison rules come from there. The edit is bound to the dataset row that
 * the opener has made current, and FormCreate remembers its label so that OK can tell an unchanged
 * label from a duplicate. OK checks the label, posts and applies the row in one save, then leaves
 * the saved key in globale::gSignet for the opener. Cancelling or a failed save empties gSignet
 * and drops the edits.
 */
#include "stockcore/reference/TfmModifierLibelle.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmModifierLibelle::TfmModifierLibelle(
    const LabelTable& table, WorkingState& state, TdmMain& dm, bool creation, QWidget* parent)
    : forms::Form(parent)
    , table_(table)
    , state_(state)
    , dm_(dm)
    , ds_(table.dataSet(dm))
    , source_(table.dataSet(dm))
    , creation_(creation)
{
    setObjectName(table.dialogName);
    setWindowTitle(isNew() ? table.addCaption : table.modifyCaption);
    auto* layout = new QVBoxLayout(this);
    dbedtLibelle = boundEdit(this, "dbedtLibelle", &source_, table.labelField);
    if (table.upperCase)
        forms::setUpperCase(dbedtLibelle);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Libellé"), dbedtLibelle);
    layout->addLayout(fields);

    layout->addLayout(
        forms::okCancelHelpRow(this, { .ok = { &btnOK }, .cancel = { &btnAnnuler } }));
    on(btnOK, &QPushButton::clicked, &TfmModifierLibelle::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierLibelle::btnAnnulerClick);
    FormCreate();
}

TfmModifierLibelle::~TfmModifierLibelle() = default;

void TfmModifierLibelle::FormCreate()
{
    setModalResult(forms::mrOk);
    if (ds_.active() && ds_.recNo() >= 0)
        openingLabel_ = ds_.value(table_.labelField).toString();
}

void TfmModifierLibelle::FormShow()
{
    if (table_.focusLabelOnShow)
        dbedtLibelle->setFocus();
}

// Decides both the window title and the duplicate rule: a new row has no earlier label of its own
// that it could keep.
bool TfmModifierLibelle::isNew() const
{
    return creation_ || (table_.newFromArticle && state_.FAppelDepuisArticle);
}

// Reads the dataset and not the edit. Without a current row it gives an empty string, which
// btnOKClick then refuses as a missing label.
QString TfmModifierLibelle::typedLabel() const
{
    return ds_.active() && ds_.recNo() >= 0 ? ds_.value(table_.labelField).toString() : QString();
}

void TfmModifierLibelle::refuse(const QString& code)
{
    forms::showMessage(TexteMessage(code));
    dbedtLibelle->setFocus();
}

void TfmModifierLibelle::btnOKClick()
{
    const QString label = typedLabel();
    if (label.trimmed().isEmpty()) {
        refuse(table_.codeRequired);
        return;
    }
    // Every label as saved up to now, compared exactly (and in capitals where the table
    // asks): another row's label is refused; a changed row may keep its own.
    const std::optional<QStringList> labels = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral("SELECT %1 FROM %2").arg(table_.labelField, table_.table),
        ds_.componentName());
    if (!labels)
        return;
    // With compareUpperCase set, typing "abc" is refused when either "abc" or "ABC" is stored. A
    // stored "Abc" does not match, since only the typed label is put in capitals.
    const bool taken
        = labels->contains(label) || (table_.compareUpperCase && labels->contains(label.toUpper()));
    if (taken && (isNew() || label != openingLabel_)) {
        refuse(table_.codeExists);
        return;
    }

    // The row saved, found again by its place: a lookup list showing this dataset may move
    // its cursor meanwhile.
    const int row = ds_.recNo();
    const forms::SaveOutcome outcome = runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        ds_.post();
        // Saved meanwhile by another workstation: nothing is written.
        forms::refuseDuplicate(TexteMessage(table_.codeExists), [&] { ds_.applyUpdates(save); });
    });
    // The dialog stays open after a refused duplicate, so the user can correct the label and press
    // OK again.
    if (outcome == forms::SaveOutcome::Refused) {
        dbedtLibelle->setFocus();
        return;
    }
    if (outcome != forms::SaveOutcome::Saved) {
        // Emptied before abandon(), which passes gSignet on to dropEdits; the opener then finds no
        // saved row.
        globale::gSignet.clear();
        abandon();
        setLastClosing(Closing::Completed, btnOK);
        done(forms::mrAbort);
        return;
    }
    // The dataset is read again before the dialog closes, so the opener finds both the bookmark
    // and the saved row ready.
    globale::gSignet = reopenOnSaved(ds_, row, table_.keyField);
    closeCompleted(forms::mrOk, btnOK);
}

void TfmModifierLibelle::btnAnnulerClick()
{
    globale::gSignet.clear();
    abandon();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmModifierLibelle::abandon()
{
    dropEdits(ds_, globale::gSignet);
}

} // namespace stock
