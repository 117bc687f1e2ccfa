/*
 * Edits the first and last days of the three periods of the year and keeps them consistent with
 * what has already been recorded. The bounds are loaded from the parameters row, and those that
 * printed sheets depend on are locked. Each field is checked when left or filled from the
 * calendar, always against the stored bound, which does not change until OK saves. OK checks
 * again, warns if months already used for revenue would shift, and writes everything in one save.
 * A failed read sets the modal result to mrAbort, which callers must test before going on.
 */
#include "stockcore/parameters/TfmPeriodes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/core/Clock.h"
#include "platform/core/DateFormat.h"
#include "platform/db/Quiet.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/PeriodBoundsRecord.h"
#include "stockcore/base/PeriodRules.h"
#include "stockcore/base/RevenueLines.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/parameters/ParametersWrites.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Asked by btnOKClick before saving, when revenue lines exist and a period's number of months
// differs from the stored one.
const QString kMoisChanges = QStringLiteral(
    "ATTENTION : LE NOMBRE DE MOIS DANS LES PERIODES A CHANGE. CELA VA VOUS DEMANDER DE "
    "RE-EDITER VOTRE RECETTE MENSUELLE ET PERIODIQUE... VOULEZ-VOUS POURSUIVRE LA MISE A JOUR "
    "DE CES PERIODES?\r\n");

// Shown after a successful save if theoretical days exist and a bound was changed.
const QString kVerifierJours
    = QStringLiteral("                 ATTENTION ! VOUS VENEZ DE MODIFIER LES PERIODES\r\n"
                     "  VOUS DEVEZ IMPERATIVEMENT VERIFIER LES JOURS DE FONCTIONNEMENT.\r\n"
                     "                                  (Option PREVISIONS DE RECETTE/DOTATIONS)");

} // namespace

TfmPeriodes::TfmPeriodes(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , IBQryFCJ(dm.ibtFCJ,
          QStringLiteral("select * from fcj where fcj_date between :P_DATEDEB and :P_DATEFIN"),
          QStringLiteral("IBQryFCJ"))
    , IBQryNbJTF(dm.IBTJours, QStringLiteral("select * from jourstheoriques"),
          QStringLiteral("IBQryNbJTF"))
    , state_(state)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmPeriodes"));
    setWindowTitle(QStringLiteral("Définition des périodes"));
    setHelpContext(121);

    auto* layout = new QVBoxLayout(this);
    const char* names[] = { "Periode1Debut", "Periode1Fin", "Periode2Debut", "Periode2Fin",
        "Periode3Debut", "Periode3Fin" };
    for (int p = 0; p < 3; ++p) {
        auto* group = new QGroupBox(QStringLiteral("Période %1").arg(p + 1), this);
        group->setObjectName(QStringLiteral("grpPeriode%1").arg(p + 1));
        auto* row = new QHBoxLayout(group);
        for (int k = 0; k < 2; ++k) {
            // Bounds are numbered start then end, period after period: the end of the second
            // period is p = 1, k = 1, so 2 * 1 + 1 = 3. The arrays, the names and the stored
            // record all share this numbering.
            const int i = 2 * p + k;
            auto* label = new QLabel(k == 0 ? QStringLiteral("Du") : QStringLiteral("Au"), group);
            auto* field = new forms::DateEdit(group);
            field->setObjectName(QStringLiteral("msk") + QString::fromLatin1(names[i]));
            label->setBuddy(field);
            auto* button = new QToolButton(group);
            button->setObjectName(QStringLiteral("spd") + QString::fromLatin1(names[i]));
            button->setText(QStringLiteral("..."));
            button->setToolTip(QStringLiteral("Affichage du calendrier"));
            // Clicking the button leaves the focus in the date field, so the click alone does not
            // trigger the check on leaving it; spdPeriodeClick runs that check itself after a date
            // is picked.
            button->setFocusPolicy(Qt::NoFocus);
            row->addWidget(label);
            row->addWidget(field);
            row->addWidget(button);
            fields_[size_t(i)] = field;
            buttons_[size_t(i)] = button;
            // The index is captured by value, as the loop variable is gone by the time the handler
            // runs.
            onFieldExit(field, [this, i] { mskPeriodeExit(i); });
            on(button, &QToolButton::clicked, [this, i] { spdPeriodeClick(i); });
        }
        layout->addWidget(group);
    }
    // Named aliases of the same widgets; the arrays remain what the methods use.
    mskPeriode1Debut = fields_[0];
    mskPeriode1Fin = fields_[1];
    mskPeriode2Debut = fields_[2];
    mskPeriode2Fin = fields_[3];
    mskPeriode3Debut = fields_[4];
    mskPeriode3Fin = fields_[5];
    spdPeriode1Debut = buttons_[0];
    spdPeriode1Fin = buttons_[1];
    spdPeriode2Debut = buttons_[2];
    spdPeriode2Fin = buttons_[3];
    spdPeriode3Debut = buttons_[4];
    spdPeriode3Fin = buttons_[5];

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    on(btnOK, &QPushButton::clicked, &TfmPeriodes::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmPeriodes::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmPeriodes::btnAideClick);

    FormCreate();
}

