/*
 * Lets the user narrow down the archived movements and opens the list of those chosen. The
 * constructor builds the widgets, connects their handlers and last calls FormCreate(), which fills
 * the lists and records in the modal result whether the dialog is usable. Choosing a year resets
 * both dates to its bounds, and the date checks then hold them to that year. btnOKClick() repeats
 * these checks, gathers the fields into a HistorySelection and hands it to TfmVoirHistorique.
 */
#include "editions/closing/TFmSelectHistorique.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editions/closing/TfmVoirHistorique.h"
#include "platform/db/Error.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TFmSelectHistorique::TFmSelectHistorique(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
{
    setObjectName(QStringLiteral("FmSelectHistorique"));
    setWindowTitle(QStringLiteral("Sélection des mouvements archivés"));
    setHelpContext(141);
    setCloseQuestion(QString());

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    RxdblkcmbAnnee = new QComboBox(this);
    RxdblkcmbAnnee->setObjectName(QStringLiteral("RxdblkcmbAnnee"));
    grid->addWidget(new QLabel(QStringLiteral("Année :"), this), 0, 0);
    grid->addWidget(RxdblkcmbAnnee, 0, 1);
    const PeriodFields period = addPeriodFields(this, grid, 1);
    mskDateDeb = period.start;
    mskDateDeb->setObjectName(QStringLiteral("mskDateDeb"));
    MskDateFin = period.end;
    MskDateFin->setObjectName(QStringLiteral("MskDateFin"));
    spdDateDeb = period.startCalendar;
    spdDateDeb->setObjectName(QStringLiteral("spdDateDeb"));
    SpdDateFin = period.endCalendar;
    SpdDateFin->setObjectName(QStringLiteral("SpdDateFin"));
    layout->addLayout(grid);

    auto* box = new QGroupBox(QStringLiteral("Type de mouvements"), this);
    box->setObjectName(QStringLiteral("grpMvt"));
    auto* boxLayout = new QVBoxLayout(box);
    RdgMvt = new QButtonGroup(this);
    RdgMvt->setObjectName(QStringLiteral("RdgMvt"));
    const QStringList kinds { QStringLiteral("Tous les mouvements archivés"),
        QStringLiteral("Mouvements d'entrée"), QStringLiteral("Mouvements de sortie") };
    // The button id doubles as the HistoryKind value, since selection() casts the checked id: 0
    // All, 1 Entries, 2 Exits. The texts above must stay in the order of the enum.
    for (int i = 0; i < kinds.size(); ++i) {
        auto* radio = new QRadioButton(kinds[i], box);
        radio->setObjectName(QStringLiteral("RdgMvt%1").arg(i));
        RdgMvt->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    // The group is exclusive, so with one button checked from the start checkedId() never returns
    // -1.
    RdgMvt->button(0)->setChecked(true);
    layout->addWidget(box);
    ChkOnilait = new QCheckBox(QStringLiteral("Mouvements Onilait"), this);
    ChkOnilait->setObjectName(QStringLiteral("ChkOnilait"));
    layout->addWidget(ChkOnilait);

    auto* lists = new QGridLayout;
    RxdblkcmbLibellefou = new QComboBox(this);
    RxdblkcmbLibellefou->setObjectName(QStringLiteral("RxdblkcmbLibellefou"));
    RxdblkcmbLibelleart = new QComboBox(this);
    RxdblkcmbLibelleart->setObjectName(QStringLiteral("RxdblkcmbLibelleart"));
    int row = 0;
    addRows(lists, row,
        { { "Fournisseur :", RxdblkcmbLibellefou }, { "Article :", RxdblkcmbLibelleart } });
    layout->addLayout(lists);

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    // activated comes from a choice by the user, not from setCurrentIndex(); FormCreate()
    // therefore calls the year handler itself.
    on(RxdblkcmbAnnee, &QComboBox::activated, &TFmSelectHistorique::RxdblkcmbAnneeClick);
    on(RdgMvt, &QButtonGroup::idClicked, &TFmSelectHistorique::RdgMvtClick);
    on(spdDateDeb, &QPushButton::clicked, &TFmSelectHistorique::spdDateDebClick);
    on(SpdDateFin, &QPushButton::clicked, &TFmSelectHistorique::SpdDateFinClick);
    on(btnOK, &QPushButton::clicked, &TFmSelectHistorique::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TFmSelectHistorique::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });
    onFieldExit(RxdblkcmbAnnee, [this] { RxdblkcmbAnneeExit(); });
    onFieldExit(mskDateDeb, [this] { mskDateDebExit(); });
    onFieldExit(MskDateFin, [this] { MskDateFinExit(); });

    FormCreate();
}

