/*
 * Runs the dialog of a dated edition, from the proposed period to the date stored once the edition
 * is confirmed. FormCreate loads the activity row and the latest movement date, and these give the
 * default start, the default end and the upper bound. Field exits and calendar picks check one
 * date at a time, checkRequest checks the whole period, and choice() gathers the fields for the
 * report holder. After a confirmation writeMarks stores the end date, and fermetrans reloads the
 * activity so that the next proposed start follows it. The data sets belong to the data module
 * passed in, so FormClose must close and restore them.
 */
#include "stockcore/ui/DatedViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/core/DateFormat.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Quiet.h"
#include "platform/db/Save.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/EditionDates.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

namespace stock
{

namespace
{

// Both period fields are read with this one rule, so a typed date means the same day in the exit
// checks, in checkRequest and in choice().
const core::TwoDigitYear k20yy = core::TwoDigitYear::Year2000;

// Shows the message only; putting an accepted date back is left to the caller, which knows which
// field is at fault.
void refuseDate()
{
    forms::showMessage(TexteMessage(QStringLiteral("G_005")));
}

} // namespace

// The text must stay in step with bindLocation: with the box ticked and id 7 it names :loc and
// bindLocation gives 7, while with id -1 there is no parameter to give.
QString locationCondition(const DatedChoice& choice)
{
    if (!choice.locationShown)
        return {};
    return choice.locationId == -1 ? QStringLiteral("and a.loc_id is NULL")
                                   : QStringLiteral("and a.loc_id=:loc");
}

void bindLocation(db::DataSet& dataSet, const DatedChoice& choice)
{
    if (choice.locationShown && choice.locationId != -1)
        dataSet.setParam(QStringLiteral("loc"), choice.locationId);
}

// The base class is built first and reads the name and caption before the family is moved into
// family_. From then on the body must use family_, since the parameter has been moved from.
DatedViewer::DatedViewer(WorkingState& state, TdmMain& dm, DatedFamily family, QWidget* parent)
    : EditionViewer(state, dm, family.objectName, family.caption, parent)
    , family_(std::move(family))
{
    setHelpContext(family_.helpContext);
    grpPeriode = new QGroupBox(QStringLiteral("Critère de sélection"), this);
    grpPeriode->setObjectName(QStringLiteral("grpPeriode"));
    auto* grid = new QGridLayout(grpPeriode);
    const PeriodFields period = addPeriodFields(grpPeriode, grid, 0);
    mskDateDebut = period.start;
    mskDateFin = period.end;
    spdDateDebut = period.startCalendar;
    spdDateFin = period.endCalendar;
    chkloc = new QCheckBox(QStringLiteral("pour 1 localisation"), grpPeriode);
    chkloc->setObjectName(QStringLiteral("chkloc"));
    cmbLocalisation = new QComboBox(grpPeriode);
    cmbLocalisation->setObjectName(QStringLiteral("cmbLocalisation"));
    cmbLocalisation->setEditable(true);
    // Typed text must not become an item, or the list would offer labels that locations_ has no id
    // for.
    cmbLocalisation->setInsertPolicy(QComboBox::NoInsert);
    cmbLocalisation->hide();
    grid->addWidget(chkloc, 1, 0, 1, 2);
    grid->addWidget(cmbLocalisation, 1, 2, 1, 4);
    options()->addWidget(grpPeriode);

    onFieldExit(mskDateDebut, [this] { mskDateDebutExit(); });
    onFieldExit(mskDateFin, [this] { mskDateFinExit(); });
    on(spdDateDebut, &QPushButton::clicked, &DatedViewer::spdDateDebutClick);
    on(spdDateFin, &QPushButton::clicked, &DatedViewer::spdDateFinClick);
    // The clicked signal comes from the user only, so the setChecked(false) in FormCreate does not
    // run chklocClick.
    on(chkloc, &QCheckBox::clicked, &DatedViewer::chklocClick);
    on(cmbLocalisation, &QComboBox::currentTextChanged, &DatedViewer::cmbLocalisationChange);
    // Typed labels are upper case, as the locations are.
    connect(cmbLocalisation->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        // Replacing the text sends the cursor to the end, so its position is put back to allow
        // typing in the middle of a word. setText does not emit textEdited, so this handler does
        // not call itself.
        if (t != t.toUpper()) {
            const int at = cmbLocalisation->lineEdit()->cursorPosition();
            cmbLocalisation->lineEdit()->setText(t.toUpper());
            cmbLocalisation->lineEdit()->setCursorPosition(at);
        }
    });
}