// Gives the bound as last read from the database, which serves as the value to return to when an
// entry is refused. It is an invalid date while the parameters are closed.
QDate TfmPeriodes::stored(int field) const
{
    return dm_.ibdsparam.active() ? PeriodBoundsRecord::read(dm_.ibdsparam)[size_t(field)]
                                  : QDate();
}

// Reports a failed read and ends the dialog. It can be called from the constructor through
// FormCreate, before there is a window to close, hence the two ways out.
void TfmPeriodes::fail(const QString& text)
{
    forms::showMessage(text);
    if (isVisible()) {
        closeCompleted(forms::mrAbort);
        return;
    }
    // Not shown: nothing will close it, the parameters read go now.
    setModalResult(forms::mrAbort);
    FormClose();
}

void TfmPeriodes::FormCreate()
{
    setModalResult(forms::mrOk);
    // No message is added here, and the fields stay empty; the caller learns of the failure from
    // the modal result.
    if (!OuvreTable(dm_.ibdsparam)) {
        setModalResult(forms::mrAbort);
        return;
    }
    for (int i = 0; i < 6; ++i)
        fields_[size_t(i)]->setDate(stored(i));
    joursExistent_ = false;
    borneModifiee_ = false;

    // A negative result is a failure and 1 means that rows were found. Only the existence of
    // theoretical days matters, so the query and its transaction end at once.
    const int jours = rights::OuvreRequeteMsg(IBQryNbJTF, QString(), QString());
    IBQryNbJTF.close();
    if (dm_.IBTJours.active())
        dm_.IBTJours.rollback();
    if (jours < 0) {
        fail(TexteMessage(QStringLiteral("DOT_006")));
        return;
    }
    joursExistent_ = jours == 1;

    // Bounds whose period already has printed sheets up to the working date stay as they are.
    if (!joursExistent_)
        return;
    const QDate travail = state_.dateTravail();
    auto lock = [this](std::initializer_list<int> fields) {
        for (int i : fields) {
            fields_[size_t(i)]->setEnabled(false);
            buttons_[size_t(i)]->setEnabled(false);
        }
    };
    // A sheet dated from the start of the period up to the working date locks that start; the end
    // can still move. The focus then goes to the end, since a disabled field cannot take it.
    if (FcjEntre(stored(Periode1Debut), travail)) {
        lock({ Periode1Debut });
        firstFocus_ = fields_[Periode1Fin];
    }
    // FcjEntre also returns false when its query fails, after ending the dialog. Without this test
    // the next one would go on reading after the parameters were closed.
    if (modalResult() != forms::mrOk)
        return;
    if (FcjEntre(stored(Periode2Debut), travail)) {
        lock({ Periode2Debut });
        firstFocus_ = fields_[Periode2Fin];
    }
    if (modalResult() != forms::mrOk)
        return;
    if (FcjEntre(stored(Periode3Debut), travail)) {
        // Sheets in the third period mean the second is over, so both its bounds are locked too.
        // The focus set here replaces the one chosen by the earlier tests.
        lock({ Periode3Debut, Periode2Debut, Periode2Fin });
        firstFocus_ = fields_[Periode3Fin];
    }
}

