// The rows that several features read through one record of the base: the period bounds of
// PARAMETRE and an article with the rates of its taxes, written and read back on a database
// made from sql/.
#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "stockcore/base/ArticleRecord.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/PeriodBoundsRecord.h"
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

// Beside fillStock's LAI01 (VAT 1 at 5,50 %, percent tax 2 at 2 %, amount tax 1 at 0,02 per
// unit, unit "litre", supplier 1): an article with its VAT alone, one whose percent tax was
// removed since, one whose VAT was, and one with the fields the dialogs show. Keys, codes
// and labels are in three different orders.
class ArticleRecordTest : public RowRecordsTest
{
protected:
    void SetUp() override
    {
        RowRecordsTest::SetUp();
        stocktest::fillStock(*stock);
        exec({ QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, LOC_ID, TVA_ID) "
                              "VALUES ('SEL01', 'Beurre doux', 1, 1, 1)"),
            QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, LOC_ID, TVA_ID, "
                           "TAX_ID, TXM_ID) VALUES ('ABC01', 'Sucre', 1, 1, 1, 99, 1)"),
            QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, LOC_ID, TVA_ID, "
                           "TAX_ID, LAI_ID, ART_EQM, FOU_ID, ART_REFFOU, ART_STOCKQTE, "
                           "ART_STOCKMINI, ART_PMP, ART_DP) VALUES ('EPI01', 'Épices', 1, 1, "
                           "77, 2, 1, 0.25, 1, 'REF-EPI', 3.5, 6, 1.125, 1.5)") });
    }

    qint64 idOf(const char* code)
    {
        return scalar(QStringLiteral("SELECT ART_ID FROM ARTICLE WHERE ART_CODE = '%1'")
                          .arg(QLatin1String(code)))
            .toInt64();
    }
};

TEST_F(ArticleRecordTest, AnArticleIsReadWithTheRatesOfItsTaxes)
{
    const struct {
        const char* code;
        stock::TaxRates rates;
    } cases[] = {
        { "LAI01", { 5.5, 2, 0.02 } },
        // No percent tax nor amount tax: 0 for each.
        { "SEL01", { 5.5, 0, 0 } },
        // A tax removed since: the article bears no rate for it.
        { "ABC01", { 5.5, 0, 0.02 } },
        { "EPI01", { 0, 2, 0 } },
    };
    db::Transaction t(*stock);
    for (const auto& c : cases) {
        const std::optional<stock::ArticleFacts> a = stock::readArticleWithRates(t, idOf(c.code));
        ASSERT_TRUE(a) << c.code;
        EXPECT_EQ(a->code, QLatin1String(c.code));
        EXPECT_DOUBLE_EQ(a->rates.vat, c.rates.vat) << c.code;
        EXPECT_DOUBLE_EQ(a->rates.percentTax, c.rates.percentTax) << c.code;
        EXPECT_DOUBLE_EQ(a->rates.amountTax, c.rates.amountTax) << c.code;
    }
    EXPECT_FALSE(stock::readArticleWithRates(t, 999));
    t.rollback();
}