// A date that cannot be read becomes a null QDate here without a message; checkRequest is what
// refuses it.
DatedChoice DatedViewer::choice() const
{
    DatedChoice c;
    c.edition = edition();
    c.start = mskDateDebut->date(k20yy).value_or(QDate());
    c.end = mskDateFin->date(k20yy).value_or(QDate());
    c.activityId = FActiviteId;
    // A ticked box with id -1 means two things: a preselected family then has no filter at all,
    // while another family asks for the articles without a location.
    c.locationShown
        = chkloc->isChecked() && (!family_.locationPreselected || FLocalisationId != -1);
    c.locationId = FLocalisationId;
    c.locationLabel = FLocalisationLibelle;
    c.sortByCode = sortByCode();
    c.nature = nature();
    return c;
}

// Needs ibdsEtablissement open, since the current activity is read from it. With no establishment
// row or a null ACT_ID, activity 1 is used. On false the caller has to end the transactions.
bool DatedViewer::loadActivity()
{
    FActiviteId = 1;
    if (family_.currentActivity && !dm_.ibdsEtablissement.isEmpty()) {
        const db::Value act = dm_.ibdsEtablissement.value(QStringLiteral("ACT_ID"));
        if (!act.isNull())
            FActiviteId = act.toInt();
    }
    db::DataSet& activite = dm_.ibdsActivite;
    activite.close();
    // This replaces the select of a data set that the data module shares, which is why FormClose
    // calls restoreDesignSql.
    activite.setSelectSql(QStringLiteral("select * from activite    where act_id = :act "));
    activite.setParam(QStringLiteral("act"), FActiviteId);
    if (!OuvreTable(activite, true))
        return false;
    // An activity without a row leaves both dates null, which also clears the dates of an earlier
    // load.
    lastEdition_ = activite.isEmpty() ? QDate()
                                      : setDate(activite.value(family_.lastEditionColumn).toDate());
    purge_ = activite.isEmpty() ? QDate()
                                : setDate(activite.value(QStringLiteral("ACT_DATEPURGE")).toDate());
    return true;
}

// The steps depend on each other: the establishment gives the activity, the activity may filter
// the latest movement, and that date bounds the period. A failed opening ends the transactions and
// turns the preset mrOk into mrAbort.
void DatedViewer::FormCreate()
{
    setModalResult(forms::mrOk);
    resetEditionImprimee(state_);
    setEditions(family_.editions);
    auto fail = [this] {
        endFamilies({ &dm_.ibtEtablissement, &dm_.ibtParam, &dm_.ibtActivite, &dm_.ibtMouvement });
        setModalResult(forms::mrAbort);
    };
    if (!OuvreTable(dm_.ibdsEtablissement) || !OuvreTable(dm_.ibdsparam) || !loadActivity()) {
        fail();
        return;
    }
    // The latest movement of the family.
    db::Query latest(dm_.ibtMouvement,
        QStringLiteral("select max(mvt_date) from mouvement ") + family_.latestCondition,
        QStringLiteral("ibqryMouvement"));
    // The family's condition may leave :act out, and only a named parameter can be given.
    if (latest.hasParam(QStringLiteral("act")))
        latest.setParam(QStringLiteral("act"), FActiviteId);
    if (!OuvreQuery(latest)) {
        fail();
        return;
    }
    // max() over no movement still returns one row, holding null, so the null test below matters
    // as well as eof. A latest movement of 2 March 2026 bounds the period at that day; with none,
    // the working date does.
    const db::Value last = latest.eof() ? db::Value() : latest.field(0);
    latest.close();
    db::rollbackQuietly(dm_.ibtMouvement);
    FDateMaxi = last.isNull() ? state_.dateTravail() : last.toDate();
    mskDateFin->setDate(FDateMaxi);
    // Kept as the field shows it, so that a refused end can be put back with setText.
    FDateFinDefaut = mskDateFin->text();

    lstListeeditions->setCurrentRow(0);
    chkloc->setChecked(false);
    cmbLocalisation->hide();
    FLocalisationId = -1;
    mskDateDebut->setDate(proposedStart());
}

