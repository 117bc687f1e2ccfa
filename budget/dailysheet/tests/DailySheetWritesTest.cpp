// The daily sheet in a real stock database: the figures of a new sheet and its storing in one
// save, the checks before it, the confirmation that marks the movements and counts the day
// once per date, and the correction of a past sheet's real headcounts.
#include <atomic>
#include <latch>
#include <thread>

#include "budget/dailysheet/tests/DailySheetFixture.h"
#include "platform/db/Error.h"

using namespace dailysheettest;

namespace
{

// Drives the daily sheet's writes against a real stock database and reads the tables back with
// SQL, so that what is checked is the stored rows and not only return values. The tests insert
// movements and earlier sheets, then go through the fixture's store, refusal and confirm helpers
// or call the budget functions inside a save. Dialogs are answered from a script queued before the
// call that opens them. Failures are provoked by making one table refuse one kind of statement,
// and the other tables are then read to show that the whole save was undone. Dates without a year
// fall in 2026.
class DailySheetWrites : public DailySheetTest
{
};

// One save has to fill FCJ, EFFECTIF and MENU. The movements are picked so that each one shows a
// different rule on what enters the day's consumption, and the expected sum fails if one of them
// is wrongly taken or left out.
TEST_F(DailySheetWrites, ANewSheetStoresItsFiguresHeadcountsAndDishesTogether)
{
    // Two sheets already exist before the 12th, so the new one is the third day to date.
    sheet(d(10, 3));
    sheet(d(11, 3));
    movement(d(12, 3), "S", 10, 2); // 21.1 with its VAT
    movement(d(12, 3), "C", -2, 2, "1", "S"); // -4.22
    // Already marked O and dated on the sheet of 11/03; taking it again would raise the
    // consumption of the 12th.
    movement(d(11, 3), "S", 4, 3, "1", nullptr, 5.5, "O", d(11, 3)); // counted by 11/03
    movement(d(9, 3), "S", 1, 10, "2"); // other exit not yet counted: 10.55
    movement(d(12, 3), "E", 5, 7, nullptr); // an entry is no consumption
    auto dishes = budget::emptyDishes();
    // Both dish indexes start at 0 while the stored meal type and line number start at 1:
    // dishes[1][1] comes back as 2:2 and dishes[1][4] as 2:5.
    dishes[1][1] = QStringLiteral("Carottes râpées");
    dishes[1][4] = QStringLiteral("Yaourt");

    ASSERT_EQ(
        store(d(12, 3), typed(d(12, 3), { { "118", "0" }, { "40", "37" }, { "0", "0" } }), dishes),
        forms::SaveOutcome::Saved);

    const QString fcj = QStringLiteral("SELECT %1 FROM FCJ WHERE FCJ_DATE = '2026-03-12'");
    const auto column
        = [&](const char* name) { return scalar(fcj.arg(QString::fromLatin1(name))).toDouble(); };
    // 10 x 2 x 1.055 = 21.1 for the exit, -2 x 2 x 1.055 = -4.22 for the correction and 1 x 10 x
    // 1.055 = 10.55 for the other exit of 9/03, together 27.43.
    EXPECT_NEAR(column("FCJ_CONSOJOUR"), 21.1 - 4.22 + 10.55, 1e-9);
    EXPECT_EQ(column("FCJ_STOCK"), 1500); // weighted average price
    EXPECT_EQ(column("FCJ_CONSO"), 2500);
    // Lunches add up over the categories, 118 + 40 + 0 = 158, and dinners likewise, 0 + 37 + 0 =
    // 37.
    EXPECT_EQ(column("FCJ_NBREPMIDI"), 158);
    EXPECT_EQ(column("FCJ_NBREPSOIR"), 37);
    EXPECT_EQ(column("FCJ_NBJFINTRIM"), 55);
    EXPECT_EQ(column("FCJ_NBJADATE"), 3);
    // The credit to date is the amount spread over 55 days times the 3 days so far: 3 x 8000 / 55
    // is about 436.36. The narrow tolerance shows that the stored value is not rounded to cents.
    EXPECT_NEAR(column("FCJ_CREDNOUF"), 3 * 8000 / 55.0, 1e-9);
    EXPECT_NEAR(column("FCJ_CREDNOUPE"), 3 * 400 / 55.0, 1e-9);
    EXPECT_NEAR(column("FCJ_CREDNOUCO"), 3 * 200 / 55.0, 1e-9);
    EXPECT_NEAR(column("FCJ_CREDNOURF"), 3 * 100 / 55.0, 1e-9);
    EXPECT_NEAR(column("FCJ_CREDNOUVF"), 3 * 800 / 55.0, 1e-9);
    EXPECT_EQ(column("FCJ_CREDNOUON"), 300);
    EXPECT_EQ(column("FCJ_CREDNOUAR"), 50);
    EXPECT_EQ(column("FCJ_CREDNOU"), 0);
    EXPECT_EQ(column("FCJ_ENTREE_ED"), 700);
    EXPECT_EQ(column("FCJ_ENTREE_NED"), 250);

    // The third category was typed as 0 and 0 and leaves no row. Category 2 keeps its row because
    // one of its two counts is not 0.
    EXPECT_EQ(testing_db::rows(*stock,
                  QStringLiteral("SELECT CAT_CODE || ':' || EFF_NBRMIDI || ':' || EFF_NBRSOIR "
                                 "FROM EFFECTIF WHERE EFF_TYPE = 'J' ORDER BY CAT_CODE")),
        (QStringList { "2:118:0", "3:40:37" }));
    EXPECT_EQ(testing_db::rows(*stock,
                  QStringLiteral("SELECT MEN_TYPEREPAS || ':' || MEN_NUMLIGNE || ':' || MEN_PLAT "
                                 "FROM MENU ORDER BY MEN_TYPEREPAS, MEN_NUMLIGNE")),
        (QStringList { "2:2:Carottes râpées", "2:5:Yaourt" }));
    // Nothing is marked before a confirmation.
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_EDFCJ = 'O'")), 1);
}

// Storing a date that already has a sheet must update that row and replace its headcounts and
// dishes, not add a second set.
TEST_F(DailySheetWrites, ASecondBuildOfTheDayRewritesTheSameSheet)
{
    movement(d(12, 3), "S", 10, 2);
    auto dishes = budget::emptyDishes();
    dishes[0][0] = QStringLiteral("Pain");
    ASSERT_EQ(
        store(d(12, 3), typed(d(12, 3), { { "100", "0" } }), dishes), forms::SaveOutcome::Saved);
    // Kept to prove that the second store leaves the row its identifier, which a delete followed
    // by an insert would probably change.
    const qint64 id = scalar(QStringLiteral("SELECT FCJ_ID FROM FCJ")).toInt64();

    movement(d(12, 3), "S", 1, 2);
    // Emptying a dish has to remove its MENU row; at the end only the soup typed at [3][2]
    // remains, stored as 4:3.
    dishes[0][0].clear();
    dishes[3][2] = QStringLiteral("Soupe");
    ASSERT_EQ(store(d(12, 3), typed(d(12, 3), { { "90", "0" }, { "0", "5" } }), dishes),
        forms::SaveOutcome::Saved);

    EXPECT_EQ(count(QStringLiteral("FCJ")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FCJ_ID FROM FCJ")).toInt64(), id);
    // Both exits count, since the first store did not mark the earlier one: (10 + 1) x 2 x 1.055 =
    // 23.21.
    EXPECT_NEAR(
        scalar(QStringLiteral("SELECT FCJ_CONSOJOUR FROM FCJ")).toDouble(), 11 * 2.11, 1e-9);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FCJ_NBREPMIDI FROM FCJ")).toInt64(), 90);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FCJ_NBREPSOIR FROM FCJ")).toInt64(), 5);
    EXPECT_EQ(testing_db::rows(*stock,
                  QStringLiteral("SELECT MEN_TYPEREPAS || ':' || MEN_NUMLIGNE || ':' || MEN_PLAT "
                                 "FROM MENU")),
        QStringList { "4:3:Soupe" });
}

