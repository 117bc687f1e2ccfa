// The daily sheet of a day goes with the last food exit of that day, with its dishes and
// the day's real headcounts of the food activity, and nothing else.
#include <gtest/gtest.h>

#include "platform/db/Save.h"
#include "platform/db/tests/DbTestSupport.h"
#include "platform/testing/SqlHelpers.h"
#include "stockcore/base/DailySheetRemoval.h"

namespace
{

// The date of sheet 2 and of the movements inserted by movement(), so a case differs from the next
// by the kind of movement and not by its day.
const QDate kDay(2026, 3, 10);

class DailySheetRemovalTest : public ::testing::Test
{
protected:
    void SetUp() override { prepare(QStringLiteral("stock.fdb")); }

    // A new database of that file name, with the sheets of the 9th and the 10th.
    void prepare(const QString& file)
    {
        // Closes the previous connection first; assignment alone would attach the new copy while
        // the old one was still open.
        stock.reset();
        stock = attached(dbs.copy(QStringLiteral("stock"), file));
        testing_db::exec(*stock,
            {
                QStringLiteral("INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE, ACT_SORTIEALIM, "
                               "ACT_SORTIEAUTRE) VALUES (2, 'CENTRE DE LOISIRS', 0, 0)"),
                // The sheets of the 9th and the 10th, two dishes each.
                QStringLiteral("INSERT INTO FCJ (FCJ_ID, FCJ_DATE) VALUES (1, '2026-03-09')"),
                QStringLiteral("INSERT INTO FCJ (FCJ_ID, FCJ_DATE) VALUES (2, '2026-03-10')"),
                QStringLiteral("INSERT INTO MENU (FCJ_ID, MEN_TYPEREPAS, MEN_NUMLIGNE, MEN_PLAT) "
                               "VALUES (1, 1, 1, 'Potage')"),
                QStringLiteral("INSERT INTO MENU (FCJ_ID, MEN_TYPEREPAS, MEN_NUMLIGNE, MEN_PLAT) "
                               "VALUES (2, 1, 1, 'Gratin')"),
                QStringLiteral("INSERT INTO MENU (FCJ_ID, MEN_TYPEREPAS, MEN_NUMLIGNE, MEN_PLAT) "
                               "VALUES (2, 1, 2, 'Compote')"),
                // Headcounts: the day's real ones of activity 1 go; another day's, another
                // activity's and the theoretical ones stay.
                QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                               "EFF_NBRMIDI) VALUES ('J', 1, 1, '2026-03-10', 200)"),
                QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                               "EFF_NBRMIDI) VALUES ('J', 2, 1, '2026-03-10', 12)"),
                QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                               "EFF_NBRMIDI) VALUES ('J', 1, 1, '2026-03-09', 190)"),
                QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                               "EFF_NBRMIDI) VALUES ('J', 1, 2, '2026-03-10', 30)"),
                QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_NBTMIDI) "
                               "VALUES ('T', 1, 1, 210)"),
            });
        // Committed at once, so the article is visible to the later transactions in which
        // movement() refers to it by its id.
        db::Transaction t(*stock);
        article = insertArticle(t, QStringLiteral("Pommes"), 10.0);
        t.commit();
    }

    // A movement of the 10th.
    void movement(int activity, const char* type, const char* exitType, bool linked)
    {
        // A linked movement carries 1 in MVT_MVT_ID and an unlinked one carries NULL. That column
        // is what separates a plain exit from a corrected one in the cases below.
        testing_db::exec(*stock,
            QStringLiteral("INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                           "MVT_TYPESORTIE, MVT_MVT_ID, MVT_QUANTITE, MVT_TVA) "
                           "VALUES (:D, :A, :ACT, :T, :TS, :L, 1, 0)"),
            { { QStringLiteral("D"), kDay }, { QStringLiteral("A"), article },
                { QStringLiteral("ACT"), activity },
                { QStringLiteral("T"), QString::fromLatin1(type) },
                { QStringLiteral("TS"), QString::fromLatin1(exitType) },
                { QStringLiteral("L"), linked ? db::Value(qint64(1)) : db::Value() } });
    }

    // Flattens what remains into one list: sheet ids, then dishes, then headcounts, with columns
    // joined by "|" and NULL written as "<null>". Dish 2 of sheet 2 reads "2|2". Headcounts of a
    // type other than 'J' are listed only when EFF_NBTMIDI is filled, which takes in the
    // theoretical row of 210.
    QStringList left()
    {
        return testing_db::rows(*stock, QStringLiteral("SELECT FCJ_ID FROM FCJ ORDER BY 1"))
            + testing_db::rows(
                *stock, QStringLiteral("SELECT FCJ_ID, MEN_NUMLIGNE FROM MENU ORDER BY 1, 2"))
            + testing_db::rows(*stock,
                QStringLiteral("SELECT EFF_TYPE, CAT_CODE, ACT_ID, EFF_NBRMIDI, EFF_NBTMIDI "
                               "FROM EFFECTIF WHERE EFF_TYPE = 'J' OR EFF_NBTMIDI IS NOT NULL "
                               "ORDER BY 1, 2, 3, 4"));
    }

    // Declared before stock and therefore destroyed after it: the connection closes before the
    // object that supplied the database copy goes.
    testing_db::TestDatabases dbs;
    std::unique_ptr<db::Database> stock;
    qint64 article = 0;
};

