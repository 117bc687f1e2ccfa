// The values of a movement in both forms, as the database computes them from the select-list
// fragments and as the plain functions compute them, against values worked out by hand.
#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "stockcore/base/MovementValues.h"
#include "stockcore/testing/StockTest.h"

using stock::MovementFigures;

namespace
{

struct ValueCase {
    const char* name;
    // Quantity, unit price, discount, early payment, percent tax, amount tax, VAT, price
    // with taxes; a negative rate stands for an unset column.
    MovementFigures m;
    double entryTotal, entryHT, ttc, puht;
    double exitTotal, exitHT;
};

const ValueCase cases[] = {
    // G = 20, N = 18, base 18 + 0.18 + 5 = 23.18, 23.18 x 1.055 - 0.9 = 23.5549; HT 18 x 0.95.
    // The exit form: (20 + 5 + 0.2) x 1.055 = 26.586.
    { "every rate", { 10, 2, 10, 5, 1, 0.5, 5.5, 3.2 }, 23.5549, 17.1, 32,
        (3.2 / 1.055 - 0.5) / 1.01, 26.586, 20 },
    // Without discounts both forms give the same total.
    { "no discount", { 4, 2.5, 0, 0, 2, 0.1, 20, 3.18 }, 12.72, 10, 12.72,
        (3.18 / 1.2 - 0.1) / 1.02, 12.72, 10 },
    // A negative correction: negative values; the unit price with taxes does not depend on
    // the quantity.
    { "negative quantity", { -3, 1.5, 0, 0, 0, 0, 5.5, 1.5825 }, -4.7475, -4.5, -4.7475, 1.5,
        -4.7475, -4.5 },
    // Unset discount, early payment, taxes and price with taxes count as 0.
    { "unset rates", { 10, 0.9, -1, -1, -1, -1, 5.5, -1 }, 9.495, 9, 0, 0, 9.495, 9 },
    // A price with taxes of 0 and an amount tax: a negative unit price, left as it is.
    { "negative derived unit price", { 1, 1, 0, 0, 0, 0.2, 0, 0 }, 1.2, 1, 0, -0.2, 1.2, 1 },
};

db::Value orNull(double v)
{
    return v < 0 ? db::Value() : db::Value(v);
}

class MovementValuesTest : public stocktest::StockTest
{
};

TEST_F(MovementValuesTest, BothFormsGiveTheValuesWorkedOutByHandInTheDatabaseAndInMemory)
{
    exec({ "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
           "VALUES (1, 'A1', 'Article', 1, 1)" });
    int id = 0;
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        testing_db::exec(*stock,
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_QUANTITE, "
            "MVT_PU, MVT_RRR, MVT_ESCOMPTE, MVT_TAXEP, MVT_TAXEM, MVT_TVA, MVT_PUTTC) VALUES "
            "(:I, '2026-03-02', 1, 1, 'E', :Q, :P, :R, :E, :TP, :TM, :V, :PT)",
            { { "I", id }, { "Q", c.m.quantite }, { "P", c.m.pu }, { "R", orNull(c.m.rrr) },
                { "E", orNull(c.m.escompte) }, { "TP", orNull(c.m.taxep) },
                { "TM", orNull(c.m.taxem) }, { "V", c.m.tva }, { "PT", orNull(c.m.puttc) } });
        const QString entry = QStringLiteral("SELECT ") + stock::entryValueColumns()
            + QStringLiteral(" FROM MOUVEMENT m WHERE m.MVT_ID = %1").arg(id);
        const QStringList got = testing_db::rows(*stock, entry);
        ASSERT_EQ(got.size(), 1);
        const QStringList v = got.first().split(QLatin1Char('|'));
        ASSERT_EQ(v.size(), 4) << got.first().toStdString();
        EXPECT_NEAR(v[0].toDouble(), c.entryTotal, 1e-9);
        EXPECT_NEAR(v[1].toDouble(), c.entryHT, 1e-9);
        EXPECT_NEAR(v[2].toDouble(), c.ttc, 1e-9);
        EXPECT_NEAR(v[3].toDouble(), c.puht, 1e-9);
        const QStringList e = testing_db::rows(*stock,
            QStringLiteral("SELECT ") + stock::exitValueColumns()
                + QStringLiteral(" FROM MOUVEMENT m WHERE m.MVT_ID = %1").arg(id))
                                  .first()
                                  .split(QLatin1Char('|'));
        EXPECT_NEAR(e[0].toDouble(), c.exitTotal, 1e-9);
        EXPECT_NEAR(e[1].toDouble(), c.exitHT, 1e-9);

        MovementFigures m = c.m;
        for (double* rate : { &m.rrr, &m.escompte, &m.taxep, &m.taxem, &m.puttc })
            *rate = qMax(*rate, 0.0);
        const stock::EntryValues in = stock::entryValues(m);
        EXPECT_NEAR(in.total, c.entryTotal, 1e-9);
        EXPECT_NEAR(in.totalht, c.entryHT, 1e-9);
        EXPECT_NEAR(in.ttc, c.ttc, 1e-9);
        EXPECT_NEAR(in.puht, c.puht, 1e-9);
        const stock::ExitValues out = stock::exitValues(m);
        EXPECT_NEAR(out.total, c.exitTotal, 1e-9);
        EXPECT_NEAR(out.totalht, c.exitHT, 1e-9);
    }
}

} // namespace