// The save touches three tables, so a refusal on the dishes must also take back the sheet and the
// headcounts.
TEST_F(DailySheetWrites, AFailedSaveStoresNothingOfTheSheet)
{
    movement(d(12, 3), "S", 10, 2);
    // Only inserts into MENU are refused; the dish typed below is needed for the save to reach
    // that insert.
    refuse(QStringLiteral("MENU"), QStringLiteral("INSERT"));
    auto dishes = budget::emptyDishes();
    dishes[1][0] = QStringLiteral("Poisson");
    script.answer(QMessageBox::Ok);
    EXPECT_EQ(
        store(d(12, 3), typed(d(12, 3), { { "100", "0" } }), dishes), forms::SaveOutcome::Failed);
    // A database failure shows the general message and ends as Failed, whereas a check that says
    // no ends as Refused with its own code.
    EXPECT_EQ(script.texts(), QStringList { stocktest::msg("G_003") });
    EXPECT_EQ(count(QStringLiteral("FCJ")), 0);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE EFF_TYPE = 'J'")), 0);
}

// The day has an exit, so the refusal can only come from its date, 14/08 lying in none of the
// periods.
TEST_F(DailySheetWrites, ADayOutsideTheTheoreticalDaysIsRefusedBeforeAnythingIsWritten)
{
    movement(d(14, 8), "S", 10, 2);
    script.answer(QMessageBox::Ok);
    EXPECT_EQ(store(d(14, 8), typed(d(14, 8), { { "100", "0" } })), forms::SaveOutcome::Refused);
    EXPECT_EQ(script.texts(), QStringList { stocktest::msg("FCJ_004") });
    EXPECT_EQ(count(QStringLiteral("FCJ")), 0);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE EFF_TYPE = 'J'")), 0);
}

