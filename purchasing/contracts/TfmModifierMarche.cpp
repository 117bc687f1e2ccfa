/*
 * Runs the dialog that creates, modifies or renews a contract, the mode being read from the list
 * form that opened it. FormCreate fills the fields from the current dataset row or from the values
 * the list holds for a renewal. Leaving a date field or picking a date gives early warnings, which
 * block nothing. OK repeats the checks, first on the fields and then inside the save against the
 * other contracts of the same code, before it updates or inserts. A renewal also copies the
 * planned purchases and reports those that were not copied.
 */
#include "purchasing/contracts/TfmModifierMarche.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "purchasing/contracts/TfmLigneMarche.h"
#include "purchasing/contracts/TfmMarches.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Takes the label of one planned purchase left out of a renewal; btnOKClick shows one such message
// for each.
QString refusedRenewal(const QString& libelle)
{
    return QStringLiteral("LA PAA DE: ") + libelle
        + QStringLiteral(", N'A PAS PU ETRE RECONDUITE CAR EXISTE DEJA DANS UN AUTRE MARCHE! ");
}

} // namespace

// The list is kept by reference and its mode is asked for again at each use, so it must outlive
// the dialog and keep the same FMode while it is open.
TfmModifierMarche::TfmModifierMarche(
    TfmMarches& list, WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , list_(list)
    , state_(state)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmModifierMarche"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    dbedtCode = new QLineEdit(this);
    dbedtCode->setObjectName(QStringLiteral("dbedtCode"));
    dbedtCode->setMaxLength(3);
    forms::setUpperCase(dbedtCode);
    lblCode = namedLabel(this, "lblCode");
    lblCode->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    // The editable code and the fixed one share a row because FormCreate shows only one of them.
    auto* codes = new QHBoxLayout;
    codes->addWidget(dbedtCode);
    codes->addWidget(lblCode);
    codes->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Code"), this), row, 0);
    // The row number advances with the last widget placed on a row, so its label, added just
    // before, lands on the same one.
    grid->addLayout(codes, row++, 1, 1, 2);
    dbedtLibelle = new QLineEdit(this);
    dbedtLibelle->setObjectName(QStringLiteral("dbedtLibelle"));
    dbedtLibelle->setMaxLength(30);
    forms::setUpperCase(dbedtLibelle);
    grid->addWidget(new QLabel(QStringLiteral("Libellé"), this), row, 0);
    grid->addWidget(dbedtLibelle, row++, 1, 1, 2);
    cmbTypeMarche = new QComboBox(this);
    cmbTypeMarche->setObjectName(QStringLiteral("cmbTypeMarche"));
    // The order of the items is significant: typeMarche and indexTypeMarche translate between the
    // position and the stored type, 0 being GC and 1 being AM.
    cmbTypeMarche->addItems(
        { QStringLiteral("GROUPEMENT DE COMMANDES"), QStringLiteral("AUTRE MARCHÉ") });
    grid->addWidget(new QLabel(QStringLiteral("Type"), this), row, 0);
    grid->addWidget(cmbTypeMarche, row++, 1, 1, 2);
    mskDateDebut = new forms::DateEdit(this);
    mskDateDebut->setObjectName(QStringLiteral("mskDateDebut"));
    spdDateDebut = forms::namedButton(this, "spdDateDebut", QStringLiteral("..."));
    grid->addWidget(new QLabel(QStringLiteral("Date de début"), this), row, 0);
    grid->addWidget(mskDateDebut, row, 1);
    grid->addWidget(spdDateDebut, row++, 2);
    mskDateFin = new forms::DateEdit(this);
    mskDateFin->setObjectName(QStringLiteral("mskDateFin"));
    spdDateFin = forms::namedButton(this, "spdDateFin", QStringLiteral("..."));
    grid->addWidget(new QLabel(QStringLiteral("Date de fin"), this), row, 0);
    grid->addWidget(mskDateFin, row, 1);
    grid->addWidget(spdDateFin, row++, 2);
    lblEchu = namedLabel(this, "lblEchu", QStringLiteral("Marché échu"));
    lblEchu->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    grid->addWidget(lblEchu, row++, 1, 1, 2);
    layout->addLayout(grid);

    layout->addLayout(forms::okCancelHelpRow(this,
        { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } },
        { { &btnPAA, "btnPAA", QStringLiteral("&PAA") } }));

    on(btnOK, &QPushButton::clicked, &TfmModifierMarche::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierMarche::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmModifierMarche::btnAideClick);
    on(btnPAA, &QPushButton::clicked, &TfmModifierMarche::btnPAAClick);
    on(spdDateDebut, &QPushButton::clicked, &TfmModifierMarche::spdDateDebutClick);
    on(spdDateFin, &QPushButton::clicked, &TfmModifierMarche::spdDateFinClick);
    onFieldExit(mskDateDebut, [this] { mskDateDebutExit(); });
    onFieldExit(mskDateFin, [this] { mskDateFinExit(); });

    // Comes last, as it fills and hides widgets created above.
    FormCreate();
}

