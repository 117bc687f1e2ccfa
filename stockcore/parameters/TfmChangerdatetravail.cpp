/*
 * Changes the working date, held both in the parameter table and in the working state. The field
 * starts from the state's date and can be typed in or filled from the calendar. OK opens the
 * parameter dataset, checks the date against the period bounds read from it, saves it, and only
 * then updates the state and refreshes the main window. The dataset and its transaction are ended
 * on both the OK and Cancel paths.
 */
#include "stockcore/parameters/TfmChangerdatetravail.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "platform/core/Clock.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/PeriodBoundsRecord.h"
#include "stockcore/base/PeriodRules.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmChangerdatetravail::TfmChangerdatetravail(
    WorkingState& state, TdmMain& dm, std::function<void()> refreshMain, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , refreshMain_(std::move(refreshMain))
{
    setObjectName(QStringLiteral("fmChangerdatetravail"));
    setWindowTitle(QStringLiteral("Changement de la date de travail"));
    setHelpContext(16);

    auto* layout = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("Date de travail"), this);
    mskDatetravail = new forms::DateEdit(this);
    mskDatetravail->setObjectName(QStringLiteral("mskDatetravail"));
    label->setBuddy(mskDatetravail);
    spdDate = new QToolButton(this);
    spdDate->setObjectName(QStringLiteral("spdDate"));
    spdDate->setText(QStringLiteral("..."));
    spdDate->setToolTip(QStringLiteral("Affichage du calendrier"));
    // Without focus of its own, the button leaves the focus in the date field when clicked, so
    // opening the calendar does not first trigger the field's exit check on a half-typed date.
    spdDate->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(label, 0, 0);
    layout->addWidget(mskDatetravail, 0, 1);
    layout->addWidget(spdDate, 0, 2);

    layout->addLayout(forms::okCancelHelpRow(this,
                          { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }),
        1, 0, 1, 3);

    abandonRollsBack(dm_.ibtParam);
    on(btnOK, &QPushButton::clicked, &TfmChangerdatetravail::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmChangerdatetravail::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmChangerdatetravail::btnAideClick);
    on(spdDate, &QToolButton::clicked, &TfmChangerdatetravail::spdDateClick);
    // The exit check is also called directly by btnOKClick, so an unreadable date gets the same
    // treatment either way.
    onFieldExit(mskDatetravail, [this] { mskDatetravailExit(); });

    FormCreate();
}

void TfmChangerdatetravail::FormCreate()
{
    setModalResult(forms::mrOk);
    mskDatetravail->setDate(state_.dateTravail());
}

void TfmChangerdatetravail::mskDatetravailExit()
{
    workingDateExit(state_, mskDatetravail);
}

void TfmChangerdatetravail::spdDateClick()
{
    // An empty result means no date was picked, and the field keeps its content.
    if (const auto picked = pickDate(state_, mskDatetravail))
        mskDatetravail->setDate(*picked);
}

void TfmChangerdatetravail::btnOKClick()
{
    // A date that cannot be read is refused as when the field is left.
    const auto typed = mskDatetravail->date();
    // Nothing has been opened yet, so returning needs no endParam; the dialog stays open for a
    // correction.
    if (!typed) {
        mskDatetravailExit();
        return;
    }
    // Must precede the check below, which reads the period bounds from this dataset. When the
    // table does not open, the dialog stays open.
    if (!OuvreTable(dm_.ibdsparam))
        return;

    const bool alimentaire = globale::domaineAlimentaire();
    // Today's date is taken from core::Clock, and the same domain flag serves both the rule and
    // the wording of the refusal, which mentions the periods only for the food stock.
    if (!dateTravailAutorisee(
            *typed, PeriodBoundsRecord::read(dm_.ibdsparam), core::Clock::today(), alimentaire)) {
        forms::beep();
        forms::showMessage(alimentaire
                ? QStringLiteral(
                    "Date non comprise dans l'intervalle autorisé ou les périodes définies.")
                : QStringLiteral("Date non comprise dans l'intervalle autorisé."));
    } else {
        const forms::SaveOutcome outcome = runStockSave(
            { &dm_.STOCKDatabase },
            [&](db::Save& save) {
                db::DataSet& param = dm_.ibdsparam;
                // The edit is posted to the dataset first, then applyUpdates sends it to the
                // database within the save.
                param.edit();
                param.setValue(QStringLiteral("PAR_DATETRAVAIL"), *typed);
                param.post();
                param.applyUpdates(save);
            },
            TexteMessage(QStringLiteral("G_003")));
        if (outcome == forms::SaveOutcome::Saved) {
            // Changed only after a successful save, so that the state does not run ahead of the
            // table, and before the refresh, which can then show the new date. The state keeps the
            // field's text, while the table receives the parsed date.
            state_.FDateTravail = mskDatetravail->text();
            if (refreshMain_)
                refreshMain_();
        }
    }
    // Reached after a refusal as well as after a save: the dataset is released before the dialog
    // closes.
    endParam();
    closeCompleted(forms::mrOk, btnOK);
}

void TfmChangerdatetravail::btnAnnulerClick()
{
    endParam();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmChangerdatetravail::btnAideClick()
{
    showHelp();
}

// Shared by OK and Cancel, so that both end the same transaction and dataset.
void TfmChangerdatetravail::endParam()
{
    endFamilies({ &dm_.ibtParam }, { &dm_.ibdsparam });
}

} // namespace stock