// Follows the sort orders of left(). The rows of 190 and 200 agree on type, category and activity,
// so the headcount, fourth sort key, puts 190 first.
const QStringList kEverything { "1", "2", "1|1", "2|1", "2|2", "J|1|1|190|<null>",
    "J|1|1|200|<null>", "J|1|2|30|<null>", "J|2|1|12|<null>", "T|1|1|<null>|210" };
// Five of the ten entries are gone: sheet "2", its dishes "2|1" and "2|2", and the headcounts 200
// and 12 of activity 1. The 30 of activity 2 stays although it has the same date.
const QStringList kWithoutTheTenth { "1", "1|1", "J|1|1|190|<null>", "J|1|2|30|<null>",
    "T|1|1|<null>|210" };

// Each case adds a single movement on the 10th. The sheet is kept for an 'S' movement of exit type
// '1' in activity 1 without a link; changing one of these conditions is enough to let the sheet
// go.
TEST_F(DailySheetRemovalTest, TheSheetGoesOnlyWhenNoFoodExitOfItsDayIsLeft)
{
    struct Case {
        const char* name;
        int activity;
        const char* type;
        const char* exitType;
        bool linked;
        bool deleted;
    };
    const Case cases[] = {
        { "a food exit of the day is left", 1, "S", "1", false, false },
        { "an other exit does not count", 1, "S", "2", false, true },
        { "a food exit of another activity does not count", 2, "S", "1", false, true },
        { "a corrected exit does not count", 1, "S", "1", true, true },
        { "a correction row does not count", 1, "C", "1", true, true },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database per case, case1.fdb to case5.fdb, so that neither a movement nor a
        // deletion of an earlier case decides the next one.
        prepare(QStringLiteral("case%1.fdb").arg(++n));
        movement(c.activity, c.type, c.exitType, c.linked);
        db::Save save(*stock);
        // The result says whether the sheet was deleted. The save is committed before left()
        // reads, so the check covers what was really stored.
        EXPECT_EQ(stock::deleteDailySheetWithoutFoodExits(save, *stock, kDay), c.deleted);
        save.commit();
        EXPECT_EQ(left(), c.deleted ? kWithoutTheTenth : kEverything);
    }
}

// Covers a day that has no sheet, then a deletion that is not committed.
TEST_F(DailySheetRemovalTest, ADayWithoutSheetDeletesNothingAndARolledBackSaveKeepsTheSheet)
{
    {
        db::Save save(*stock);
        // No sheet bears the date of the 11th, so the answer is false even though that day has no
        // food exit either, and the commit changes nothing.
        EXPECT_FALSE(stock::deleteDailySheetWithoutFoodExits(save, *stock, QDate(2026, 3, 11)));
        save.commit();
    }
    EXPECT_EQ(left(), kEverything);
    {
        // This save ends with its block without a commit. The deletion reported as true is undone,
        // and the sheet, its dishes and its headcounts are back together.
        db::Save save(*stock);
        EXPECT_TRUE(stock::deleteDailySheet(save, *stock, kDay));
    }
    EXPECT_EQ(left(), kEverything);
}

} // namespace
