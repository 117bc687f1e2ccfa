// The MOUVEMENT row through MovementRecord: every column written and read back as it was,
// on a real stock database.
#include "purchasing/engine/MovementRecord.h"
#include "purchasing/testing/EngineFixture.h"

using purchasing::Movement;
using purchasing::MovementRecord;

namespace
{

// A movement with every column set, none to its default; `n` makes two of them differ in
// every column.
Movement everyColumn(int n)
{
    // The id stays unset because the insert provides it. The texts only tell zero from non-zero,
    // so use 0 and 1: 1 and 2 would give the same texts.
    Movement m;
    m.date = QDate(2024, 3, 10 + n);
    // Each key has its own range, 100 for the article, 200 for the supplier and so on, so two
    // columns bound the wrong way round show up.
    m.articleId = 100 + n;
    m.activityId = 2 + n;
    m.supplierId = 200 + n;
    m.contractId = 300 + n;
    m.orderId = 400 + n;
    m.type = n ? QStringLiteral("S") : QStringLiteral("C");
    m.correctionType = n ? QStringLiteral("S") : QStringLiteral("E");
    m.linkedId = 500 + n;
    m.exitType = n ? QStringLiteral("2") : QStringLiteral("1");
    m.exitNature = n ? QStringLiteral("Perte") : QStringLiteral("Goûter été");
    // The amounts are sums of powers of two, such as 12.125 = 12 + 1/8, so a double holds them
    // exactly and they can be compared with plain equality.
    m.quantity = 12.125 + n;
    m.unitPrice = 1.375 + n;
    m.unitPriceWithTaxes = 1.5625 + n;
    m.vatRate = 5.5 + n;
    m.taxRate = 2.25 + n;
    m.taxAmount = 0.125 + n;
    m.discountRate = 3.5 + n;
    m.earlyPaymentRate = 1.25 + n;
    // Neighbouring flags take opposite values, here "O" then "N", so swapping two of them is
    // noticed.
    m.free = n ? QStringLiteral("N") : QStringLiteral("O");
    m.withTaxes = n ? QStringLiteral("O") : QStringLiteral("N");
    m.stockBefore = 7.5 + n;
    m.comment = n ? QStringLiteral("Livraison n° 2") : QStringLiteral("Reçu à l'économat");
    m.observation = n ? QStringLiteral("Abîmé") : QStringLiteral("Carton ouvert");
    m.milkKind = n ? QStringLiteral("B") : QStringLiteral("T");
    m.onArticleSheet = n ? QStringLiteral("N") : QStringLiteral("O");
    m.onSupplierSheet = n ? QStringLiteral("O") : QStringLiteral("N");
    m.onDailySheet = n ? QStringLiteral("N") : QStringLiteral("O");
    m.onOtherExitsSheet = n ? QStringLiteral("O") : QStringLiteral("N");
    m.totalWithTaxes = 16.75 + n;
    m.dailySheetDate = QDate(2024, 4, 1 + n);
    return m;
}

// Compares member by member so that a failure names the column. A member added to Movement has to
// be added here and in everyColumn, or it goes unchecked.
void expectSame(const Movement& a, const Movement& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.articleId, b.articleId);
    EXPECT_EQ(a.activityId, b.activityId);
    EXPECT_EQ(a.supplierId, b.supplierId);
    EXPECT_EQ(a.contractId, b.contractId);
    EXPECT_EQ(a.orderId, b.orderId);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.correctionType, b.correctionType);
    EXPECT_EQ(a.linkedId, b.linkedId);
    EXPECT_EQ(a.exitType, b.exitType);
    EXPECT_EQ(a.exitNature, b.exitNature);
    EXPECT_EQ(a.quantity, b.quantity);
    EXPECT_EQ(a.unitPrice, b.unitPrice);
    EXPECT_EQ(a.unitPriceWithTaxes, b.unitPriceWithTaxes);
    EXPECT_EQ(a.vatRate, b.vatRate);
    EXPECT_EQ(a.taxRate, b.taxRate);
    EXPECT_EQ(a.taxAmount, b.taxAmount);
    EXPECT_EQ(a.discountRate, b.discountRate);
    EXPECT_EQ(a.earlyPaymentRate, b.earlyPaymentRate);
    EXPECT_EQ(a.free, b.free);
    EXPECT_EQ(a.withTaxes, b.withTaxes);
    EXPECT_EQ(a.stockBefore, b.stockBefore);
    // QString treats a null and an empty text as equal, so this cannot tell which one was stored.
    // The test on empty texts asks the columns themselves.
    EXPECT_EQ(a.comment, b.comment);
    EXPECT_EQ(a.observation, b.observation);
    EXPECT_EQ(a.milkKind, b.milkKind);
    EXPECT_EQ(a.onArticleSheet, b.onArticleSheet);
    EXPECT_EQ(a.onSupplierSheet, b.onSupplierSheet);
    EXPECT_EQ(a.onDailySheet, b.onDailySheet);
    EXPECT_EQ(a.onOtherExitsSheet, b.onOtherExitsSheet);
    EXPECT_EQ(a.totalWithTaxes, b.totalWithTaxes);
    EXPECT_EQ(a.dailySheetDate, b.dailySheetDate);
}