// The modal result carries the outcome: mrAbort when a read fails or the activity has no archived
// year, mrOk only once all the lists are filled.
void TFmSelectHistorique::FormCreate()
{
    QList<int> years;
    QStringList suppliers, articles;
    try {
        years = db::inShortRead(dm_.STOCKDatabase,
            [&](db::Transaction& read) { return historyYears(read, state_.FActivite); });
    } catch (const db::Error&) {
        forms::information(QStringLiteral("Problème de lecture de la table HISTORIQUE"));
        setModalResult(forms::mrAbort);
        return;
    }
    if (years.isEmpty()) {
        forms::showMessage(QStringLiteral("Aucun mouvement archivé"));
        setModalResult(forms::mrAbort);
        return;
    }
    // The year also goes in as item data, which is what year() reads back.
    for (int y : years)
        RxdblkcmbAnnee->addItem(QString::number(y), y);
    // historyYears() sorts upwards, so the dialog starts on the earliest year.
    RxdblkcmbAnnee->setCurrentIndex(0);
    RxdblkcmbAnneeClick();
    // Both lists read the whole of HISTORIQUE, across activities and years; the activity and the
    // period come in later, through the condition of the selection.
    const std::pair<QComboBox*, QString> lists[] = {
        { RxdblkcmbLibellefou,
            QStringLiteral("SELECT DISTINCT HIS_FOU FROM HISTORIQUE WHERE HIS_FOU IS NOT NULL "
                           "ORDER BY HIS_FOU collate PXW_INTL") },
        { RxdblkcmbLibelleart,
            QStringLiteral("SELECT DISTINCT HIS_ARTLIBELLE FROM HISTORIQUE WHERE HIS_ARTLIBELLE "
                           "IS NOT NULL ORDER BY HIS_ARTLIBELLE collate PXW_INTL") },
    };
    // Paired with the lists above by index: a failure on list i shows text i.
    const QString failures[] = { QStringLiteral("Problème de lecture de la table FOURNISSEUR"),
        QStringLiteral("Problème de lecture de la table ARTICLES") };
    for (int i = 0; i < 2; ++i) {
        try {
            // The blank first entry stands for no filter: selection() passes its empty text on,
            // and historyWhere() then leaves the condition out.
            lists[i].first->addItem(QString());
            lists[i].first->addItems(readTexts(dm_.STOCKDatabase, lists[i].second));
        } catch (const db::Error&) {
            forms::information(failures[i]);
            setModalResult(forms::mrAbort);
            return;
        }
    }
    ChkOnilait->setVisible(globale::gCodeDomaine == globale::CodeDomaineAlimentaire);
    setModalResult(forms::mrOk);
}

// Gives 0 when no year is current, since currentData() is then an invalid QVariant.
int TFmSelectHistorique::year() const
{
    return RxdblkcmbAnnee->currentData().toInt();
}

// Replaces any period typed before: choosing 2023 gives 1 January 2023 to 31 December 2023.
void TFmSelectHistorique::RxdblkcmbAnneeClick()
{
    if (RxdblkcmbAnnee->currentIndex() < 0)
        return;
    mskDateDeb->setDate(QDate(year(), 1, 1));
    MskDateFin->setDate(QDate(year(), 12, 31));
}

void TFmSelectHistorique::RxdblkcmbAnneeExit()
{
    if (RxdblkcmbAnnee->currentIndex() >= 0)
        return;
    forms::showMessage(QStringLiteral("Le choix de l'année est obligatoire"));
    RxdblkcmbAnnee->setFocus();
}

