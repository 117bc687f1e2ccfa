/*
 * Exercises the budget data module on a stock database: storing the operating days, counting daily
 * sheets and reading the forecast. The fixture sets the working state to a year not yet begun and
 * builds the module on it. The writing tests call maj_jours through storeDays, which commits, or
 * in a db::Save of their own, then compare the tables with FDebutAnnee, because both must change
 * together or not at all. The reading tests roll back IBTBudget once rows have been added, and
 * message boxes are scripted before the call that shows them.
 */
#include <gtest/gtest.h>

#include "budget/data/TDmBudget.h"
#include "platform/forms/Handler.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/testing/StockTest.h"
#include "stockcore/ui/FormRoutines.h"

using budget::TDmBudget;

namespace
{

class BudgetModuleTest : public stocktest::StockTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the module is built on its dm and state. The dates are
        // day/month/year texts: the working date is 12 March, and the year runs from 5 January to
        // 18 December.
        StockTest::SetUp();
        state.FDebutAnnee = QStringLiteral("O");
        state.FDateTravail = QStringLiteral("12/03/2026");
        state.FPeriode1Debut = QStringLiteral("05/01/2026");
        state.FPeriode3Fin = QStringLiteral("18/12/2026");
        budget = std::make_unique<TDmBudget>(*dm, state);
    }
    void TearDown() override
    {
        // The module holds a transaction and queries on dm's connection, so it must go before the
        // base tears down.
        budget.reset();
        StockTest::TearDown();
    }
    // The operating days of a user action that stores them and commits.
    bool storeDays(const TDmBudget::JoursPeriodes& days, bool maj)
    {
        // Only the outcome Saved gives true; a refusal, a failed statement and a lock conflict all
        // give false, and the tests tell them apart by the message box.
        return stock::runStockSave({ &dm->STOCKDatabase }, [&](db::Save& save) {
            budget->maj_jours(save, days, maj);
        }) == forms::SaveOutcome::Saved;
    }

    forms::ModalScript script;
    std::unique_ptr<TDmBudget> budget;
};

// Opens the forecast query for a budget number, as its users do.
int openForecast(db::Query& q, int budNum)
{
    // Closed first so that a second call reads again with the new number. The result is 1 with a
    // row, 0 without and negative when the read failed.
    q.close();
    q.setParam(QStringLiteral("P_BUDNUM"), budNum);
    return rights::OuvreRequeteMsg(q, QString(), QString());
}

// Periods of 3, 5 and 4 months, so 12 rows. Their totals are 57, 41 and 70, which makes 168 for
// the year. The zeros in period 2 are months that must get a row as well.
const TDmBudget::JoursPeriodes kDays { QStringList { "20", "16", "21" },
    QStringList { "18", "19", "0", "4", "0" }, QStringList { "17", "20", "19", "14" } };

TEST_F(BudgetModuleTest, TheFirstForecastCreatesTheDaysOfEveryMonthAndEndsTheStartOfTheYear)
{
    // The save is handled by hand rather than through storeDays, so that the tables and the state
    // can be looked at between the writes and the commit.
    db::Save save(dm->STOCKDatabase);
    ASSERT_NO_THROW(budget->maj_jours(save, kDays, false));
    // Nothing is seen, and the year has not begun, before the save commits.
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 0);
    EXPECT_EQ(state.FDebutAnnee, QStringLiteral("O"));
    save.commit();

    EXPECT_EQ(state.FDebutAnnee, QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
        QStringLiteral("N"));
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 12);
    EXPECT_EQ(scalar(QStringLiteral("SELECT JTF_NBJTMOIS FROM JOURSTHEORIQUES WHERE JTF_NUMPER = "
                                    "2 AND JTF_NUMMOIS = 4"))
                  .toInt(),
        4);
    // 17 + 20 + 19 + 14, the four months of period 3.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT SUM(JTF_NBJTMOIS) FROM JOURSTHEORIQUES WHERE JTF_NUMPER = 3"))
            .toInt(),
        70);
    EXPECT_EQ(count(QStringLiteral("JOURSREELS WHERE ACT_ID = 1 AND JRF_NBJRMOIS = 0")), 12);
    // Month 5 of period 2 has 0 theoretical days and still gets its real-days row.
    EXPECT_EQ(count(QStringLiteral("JOURSREELS WHERE JRF_NUMPER = 2 AND JRF_NUMMOIS = 5")), 1);
    EXPECT_EQ(budget->RechNbJoursFonc(), 168);
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(BudgetModuleTest, AnUpdateChangesTheStoredMonthsAndSkipsTheOthers)
{
    // Creates three rows: months 1 and 2 of period 1, and month 1 of period 2.
    ASSERT_TRUE(
        storeDays({ QStringList { "20", "16" }, QStringList { "18" }, QStringList {} }, false));
    // The 9 (period 1, month 3) and the 12 (period 3, month 1) have no row to update. They are
    // passed over without an error, so the sum below is 21 + 15 + 17 = 53.
    ASSERT_TRUE(storeDays(
        { QStringList { "21", "15", "9" }, QStringList { "17" }, QStringList { "12" } }, true));
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(JTF_NBJTMOIS) FROM JOURSTHEORIQUES")).toInt(),
        21 + 15 + 17);
    // Still the three rows of the creation: an update adds no real-days row.
    EXPECT_EQ(count(QStringLiteral("JOURSREELS")), 3);
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(BudgetModuleTest, APeriodWithoutMonthStoresNothingForItAndSucceeds)
{
    // Even a single month is enough to end the start of the year.
    ASSERT_TRUE(storeDays({ QStringList {}, QStringList { "5" }, QStringList {} }, false));
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 1);
    EXPECT_EQ(state.FDebutAnnee, QStringLiteral("N"));
}