class MovementRecordTest : public ::testing::Test
{
protected:
    // The read-only columns are written the way the daily sheet writes them.
    void setReadOnlyColumns(db::Save& save, const Movement& m)
    {
        // Runs in the caller's transaction and finds the row by m.id, so the id must be set before
        // the call.
        db::Query q(save.transaction(),
            QStringLiteral("UPDATE MOUVEMENT SET MVT_TOTTTC = :T, MVT_DATEFCJ = :D "
                           "WHERE MVT_ID = :ID"));
        q.setParam(QStringLiteral("T"), m.totalWithTaxes);
        q.setParam(QStringLiteral("D"), m.dailySheetDate);
        q.setParam(QStringLiteral("ID"), m.id);
        q.execute();
    }

    // Reads in a transaction of its own, so the save that wrote the row must be committed first.
    Movement readBack(qint64 id)
    {
        db::Transaction t(*s.db);
        // The column list and read() both come from MovementRecord and must agree on the columns.
        db::Query q(t,
            QStringLiteral("SELECT %1 FROM MOUVEMENT M WHERE M.MVT_ID = :ID")
                .arg(MovementRecord::columns(QStringLiteral("M"))));
        q.setParam(QStringLiteral("ID"), id);
        q.open();
        EXPECT_FALSE(q.eof());
        // ASSERT cannot be used in a function that returns a value. A missing row therefore gives
        // a default Movement, whose id then fails the comparison, instead of a read past the end.
        const Movement m = q.eof() ? Movement {} : MovementRecord::read(q);
        q.close();
        t.commit();
        return m;
    }

    // GoogleTest builds a new fixture for each test, so neither test sees the other's rows.
    fixture::StockDb s;
};

TEST_F(MovementRecordTest, ARowWithEveryColumnSetReadsBackAsWritten)
{
    Movement m = everyColumn(0);
    {
        db::Save save(*s.db);
        db::Query q(save.transaction(), MovementRecord::insertSql());
        MovementRecord::bind(q, m);
        q.execute();
        // The insert hands back the new id as its first field. It is kept before the query closes
        // because the next update and the final comparison both need it.
        m.id = q.field(0).toInt64();
        q.close();
        setReadOnlyColumns(save, m);
        save.commit();
    }
    // Stops the test here, since the update below needs a real row.
    ASSERT_GT(m.id, 0);
    expectSame(readBack(m.id), m);

    // Every column changed by the update.
    Movement changed = everyColumn(1);
    // The update must hit the same row, and expectSame compares the id too.
    changed.id = m.id;
    {
        db::Save save(*s.db);
        db::Query q(save.transaction(), MovementRecord::updateSql());
        MovementRecord::bind(q, changed);
        // bind() serves both statements, so the key that only the update takes is set apart.
        q.setParam(QStringLiteral("MVT_ID"), changed.id);
        q.execute();
        EXPECT_EQ(q.rowsAffected(), 1);
        // The bound update does not write these two columns. Without this call the total could not
        // read back as 17.75, that is 16.75 + 1.
        setReadOnlyColumns(save, changed);
        save.commit();
    }
    expectSame(readBack(m.id), changed);
}

TEST_F(MovementRecordTest, NoKeyAndAnEmptyTextAreStoredAsNull)
{
    // Only the date, the article, the activity and the type are given. Everything else keeps its
    // default, and setReadOnlyColumns is not called, so the total and the daily sheet date stay
    // NULL as well.
    Movement m;
    m.date = QDate(2024, 3, 10);
    m.articleId = 1;
    m.activityId = 1;
    m.type = QStringLiteral("E");
    {
        db::Save save(*s.db);
        db::Query q(save.transaction(), MovementRecord::insertSql());
        MovementRecord::bind(q, m);
        q.execute();
        m.id = q.field(0).toInt64();
        q.close();
        save.commit();
    }
    // Asks the database directly, because reading through MovementRecord would hide the difference
    // between NULL and a stored 0 or empty text.
    for (const char* column :
        { "FOU_ID", "MAR_ID", "CDE_ID", "MVT_MVT_ID", "MVT_TYPECORR", "MVT_TYPESORTIE",
            "MVT_GRATUIT", "MVT_COMM", "MVT_ONILAIT", "MVT_EDFFOU", "MVT_TOTTTC", "MVT_DATEFCJ" })
        EXPECT_TRUE(s.movement(m.id, column).isNull()) << column;
    // The way back matters too: each NULL must read as the default the member had before the
    // insert.
    expectSame(readBack(m.id), m);
}

} // namespace
