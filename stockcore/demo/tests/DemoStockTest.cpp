/*
 * Runs the demo seeds against a test database and reads the tables back with plain queries. The
 * cases cover a new database, a year already set, a movement insert that is refused, and the daily
 * sheet built on the seeded exit. Where a case seeds twice, the second run must leave the same
 * figures as the first.
 */
#include <gtest/gtest.h>

#include "stockcore/base/Globale.h"
#include "stockcore/demo/DemoDailySheet.h"
#include "stockcore/demo/DemoStock.h"
#include "stockcore/testing/StockTest.h"

namespace
{

// Fixed, so that the dates, the year and the working-day total expected below do not depend on the
// day the tests run.
const QDate kToday(2026, 10, 6);

class DemoStockTest : public stocktest::StockTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp and cleared after the base TearDown, so the food domain holds
        // for the whole life of the fixture and does not pass to other tests.
        globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
        StockTest::SetUp();
    }
    void TearDown() override
    {
        StockTest::TearDown();
        globale::gCodeDomaine.clear();
    }
    // One run of the demo seed, on a data module of its own as the program has.
    void seed()
    {
        stock::TdmMain module(stockName);
        stock::WorkingState runState;
        stock::demo::seedDemoStock(module, runState, kToday);
    }
    // What a run of the seed leaves, the same after any later run.
    void expectSeeded()
    {
        EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).toInt(), 2026);
        EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_PERIODE3FIN FROM PARAMETRE")).toDate(),
            QDate(2026, 12, 31));
        EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
            QStringLiteral("N"));
        EXPECT_EQ(count(QStringLiteral("PARAMETRE")), 1);
        EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 12);
        // The total over the twelve monthly rows, which a doubled or missing month would change
        // even if the row count were right.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT SUM(JTF_NBJTMOIS) FROM JOURSTHEORIQUES")).toInt(), 167);
        EXPECT_EQ(count(QStringLiteral("JOURSREELS")), 12);
        EXPECT_EQ(count(QStringLiteral("UNITE")), 1);
        EXPECT_EQ(count(QStringLiteral("LOCALISATION")), 1);
        EXPECT_EQ(count(QStringLiteral("ARTICLE")), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ART_CODE FROM ARTICLE")).toString(),
            stock::demo::kDemoArticleCode);
        // 40 in, 15 out; one entry from no stock: its price is the weighted average price.
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE")).toDouble(), 25);
        // The exit of 15 does not alter the price: 40 units came in at 2.1 and the 25 left are
        // still valued at 2.1.
        EXPECT_DOUBLE_EQ(
            scalar(QStringLiteral("SELECT ART_PMP FROM ARTICLE")).toDouble(), kAveragePrice);
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 2);
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_TYPE = 'E' AND MVT_QUANTITE = 40 "
                                       "AND MVT_EDFCJ = 'O' AND MVT_EDFART = 'O'")),
            1);
        // MVT_STOCKINI = 40 shows that the entry was counted before the exit was written: 40 in
        // stock, less 15, leaves the 25 checked above.
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_TYPE = 'S' AND MVT_TYPESORTIE = '1' "
                                       "AND MVT_QUANTITE = 15 AND MVT_STOCKINI = 40 "
                                       "AND MVT_EDFCJ = 'O' AND MVT_EDFART = 'O'")),
            1);
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_DATE = '2026-10-06'")), 2);
    }
    static constexpr double kAveragePrice = 2.1;
};

TEST_F(DemoStockTest, SeedsANewDatabaseOnceAndARunAgainDoublesNothing)
{
    ASSERT_NO_THROW(seed());
    expectSeeded();
    // Kept from the first run because expectSeeded does not check the establishment's total; a
    // second posting of the movements would change it.
    const db::Value stockTotal = scalar(QStringLiteral("SELECT ETA_STOCKPMP FROM ETABLISSEMENT"));
    ASSERT_NO_THROW(seed());
    expectSeeded();
    EXPECT_TRUE(stocktest::sameValue(
        scalar(QStringLiteral("SELECT ETA_STOCKPMP FROM ETABLISSEMENT")), stockTotal));
}

