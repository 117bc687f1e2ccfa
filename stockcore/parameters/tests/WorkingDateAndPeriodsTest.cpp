/*
 * Drives the working-date dialog and the period dialog through scripted modal sessions, then
 * checks what is left in PARAMETRE, in the month-row tables and in the shared state. Handlers and
 * box answers are queued in a ModalScript before the dialog is shown, because they have to run
 * while the modal call is still blocking. Typing is wrapped in enter and leave where the check
 * made on leaving a field matters. The expected values rest on one starting point: working date
 * 15/05/2026 and periods 01/01 to 31/03, 01/04 to 30/06 and 01/09 to 31/12.
 */
#include <QCalendarWidget>
#include <QPushButton>
#include <QToolButton>

#include "platform/forms/DateEdit.h"
#include "stockcore/parameters/TfmChangerdatetravail.h"
#include "stockcore/parameters/TfmPeriodes.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;

namespace
{

// Expected in the food domain, where a date must also fall inside a period; a date in a gap and a
// date after today get the same text.
const QString kHorsPeriodes
    = QStringLiteral("Date non comprise dans l'intervalle autorisé ou les périodes définies.");
// Expected outside the food domain, where only the outer limits count: the start of period 1 and
// today.
const QString kHorsIntervalle = QStringLiteral("Date non comprise dans l'intervalle autorisé.");

class WorkingDateTest : public ParametersTest
{
protected:
    // Reads the date back from the table and not from state, so that a saved date can be told from
    // one that only reached memory.
    QDate storedDate()
    {
        return scalar(QStringLiteral("SELECT PAR_DATETRAVAIL FROM PARAMETRE")).toDate();
    }
};

TEST_F(WorkingDateTest, ADateInsideAPeriodIsSavedAndTheCaptionFollows)
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmChangerdatetravail"), [](QDialog& d) {
        auto* field = child<forms::DateEdit>(d, "mskDatetravail");
        EXPECT_EQ(field->text(), QStringLiteral("15/05/26"));
        field->setText(QStringLiteral("12/05/26"));
        child<QPushButton>(d, "btnOK")->click();
    });
    stock::TfmChangerdatetravail dialog(state, *dm, refresh);
    EXPECT_EQ(dialog.showModal(), forms::mrOk);

    EXPECT_EQ(storedDate(), QDate(2026, 5, 12));
    // The state takes the text as the field shows it, with a two-digit year.
    EXPECT_EQ(state.FDateTravail, QStringLiteral("12/05/26"));
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(script.boxes().empty());
    // The dialog must not leave the parameter transaction open once it has closed.
    EXPECT_FALSE(dm->ibtParam.active());
}

TEST_F(WorkingDateTest, ADateOutsideTheAllowedDaysIsRefusedWithABeepAndTheDialogCloses)
{
    // Each row gives the domain, the typed date and the expected refusal. 15/07/26 appears under
    // both domains: it lies between 30/06 and 01/09, so only the food domain refuses it.
    const struct {
        bool food;
        const char* typed;
        const QString* refusal; // nullptr: accepted
    } cases[] = {
        { true, "15/07/26", &kHorsPeriodes }, // between periods 2 and 3
        { true, "16/10/26", &kHorsPeriodes }, // after today
        { false, "15/07/26", nullptr }, // the gaps are allowed outside the food domain
        { false, "31/12/25", &kHorsIntervalle }, // before period 1
        { false, "16/10/26", &kHorsIntervalle },
    };
    // Fixes today at 15/10/2026, which makes 16/10/26 the first day that is too late while
    // 15/07/26 is already past.
    core::Clock::setFixed(QDateTime(QDate(2026, 10, 15), QTime(10, 0)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        globale::gCodeDomaine = c.food ? globale::CodeDomaineAlimentaire : QStringLiteral("GS1");
        // The state and the row are both put back for each case. The accepted case stores
        // 15/07/2026, and without this reset the refusals after it would be compared with that
        // date.
        state.FDateTravail = QStringLiteral("15/05/2026");
        exec({ QStringLiteral("UPDATE PARAMETRE SET PAR_DATETRAVAIL = '2026-05-15'") });
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            child<forms::DateEdit>(d, "mskDatetravail")->setText(QString::fromLatin1(c.typed));
            child<QPushButton>(d, "btnOK")->click();
            // A refusal also closes the dialog: it is hidden as soon as the click returns, with no
            // second try at the date.
            EXPECT_FALSE(d.isVisible());
        });
        // An answer is queued only where a box is expected; the accepted case checks that none was
        // opened.
        if (c.refusal)
            script.answer(QMessageBox::Ok);
        stock::TfmChangerdatetravail dialog(state, *dm, refresh);
        dialog.showModal();
        if (c.refusal) {
            EXPECT_EQ(script.texts(), QStringList { *c.refusal });
            EXPECT_EQ(script.beeps(), 1);
            EXPECT_EQ(storedDate(), QDate(2026, 5, 15));
            EXPECT_EQ(state.FDateTravail, QStringLiteral("15/05/2026"));
        } else {
            EXPECT_TRUE(script.boxes().empty());
            EXPECT_EQ(storedDate(), QDate(2026, 7, 15));
        }
    }
}

