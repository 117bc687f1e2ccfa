// The demo's daily sheet: the day of its marked food exit gets a confirmed sheet, once.
#include <gtest/gtest.h>

#include "stockcore/base/Globale.h"
#include "stockcore/demo/DemoDailySheet.h"
#include "stockcore/demo/DemoStock.h"
#include "stockcore/testing/StockTest.h"

namespace
{

// Seeds the stock and then its daily sheet, as the program does, with the food domain set for the
// length of each test.
class DemoDailySheetTest : public stocktest::StockTest
{
protected:
    void SetUp() override
    {
        globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
        StockTest::SetUp();
    }
    void TearDown() override
    {
        StockTest::TearDown();
        // The domain is a global, so it is cleared to keep it from reaching the next test.
        globale::gCodeDomaine.clear();
    }
    void seed()
    {
        stock::TdmMain module(stockName);
        stock::WorkingState runState;
        stock::demo::seedDemoStock(module, runState, QDate(2026, 10, 6));
        stock::demo::seedDemoDailySheet(module, runState);
    }
    QStringList sheet()
    {
        // One string per sheet holds its identifier, day number and consumption to three decimals,
        // so a sheet replaced by a similar one with a new identifier would still show as a
        // difference.
        return testing_db::rows(*stock,
            QStringLiteral("SELECT FCJ_ID || ' ' || FCJ_NBJADATE || ' ' || "
                           "CAST(FCJ_CONSOJOUR AS NUMERIC(9, 3)) FROM FCJ"));
    }
};

TEST_F(DemoDailySheetTest, TheDayOfTheMarkedExitHasItsConfirmedSheetOnce)
{
    ASSERT_NO_THROW(seed());
    const QStringList first = sheet();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FCJ_DATE FROM FCJ")).toDate(), QDate(2026, 10, 6));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FCJ_NBJADATE FROM FCJ")).toInt(), 1);
    EXPECT_GT(scalar(QStringLiteral("SELECT FCJ_CONSOJOUR FROM FCJ")).toDouble(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(JRF_NBJRMOIS) FROM JOURSREELS")).toInt(), 1);
    // The entry and the exit both take the sheet's date, since the dating does not filter on
    // movement type.
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_DATEFCJ = '2026-10-06'")), 2);

    ASSERT_NO_THROW(seed());
    EXPECT_EQ(sheet(), first);
    // Still 1: a second confirmation would have counted the day twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(JRF_NBJRMOIS) FROM JOURSREELS")).toInt(), 1);
}

} // namespace