void TfmPeriodes::FormShow()
{
    // Null when no bound was locked, in which case the usual focus order applies.
    if (firstFocus_)
        firstFocus_->setFocus();
}

// Tells whether a printed sheet exists between two dates, both included. A missing date gives
// false without a query; so does a failure, which callers recognise by the modal result.
bool TfmPeriodes::FcjEntre(const QDate& premier, const QDate& dernier)
{
    if (!premier.isValid() || !dernier.isValid())
        return false;
    IBQryFCJ.setParams(
        { { QStringLiteral("P_DATEDEB"), premier }, { QStringLiteral("P_DATEFIN"), dernier } });
    const int found = rights::OuvreRequeteMsg(IBQryFCJ, QString(), QString());
    IBQryFCJ.close();
    // Each test reads the sheets afresh.
    if (dm_.ibtFCJ.active())
        dm_.ibtFCJ.rollback();
    if (found < 0) {
        fail(TexteMessage(QStringLiteral("DOT_005")));
        return false;
    }
    return found == 1;
}

// Checks one bound when it is left: readable, in order, period not too long, and no printed sheet
// changing period. Each refusal shows a message and puts the stored bound back.
void TfmPeriodes::mskPeriodeExit(int field)
{
    // The messages and focus changes below can make a field lose the focus and call this again;
    // the flag stops that. The Reset object clears it on every return.
    if (checking_ || !dm_.ibdsparam.active())
        return;
    checking_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset { checking_ };

    forms::DateEdit* edit = fields_[size_t(field)];
    const QDate before = stored(field);
    const auto typed = edit->date();
    if (!typed) {
        forms::showMessage(TexteMessage(QStringLiteral("G_005")));
        edit->setDate(before);
        return;
    }
    // The rules are applied to the six dates on the screen, not the stored ones, so several bounds
    // can be changed one after another before OK.
    BornesPeriodes bornes;
    for (int i = 0; i < 6; ++i)
        bornes[size_t(i)] = fields_[size_t(i)]->date().value_or(QDate());
    if (!borneOrdonnee(field, bornes, core::Clock::today().year())) {
        forms::showMessage(TexteMessage(QStringLiteral("PER_003")));
        edit->setDate(before);
        return;
    }
    if (periodeTropLongue(field, bornes)) {
        forms::showMessage(TexteMessage(QStringLiteral("PER_002")));
        edit->setDate(before);
        return;
    }
    // Nothing has moved, or there is no earlier bound to compare with, so no sheet can have been
    // crossed.
    if (*typed == before || !before.isValid())
        return;
    borneModifiee_ = true;
    // Looks for sheets on the days between the old and new bound. For an end moved from 31 March
    // to 30 April these are 1 to 30 April; moved back, the same days are searched. The earlier of
    // the two dates is left out.
    const bool crosses = *typed > before ? FcjEntre(before.addDays(1), *typed)
                                         : FcjEntre(typed->addDays(1), before);
    // The search failed and the dialog is already ending, so the field is left alone.
    if (modalResult() == forms::mrAbort)
        return;
    if (crosses) {
        forms::showMessage(TexteMessage(QStringLiteral("PER_001")));
        edit->setDate(before);
        edit->setFocus();
    }
}

void TfmPeriodes::spdPeriodeClick(int field)
{
    // The calendar only offers days of the current year, the same year that is passed to
    // borneOrdonnee.
    const int year = core::Clock::today().year();
    const auto picked = pickDate(
        state_, fields_[size_t(field)], std::make_pair(QDate(year, 1, 1), QDate(year, 12, 31)));
    if (!picked)
        return;
    fields_[size_t(field)]->setDate(*picked);
    mskPeriodeExit(field);
}