TEST_F(WorkingDateTest, AnInvalidDateGivesTheWorkingDateBackWhenTheFieldIsLeft)
{
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        auto* field = child<forms::DateEdit>(d, "mskDatetravail");
        enter(field, QStringLiteral("31/02/26"));
        // Moving to the cancel button still leaves the field, so the check runs and its box opens
        // before anything is cancelled.
        leave(field, child<QPushButton>(d, "btnAnnuler"));
        EXPECT_EQ(field->text(), QStringLiteral("15/05/26"));
        child<QPushButton>(d, "btnAnnuler")->click();
    });
    script.answer(QMessageBox::Ok);
    stock::TfmChangerdatetravail dialog(state, *dm, refresh);
    EXPECT_EQ(dialog.showModal(), forms::mrCancel);
    EXPECT_EQ(script.texts(), QStringList { QStringLiteral("Date erronée") });
    EXPECT_EQ(storedDate(), QDate(2026, 5, 15));
}

// The month rows exist only in tests that call moisExistants(). The others run without working
// days, a case in which the dialog asks for no check of the days and locks no bound.
class PeriodsTest : public ParametersTest
{
protected:
    // The month rows of the working days: periods of 3, 3 and 4 months, in the theoretical
    // days and in the real days of both activities.
    void moisExistants()
    {
        QStringList rows;
        const int mois[] = { 3, 3, 4 };
        // Months are numbered from 1 inside their period, so April is month 1 of period 2. The
        // loops give 3 + 3 + 4 = 10 theoretical rows and, with two activities, 20 real ones.
        for (int p = 1; p <= 3; ++p)
            for (int m = 1; m <= mois[p - 1]; ++m) {
                // The counts of 20 and 18 differ from 0, the value expected in a month row that
                // the dialog adds itself.
                rows << QStringLiteral("INSERT INTO JOURSTHEORIQUES VALUES (%1, %2, 20)")
                            .arg(p)
                            .arg(m);
                for (int act = 1; act <= 2; ++act)
                    rows << QStringLiteral("INSERT INTO JOURSREELS VALUES (%1, %2, %3, 18)")
                                .arg(act)
                                .arg(p)
                                .arg(m);
            }
        exec(rows);
    }
    // Gives the rows of period p as "month:days" in month order, so that one comparison checks
    // which months exist and what they hold: "3:20" is a month that was there, "4:0" an added one.
    QStringList joursTheoriques(int p)
    {
        QStringList out;
        db::Transaction t(*stock);
        db::Query q(t,
            QStringLiteral("SELECT JTF_NUMMOIS, JTF_NBJTMOIS FROM JOURSTHEORIQUES WHERE JTF_NUMPER "
                           "= %1 ORDER BY JTF_NUMMOIS")
                .arg(p));
        for (q.open(); !q.eof(); q.next())
            out << QStringLiteral("%1:%2").arg(q.field(0).toInt()).arg(q.field(1).toInt());
        return out;
    }
    // The column name is put into the SQL text itself, since a name cannot be passed as a
    // parameter; callers give literal column names.
    QDate borne(const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM PARAMETRE").arg(QString::fromLatin1(column)))
            .toDate();
    }
};