TfmModifierMarche::~TfmModifierMarche() = default;

bool TfmModifierMarche::creation() const
{
    return list_.FMode == QLatin1String("A");
}

bool TfmModifierMarche::modification() const
{
    return list_.FMode == QLatin1String("M");
}

bool TfmModifierMarche::renewal() const
{
    return list_.FMode == QLatin1String("R");
}

// The code whose contracts the period is compared with: the one typed for a new contract, the one
// renewed, or the one of the contract being modified.
QString TfmModifierMarche::familyCode() const
{
    if (creation())
        return dbedtCode->text().trimmed();
    return renewal() ? list_.FCodeReconduit : read_.code;
}

// Fills the fields for the mode. read_ is loaded only for a modification, so other methods use its
// id only in that mode, and btnPAA, which passes it on, is hidden in the others.
void TfmModifierMarche::FormCreate()
{
    setModalResult(forms::mrOk);
    lblEchu->hide();
    dbedtCode->setVisible(creation());
    lblCode->setVisible(!creation());
    btnPAA->setVisible(modification());
    if (creation()) {
        setWindowTitle(QStringLiteral("Création d'un nouveau marché"));
        setHelpContext(52);
        cmbTypeMarche->setCurrentIndex(0);
    } else if (modification()) {
        setWindowTitle(QStringLiteral("Modification d'un marché"));
        setHelpContext(53);
        db::DataSet& marche = dm_.ibdsMarche;
        read_.id = marche.value(QStringLiteral("MAR_ID")).toInt64();
        read_.code = marche.value(QStringLiteral("MAR_CODE")).toString();
        read_.libelle = marche.value(QStringLiteral("MAR_LIBELLE")).toString();
        read_.type = marche.value(QStringLiteral("MAR_TYPE")).toString();
        read_.debut = marche.value(QStringLiteral("MAR_DEBUT")).toDate();
        read_.fin = marche.value(QStringLiteral("MAR_FIN")).toDate();
        lblCode->setText(read_.code);
        dbedtLibelle->setText(read_.libelle);
        cmbTypeMarche->setCurrentIndex(indexTypeMarche(read_.type));
        mskDateDebut->setDate(read_.debut);
        mskDateFin->setDate(read_.fin);
        // A contract is expired from the day after its end: one ending on 14 May is expired on 15
        // May, one ending on 15 May is not. Its fields are then locked, while the PAA button stays
        // usable.
        if (marcheEchu(read_.fin, state_.dateTravail())) {
            lblEchu->show();
            for (QWidget* w : std::initializer_list<QWidget*> { dbedtLibelle, cmbTypeMarche,
                     mskDateDebut, mskDateFin, spdDateDebut, spdDateFin })
                w->setEnabled(false);
        }
    } else {
        setWindowTitle(QStringLiteral("Reconduction d'un marché"));
        setHelpContext(56);
        lblCode->setText(list_.FCodeReconduit);
        dbedtLibelle->setText(list_.FLibelleReconduit);
        cmbTypeMarche->setCurrentIndex(indexTypeMarche(list_.FTypeReconduit));
        // A contract that ended on 31 December 2026 is renewed from 1 January 2027. An unreadable
        // end gives a null date, which addDays leaves null. The new end is left for the user to
        // enter.
        mskDateDebut->setDate(core::parseDate(list_.FFinReconduit).value_or(QDate()).addDays(1));
    }
}

// Returns the message code of the clash, or nothing when the period is free. A modified contract
// passes its own id so that it does not clash with itself; 0 excludes no contract.
std::optional<QString> TfmModifierMarche::overlap(const QDate& debut, const QDate& fin)
{
    const std::vector<ContractPeriod> family
        = db::inShortRead(dm_.STOCKDatabase, [&](db::Transaction& read) {
              return familyPeriods(read, dm_.STOCKDatabase, familyCode());
          });
    return familyOverlap(family, modification() ? read_.id : 0, debut, fin);
}

// Warns only, and may show both messages in a row. Without a start there is nothing to compare.
void TfmModifierMarche::mskDateDebutExit()
{
    const std::optional<QDate> debut = mskDateDebut->date();
    const std::optional<QDate> fin = mskDateFin->date();
    if (!debut)
        return;
    if (fin && *fin <= *debut)
        forms::showMessage(TexteMessage(QStringLiteral("MAR_006")));
    // The null end asks about the start alone. A creation skips this, since btnOKClick refuses a
    // new contract whose code is already taken.
    if (!creation() && overlap(*debut, QDate()) == QStringLiteral("MAR_008"))
        forms::showMessage(TexteMessage(QStringLiteral("MAR_008")));
}

