// The rows that several features read through one record of the base: the period bounds of
// PARAMETRE and the rates of an article's taxes, written and read back on a database made
// from sql/.
#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/PeriodBoundsRecord.h"
#include "stockcore/base/StockTotals.h"
#include "stockcore/testing/StockTest.h"

using stock::BornesPeriodes;
using stock::PeriodBoundsRecord;

namespace
{

class RowRecordsTest : public stocktest::StockTest
{
protected:
    // The bounds as a query of their own reads them.
    BornesPeriodes readByQuery()
    {
        db::Transaction t(*stock);
        db::Query q(t,
            QStringLiteral("SELECT ") + PeriodBoundsRecord::columnList()
                + QStringLiteral(" FROM PARAMETRE"));
        q.open();
        EXPECT_FALSE(q.eof());
        const BornesPeriodes bounds = PeriodBoundsRecord::read(q);
        t.rollback();
        return bounds;
    }
};

TEST_F(RowRecordsTest, ThePeriodBoundsGoInAndOutOfTheirOwnColumns)
{
    const struct {
        const char* name;
        BornesPeriodes bounds;
    } cases[] = {
        // Every bound on a day of its own, so that two columns swapped show.
        { "every bound",
            { QDate(2026, 1, 2), QDate(2026, 3, 30), QDate(2026, 4, 3), QDate(2026, 8, 28),
                QDate(2026, 9, 4), QDate(2026, 12, 29) } },
        // A bound not set is stored NULL and reads back as no date.
        { "period 3 not set",
            { QDate(2026, 1, 1), QDate(2026, 3, 31), QDate(2026, 4, 1), QDate(2026, 8, 31), QDate(),
                QDate() } },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(stock::OuvreTable(dm->ibdsparam)) << c.name;
        dm->ibdsparam.edit();
        PeriodBoundsRecord::write(dm->ibdsparam, c.bounds);
        dm->ibdsparam.post();
        {
            db::Save save(dm->STOCKDatabase);
            dm->ibdsparam.applyUpdates(save);
            save.commit();
        }
        EXPECT_EQ(PeriodBoundsRecord::read(dm->ibdsparam), c.bounds) << c.name;
        EXPECT_EQ(readByQuery(), c.bounds) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_PERIODE2FIN FROM PARAMETRE")).toDate(),
            c.bounds[stock::Periode2Fin])
            << c.name;
        dm->ibtParam.rollback();
    }
}

TEST_F(RowRecordsTest, TheColumnsOfTheBoundsAreInThePeriodsOrder)
{
    EXPECT_EQ(PeriodBoundsRecord::columnList(),
        QStringLiteral("PAR_PERIODE1DEBUT, PAR_PERIODE1FIN, PAR_PERIODE2DEBUT, PAR_PERIODE2FIN, "
                       "PAR_PERIODE3DEBUT, PAR_PERIODE3FIN"));
    EXPECT_EQ(
        PeriodBoundsRecord::columns()[stock::Periode3Debut], QStringLiteral("PAR_PERIODE3DEBUT"));
}

TEST_F(RowRecordsTest, AnArticleIsReadWithTheRatesOfItsTaxes)
{
    stocktest::fillStock(*stock);
    exec({ QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, LOC_ID, TVA_ID) "
                          "VALUES ('SEL01', 'Sel fin', 1, 1, 1)"),
        // A tax removed since: the article bears no rate for it.
        QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, LOC_ID, TVA_ID, "
                       "TAX_ID, TXM_ID) VALUES ('SUC01', 'Sucre', 1, 1, 1, 99, 1)") });
    const struct {
        const char* code;
        stock::TaxRates rates;
    } cases[] = {
        // LAI01: VAT 1 (5,50 %), percent tax 2 (2 %), amount tax 1 (0,02 per unit).
        { "LAI01", { 5.5, 2, 0.02 } },
        // No percent tax nor amount tax: 0 for each.
        { "SEL01", { 5.5, 0, 0 } },
        { "SUC01", { 5.5, 0, 0.02 } },
    };
    db::Transaction t(*stock);
    for (const auto& c : cases) {
        db::Query q(t,
            QStringLiteral("SELECT A.ART_CODE, ") + stock::articleRateColumns(QStringLiteral("A"))
                + QStringLiteral(", A.ART_LIBELLE FROM ARTICLE A WHERE A.ART_CODE = :CODE"));
        q.setParam(QStringLiteral("CODE"), QString::fromLatin1(c.code));
        q.open();
        ASSERT_FALSE(q.eof()) << c.code;
        const stock::TaxRates rates = stock::articleRatesAt(q, 1);
        EXPECT_DOUBLE_EQ(rates.vat, c.rates.vat) << c.code;
        EXPECT_DOUBLE_EQ(rates.percentTax, c.rates.percentTax) << c.code;
        EXPECT_DOUBLE_EQ(rates.amountTax, c.rates.amountTax) << c.code;
        // The columns after the rates are where the statement put them.
        EXPECT_FALSE(q.field(4).toString().isEmpty()) << c.code;
        q.close();
    }
    t.rollback();
}

} // namespace