// The milk-subsidy filter combines only with "all movements". The box is unchecked as well as
// disabled because a disabled box still reports isChecked(), which selection() reads.
void TFmSelectHistorique::RdgMvtClick()
{
    const bool all = RdgMvt->checkedId() == 0;
    if (!all)
        ChkOnilait->setChecked(false);
    ChkOnilait->setEnabled(all);
}

// Corrects the field as well as judging it: a date that cannot be read becomes `reset`, one from
// another year becomes `outside`. Even then the result is false, so that the caller stops and the
// user sees the replaced date before going on.
bool TFmSelectHistorique::checkDate(
    forms::DateEdit* field, const QDate& reset, const QDate& outside)
{
    const std::optional<QDate> d = field->date();
    if (!d) {
        forms::showMessage(QStringLiteral("Date erronée"));
        field->setDate(reset);
        field->setFocus();
        return false;
    }
    if (d->year() != year()) {
        forms::showMessage(QStringLiteral("Date incompatible avec l'année choisie"));
        field->setDate(outside);
        field->setFocus();
        return false;
    }
    return true;
}

bool TFmSelectHistorique::mskDateDebExit()
{
    return checkDate(mskDateDeb, QDate(year(), 1, 1), QDate(year(), 1, 1));
}

bool TFmSelectHistorique::MskDateFinExit()
{
    bool ok = checkDate(MskDateFin, QDate(year(), 1, 1), QDate(year(), 12, 31));
    // Read again after checkDate(), which may just have replaced the end date.
    const std::optional<QDate> start = mskDateDeb->date();
    const std::optional<QDate> end = MskDateFin->date();
    // Equal dates pass and give a period of one day. When the order is wrong neither date is
    // changed; the user is sent back to the start date.
    if (start && end && *start > *end) {
        forms::showMessage(QStringLiteral("Les dates sont incompatibles"));
        mskDateDeb->setFocus();
        ok = false;
    }
    return ok;
}

void TFmSelectHistorique::spdDateDebClick()
{
    const std::pair<QDate, QDate> bounds { QDate(year(), 1, 1), QDate(year(), 12, 31) };
    // Without a picked date the field keeps its value. A picked one goes through the same check as
    // a typed one.
    if (const std::optional<QDate> d = pickDate(state_, mskDateDeb, bounds)) {
        mskDateDeb->setDate(*d);
        mskDateDebExit();
    }
}

void TFmSelectHistorique::SpdDateFinClick()
{
    const std::pair<QDate, QDate> bounds { QDate(year(), 1, 1), QDate(year(), 12, 31) };
    if (const std::optional<QDate> d = pickDate(state_, MskDateFin, bounds)) {
        MskDateFin->setDate(*d);
        // This check also compares the new end with the start date.
        MskDateFinExit();
    }
}

HistorySelection TFmSelectHistorique::selection() const
{
    HistorySelection s;
    s.actId = state_.FActivite;
    // The bounds of the year stand in for a date that cannot be read. From btnOKClick() this does
    // not arise, as both dates have passed their checks by then.
    s.start = mskDateDeb->date().value_or(QDate(year(), 1, 1));
    s.end = MskDateFin->date().value_or(QDate(year(), 12, 31));
    s.kind = HistoryKind(RdgMvt->checkedId());
    // isVisible() is false outside the food domain, where the box is hidden, but also as long as
    // the dialog itself is not on screen.
    s.onilaitOnly = ChkOnilait->isVisible() && ChkOnilait->isChecked();
    s.supplier = RxdblkcmbLibellefou->currentText();
    s.article = RxdblkcmbLibelleart->currentText();
    return s;
}

void TFmSelectHistorique::btnOKClick()
{
    // The dates are checked again, whatever closed their fields.
    if (!mskDateDebExit() || !MskDateFinExit())
        return;
    // The list works on a copy of the selection taken now. Once it returns, only the supplier and
    // the article go back to blank; the year, the period and the kind stay for the next selection.
    TfmVoirHistorique list(state_, dm_, selection(), this);
    forms::showIfReady(list);
    RxdblkcmbLibellefou->setCurrentIndex(0);
    RxdblkcmbLibelleart->setCurrentIndex(0);
}

void TFmSelectHistorique::btnAnnulerClick()
{
    closeCancelled(forms::mrCancel, btnAnnuler);
}

} // namespace stock
