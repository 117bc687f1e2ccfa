// The rules of the start-up on the parameters of the year.
#include <gtest/gtest.h>

#include "stock/StartupParameters.h"

using stock::BornesPeriodes;

TEST(StartupParameters, ANewDatabaseGetsTheThreePeriodsOfItsYear)
{
    const auto p = stock::parametresInitiaux(2026);
    EXPECT_EQ(p.annee, 2026);
    const BornesPeriodes expected = { QDate(2026, 1, 1), QDate(2026, 3, 31), QDate(2026, 4, 1),
        QDate(2026, 8, 31), QDate(2026, 9, 1), QDate(2026, 12, 31) };
    EXPECT_EQ(p.bornes, expected);
    EXPECT_EQ(p.nbDecimales, 2);
    EXPECT_EQ(p.tvaId, 1);
}

TEST(StartupParameters, TheWorkingDateLiesInAPeriodAndNotAfterToday)
{
    // Periods with gaps between them.
    const BornesPeriodes bornes = { QDate(2026, 1, 5), QDate(2026, 3, 31), QDate(2026, 4, 15),
        QDate(2026, 8, 31), QDate(2026, 9, 1), QDate(2026, 12, 20) };
    const QDate today(2026, 10, 1);
    struct Case {
        QDate date;
        bool accepted;
    };
    const Case cases[] = {
        { QDate(2026, 1, 5), true }, // first day of period 1
        { QDate(2026, 1, 4), false }, // before period 1
        { QDate(2026, 3, 31), true }, // last day of period 1
        { QDate(2026, 4, 10), false }, // between periods 1 and 2
        { QDate(2026, 9, 1), true },
        { QDate(2026, 10, 1), true }, // today
        { QDate(2026, 10, 2), false }, // after today, inside period 3
        { QDate(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(stock::dateTravailDemarrage(c.date, bornes, today), c.accepted);
    }
}

TEST(StartupParameters, OrderNumbersOfAYearStartAtTheYearFollowedByFiveZeros)
{
    EXPECT_EQ(stock::premierNumeroCommande(2026), 202600000);
    EXPECT_EQ(stock::premierNumeroCommande(0), 0);
}
