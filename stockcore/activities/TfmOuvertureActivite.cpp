/*
 * Completes the new row of the shared activity dataset and saves it with its headcount rows. The
 * dataset belongs to `TdmMain`, not to this form, so each way of closing goes through
 * `reopenActivities`, which drops pending edits and reads the list again. A refused label is the
 * exception: the dialog stays open with the row still being edited, so that the label can be
 * corrected.
 */
#include "stockcore/activities/TfmOuvertureActivite.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "stockcore/activities/ActivityWrites.h"
#include "stockcore/activities/HeadcountWrites.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmOuvertureActivite::TfmOuvertureActivite(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , dsActivite_(dm.ibdsActivite, QStringLiteral("dsActivite"))
{
    setObjectName(QStringLiteral("fmOuvertureActivite"));
    setWindowTitle(QStringLiteral("Ouverture d'une activité"));

    auto* layout = new QVBoxLayout(this);
    dbedtActivite = boundEdit(this, "dbedtActivite", &dsActivite_, QStringLiteral("ACT_LIBELLE"));
    // Labels are held in capitals, so `ski` is stored as SKI and an existing label is found even
    // when typed in small letters.
    forms::setUpperCase(dbedtActivite);
    QFont bold = dbedtActivite->font();
    bold.setBold(true);
    dbedtActivite->setFont(bold);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Activité"), dbedtActivite);
    layout->addLayout(fields);
    forms::widenFields(this);

    layout->addLayout(
        forms::okCancelHelpRow(this, { .ok = { &btnOK }, .cancel = { &btnAnnuler } }));

    on(btnOK, &QPushButton::clicked, &TfmOuvertureActivite::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmOuvertureActivite::btnAnnulerClick);

    FormCreate();
}

void TfmOuvertureActivite::FormCreate()
{
    setModalResult(forms::mrOk);
}

// Brings the activity dataset back to what is stored: edits cancelled, transaction rolled back,
// dataset closed, then opened again. With a non-null key the current row is put on that activity.
void TfmOuvertureActivite::reopenActivities(const db::Value& current)
{
    // The pending row is given up before its transaction ends, and the dataset is closed last. An
    // error is reported, yet the reopening below is still tried.
    try {
        db::DataSet& ds = dm_.ibdsActivite;
        if (ds.active() && ds.state() != db::DataSetState::Browse)
            ds.cancel();
        if (dm_.ibtActivite.active())
            dm_.ibtActivite.rollback();
        ds.close();
    } catch (const std::exception&) {
        forms::showMessage(TexteMessage(QStringLiteral("G_004")));
    }
    if (OuvreTable(dm_.ibdsActivite) && !current.isNull())
        dm_.ibdsActivite.locate(QStringLiteral("ACT_ID"), current);
}

void TfmOuvertureActivite::btnOKClick()
{
    db::DataSet& ds = dm_.ibdsActivite;
    if (!ds.active())
        return;
    // Without a row being inserted or edited, the lines below would take the label of an existing
    // activity and overwrite its dates.
    if (ds.state() == db::DataSetState::Browse)
        ds.append();
    const QString libelle = ds.value(QStringLiteral("ACT_LIBELLE")).toString();
    // A label made of spaces counts as empty.
    if (libelle.trimmed().isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("ACT_001")));
        dbedtActivite->setFocus();
        return;
    }

    // The three ED dates start on the day before the working date: for 1 March 2026 they are 28
    // February 2026, while the purge date is 1 March and the month is 3.
    const QDate travail = state_.dateTravail();
    ds.setValue(QStringLiteral("ACT_DATEPURGE"), travail);
    ds.setValue(QStringLiteral("ACT_DATEEDENTREE"), travail.addDays(-1));
    ds.setValue(QStringLiteral("ACT_DATEEDSORTIE"), travail.addDays(-1));
    ds.setValue(QStringLiteral("ACT_DATEEDAJUSTEMENT"), travail.addDays(-1));
    ds.setValue(QStringLiteral("ACT_MOIS"), travail.month());
    ds.setValue(QStringLiteral("ACT_SORTIEALIM"), 0.0);
    ds.setValue(QStringLiteral("ACT_SORTIEAUTRE"), 0.0);

    db::Value actId;
    const forms::SaveOutcome outcome = runStockSave(
        { &dm_.STOCKDatabase },
        [&](db::Save& save) {
            // The labels as stored now, whoever stored them.
            if (activityLabelTaken(save, dm_.STOCKDatabase, libelle))
                throw forms::SaveRefused(TexteMessage(QStringLiteral("ACT_002")));
            // The order matters: the key is read once the row has been written, and the headcount
            // rows need that key.
            ds.applyUpdates(save);
            actId = ds.value(QStringLiteral("ACT_ID"));
            // One theoretical headcount per category, counts empty.
            createHeadcounts(save, dm_.STOCKDatabase, HeadcountsOf::Activity, actId, travail);
        },
        TexteMessage(QStringLiteral("G_003")));
    // Refused is not a failure: only the label is at fault, so the row is kept and the focus goes
    // back to it.
    if (outcome == forms::SaveOutcome::Refused) {
        dbedtActivite->setFocus();
        return;
    }
    // After a save the list comes back on the new activity; after a failure the null key leaves
    // out the positioning.
    reopenActivities(outcome == forms::SaveOutcome::Saved ? actId : db::Value());
    closeCompleted(outcome == forms::SaveOutcome::Saved ? forms::mrOk : forms::mrAbort, btnOK);
}

void TfmOuvertureActivite::btnAnnulerClick()
{
    reopenActivities();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmOuvertureActivite::abandon()
{
    reopenActivities();
}

} // namespace stock
