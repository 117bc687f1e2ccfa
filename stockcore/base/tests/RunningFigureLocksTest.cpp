/*
 * Checks row locks taken through RunningFigureLocks inside a db::Save, on a test database attached
 * twice so that one connection plays a second workstation. A locker reads a row and holds it until
 * its save ends; meanwhile the other connection gets a lock conflict. Rows must be asked for in
 * one fixed order, which belongs to the save rather than to the locker, and a step backwards
 * throws std::logic_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/Error.h"
#include "platform/db/tests/DbTestSupport.h"
#include "platform/system/Settings.h"
#include "stockcore/base/RunningFigureLocks.h"

using stock::RunningFigureLocks;

namespace
{

class RunningFigureLocksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the databases are attached. The wait on a held row has to end in an error,
        // which the two-workstation tests catch.
        sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
        stock = attached(dbs.copy(QStringLiteral("stock")));
        other = attached(stock->name());
        db::Save save(*stock);
        // The tests count on these rows having the keys 1 to 3, each with a stock of 10.
        for (const char* label : { "Lait entier", "Beurre doux", "Crème fraîche" })
            insertArticle(save.transaction(), QString::fromUtf8(label), 10.0);
        save.commit();
    }

    // Declared before the connections, so it is destroyed after them.
    testing_db::TestDatabases dbs;
    std::unique_ptr<db::Database> stock;
    std::unique_ptr<db::Database> other; // another workstation
};

TEST_F(RunningFigureLocksTest, AnotherWorkstationCannotReadALockedFigureUntilTheSaveEnds)
{
    db::Save first(*stock);
    RunningFigureLocks locks(first);
    const auto article = locks.article(2);
    ASSERT_TRUE(article);
    EXPECT_EQ(article->value(QStringLiteral("ART_STOCKQTE")).toDouble(), 10.0);
    // The update runs in the transaction that holds the lock; through the other connection it
    // would meet the conflict itself.
    db::Query update(first.transaction(),
        QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 15 WHERE ART_ID = 2"));
    update.execute();

    {
        db::Save second(*other);
        RunningFigureLocks theirs(second);
        try {
            theirs.article(2);
            FAIL() << "a locked running figure was read";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.isLockConflict()) << e.text().toStdString();
        }
    }
    // Ends the lock and makes the 15 visible, so the retry reads 15 and not the 10 it started
    // from.
    first.commit();

    db::Save retry(*other);
    RunningFigureLocks again(retry);
    EXPECT_EQ(again.article(2)->value(QStringLiteral("ART_STOCKQTE")).toDouble(), 15.0);
}

TEST_F(RunningFigureLocksTest, RowsAreLockedInTheOneFixedOrder)
{
    db::Save save(*stock);
    RunningFigureLocks locks(save);
    EXPECT_TRUE(locks.etablissement());
    EXPECT_TRUE(locks.activite(1));
    EXPECT_TRUE(locks.article(1));
    EXPECT_TRUE(locks.article(1)); // the same row again
    EXPECT_TRUE(locks.article(3));
    // Article 3 is already taken, so the lower key 2 comes too late.
    EXPECT_THROW(locks.article(2), std::logic_error);
    EXPECT_FALSE(locks.fournisseur(4)); // no such supplier: nothing to lock
    // Key 5 is above 3, yet it throws: asking for supplier 4 moved the order past the articles
    // even though no row was found.
    EXPECT_THROW(locks.article(5), std::logic_error);
    EXPECT_THROW(locks.etablissement(), std::logic_error);
    EXPECT_FALSE(locks.ligneMarche(1, 1));
    EXPECT_TRUE(locks.onilait(3)); // a delivered milk-subsidy code
    EXPECT_FALSE(locks.ligneCommande(202600001, 1, QDateTime(QDate(2026, 3, 9), QTime(0, 0))));
    EXPECT_THROW(locks.onilait(1), std::logic_error);
}

TEST_F(RunningFigureLocksTest, SeveralArticlesAreLockedByIncreasingKey)
{
    db::Save save(*stock);
    RunningFigureLocks locks(save);
    // Keys are sorted, the repeated 3 is taken once and the unknown 99 gives no row: { 3, 1, 99, 3
    // } yields 1, then 3.
    const std::vector<stock::LockedRow> rows = locks.articles({ 3, 1, 99, 3 });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(QStringLiteral("ART_ID")).toInt(), 1);
    EXPECT_EQ(rows[1].value(QStringLiteral("ART_ID")).toInt(), 3);
    EXPECT_THROW(locks.article(2), std::logic_error);
}

TEST_F(RunningFigureLocksTest, TheLocksOfOneSaveShareItsOrder)
{
    db::Save save(*stock);
    RunningFigureLocks dialog(save);
    EXPECT_TRUE(dialog.article(3));
    // Another routine of the same save (the stock totals) keeps to the order already taken.
    RunningFigureLocks totals(save);
    // This locker has taken nothing itself; article 3, locked through the other one, already rules
    // out the establishment.
    EXPECT_THROW(totals.etablissement(), std::logic_error);
    EXPECT_TRUE(totals.article(3));
    save.rollback();

    // The next save starts again from the establishment.
    db::Save next(*stock);
    RunningFigureLocks again(next);
    EXPECT_TRUE(again.etablissement());
}

// The daily sheet's rows come last: after the orders, the day's sheet by date, then the
// month's real days; a confirmation that comes back to an earlier row throws as any locker.
TEST_F(RunningFigureLocksTest, TheDailySheetAndTheRealDaysComeAfterTheOrders)
{
    testing_db::exec(*stock,
        { QStringLiteral("INSERT INTO FCJ (FCJ_DATE) VALUES ('2026-03-02')"),
            QStringLiteral("INSERT INTO FCJ (FCJ_DATE) VALUES ('2026-03-03')"),
            QStringLiteral("INSERT INTO JOURSREELS (ACT_ID, JRF_NUMPER, JRF_NUMMOIS, "
                           "JRF_NBJRMOIS) VALUES (1, 1, 3, 4)") });
    db::Save save(*stock);
    RunningFigureLocks locks(save);
    EXPECT_TRUE(locks.etablissement());
    EXPECT_FALSE(locks.commande(202600001));
    EXPECT_TRUE(locks.feuilleJour(QDate(2026, 3, 3)));
    EXPECT_THROW(locks.feuilleJour(QDate(2026, 3, 2)), std::logic_error);
    const auto days = locks.joursReels(1, 1, 3);
    ASSERT_TRUE(days);
    EXPECT_EQ(days->value(QStringLiteral("JRF_NBJRMOIS")).toInt(), 4);
    // This sheet is already held, but asking again after the real days is still a step back.
    EXPECT_THROW(locks.feuilleJour(QDate(2026, 3, 3)), std::logic_error);
    EXPECT_THROW(locks.commande(202600001), std::logic_error);
    EXPECT_THROW(locks.marche(1), std::logic_error);
    // Ends the first save before another is opened on the same connection.
    save.rollback();

    // Another workstation waits for the day's sheet the first one holds.
    db::Save first(*stock);
    RunningFigureLocks mine(first);
    ASSERT_TRUE(mine.feuilleJour(QDate(2026, 3, 2)));
    db::Save second(*other);
    try {
        RunningFigureLocks(second).feuilleJour(QDate(2026, 3, 2));
        FAIL() << "a locked sheet was read";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.text().toStdString();
    }
}

} // namespace