void TfmPeriodes::btnOKClick()
{
    BornesPeriodes bornes;
    for (int i = 0; i < 6; ++i) {
        const auto d = fields_[size_t(i)]->date();
        if (!d) {
            // Leaves the message and the return to the stored bound to the usual check, then stops
            // so that the user can see the restored date before confirming again.
            mskPeriodeExit(i);
            return;
        }
        bornes[size_t(i)] = *d;
    }
    // Repeats the length test for all three periods, since a later change to one bound may have
    // lengthened a period checked earlier.
    for (int p = 0; p < 3; ++p) {
        if (nombreMoisPeriode(bornes[size_t(2 * p)], bornes[size_t(2 * p + 1)])
            > kMoisParPeriodeMax) {
            forms::showMessage(TexteMessage(QStringLiteral("PER_002")));
            return;
        }
    }

    // Revenue lines already entered depend on the number of months of each period.
    bool recettes = false;
    try {
        recettes = revenueLinesEntered(dm_.STOCKDatabase);
    } catch (const std::exception&) {
        forms::information(QStringLiteral("Problème lors de l'ouverture de la query IBQryRecette"));
        return;
    }
    if (recettes) {
        bool changes = false;
        // Periods count from 1 here but bounds from 0: period 2 uses bounds 2 * 2 - 2 = 2 and 2 *
        // 2 - 1 = 3. The loop stops at the first period whose stored number of months differs.
        for (int p = 1; p <= 3 && !changes; ++p) {
            dm_.IBQryMoisPeriode.setParam(QStringLiteral("P_NUMPER"), p);
            if (!OuvreQuery(dm_.IBQryMoisPeriode)) {
                if (dm_.IBTJours.active())
                    dm_.IBTJours.rollback();
                fail(TexteMessage(QStringLiteral("DOT_006")));
                return;
            }
            const int rows = dm_.IBQryMoisPeriode.field(0).toInt();
            dm_.IBQryMoisPeriode.close();
            changes
                = rows != nombreMoisPeriode(bornes[size_t(2 * p - 2)], bornes[size_t(2 * p - 1)]);
        }
        // Ends the read before the question is asked, so no transaction stays open while the user
        // decides.
        if (dm_.IBTJours.active())
            dm_.IBTJours.rollback();
        // Refusing leaves the dialog open with the dates as typed and nothing written.
        if (changes && !forms::confirm(kMoisChanges))
            return;
    }

    const bool saved = saveBounds(bornes);
    if (saved) {
        // The working state is only updated once the save has succeeded, and keeps just the outer
        // bounds of the three periods, as text.
        state_.FPeriode1Debut = core::formatDate(bornes[Periode1Debut]);
        state_.FPeriode3Fin = core::formatDate(bornes[Periode3Fin]);
        if (joursExistent_ && borneModifiee_)
            forms::showMessage(kVerifierJours);
    }
    endFamilies({ &dm_.ibtParam }, { &dm_.ibdsparam });
    closeCompleted(saved ? forms::mrOk : forms::mrAbort, btnOK);
}

bool TfmPeriodes::saveBounds(const std::array<QDate, 6>& bornes)
{
    // The months are refitted only if theoretical days exist and a bound was changed; otherwise
    // the save is limited to the parameters row.
    const bool moisAJour = joursExistent_ && borneModifiee_;
    return runStockSave(
               { &dm_.STOCKDatabase },
               [&](db::Save& save) {
                   db::DataSet& param = dm_.ibdsparam;
                   param.edit();
                   PeriodBoundsRecord::write(param, bornes);
                   param.post();
                   param.applyUpdates(save);
                   // Done within the same save, so that the bounds and the months that follow from
                   // them are committed together.
                   if (moisAJour)
                       fitPeriodMonths(save, dm_, bornes);
               },
               TexteMessage(QStringLiteral("G_003")))
        == forms::SaveOutcome::Saved;
}

void TfmPeriodes::btnAnnulerClick()
{
    IBQryFCJ.close();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmPeriodes::btnAideClick()
{
    showHelp();
}

// Also called directly by fail when the dialog was never shown. It may run after OK has ended the
// same transaction, so it must tolerate finding it closed.
void TfmPeriodes::FormClose()
{
    // Unless OK saved them, the bounds read stay as they were.
    db::closeQuietly(IBQryFCJ);
    endFamilies({ &dm_.ibtParam }, { &dm_.ibdsparam });
}

} // namespace stock