// Warns about the end date. An end already past is accepted in a modification, because an existing
// contract may have run out.
void TfmModifierMarche::mskDateFinExit()
{
    const std::optional<QDate> debut = mskDateDebut->date();
    const std::optional<QDate> fin = mskDateFin->date();
    if (!fin)
        return;
    if (!modification() && state_.dateTravail() > *fin)
        forms::showMessage(TexteMessage(QStringLiteral("MAR_007")));
    if (debut && *fin <= *debut)
        forms::showMessage(TexteMessage(QStringLiteral("MAR_006")));
    // Only a clash of the end is reported here; one of the start is left to mskDateDebutExit. A
    // renewal whose end runs into another contract is stopped by the check in btnOKClick.
    if (modification() && debut && overlap(*debut, *fin) == QStringLiteral("MAR_009"))
        forms::showMessage(TexteMessage(QStringLiteral("MAR_009")));
}

// Setting the date from code is not leaving the field, so the matching exit check is called by
// hand. Any field other than the start is treated as the end.
void TfmModifierMarche::pickInto(forms::DateEdit* field)
{
    const std::optional<QDate> picked
        = pickDate(state_, field, PickBounds::anyDay(), state_.dateTravail());
    if (!picked)
        return;
    field->setDate(*picked);
    if (field == mskDateDebut)
        mskDateDebutExit();
    else
        mskDateFinExit();
}

void TfmModifierMarche::spdDateDebutClick()
{
    pickInto(mskDateDebut);
}

void TfmModifierMarche::spdDateFinClick()
{
    pickInto(mskDateFin);
}

// Validates, saves, then closes. Any refusal returns before closeCompleted, so the dialog stays
// open with what was typed.
void TfmModifierMarche::btnOKClick()
{
    if (!fieldsValid())
        return;
    ContractInput input;
    input.creation = creation();
    input.renewal = renewal();
    // The code field is hidden and empty outside a creation; contractRefusal asks for a code only
    // when creation is set.
    input.code = dbedtCode->text().trimmed();
    input.libelle = dbedtLibelle->text().trimmed();
    input.typeIndex = cmbTypeMarche->currentIndex();
    input.debut = mskDateDebut->date();
    input.fin = mskDateFin->date();
    input.dateTravail = state_.dateTravail();
    // Must stay ahead of the dereferences of the two dates below, which rely on empty dates having
    // been refused.
    if (const std::optional<QString> code = contractRefusal(input)) {
        forms::showMessage(TexteMessage(*code));
        return;
    }
    ContractRow row;
    // Only a creation takes the code from the field; a modification or renewal keeps the existing
    // one.
    row.code = creation() ? input.code : familyCode();
    row.libelle = input.libelle;
    row.type = typeMarche(input.typeIndex);
    row.debut = *input.debut;
    row.fin = *input.fin;
    const qint64 selfId = modification() ? read_.id : 0;

    // The checks run again in the save, over the family's rows locked.
    QStringList notRenewed;
    const forms::SaveOutcome outcome = runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        db::Database& stock = dm_.STOCKDatabase;
        // Throwing SaveRefused abandons the save with its message. The code is tested in creation
        // only, since in the other modes it is expected to exist.
        if (creation() && contractCodeTaken(save.transaction(), stock, row.code))
            throw forms::SaveRefused(TexteMessage(QStringLiteral("MAR_004")));
        // The warnings given on leaving the fields may be out of date by now, so the decision
        // rests on rows read under lock in the same save as the write.
        const std::vector<ContractPeriod> family = lockedFamilyPeriods(save, stock, row.code);
        if (const std::optional<QString> code = familyOverlap(family, selfId, row.debut, row.fin))
            throw forms::SaveRefused(TexteMessage(*code));
        if (modification()) {
            row.id = read_.id;
            updateContract(save, stock, read_, row);
            // Leaves only the lambda; the save still has to complete and its outcome is tested
            // below.
            return;
        }
        // The contract goes in first because the copied purchases need the id it receives, which
        // row carries to copyPlannedPurchases.
        row.id = insertContract(save, stock, row);
        if (renewal())
            notRenewed = copyPlannedPurchases(save, stock, list_.FIdReconduit, row);
    });
    if (outcome != forms::SaveOutcome::Saved)
        return;
    // Shown once the save is over, so no message box waits on the user while rows are locked. The
    // renewed contract stands even if some purchases were left out.
    for (const QString& libelle : notRenewed)
        forms::showMessage(refusedRenewal(libelle));
    // Lets the list find the contract just inserted by its id. A modification leaves the bookmark
    // as it was.
    if (!modification())
        globale::gSignet = db::Bookmark { db::Value(row.id) };
    closeCompleted(forms::mrOk, btnOK);
}

// Clears the bookmark so that no contract is handed back after a cancel.
void TfmModifierMarche::btnAnnulerClick()
{
    globale::gSignet.clear();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmModifierMarche::btnAideClick()
{
    showHelp();
}

// Passes the contract as read, so changes typed here but not yet saved are not seen by the lines
// dialog.
void TfmModifierMarche::btnPAAClick()
{
    TfmLigneMarche lines(state_, dm_, read_, this);
    forms::showIfReady(lines);
}

} // namespace stock