// Each row builds a small database and names the message code expected for a new sheet of that
// day; an empty code means that the sheet may be made. Cases that differ by a single movement or
// sheet show which check answers first.
TEST_F(DailySheetWrites, TheChecksBeforeANewSheetRefuseWithTheirMessage)
{
    const struct {
        const char* name;
        QDate day;
        std::function<void()> rows;
        QString code;
    } cases[] = {
        { "a day of January with its exits", d(12, 1), [this] { movement(d(12, 1), "S", 3, 2); },
            QString() },
        { "an earlier exit left off every sheet", d(12, 1),
            [this] {
                movement(d(12, 1), "S", 3, 2);
                movement(d(9, 1), "S", 3, 2);
            },
            QStringLiteral("FCJ_001") },
        { "an earlier other exit on a day with food exits", d(12, 1),
            [this] {
                movement(d(12, 1), "S", 3, 2);
                movement(d(9, 1), "S", 3, 2, "1", nullptr, 5.5, "O", d(9, 1));
                movement(d(9, 1), "S", 1, 2, "2");
            },
            QStringLiteral("FCJ_014") },
        { "an earlier other exit alone: the day's exits are not looked at", d(12, 1),
            [this] { movement(d(9, 1), "S", 1, 2, "2"); }, QString() },
        { "no exit of the day", d(12, 1), [this] { movement(d(12, 1), "E", 3, 2, nullptr); },
            QStringLiteral("FCJ_002") },
        { "fewer sheets in January than its days", d(12, 2),
            [this] {
                movement(d(12, 2), "S", 3, 2);
                // Sheets of 5 to 21 January, 17 in all, one short of the 18 that the next case
                // needs to pass.
                for (int day = 5; day < 5 + 17; ++day)
                    sheet(d(day, 1));
            },
            QStringLiteral("FCJ_003") },
        { "as many sheets in February as its days", d(12, 2),
            [this] {
                movement(d(12, 2), "S", 3, 2);
                for (int day = 5; day < 5 + 18; ++day)
                    sheet(d(day, 1));
                for (int day = 1; day <= 11; ++day)
                    sheet(d(day, 2));
            },
            QString() },
        { "the days of January reached", d(23, 1),
            [this] {
                movement(d(23, 1), "S", 3, 2);
                // 18 sheets, from 5 to 22 January, use up the month, so a nineteenth on the 23rd
                // is refused.
                for (int day = 5; day < 5 + 18; ++day)
                    sheet(d(day, 1));
            },
            QStringLiteral("FCJ_004") },
        { "a day in no period", d(14, 8), [this] { movement(d(14, 8), "S", 3, 2); },
            QStringLiteral("FCJ_004") },
    };
    for (const auto& c : cases) {
        // A fresh database for each case, because sheets and movements left by the previous one
        // would change the counts. The framework's own SetUp and TearDown still frame the whole
        // loop, so the calls stay paired.
        TearDown();
        SetUp();
        c.rows();
        EXPECT_EQ(refusal(c.day), c.code) << c.name;
    }
}