TEST_F(PeriodsTest, MovedBoundsAreSavedWithTheMonthRowsOfTheirPeriods)
{
    moisExistants();
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmPeriodes"), [](QDialog& d) {
        auto* p1Fin = child<forms::DateEdit>(d, "mskPeriode1Fin");
        auto* p2Debut = child<forms::DateEdit>(d, "mskPeriode2Debut");
        auto* p3Fin = child<forms::DateEdit>(d, "mskPeriode3Fin");
        EXPECT_EQ(p1Fin->text(), QStringLiteral("31/03/26"));
        // The start of period 2 has to move first. While it is still 01/04, an end of 30/04 for
        // period 1 would be out of order and would be put back.
        enter(p2Debut, QStringLiteral("01/05/26"));
        leave(p2Debut, p1Fin);
        enter(p1Fin, QStringLiteral("30/04/26"));
        leave(p1Fin, p3Fin);
        enter(p3Fin, QStringLiteral("30/11/26"));
        leave(p3Fin, p1Fin);
        child<QPushButton>(d, "btnOK")->click();
    });
    // Answers the warning that asks for a check of the working days once the periods have changed.
    script.answer(QMessageBox::Ok);
    stock::TfmPeriodes dialog(state, *dm);
    EXPECT_EQ(forms::showIfReady(dialog), forms::mrOk);
    EXPECT_TRUE(dialog.joursExistent());
    EXPECT_TRUE(dialog.borneModifiee());

    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("                 ATTENTION ! VOUS VENEZ DE MODIFIER LES "
                                     "PERIODES\r\n  VOUS DEVEZ IMPERATIVEMENT VERIFIER LES JOURS "
                                     "DE FONCTIONNEMENT.\r\n                                  "
                                     "(Option PREVISIONS DE RECETTE/DOTATIONS)") });
    EXPECT_EQ(borne("PAR_PERIODE1FIN"), QDate(2026, 4, 30));
    EXPECT_EQ(borne("PAR_PERIODE2DEBUT"), QDate(2026, 5, 1));
    EXPECT_EQ(borne("PAR_PERIODE3FIN"), QDate(2026, 11, 30));
    // Period 1 gains April with 0 days; period 2 keeps May and June; period 3 loses December.
    EXPECT_EQ(joursTheoriques(1),
        (QStringList { QStringLiteral("1:20"), QStringLiteral("2:20"), QStringLiteral("3:20"),
            QStringLiteral("4:0") }));
    // Period 2 now covers two months instead of three, so its rows stop at 2.
    EXPECT_EQ(joursTheoriques(2), (QStringList { QStringLiteral("1:20"), QStringLiteral("2:20") }));
    EXPECT_EQ(joursTheoriques(3).size(), 3);
    // The added month gets a real-days row with 0 days for activity 1, while activity 2 keeps its
    // three rows in period 1.
    EXPECT_EQ(count(QStringLiteral("JOURSREELS WHERE ACT_ID = 1 AND JRF_NUMPER = 1 AND "
                                   "JRF_NUMMOIS = 4 AND JRF_NBJRMOIS = 0")),
        1);
    EXPECT_EQ(count(QStringLiteral("JOURSREELS WHERE ACT_ID = 2 AND JRF_NUMPER = 1")), 3);
    // There is no filter on the activity here or in the next check: a lost month must be gone for
    // both.
    EXPECT_EQ(count(QStringLiteral("JOURSREELS WHERE JRF_NUMPER = 2 AND JRF_NUMMOIS = 3")), 0);
    EXPECT_EQ(count(QStringLiteral("JOURSREELS WHERE JRF_NUMPER = 3 AND JRF_NUMMOIS = 4")), 0);
    // The state holds the bounds with four-digit years, whereas the fields show two digits.
    EXPECT_EQ(state.FPeriode1Debut, QStringLiteral("01/01/2026"));
    EXPECT_EQ(state.FPeriode3Fin, QStringLiteral("30/11/2026"));
}