TEST_F(ArticleRecordTest, EveryFieldComesFromItsOwnColumn)
{
    db::Transaction t(*stock);
    const std::optional<stock::ArticleFacts> a = stock::readArticleWithRates(t, idOf("EPI01"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, idOf("EPI01"));
    EXPECT_EQ(a->label, QStringLiteral("Épices"));
    EXPECT_EQ(a->unit, QStringLiteral("litre"));
    EXPECT_DOUBLE_EQ(a->stock, 3.5);
    EXPECT_DOUBLE_EQ(a->stockMini, 6);
    EXPECT_DOUBLE_EQ(a->pmp, 1.125);
    EXPECT_DOUBLE_EQ(a->dp, 1.5);
    EXPECT_DOUBLE_EQ(a->equivalence, 0.25);
    EXPECT_EQ(a->milkId, 1);
    EXPECT_EQ(a->milkCode, QStringLiteral("IA"));
    EXPECT_EQ(a->supplierId, 1);
    EXPECT_EQ(a->supplierRef, QStringLiteral("REF-EPI"));
    EXPECT_DOUBLE_EQ(a->valuationPrice(QStringLiteral("1")), 1.5);
    EXPECT_DOUBLE_EQ(a->valuationPrice(QStringLiteral("2")), 1.125);
    // What an article does not hold reads as nothing.
    const std::optional<stock::ArticleFacts> bare = stock::readArticleWithRates(t, idOf("SEL01"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->milkId, 0);
    EXPECT_TRUE(bare->milkCode.isEmpty());
    EXPECT_EQ(bare->supplierId, 0);
    EXPECT_TRUE(bare->supplierRef.isEmpty());
    EXPECT_DOUBLE_EQ(bare->stock, 0);
    t.rollback();
}

TEST_F(ArticleRecordTest, EveryArticleIsReadInTheOrderAsked)
{
    const struct {
        stock::ArticleOrder order;
        QStringList codes;
    } cases[] = {
        { stock::ArticleOrder::Key,
            { QStringLiteral("LAI01"), QStringLiteral("SEL01"), QStringLiteral("ABC01"),
                QStringLiteral("EPI01") } },
        { stock::ArticleOrder::Code,
            { QStringLiteral("ABC01"), QStringLiteral("EPI01"), QStringLiteral("LAI01"),
                QStringLiteral("SEL01") } },
        // Labels in the French order: "Épices" with the E's.
        { stock::ArticleOrder::Label,
            { QStringLiteral("SEL01"), QStringLiteral("EPI01"), QStringLiteral("LAI01"),
                QStringLiteral("ABC01") } },
    };
    db::Transaction t(*stock);
    for (const auto& c : cases) {
        QStringList codes;
        double vat = 0;
        for (const stock::ArticleFacts& a : stock::readArticlesWithRates(t, c.order)) {
            codes << a.code;
            vat += a.rates.vat;
        }
        EXPECT_EQ(codes, c.codes);
        // Each with its own rates: three at 5,50 %, the one whose VAT was removed at 0.
        EXPECT_DOUBLE_EQ(vat, 16.5);
    }
    t.rollback();
}

TEST_F(ArticleRecordTest, TheRatesAreThoseTheTransactionSees)
{
    // A save that changed a rate reads the new one; another workstation the committed one.
    db::Save save(*stock);
    db::Query change(
        save.transaction(), QStringLiteral("UPDATE TAXE SET TAX_TAUX = 19.6 WHERE TAX_ID = 2"));
    change.execute();
    const std::optional<stock::ArticleFacts> inSave
        = stock::readArticleWithRates(save.transaction(), idOf("LAI01"));
    ASSERT_TRUE(inSave);
    EXPECT_DOUBLE_EQ(inSave->rates.percentTax, 19.6);
    const std::unique_ptr<db::Database> other = otherWorkstation();
    db::Transaction elsewhere(*other);
    const std::optional<stock::ArticleFacts> committed
        = stock::readArticleWithRates(elsewhere, idOf("LAI01"));
    ASSERT_TRUE(committed);
    EXPECT_DOUBLE_EQ(committed->rates.percentTax, 2);
    elsewhere.rollback();
    save.rollback();
}

TEST_F(ArticleRecordTest, AStatementOfItsOwnTakesTheRatesByName)
{
    // The reports print what the columns hold: nothing for a tax the article does not bear.
    const struct {
        const char* code;
        db::Value tva, taxe, txm;
    } cases[] = {
        { "LAI01", db::Value(5.5), db::Value(2.0), db::Value(0.02) },
        { "SEL01", db::Value(5.5), db::Value(), db::Value() },
        { "ABC01", db::Value(5.5), db::Value(), db::Value(0.02) },
        { "EPI01", db::Value(), db::Value(2.0), db::Value() },
    };
    db::Transaction t(*stock);
    for (const auto& c : cases) {
        db::Query q(t,
            QStringLiteral("SELECT A.ART_CODE, ") + stock::articleRateColumns(QStringLiteral("A"))
                + QStringLiteral(", A.ART_LIBELLE FROM ARTICLE A WHERE A.ART_CODE = :CODE"));
        q.setParam(QStringLiteral("CODE"), QString::fromLatin1(c.code));
        q.open();
        ASSERT_FALSE(q.eof()) << c.code;
        EXPECT_TRUE(stocktest::sameValue(q.field(QStringLiteral("TVA")), c.tva)) << c.code;
        EXPECT_TRUE(stocktest::sameValue(q.field(QStringLiteral("TAXE")), c.taxe)) << c.code;
        EXPECT_TRUE(stocktest::sameValue(q.field(QStringLiteral("TXM")), c.txm)) << c.code;
        // The columns after the rates are where the statement put them.
        EXPECT_FALSE(q.field(4).toString().isEmpty()) << c.code;
        q.close();
        db::Query vat(t,
            QStringLiteral("SELECT ") + stock::articleVatColumn(QStringLiteral("A"))
                + QStringLiteral(" FROM ARTICLE A WHERE A.ART_CODE = :CODE"));
        vat.setParam(QStringLiteral("CODE"), QString::fromLatin1(c.code));
        vat.open();
        ASSERT_FALSE(vat.eof()) << c.code;
        EXPECT_TRUE(stocktest::sameValue(vat.field(QStringLiteral("TVA")), c.tva)) << c.code;
        vat.close();
    }
    t.rollback();
}

} // namespace