// The unmarked other exit of 9/01 is present in both calls. With exercise year 2006 it neither
// stands in for an exit of the day, hence FCJ_002, nor blocks the sheet once the day has one.
TEST_F(DailySheetWrites, ExerciseYearsBefore2007NeverLookAtOtherExits)
{
    movement(d(9, 1), "S", 3, 2, "1", nullptr, 5.5, "O");
    movement(d(9, 1), "S", 1, 2, "2");
    EXPECT_EQ(refusal(d(12, 1), 2006), QStringLiteral("FCJ_002"));
    movement(d(12, 1), "S", 3, 2);
    EXPECT_EQ(refusal(d(12, 1), 2006), QString());
}

TEST_F(DailySheetWrites, PendingCorrectionsAreThoseNotYetOnASheet)
{
    // The read transaction stays open while the correction is added, and the second call has to
    // see it.
    db::Transaction read(*stock);
    EXPECT_FALSE(budget::correctionsPending(read, *stock, d(12, 3)));
    movement(d(12, 3), "C", -1, 2, nullptr, "S");
    EXPECT_TRUE(budget::correctionsPending(read, *stock, d(12, 3)));
    // The correction is dated 12/03, after the day asked about, so it is not pending for a sheet
    // of the 11th.
    EXPECT_FALSE(budget::correctionsPending(read, *stock, d(11, 3)));
}

// Confirming reaches back to unmarked movements before the date, entries included, but not to
// later ones. Other exits take the sheet's date and keep their N, which is why they are counted
// apart from the marked movements.
TEST_F(DailySheetWrites, AConfirmedSheetMarksItsMovementsAndCountsTheDayOnce)
{
    const qint64 entry = movement(d(2, 3), "E", 5, 7, nullptr);
    const qint64 exit = movement(d(12, 3), "S", 10, 2);
    const qint64 other = movement(d(9, 3), "S", 1, 10, "2");
    const qint64 later = movement(d(13, 3), "S", 1, 10);

    const auto first = confirm(d(12, 3));
    EXPECT_TRUE(first.dayCounted);
    EXPECT_EQ(first.movementsMarked, 2);
    EXPECT_EQ(first.otherExitsDated, 1);
    EXPECT_EQ(realDays(1, 3), 1);
    // Joins mark and date into one text, with nothing after the colon when the date is NULL, so
    // that one comparison covers both columns.
    const QString marks = QStringLiteral(
        "SELECT MVT_EDFCJ || ':' || COALESCE(CAST(MVT_DATEFCJ AS DATE), '') FROM MOUVEMENT "
        "WHERE MVT_ID = %1");
    const auto markOf = [&](qint64 id) { return scalar(marks.arg(id)).toString(); };
    EXPECT_EQ(markOf(entry), QStringLiteral("O:12-MAR-2026"));
    EXPECT_EQ(markOf(exit), QStringLiteral("O:12-MAR-2026"));
    EXPECT_EQ(markOf(other), QStringLiteral("N:12-MAR-2026"));
    // Dated 13/03, the day after the sheet, so it stays unmarked and undated for a later
    // confirmation.
    EXPECT_EQ(markOf(later), QStringLiteral("N:"));

    // A second confirmed sheet of the date: the exit entered since is marked, no second day.
    const qint64 since = movement(d(12, 3), "S", 2, 2);
    const auto second = confirm(d(12, 3));
    EXPECT_FALSE(second.dayCounted);
    // Only the exit entered since is marked; the entry and the first exit already carry their O
    // and are not taken again.
    EXPECT_EQ(second.movementsMarked, 1);
    EXPECT_EQ(realDays(1, 3), 1);
    EXPECT_EQ(markOf(since), QStringLiteral("O:12-MAR-2026"));
}