TEST_F(PeriodsTest, ABoundLeftOutOfOrderOrAcrossAPrintedSheetComesBack)
{
    // Each sheet lies close to a bound: 28/03 just before the end of period 1, 10/04 after the
    // start of period 2 and 05/09 after the start of period 3. A bound moved past one of them
    // would shift that sheet out of its period.
    exec({ QStringLiteral("INSERT INTO FCJ (FCJ_DATE) VALUES ('2026-03-28')"),
        QStringLiteral("INSERT INTO FCJ (FCJ_DATE) VALUES ('2026-04-10')"),
        QStringLiteral("INSERT INTO FCJ (FCJ_DATE) VALUES ('2026-09-05')") });
    // G_005 stands for a text that is no date, PER_003 for a bound out of order or outside 2026,
    // and PER_001 for a bound that crosses a printed sheet. For example 15/04/26 as the end of
    // period 1 passes the start of period 2 on 01/04.
    const struct {
        const char* field;
        const char* typed;
        const char* code;
        const char* stored;
    } cases[] = {
        { "mskPeriode1Fin", "31/02/26", "G_005", "31/03/26" },
        { "mskPeriode1Fin", "15/04/26", "PER_003", "31/03/26" },
        { "mskPeriode1Debut", "31/12/25", "PER_003", "01/01/26" },
        { "mskPeriode3Fin", "01/01/27", "PER_003", "31/12/26" },
        { "mskPeriode1Fin", "25/03/26", "PER_001", "31/03/26" }, // back across 28/03
        { "mskPeriode2Debut", "15/04/26", "PER_001", "01/04/26" }, // on across 10/04
        { "mskPeriode3Debut", "10/09/26", "PER_001", "01/09/26" }, // on across 05/09
    };
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmPeriodes"), [&](QDialog& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            // A script of its own for each case keeps the texts apart, so that the comparison sees
            // just the box of this case.
            forms::ModalScript boxes;
            boxes.answer(QMessageBox::Ok);
            auto* field = child<forms::DateEdit>(d, c.field);
            enter(field, QString::fromLatin1(c.typed));
            // The help button only serves as a place for the focus to go; it is not clicked.
            leave(field, child<QPushButton>(d, "btnAide"));
            EXPECT_EQ(boxes.texts(), QStringList { msg(c.code) });
            // As the field goes back to its stored value, each case starts from the same bounds,
            // whatever came before it.
            EXPECT_EQ(field->text(), QString::fromLatin1(c.stored));
        }
        // A move that crosses no sheet stays.
        auto* p2Debut = child<forms::DateEdit>(d, "mskPeriode2Debut");
        // From 01/04 to 05/04 no sheet is passed, the nearest one being on 10/04.
        enter(p2Debut, QStringLiteral("05/04/26"));
        leave(p2Debut, child<QPushButton>(d, "btnAide"));
        EXPECT_EQ(p2Debut->text(), QStringLiteral("05/04/26"));
        child<QPushButton>(d, "btnAnnuler")->click();
    });
    stock::TfmPeriodes dialog(state, *dm);
    EXPECT_EQ(forms::showIfReady(dialog), forms::mrCancel);
    EXPECT_FALSE(dialog.joursExistent());
    // The accepted 05/04 was still in the field at the cancel, so this shows that leaving a field
    // writes nothing.
    EXPECT_EQ(borne("PAR_PERIODE2DEBUT"), QDate(2026, 4, 1));
    EXPECT_FALSE(dm->ibtParam.active());
}

TEST_F(PeriodsTest, APeriodOfFiveMonthsIsAcceptedAndNotOfSix)
{
    // Gives the end of period 1 room to move. With period 2 starting on 01/04, both dates typed
    // below would be refused for their order before their length could be tested.
    exec({ QStringLiteral("UPDATE PARAMETRE SET PAR_PERIODE2DEBUT = '2026-06-15'") });
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        auto* p1Fin = child<forms::DateEdit>(d, "mskPeriode1Fin");
        auto* other = child<QPushButton>(d, "btnAide");
        // A month counts as soon as one day of it is included: 01/01 to 01/06 touches six months
        // and is refused, while 01/01 to 31/05 touches five and stays.
        enter(p1Fin, QStringLiteral("01/06/26"));
        leave(p1Fin, other);
        EXPECT_EQ(p1Fin->text(), QStringLiteral("31/03/26"));
        enter(p1Fin, QStringLiteral("31/05/26"));
        leave(p1Fin, other);
        EXPECT_EQ(p1Fin->text(), QStringLiteral("31/05/26"));
        child<QPushButton>(d, "btnOK")->click();
    });
    script.answer(QMessageBox::Ok);
    stock::TfmPeriodes dialog(state, *dm);
    forms::showIfReady(dialog);
    EXPECT_EQ(script.texts(), QStringList { msg("PER_002") });
    EXPECT_EQ(borne("PAR_PERIODE1FIN"), QDate(2026, 5, 31));
}