// Computed anew at each call, so a reset after fermetrans starts from the reloaded edition date
// and not from the one read at creation.
QDate DatedViewer::proposedStart() const
{
    return defaultStartDate(lastEdition_, purge_, FDateMaxi, state_.FAnneeExercice.toInt());
}

// An empty or unreadable start passes here, so the user can leave the field; checkRequest stops it
// later.
void DatedViewer::mskDateDebutExit()
{
    const auto start = mskDateDebut->date(k20yy);
    if (start && startRefused(*start, FDateMaxi)) {
        refuseDate();
        mskDateDebut->setDate(proposedStart());
    }
}

// The end is compared with the start as it stands now, and an unreadable start is passed as a null
// date.
void DatedViewer::mskDateFinExit()
{
    const auto end = mskDateFin->date(k20yy);
    if (end
        && endRefused(
            *end, mskDateDebut->date(k20yy).value_or(QDate()), FDateMaxi, state_.dateTravail())) {
        refuseDate();
        mskDateFin->setText(FDateFinDefaut);
    }
}

// The cheaper refusals come first, and checkPeriod gets two readable dates only. A refused period
// resets just the field at fault and still returns false, so the user sees the corrected date
// before asking again.
bool DatedViewer::checkRequest()
{
    if (!checkOwnFilters() || !fieldsValid())
        return false;
    const auto start = mskDateDebut->date(k20yy);
    const auto end = mskDateFin->date(k20yy);
    if (!start || !end) {
        refuseDate();
        return false;
    }
    switch (checkPeriod(*start, *end, FDateMaxi, state_.dateTravail())) {
    case PeriodCheck::Accepted:
        return true;
    case PeriodCheck::ResetStart:
        refuseDate();
        mskDateDebut->setDate(proposedStart());
        return false;
    case PeriodCheck::ResetEnd:
        refuseDate();
        mskDateFin->setText(FDateFinDefaut);
        return false;
    }
    // A result that the switch does not name counts as a refusal.
    return false;
}

void DatedViewer::spdDateDebutClick()
{
    const int year = state_.FAnneeExercice.toInt();
    // The calendar offers 1 January of the working year up to FDateMaxi. No pick leaves the field
    // alone; a pick is set by code, so the exit check is called by hand.
    if (const auto picked
        = pickDate(state_, mskDateDebut, std::pair { QDate(year, 1, 1), FDateMaxi })) {
        mskDateDebut->setDate(*picked);
        mskDateDebutExit();
    }
}

void DatedViewer::spdDateFinClick()
{
    const QDate start
        = mskDateDebut->date(k20yy).value_or(QDate(state_.FAnneeExercice.toInt(), 1, 1));
    // The end is picked from the start of the period on.
    if (const auto picked = pickDateOn(state_, mskDateFin, start, std::pair { start, FDateMaxi })) {
        mskDateFin->setDate(*picked);
        mskDateFinExit();
    }
}

