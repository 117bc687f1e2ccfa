// The demo's purchasing: a supplier, a contract with its planned purchase and a pending
// order of two lines, seeded once.
#include <gtest/gtest.h>

#include "stock/demo/DemoPurchasing.h"
#include "stock/demo/tests/DemoTest.h"

namespace
{

class DemoPurchasingTest : public demotest::DemoTest
{
protected:
    void expectSeeded()
    {
        EXPECT_EQ(count(QStringLiteral("FOURNISSEUR")), 1);
        EXPECT_EQ(
            count(QStringLiteral("MARCHE WHERE MAR_CODE = 'FRU' AND MAR_FIN = '2026-12-31'")), 1);
        EXPECT_EQ(count(QStringLiteral("PAA WHERE PAA_PAA = 500")), 1);
        EXPECT_EQ(count(QStringLiteral("COMMANDE WHERE CDE_ID = 202600001 AND CDE_ETAT = 'A' AND "
                                       "CDE_DATE = '2026-10-06'")),
            1);
        EXPECT_EQ(count(QStringLiteral("COMMANDE")), 1);
        EXPECT_EQ(count(QStringLiteral("LIGNECDE WHERE CDE_ID = 202600001 AND LIG_ETAT = 'A'")), 2);
        EXPECT_EQ(count(QStringLiteral("ARTICLE A JOIN FOURNISSEUR F ON F.FOU_ID = A.FOU_ID")), 1);
    }
};

TEST_F(DemoPurchasingTest, SeedsOnceNumberedInTheYearAndARunAgainDoublesNothing)
{
    ASSERT_NO_THROW(seed());
    expectSeeded();
    ASSERT_NO_THROW(seed());
    expectSeeded();
}

TEST_F(DemoPurchasingTest, AFailedSeedLeavesNoContractNorOrderAndTheSupplierAsItWas)
{
    refuse(QStringLiteral("LIGNECDE"), QStringLiteral("INSERT"));
    EXPECT_ANY_THROW(seed());
    // The entry's supplier was saved before; the purchasing seed added nothing to it.
    EXPECT_EQ(count(QStringLiteral("FOURNISSEUR WHERE FOU_VILLE IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("MARCHE")), 0);
    EXPECT_EQ(count(QStringLiteral("COMMANDE")), 0);
}

} // namespace