TEST_F(PeriodsTest, WithRevenueLinesAChangeOfMonthsIsAskedFirst)
{
    moisExistants();
    // The question about the number of months is expected because a revenue line exists; the tests
    // without one see no such box.
    exec({ QStringLiteral("INSERT INTO RECETTE (RCP_NUMPER, RCP_RCT) VALUES (1, 1000)") });
    const QString question = QStringLiteral(
        "ATTENTION : LE NOMBRE DE MOIS DANS LES PERIODES A CHANGE. CELA VA VOUS DEMANDER DE "
        "RE-EDITER VOTRE RECETTE MENSUELLE ET PERIODIQUE... VOULEZ-VOUS POURSUIVRE LA MISE A "
        "JOUR DE CES PERIODES?\r\n");
    forms::ModalScript script;
    script.dialog([this](QDialog& d) {
        auto* p2Fin = child<forms::DateEdit>(d, "mskPeriode2Fin");
        // Period 2 grows from April to June into April to August, from 3 to 5 months, and still
        // ends before period 3 starts on 01/09.
        enter(p2Fin, QStringLiteral("31/08/26"));
        leave(p2Fin, child<QPushButton>(d, "btnOK"));
        // No: nothing is written and the dialog stays open.
        child<QPushButton>(d, "btnOK")->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(borne("PAR_PERIODE2FIN"), QDate(2026, 6, 30));
        child<QPushButton>(d, "btnOK")->click();
    });
    // The answers are used in the order of the boxes: No to the first question, Yes when the
    // second click asks it again, Ok to the box that follows the save.
    script.answer(QMessageBox::No).answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    stock::TfmPeriodes dialog(state, *dm);
    forms::showIfReady(dialog);
    // An ASSERT, because the lines below index into the texts and boxes.
    ASSERT_EQ(script.texts().size(), 3);
    EXPECT_EQ(script.texts()[0], question);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Question);
    EXPECT_EQ(borne("PAR_PERIODE2FIN"), QDate(2026, 8, 31));
    EXPECT_EQ(joursTheoriques(2),
        (QStringList { QStringLiteral("1:20"), QStringLiteral("2:20"), QStringLiteral("3:20"),
            QStringLiteral("4:0"), QStringLiteral("5:0") }));
    EXPECT_EQ(count(QStringLiteral("JOURSREELS WHERE ACT_ID = 1 AND JRF_NUMPER = 2 AND "
                                   "JRF_NUMMOIS IN (4, 5) AND JRF_NBJRMOIS = 0")),
        2);
}

TEST_F(PeriodsTest, MonthRowsThatCannotBeWrittenLeaveThePeriodsAsTheyWere)
{
    moisExistants();
    // A real-days row already there for the month that period 2 gains.
    exec({ QStringLiteral("INSERT INTO JOURSREELS VALUES (1, 2, 4, 3)") });
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        auto* p2Fin = child<forms::DateEdit>(d, "mskPeriode2Fin");
        // July becomes month 4 of period 2, and its real-days row collides with the one inserted
        // above.
        enter(p2Fin, QStringLiteral("31/07/26"));
        leave(p2Fin, child<QPushButton>(d, "btnOK"));
        child<QPushButton>(d, "btnOK")->click();
    });
    script.answer(QMessageBox::Ok);
    stock::TfmPeriodes dialog(state, *dm);
    EXPECT_EQ(forms::showIfReady(dialog), forms::mrAbort);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(
        script.boxes()[0].text, QStringLiteral("Problème de mise à jour de la table JOURSREELS"));
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
    // The failure undoes the whole save: the bound keeps its date, the theoretical days have no
    // month 4 and the state is left alone.
    EXPECT_EQ(borne("PAR_PERIODE2FIN"), QDate(2026, 6, 30));
    EXPECT_EQ(joursTheoriques(2).size(), 3);
    EXPECT_EQ(state.FPeriode3Fin, QStringLiteral("31/12/2026"));
}

