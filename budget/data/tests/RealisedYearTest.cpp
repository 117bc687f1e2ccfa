// The RECETTE row of the year read through its one mapper, on a database made from sql/:
// every column lands in its own figure, a NULL column reads 0.
#include <gtest/gtest.h>

#include "budget/data/RealisedYear.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "stockcore/testing/StockTest.h"

using budget::RealisedYear;

namespace
{

// Gives the tests one way to read the year's row: they insert with exec, then readYear maps
// whatever row 0 holds.
class RealisedYearTest : public stocktest::StockTest
{
protected:
    RealisedYear readYear()
    {
        db::Transaction t(*stock);
        db::Query q(t, QStringLiteral("SELECT * FROM RECETTE WHERE RCP_NUMPER = 0"));
        q.open();
        // An EXPECT, not an ASSERT, because a function that returns a value cannot use ASSERT;
        // without a row the test is marked failed and still goes on to the mapper.
        EXPECT_FALSE(q.eof());
        const RealisedYear y = budget::realisedYearFrom(q);
        t.rollback();
        return y;
    }
};

TEST_F(RealisedYearTest, EachColumnOfTheYearsRowLandsInItsOwnFigure)
{
    // Each column holds a value of its own, so that two columns swapped show.
    const char* const lines[8] = { "IIE", "DP", "PE", "CO", "RF", "VF", "ON", "AR" };
    QStringList columns;
    QStringList values;
    // SQL pairs columns and values by position, so both lists must grow in the same order. For i =
    // 2 the pairs are RCP_MTPE = 1002 and RCP_MNPE = 2002.
    for (int i = 0; i < 8; ++i) {
        columns << QStringLiteral("RCP_MT%1").arg(QLatin1String(lines[i]))
                << QStringLiteral("RCP_MN%1").arg(QLatin1String(lines[i]));
        values << QString::number(1000 + i) << QString::number(2000 + i);
    }
    columns << QStringLiteral("RCP_RCT") << QStringLiteral("RCP_FCSH") << QStringLiteral("RCP_CUCF")
            << QStringLiteral("RCP_CUCFAJOUT") << QStringLiteral("RCP_CUCFDED")
            << QStringLiteral("RCP_PAIR") << QStringLiteral("RCP_TROUSSEAUX")
            << QStringLiteral("RCP_REPAS") << QStringLiteral("RCP_VERSFORFD");
    values << QStringLiteral("31") << QStringLiteral("32") << QStringLiteral("33")
           << QStringLiteral("34.5") << QStringLiteral("35.25") << QStringLiteral("41")
           << QStringLiteral("42") << QStringLiteral("43") << QStringLiteral("44");
    exec({ QStringLiteral("INSERT INTO RECETTE (RCP_NUMPER, %1) VALUES (0, %2)")
               .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
        // Another period's row is not the year's.
        QStringLiteral("INSERT INTO RECETTE (RCP_NUMPER, RCP_MTIIE) VALUES (9, 7)") });

    const RealisedYear y = readYear();
    // The message lines[i] names the revenue line that went wrong, which the index alone would not
    // show.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(y.brut[i], 1000 + double(i)) << lines[i];
        EXPECT_DOUBLE_EQ(y.net[i], 2000 + double(i)) << lines[i];
    }
    // The loop checks positions; these two check that the names point at them: AR is the last line
    // (1000 + 7) and IIE the first (2000 + 0).
    EXPECT_DOUBLE_EQ(y.brut[RealisedYear::AR], 1007);
    EXPECT_DOUBLE_EQ(y.net[RealisedYear::IIE], 2000);
    EXPECT_DOUBLE_EQ(y.rct, 31);
    EXPECT_DOUBLE_EQ(y.fcsh, 32);
    EXPECT_DOUBLE_EQ(y.cucf, 33);
    EXPECT_DOUBLE_EQ(y.cucfAjout, 34.5);
    EXPECT_DOUBLE_EQ(y.cucfDed, 35.25);
    // The order is PAIR, TROUSSEAUX, REPAS, VERSFORFD, the same as in the column list above.
    EXPECT_EQ(y.depenses, (std::array<double, 4> { 41, 42, 43, 44 }));
}

TEST_F(RealisedYearTest, AColumnLeftNullReadsZero)
{
    exec({ QStringLiteral("INSERT INTO RECETTE (RCP_NUMPER, RCP_MNPE, RCP_REPAS) "
                          "VALUES (0, 120.5, 3)") });
    const RealisedYear y = readYear();
    // Only the two stored figures are set here, so comparing whole arrays also checks that no
    // other entry received a value.
    RealisedYear expected;
    expected.net[RealisedYear::PE] = 120.5;
    // Index 2 is REPAS, the third of the four expenses.
    expected.depenses[2] = 3;
    EXPECT_EQ(y.brut, expected.brut);
    EXPECT_EQ(y.net, expected.net);
    EXPECT_EQ(y.depenses, expected.depenses);
    EXPECT_EQ(y.rct + y.fcsh + y.cucf + y.cucfAjout + y.cucfDed, 0);
}

} // namespace