// A database whose year was set by an earlier start keeps it: the seed writes only the
// working days and its article.
TEST_F(DemoStockTest, LeavesTheYearOfADatabaseAlreadyStarted)
{
    // These values differ from what a new database receives, for instance a third period ending on
    // 18 December and not 31 December, so an overwrite would be noticed.
    exec({ QStringLiteral(
        "UPDATE PARAMETRE SET PAR_ANNEE = 2026, PAR_NBDEC = 3, PAR_DATETRAVAIL = '2026-10-05', "
        "PAR_PERIODE1DEBUT = '2026-01-05', PAR_PERIODE1FIN = '2026-03-31', "
        "PAR_PERIODE2DEBUT = '2026-04-01', PAR_PERIODE2FIN = '2026-07-03', "
        "PAR_PERIODE3DEBUT = '2026-09-01', PAR_PERIODE3FIN = '2026-12-18'") });
    ASSERT_NO_THROW(seed());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_NBDEC FROM PARAMETRE")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_PERIODE1DEBUT FROM PARAMETRE")).toDate(),
        QDate(2026, 1, 5));
    // The flag ends at N here too, as it does after seeding a new database.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
        QStringLiteral("N"));
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 2);
}

// The article and its movements are one save: a movement that cannot be written leaves
// no article, unit or location (the next run, finding no article, seeds them all).
TEST_F(DemoStockTest, AFailedMovementLeavesNoArticle)
{
    // The refusal is set on the movement insert, so the counts of zero below show that the rows of
    // the other tables do not outlive the failed save.
    refuse(QStringLiteral("MOUVEMENT"), QStringLiteral("INSERT"));
    // The failure has to reach the caller; main relies on this to print the error and return 1.
    EXPECT_ANY_THROW(seed());
    EXPECT_EQ(count(QStringLiteral("ARTICLE")), 0);
    EXPECT_EQ(count(QStringLiteral("UNITE")), 0);
    EXPECT_EQ(count(QStringLiteral("LOCALISATION")), 0);
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 0);
    // The parameters and working days were saved before.
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 12);
}

// Covers both seeds run one after the other, twice over.
TEST_F(DemoStockTest, TheDayOfTheMarkedExitHasItsConfirmedSheetOnce)
{
    // Both seeds share one module and one state within a run, since the sheet seed reads its year
    // from that state. Each new run builds its own, so only the database links the two runs.
    const auto run = [this] {
        stock::TdmMain module(stockName);
        stock::WorkingState runState;
        stock::demo::seedDemoStock(module, runState, kToday);
        stock::demo::seedDemoDailySheet(module, runState);
    };
    // The identifier is part of the text, so a sheet deleted and created again would not compare
    // equal.
    const QString sheet = QStringLiteral("SELECT FCJ_ID || ' ' || FCJ_NBJADATE || ' ' || "
                                         "CAST(FCJ_CONSOJOUR AS NUMERIC(9, 3)) FROM FCJ");
    ASSERT_NO_THROW(run());
    const QStringList first = testing_db::rows(*stock, sheet);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FCJ_DATE FROM FCJ")).toDate(), kToday);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FCJ_NBJADATE FROM FCJ")).toInt(), 1);
    EXPECT_GT(scalar(QStringLiteral("SELECT FCJ_CONSOJOUR FROM FCJ")).toDouble(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(JRF_NBJRMOIS) FROM JOURSREELS")).toInt(), 1);
    // Two movements, the entry and the exit, carry the sheet's date.
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_DATEFCJ = '2026-10-06'")), 2);

    ASSERT_NO_THROW(run());
    EXPECT_EQ(testing_db::rows(*stock, sheet), first);
    // The real-day total must not grow when the existing sheet stops the second run.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(JRF_NBJRMOIS) FROM JOURSREELS")).toInt(), 1);
}

} // namespace
