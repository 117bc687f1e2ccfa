/*
 * Lets the user correct the real headcounts of a sheet already stored. A whole date in mskDate
 * makes mskDateChange() load that day's rows into the panel. OK then runs fieldsValid() and
 * controle(), and passes the typed rows to correctHeadcounts() inside one stock save. The dialog
 * closes as completed only when that save reports Saved.
 */
#include "budget/dailysheet/TfmModifierEffectifs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "budget/dailysheet/DailySheetWrites.h"
#include "budget/dailysheet/HeadcountPanel.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace budget
{

TfmModifierEffectifs::TfmModifierEffectifs(
    stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmModifierEffectifs"));
    setWindowTitle(QStringLiteral("Modification des effectifs réels midi et soir"));
    setHelpContext(67);

    auto* layout = new QVBoxLayout(this);
    grpDate = new QGroupBox(QStringLiteral("Jour à modifier"), this);
    grpDate->setObjectName(QStringLiteral("grpDate"));
    auto* row = new QHBoxLayout(grpDate);
    auto* label = new QLabel(QStringLiteral("Date de la FCJ : "), grpDate);
    mskDate = new forms::DateEdit(grpDate);
    mskDate->setObjectName(QStringLiteral("mskDate"));
    label->setBuddy(mskDate);
    spdDate = new QToolButton(grpDate);
    spdDate->setObjectName(QStringLiteral("spdDate"));
    spdDate->setText(QStringLiteral("..."));
    spdDate->setToolTip(QStringLiteral("Affichage du calendrier"));
    // The button never takes the focus, so a click on it leaves the cursor where it was.
    spdDate->setFocusPolicy(Qt::NoFocus);
    row->addWidget(label);
    row->addWidget(mskDate);
    row->addWidget(spdDate);
    row->addStretch();
    layout->addWidget(grpDate);

    effectifs = new HeadcountPanel(this);
    layout->addWidget(effectifs);

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    on(spdDate, &QToolButton::clicked, &TfmModifierEffectifs::spdDateClick);
    // textChanged is also emitted when code sets the text, unlike textEdited, so a date picked in
    // the calendar loads its rows as a typed one does.
    on(mskDate, &QLineEdit::textChanged, &TfmModifierEffectifs::mskDateChange);
    on(btnOK, &QPushButton::clicked, &TfmModifierEffectifs::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierEffectifs::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });

    FormCreate();
}

void TfmModifierEffectifs::FormCreate()
{
    setModalResult(forms::mrOk);
}

void TfmModifierEffectifs::spdDateClick()
{
    // The calendar is given the range from the start of the first period to the working date. When
    // nothing is picked, the field and the rows stay as they are.
    const QDate today = state_.dateTravail();
    if (const auto picked
        = stock::pickDate(state_, mskDate, std::make_pair(state_.periode1Debut(), today)))
        mskDate->setDate(*picked);
}

// Asks the database at each call and keeps no result, so controle() sees the state at the time of
// OK and not the one at the time of loading.
bool TfmModifierEffectifs::sheetExists(const QDate& day)
{
    return db::inShortRead(dm_.STOCKDatabase,
        [&](db::Transaction& read) { return sheetOf(read, dm_.STOCKDatabase, day).has_value(); });
}

void TfmModifierEffectifs::mskDateChange()
{
    // A date is loaded once it is whole; a text being typed is not yet a date.
    const auto day = mskDate->date();
    if (!day)
        return;
    // The panel is blanked after the message so that the headcounts of the date shown before do
    // not stay under a date that has no sheet.
    if (!sheetExists(*day)) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("FCJ_009")));
        effectifs->clear();
        return;
    }
    effectifs->load(db::inShortRead(dm_.STOCKDatabase, [&](db::Transaction& read) {
        return readHeadcounts(read, dm_.STOCKDatabase, state_.FActivite, *day);
    }));
}

// The checks go from the date to the sheet, then to the figures, and the final question comes
// last, so the user confirms only input that has passed the rest. Each refusal returns true at
// once and skips the later messages.
bool TfmModifierEffectifs::controle()
{
    const auto day = mskDate->date();
    if (!day) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("FCJ_013")));
        return true;
    }
    // Needed although mskDateChange() has already looked: after its message the date stays in the
    // field and OK can still be pressed.
    if (!sheetExists(*day)) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("FCJ_009")));
        return true;
    }
    const auto rows = effectifs->typed();
    // The question is asked only when anyExcess() finds something, and answering yes goes on to
    // the next check.
    if (anyExcess(rows)
        && !forms::confirm(stock::TexteMessage(QStringLiteral("FCJ_006")) + QLatin1Char('\n')))
        return true;
    if (noneEntered(rows)) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("FCJ_011")));
        return true;
    }
    // Negated because true means refused here: a yes to FCJ_012 returns false and lets the save go
    // ahead.
    return !forms::confirm(stock::TexteMessage(QStringLiteral("FCJ_012")) + QLatin1Char('\n'));
}

void TfmModifierEffectifs::btnOKClick()
{
    setLastClosing(Closing::Completed, btnOK);
    // fieldsValid() comes first, so none of the questions of controle() appear while a field is
    // invalid.
    if (!fieldsValid() || controle())
        return;
    // controle() has refused an incomplete date, so the optional holds a value here.
    const QDate day = *mskDate->date();
    const auto rows = effectifs->typed();
    const forms::SaveOutcome outcome
        = stock::runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
              correctHeadcounts(save, dm_.STOCKDatabase, day, state_.FActivite, rows);
          });
    // With any other outcome the dialog stays open and keeps the typed cells, so the user can try
    // again or cancel.
    if (outcome == forms::SaveOutcome::Saved)
        closeCompleted(forms::mrOk, btnOK);
}

void TfmModifierEffectifs::btnAnnulerClick()
{
    closeCancelled(forms::mrCancel, btnAnnuler);
}

} // namespace budget
