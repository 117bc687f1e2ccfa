/*
 * Deletes one outside activity after the user confirms it. The id is taken from the activity list
 * when the dialog is built, and OK deletes that activity in a save. If it was the run's current
 * activity, the working state then returns to the food activity and the main window is refreshed
 * through the callback. The list is reopened last, so that it no longer shows the deleted row.
 */
#include "stockcore/activities/TfmClotureactivite.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DBText.h"
#include "platform/forms/Messages.h"
#include "stockcore/activities/ActivityWrites.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

// dsActivite_ is bound to the data module's own activity dataset, so the texts shown come from the
// list's current row and no query is made here. FormCreate comes last and records the activity to
// delete.
TfmClotureactivite::TfmClotureactivite(
    WorkingState& state, TdmMain& dm, std::function<void()> refreshMain, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , refreshMain_(std::move(refreshMain))
    , dsActivite_(dm.ibdsActivite, QStringLiteral("dsActivite"))
{
    setObjectName(QStringLiteral("fmClotureactivite"));
    setWindowTitle(QStringLiteral("Clôture d'une activité extérieure"));
    setHelpContext(12);
    // Closing otherwise than by OK or Annuler undoes without asking.
    setCloseQuestion(QString());

    auto* layout = new QVBoxLayout(this);
    memAvertissement = new QPlainTextEdit(this);
    memAvertissement->setObjectName(QStringLiteral("memAvertissement"));
    memAvertissement->setReadOnly(true);
    memAvertissement->setPlainText(QStringLiteral(
        "Ce traitement consiste à supprimer définitivement\nl'activité extérieure ci-dessous."));
    QFont bold = memAvertissement->font();
    bold.setBold(true);
    memAvertissement->setFont(bold);
    layout->addWidget(memAvertissement);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Libelle de l'activité extérieure : "), this), 0, 0);
    dbtxtActivite = boundText(this, "dbtxtActivite", &dsActivite_, QStringLiteral("ACT_LIBELLE"));
    grid->addWidget(dbtxtActivite, 0, 1);
    auto* lblAlim = new QLabel(QStringLiteral("Coût total des sorties alimentaires :"), this);
    dbtxtSortieAlim = new forms::DBText(this);
    dbtxtSortieAlim->setObjectName(QStringLiteral("dbtxtSortieAlim"));
    dbtxtSortieAlim->setDataSource(&dsActivite_);
    dbtxtSortieAlim->setDataField(QStringLiteral("ACT_SORTIEALIM"));
    auto* lblAutre = new QLabel(QStringLiteral("Coût total des sorties autres :"), this);
    dbtxtSortieAutre = new forms::DBText(this);
    dbtxtSortieAutre->setObjectName(QStringLiteral("dbtxtSortieAutre"));
    dbtxtSortieAutre->setDataSource(&dsActivite_);
    dbtxtSortieAutre->setDataField(QStringLiteral("ACT_SORTIEAUTRE"));
    grid->addWidget(lblAlim, 1, 0);
    grid->addWidget(dbtxtSortieAlim, 1, 1);
    grid->addWidget(lblAutre, 2, 0);
    grid->addWidget(dbtxtSortieAutre, 2, 1);
    // The two totals stay bound to their fields but are hidden, and a grid layout gives hidden
    // widgets no room, so only the label row is seen.
    for (QWidget* w :
        std::initializer_list<QWidget*> { lblAlim, dbtxtSortieAlim, lblAutre, dbtxtSortieAutre })
        w->hide();
    layout->addLayout(grid);

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    on(btnOK, &QPushButton::clicked, &TfmClotureactivite::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmClotureactivite::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmClotureactivite::btnAideClick);

    FormCreate();
}

// With the list closed or empty, actId_ stays null and btnOKClick then does nothing.
void TfmClotureactivite::FormCreate()
{
    setModalResult(forms::mrOk);
    // The activity closed is the one selected now, whatever the list shows later.
    if (dm_.ibdsActivite.active() && !dm_.ibdsActivite.isEmpty())
        actId_ = dm_.ibdsActivite.value(QStringLiteral("ACT_ID"));
}

void TfmClotureactivite::btnOKClick()
{
    // Activity 1 cannot be deleted here, nor can a null id: the method returns before any write
    // and does not close the dialog.
    if (actId_.isNull() || actId_.toInt() == 1)
        return;
    db::Database& stock = dm_.STOCKDatabase;
    // Worked out before the save, as it decides whether the label is needed and, afterwards,
    // whether the state changes.
    const bool courante = state_.FActivite == actId_.toInt();
    QString libelleAlimentaire;
    const forms::SaveOutcome outcome = runStockSave(
        { &stock },
        [&](db::Save& save) {
            deleteActivity(save, stock, actId_);
            // Read in the same save as the deletion and kept in a local variable, so state_ is
            // untouched until the save is known to have succeeded.
            if (courante)
                libelleAlimentaire = foodServiceLabel(save, stock);
        },
        TexteMessage(QStringLiteral("G_003")));
    // After a failure the method returns without closing the dialog, and neither the current
    // activity nor the list has been changed.
    if (outcome != forms::SaveOutcome::Saved) {
        annule();
        return;
    }
    // The run does not go on charging exits to a deleted activity.
    if (courante) {
        state_.backToFoodActivity(libelleAlimentaire);
        if (refreshMain_)
            refreshMain_();
    }
    // The list's transaction is ended before the reopening, so that the list is read again in a
    // new one, without the deleted activity.
    endFamilies({ &dm_.ibtActivite });
    OuvreTable(dm_.ibdsActivite);
    closeCompleted(forms::mrOk, btnOK);
}

// Leaves ibtActivite alone, so the activity list behind the dialog is not disturbed by a failed
// save.
void TfmClotureactivite::annule()
{
    endFamilies({ &dm_.ibtEtablissement, &dm_.ibtEffectif, &dm_.ibtJoursreels });
}

void TfmClotureactivite::btnAnnulerClick()
{
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmClotureactivite::btnAideClick()
{
    showHelp();
}

// Ends the activity list's transaction, unlike annule, and therefore opens the list again so that
// the window behind still has its rows.
void TfmClotureactivite::abandon()
{
    endFamilies({ &dm_.ibtActivite });
    OuvreTable(dm_.ibdsActivite);
}

} // namespace stock