void DatedViewer::chklocClick()
{
    // Other families keep the last id after unticking, which has no effect because choice()
    // reports the filter as not shown.
    if (!chkloc->isChecked()) {
        cmbLocalisation->hide();
        if (family_.locationPreselected) {
            FLocalisationId = -1;
            FLocalisationLibelle.clear();
        }
        return;
    }
    cmbLocalisation->show();
    db::DataSet& loc = dm_.ibdsLocalisation;
    if (!openIfClosed(loc)) {
        db::rollbackQuietly(dm_.ibtLocalisation);
        setModalResult(forms::mrAbort);
        return;
    }
    locations_.clear();
    // Filling the list would otherwise run cmbLocalisationChange on a half-filled list. The
    // blocker lasts to the end of the method, so the preselected branch has to call that handler
    // itself.
    const QSignalBlocker quiet(cmbLocalisation);
    cmbLocalisation->clear();
    for (loc.first(); !loc.eof(); loc.next()) {
        const QString label = loc.value(QStringLiteral("LOC_LIBELLE")).toString();
        locations_.insert(label, loc.value(QStringLiteral("LOC_ID")).toInt());
        cmbLocalisation->addItem(label);
    }
    FLocalisationLibelle.clear();
    FLocalisationId = -1;
    if (family_.locationPreselected) {
        cmbLocalisation->setVisible(cmbLocalisation->count() > 0);
        // With no location the index is -1 and the id stays -1, so choice() applies no filter.
        cmbLocalisation->setCurrentIndex(cmbLocalisation->count() > 0 ? 0 : -1);
        cmbLocalisationChange();
        return;
    }
    cmbLocalisation->setCurrentIndex(-1);
    cmbLocalisation->setEditText(QString());
}

// The id is found by the exact label, so a half-typed name gives -1 until the text matches an
// entry.
void DatedViewer::cmbLocalisationChange()
{
    FLocalisationLibelle = cmbLocalisation->currentText();
    FLocalisationId = locations_.value(FLocalisationLibelle, -1);
}

void DatedViewer::MAJDATE()
{
    // Only the answer 0 confirms; another one leaves the stored date as it was.
    if (TfmVoirListeEntrees2::ask(family_.confirmCaption, family_.confirmQuestion) != 0)
        return;
    runStockSave({ &dm_.STOCKDatabase }, [this](db::Save& save) { writeMarks(save); });
}

// Works in the transaction of the save it is given, so the mark belongs to that save. An override
// that still wants the end date stored has to call this one.
void DatedViewer::writeMarks(db::Save& save)
{
    // The column is one of the family's fixed names.
    db::Query stamp(save.transaction(),
        QStringLiteral("update activite set %1 = :fin where act_id = :act")
            .arg(family_.lastEditionColumn),
        QStringLiteral("ibdsActivite"));
    stamp.setParam(QStringLiteral("fin"), choice().end);
    stamp.setParam(QStringLiteral("act"), FActiviteId);
    stamp.execute();
}

// Ending the transactions and reopening the tables makes loadActivity read the stored edition date
// again. If the reopening fails, the dialog closes as cancelled, since it has no activity row to
// work from.
void DatedViewer::fermetrans()
{
    if (!endFamilies({ &dm_.ibtEtablissement, &dm_.ibtParam, &dm_.ibtActivite }))
        return;
    if (!OuvreTable(dm_.ibdsEtablissement) || !OuvreTable(dm_.ibdsparam) || !loadActivity()) {
        endFamilies({ &dm_.ibtEtablissement, &dm_.ibtParam, &dm_.ibtActivite });
        setModalResult(forms::mrAbort);
        closeCancelled(forms::mrAbort);
    }
}

void DatedViewer::FormClose()
{
    endFamilies({ &dm_.ibtEtablissement, &dm_.ibtParam, &dm_.ibtActivite, &dm_.ibtLocalisation,
                    &dm_.ibtNature },
        { &dm_.ibdsEtablissement, &dm_.ibdsparam, &dm_.ibdsActivite, &dm_.ibdsLocalisation,
            &dm_.ibdsNature });
    // Comes after the data sets are closed, and undoes the select that loadActivity put in.
    dm_.ibdsActivite.restoreDesignSql();
    AnnuleTransactions(dm_);
}

} // namespace stock