// Deciding whether the day was counted by looking for marked movements of that date would find
// none here and count the 13th twice.
TEST_F(DailySheetWrites, ADayWhoseSheetMarkedNoMovementOfItsDateIsStillCountedOnce)
{
    // The sheet of 13/03 counts only an earlier other exit: no movement dated 13/03.
    movement(d(10, 3), "S", 1, 10, "2");
    EXPECT_TRUE(confirm(d(13, 3)).dayCounted);
    EXPECT_FALSE(confirm(d(13, 3)).dayCounted);
    EXPECT_EQ(realDays(1, 3), 1);
}

// Two workstations confirm the sheet of one day at the same moment, day after day: each day
// is counted once, whichever saves first; the other one finds it counted, or meets the first
// one's lock and is rolled back.
TEST_F(DailySheetWrites, TwoWorkstationsConfirmingOneSheetTogetherCountItsDayOnce)
{
    std::vector<QDate> days;
    // Twelve days from 2 to 13 March, each with its own exit and sheet. The race is run once per
    // day, since a single try could easily miss the overlap.
    for (int day = 2; day <= 13; ++day) {
        days.push_back(d(day, 3));
        movement(d(day, 3), "S", 1, 2);
        sheet(d(day, 3));
    }
    // Each thread works on its own attachment, so the two meet only in the database, as two
    // workstations would.
    const auto one = testing_db::attached(stockName, QStringLiteral("poste1"));
    const auto two = testing_db::attached(stockName, QStringLiteral("poste2"));
    for (const QDate& day : days) {
        // Holds both threads until the second has arrived, so that their saves start as close
        // together as possible.
        std::latch start(2);
        std::atomic<int> saved { 0 };
        const auto confirmOn = [&](db::Database* workstation) {
            start.arrive_and_wait();
            // Nothing may leave the thread function, because an exception escaping a std::thread
            // ends the whole program. A lock conflict is an accepted result and leaves the save
            // uncommitted; anything else fails the test.
            try {
                db::Save save(*workstation);
                budget::confirmSheet(save, *workstation, day, 2026);
                save.commit();
                ++saved;
            } catch (const db::Error& e) {
                if (!e.isLockConflict())
                    ADD_FAILURE() << e.text().toStdString();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        };
        std::thread a(confirmOn, one.get());
        std::thread b(confirmOn, two.get());
        a.join();
        b.join();
        // At least one of the two must commit; if both met a conflict, the day would stay
        // uncounted.
        EXPECT_GE(saved.load(), 1) << day.toString().toStdString();
    }
    EXPECT_EQ(realDays(1, 3), int(days.size()));
}

// In exercise year 2006 a confirmation sets the mark but writes no sheet date, and the other exit
// is not dated either. The day must still be counted once, so that rule cannot depend on
// MVT_DATEFCJ.
TEST_F(DailySheetWrites, ExerciseYear2006MarksWithoutDatingAndLeavesOtherExits)
{
    const qint64 exit = movement(d(12, 3), "S", 10, 2);
    const qint64 other = movement(d(9, 3), "S", 1, 10, "2");
    const auto done = confirm(d(12, 3), 2006);
    EXPECT_TRUE(done.dayCounted);
    EXPECT_EQ(done.otherExitsDated, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MVT_EDFCJ FROM MOUVEMENT WHERE MVT_ID = %1").arg(exit))
                  .toString(),
        QStringLiteral("O"));
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT MVT_DATEFCJ FROM MOUVEMENT WHERE MVT_ID = %1").arg(exit))
            .isNull());
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT MVT_DATEFCJ FROM MOUVEMENT WHERE MVT_ID = %1").arg(other))
            .isNull());
    EXPECT_FALSE(confirm(d(12, 3), 2006).dayCounted);
    EXPECT_EQ(realDays(1, 3), 1);
}