TEST_F(PeriodsTest, StartsOfPeriodsWithPrintedSheetsUpToTheWorkingDateAreLocked)
{
    moisExistants();
    exec({ QStringLiteral("INSERT INTO FCJ (FCJ_DATE) VALUES ('2026-04-10')") });
    // The dialog is not shown here: the constructor alone sets the locks, and a modal result of
    // mrOk means that it is ready to be shown.
    stock::TfmPeriodes dialog(state, *dm);
    ASSERT_EQ(dialog.modalResult(), forms::mrOk);
    // The sheet of 10/04 comes after the starts of periods 1 and 2 and before the working date of
    // 15/05, so those two starts are locked with their calendar buttons. Period 3 starts on 01/09,
    // after the sheet, and stays free, as do the ends.
    EXPECT_FALSE(dialog.mskPeriode1Debut->isEnabled());
    EXPECT_FALSE(dialog.spdPeriode1Debut->isEnabled());
    EXPECT_FALSE(dialog.mskPeriode2Debut->isEnabled());
    EXPECT_FALSE(dialog.spdPeriode2Debut->isEnabled());
    EXPECT_TRUE(dialog.mskPeriode2Fin->isEnabled());
    EXPECT_TRUE(dialog.mskPeriode3Debut->isEnabled());
    EXPECT_TRUE(dialog.mskPeriode1Fin->isEnabled());
}

TEST_F(PeriodsTest, TheCalendarOffersTheDaysOfTheYearAndItsDateIsCheckedAsTyped)
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmPeriodes"), [](QDialog& d) {
        // The click returns only after the calendar has closed, so the field can be read on the
        // next line. The two calendar handlers below serve the two clicks in their order.
        child<QToolButton>(d, "spdPeriode3Fin")->click();
        EXPECT_EQ(child<forms::DateEdit>(d, "mskPeriode3Fin")->text(), QStringLiteral("30/11/26"));
        child<QToolButton>(d, "spdPeriode1Fin")->click();
        EXPECT_EQ(child<forms::DateEdit>(d, "mskPeriode1Fin")->text(), QStringLiteral("31/03/26"));
        child<QPushButton>(d, "btnAnnuler")->click();
    });
    script.dialog(QStringLiteral("fmCalendrier"), [](QDialog& d) {
        auto* calendar = child<QCalendarWidget>(d, "Calend");
        // The calendar is limited to the year of the periods and opens on the bound that the field
        // holds.
        EXPECT_EQ(calendar->minimumDate(), QDate(2026, 1, 1));
        EXPECT_EQ(calendar->maximumDate(), QDate(2026, 12, 31));
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 31));
        calendar->setSelectedDate(QDate(2026, 11, 30));
        child<QPushButton>(d, "btbOK")->click();
    });
    // A date picked after the start of period 2 is refused as if it had been typed.
    script.dialog(QStringLiteral("fmCalendrier"), [](QDialog& d) {
        child<QCalendarWidget>(d, "Calend")->setSelectedDate(QDate(2026, 4, 15));
        child<QPushButton>(d, "btbOK")->click();
    });
    script.answer(QMessageBox::Ok);
    stock::TfmPeriodes dialog(state, *dm);
    EXPECT_EQ(forms::showIfReady(dialog), forms::mrCancel);
    EXPECT_EQ(script.texts(), QStringList { msg("PER_003") });
}

TEST_F(PeriodsTest, WithoutWorkingDaysNothingIsLockedAndNoMonthRowIsWritten)
{
    // The same sheet locks two starts in the test above; without month rows it must lock none.
    exec({ QStringLiteral("INSERT INTO FCJ (FCJ_DATE) VALUES ('2026-04-10')") });
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        EXPECT_TRUE(child<forms::DateEdit>(d, "mskPeriode1Debut")->isEnabled());
        auto* p3Fin = child<forms::DateEdit>(d, "mskPeriode3Fin");
        enter(p3Fin, QStringLiteral("30/11/26"));
        leave(p3Fin, child<QPushButton>(d, "btnOK"));
        child<QPushButton>(d, "btnOK")->click();
    });
    stock::TfmPeriodes dialog(state, *dm);
    forms::showIfReady(dialog);
    // With no working days to check, a moved bound is saved without the warning.
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(borne("PAR_PERIODE3FIN"), QDate(2026, 11, 30));
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 0);
}

} // namespace