TEST_F(BudgetModuleTest, CreatingDaysThatExistFailsAndStoresNothing)
{
    script.answer(QMessageBox::Ok);
    ASSERT_TRUE(storeDays({ QStringList { "20" }, QStringList {}, QStringList {} }, false));
    // The first save left "N" in the table and in the state. Both go back to "O", so that a
    // failing save that still changed either of them would show.
    testing_db::exec(
        dm->STOCKDatabase, { QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'O'") });
    state.FDebutAnnee = QStringLiteral("O");

    // Month 1 of period 1 exists already, so its insert fails. The stored 20 must not become 30,
    // and the new months 12 and 4 must not appear.
    EXPECT_FALSE(
        storeDays({ QStringList { "30", "12" }, QStringList { "4" }, QStringList {} }, false));
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(script.boxes()[0].text,
        QStringLiteral("Problème de création dans la table JOURSTHEORIQUES"));
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT JTF_NBJTMOIS FROM JOURSTHEORIQUES")).toInt(), 20);
    EXPECT_EQ(count(QStringLiteral("JOURSREELS")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
        QStringLiteral("O"));
    EXPECT_EQ(state.FDebutAnnee, QStringLiteral("O"));
}

TEST_F(BudgetModuleTest, ADayThatIsNotAWholeNumberStoresNothing)
{
    // A letter, an empty cell and a decimal comma: each one refuses the whole save.
    for (const QString& cell :
        { QStringLiteral("2x"), QStringLiteral(""), QStringLiteral("12,5") }) {
        // A script for each turn, so that texts() holds only the message of the cell being tried.
        forms::ModalScript local;
        local.answer(QMessageBox::Ok);
        // The bad cell stands in period 2, between valid days of periods 1 and 3, none of which
        // may be stored.
        EXPECT_FALSE(storeDays(
            { QStringList { "20", "16" }, QStringList { cell }, QStringList { "3" } }, false));
        EXPECT_EQ(local.texts(), QStringList { stock::TexteMessage(QStringLiteral("DOT_007")) });
        // A refusal shows no icon, unlike a failed statement, whose box is Critical.
        EXPECT_EQ(local.boxes()[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 0);
        EXPECT_EQ(state.FDebutAnnee, QStringLiteral("O"));
    }
}

TEST_F(BudgetModuleTest, AParametersRowHeldByAnotherWorkstationLeavesTheDaysUnstoredToo)
{
    script.answer(QMessageBox::Ok);
    // Bounds the wait for the held row; the conflict is reported when that wait ends.
    sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
    // The other workstation's save, on its own connection, holds the row while this one saves.
    auto other = otherWorkstation();
    db::Transaction theirs(*other, db::TransactionOptions::save());
    // maj_jours writes PARAMETRE last, so the conflict comes after the rows of days have been
    // written, and the zero counts below prove that those were rolled back too.
    db::Query hold(theirs, QStringLiteral("UPDATE PARAMETRE SET PAR_RENUM = 'O'"));
    hold.execute();

    EXPECT_FALSE(storeDays(kDays, false));
    EXPECT_EQ(script.texts(), QStringList { forms::kSaveConflictText });
    theirs.commit();
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 0);
    EXPECT_EQ(count(QStringLiteral("JOURSREELS")), 0);
    EXPECT_EQ(state.FDebutAnnee, QStringLiteral("O"));
}

TEST_F(BudgetModuleTest, ASaveLeftWithoutCommitKeepsTheStartOfTheYear)
{
    {
        // The save leaves its block without a commit, which abandons it. The module must then
        // forget that it wrote the start of the year.
        db::Save save(dm->STOCKDatabase);
        ASSERT_NO_THROW(budget->maj_jours(save, kDays, false));
    }
    EXPECT_EQ(state.FDebutAnnee, QStringLiteral("O"));
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 0);
    // A later save of this module that writes nothing of the year leaves it as well.
    db::Save save(dm->STOCKDatabase);
    save.commit();
    EXPECT_EQ(state.FDebutAnnee, QStringLiteral("O"));
}

TEST_F(BudgetModuleTest, CountsTheDailySheetsOfTheMonthTheYearAndToTheWorkingDate)
{
    EXPECT_EQ(budget->RechNbJoursMois(), 0);
    EXPECT_EQ(budget->RechNbJoursAnnee(), 0);
    EXPECT_EQ(budget->RechNbJoursDateTravail(), 0);
    EXPECT_EQ(budget->RechNbJoursFonc(), 0);
    EXPECT_TRUE(script.boxes().empty());

    // The dates stand on both sides of each bound: 4 and 5 January for the start of period 1, 27
    // February and 1 March for the month, 12 and 13 March for the working date, 18 and 19 December
    // for the end of period 3.
    QStringList sheets;
    for (const char* date : { "2026-01-04", "2026-01-05", "2026-02-27", "2026-03-01", "2026-03-02",
             "2026-03-12", "2026-03-13", "2026-12-18", "2026-12-19" })
        sheets << QStringLiteral("INSERT INTO FCJ (FCJ_DATE) VALUES ('%1')")
                      .arg(QString::fromLatin1(date));
    testing_db::exec(dm->STOCKDatabase, sheets);
    budget->IBTBudget.rollback(); // read again, after the sheets were saved

    EXPECT_EQ(budget->RechNbJoursMois(), 3); // 1, 2 and 12 March
    // 5 January, 27 February, and 1, 2 and 12 March.
    EXPECT_EQ(budget->RechNbJoursDateTravail(), 5); // 5 January to 12 March
    // The five above plus 13 March and 18 December; 4 January and 19 December fall outside the
    // year.
    EXPECT_EQ(budget->RechNbJoursAnnee(), 7); // 5 January to 18 December
    state.FDateTravail = QStringLiteral("01/03/2026");
    EXPECT_EQ(budget->RechNbJoursMois(), 1); // the first of the month counts that day only
    // A date that is not set is no error: the count is 0 and no box appears.
    state.FDateTravail.clear();
    EXPECT_EQ(budget->RechNbJoursMois(), 0);
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(BudgetModuleTest, AnUnreadableSheetTableCountsNothingAndSaysSo)
{
    // One answer for each of the two failing reads below.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    elsewhere({ QStringLiteral("DROP TABLE FCJ"), QStringLiteral("DROP TABLE JOURSTHEORIQUES") });
    EXPECT_EQ(budget->RechNbJoursAnnee(), 0);
    EXPECT_EQ(budget->RechNbJoursFonc(), 0);
    EXPECT_EQ(script.texts(),
        QStringList({ stock::TexteMessage(QStringLiteral("DOT_005")),
            stock::TexteMessage(QStringLiteral("DOT_006")) }));
}

TEST_F(BudgetModuleTest, TheForecastQueryGivesTheForecastWithItsAccounts)
{
    // No row gives 0, which is not the negative result of a failed read.
    EXPECT_EQ(openForecast(budget->IBQryBudget, 0), 0);
    testing_db::exec(dm->STOCKDatabase,
        { QStringLiteral(
              "INSERT INTO BUDGET (BUD_NUM, BUD_MBIIE, BUD_DATE) VALUES (0, 1500, '2026-03-12')"),
            QStringLiteral(
                "INSERT INTO COMPTE (BUD_NUM, CPT_LIBELLE, CPT_BUDGET) VALUES (0, '7062', 120)"),
            QStringLiteral(
                "INSERT INTO COMPTE (BUD_NUM, CPT_LIBELLE, CPT_BUDGET) VALUES (0, '7061', 80)") });
    // The read above opened a snapshot without the forecast; ending it lets the next read see the
    // new rows.
    budget->IBTBudget.rollback();
    ASSERT_EQ(openForecast(budget->IBQryBudget, 0), 1);
    // 7062 was inserted first, so getting 7061 here shows that the accounts come sorted by label.
    EXPECT_EQ(budget->IBQryBudget.field(QStringLiteral("CPT_LIBELLE")).toString(),
        QStringLiteral("7061"));
    // BUDGET and COMPTE both have a BUD_NUM, and the account's arrives under this second name.
    EXPECT_EQ(budget->IBQryBudget.field(QStringLiteral("BUD_NUM1")).toInt(), 0);
    EXPECT_EQ(budget->IBQryBudget.field(QStringLiteral("BUD_MBIIE")).toDouble(), 1500.0);
}

} // namespace