// A correction is applied as a difference. Lunches go from 118 + 40 + 3 = 161 to 116 + 40 + 0 =
// 156, and the same -5 takes the sheet of the 13th from 400 to 395, while the sheet of the 10th
// keeps its 100.
TEST_F(DailySheetWrites, AHeadcountCorrectionShiftsTheMealsOfTheSheetAndOfEveryLaterOne)
{
    sheet(d(10, 3), 100);
    movement(d(12, 3), "S", 10, 2);
    ASSERT_EQ(store(d(12, 3), typed(d(12, 3), { { "118", "0" }, { "40", "37" }, { "3", "0" } })),
        forms::SaveOutcome::Saved);
    sheet(d(13, 3), 400);
    const QString meals
        = QStringLiteral("SELECT FCJ_NBREPMIDI || ':' || FCJ_NBREPSOIR FROM FCJ ORDER BY FCJ_DATE");
    const QStringList before = testing_db::rows(*stock, meals);
    ASSERT_EQ(before, (QStringList { "100:0", "161:37", "400:0" }));

    const auto outcome = stock::runStockSave({ stock.get() }, [&](db::Save& save) {
        budget::correctHeadcounts(save, *stock, d(12, 3), 1,
            typed(d(12, 3), { { "116", "0" }, { "40", "37" }, { "0", "0" } }));
    });
    ASSERT_EQ(outcome, forms::SaveOutcome::Saved);
    EXPECT_EQ(testing_db::rows(*stock, meals), (QStringList { "100:0", "156:37", "395:0" }));
    // The third category, corrected from 3 to 0, loses its row.
    EXPECT_EQ(testing_db::rows(*stock,
                  QStringLiteral("SELECT CAT_CODE || ':' || EFF_NBRMIDI FROM EFFECTIF "
                                 "WHERE EFF_TYPE = 'J' ORDER BY CAT_CODE")),
        (QStringList { "2:116", "3:40" }));

    // A date without sheet: refused, nothing changes.
    script.answer(QMessageBox::Ok);
    const auto none = stock::runStockSave({ stock.get() }, [&](db::Save& save) {
        budget::correctHeadcounts(save, *stock, d(11, 3), 1, typed(d(11, 3), { { "5", "0" } }));
    });
    EXPECT_EQ(none, forms::SaveOutcome::Refused);
    EXPECT_EQ(script.texts().last(), stocktest::msg("FCJ_009"));
    EXPECT_EQ(
        count(QStringLiteral("EFFECTIF WHERE EFF_TYPE = 'J' AND EFF_DATE = '2026-03-11'")), 0);
}

// The correction changes both EFFECTIF and FCJ; when FCJ refuses, the headcount must be back at
// 118 and the later sheet still at 400.
TEST_F(DailySheetWrites, AFailedCorrectionLeavesTheRowsAndTheMealCounts)
{
    movement(d(12, 3), "S", 10, 2);
    ASSERT_EQ(store(d(12, 3), typed(d(12, 3), { { "118", "0" } })), forms::SaveOutcome::Saved);
    sheet(d(13, 3), 400);
    // Put in place after the first store and the later sheet, so that only the correction meets
    // the refusal.
    refuse(QStringLiteral("FCJ"), QStringLiteral("UPDATE"));
    script.answer(QMessageBox::Ok);
    const auto outcome = stock::runStockSave({ stock.get() }, [&](db::Save& save) {
        budget::correctHeadcounts(save, *stock, d(12, 3), 1, typed(d(12, 3), { { "90", "0" } }));
    });
    EXPECT_EQ(outcome, forms::SaveOutcome::Failed);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT EFF_NBRMIDI FROM EFFECTIF WHERE EFF_TYPE = 'J'")).toInt64(),
        118);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FCJ_NBREPMIDI FROM FCJ WHERE FCJ_DATE = "
                                    "'2026-03-13'"))
                  .toInt64(),
        400);
}

} // namespace
