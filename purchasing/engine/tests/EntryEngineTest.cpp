// The movement engine on entries: recording, modification with the replay of the running
// stock, removal, corrections, the milk subsidy, order lines. Real stock databases.
#include "purchasing/testing/EngineFixture.h"

#include "platform/db/Error.h"
#include "platform/system/Settings.h"

using namespace purchasing;
using fixture::entry;
using fixture::exitOf;
using fixture::StockDb;

namespace
{

// ---------------------------------------------------------------------------------------
// Recording an entry: the exact figures at 0, 2 and 3 decimals.

struct ApplyCase {
    const char* name;
    int nbDecimales;
    double stock, pmp, dp; // the article before
    double quantity, price, priceWithTaxes;
    bool withTaxes, free;
    double discount, earlyPayment, taxRate, taxAmount, vat;
    // After: PMP, last price, stock, both stock values, entries not yet on a supplier sheet,
    // turnover with and without taxes, the row's MVT_PU and MVT_PUTTC.
    double pmpAfter, dpAfter, stockAfter, stockValue, notOnSheet, turnoverWithTaxes,
        turnoverWithoutTaxes, rowPrice, rowPriceWithTaxes;
};

void PrintTo(const ApplyCase& c, std::ostream* os)
{
    *os << c.name;
}

const ApplyCase ApplyCases[] = {
    // Stock 10 at 2.000, 10 more at 3.000: P = (20 + 30) / 20 = 2.5; the last price is the price
    // typed.
    { "plain_2dec", 2, 10, 2, 2.5, 10, 3, 0, false, false, 0, 0, 0, 0, 0, 2.5, 3, 20, 30, 30, 30,
        30, 3, 3 },
    // T = 13.019, N = 1.234, Y = 12.34: P = 32.34 / 20 = 1.617.
    { "vat_2dec", 2, 10, 2, 2.5, 10, 1.234, 0, false, false, 0, 0, 0, 0, 5.5, 1.617, 1.234, 20,
        13.019, 13.019, 13.019, 12.34, 1.234, 1.302 },
    // Free: prices untouched; stock value at the PMP: 8 + A(0.4) + A(0.462) = 8.862; nothing
    // to the entries not yet on a sheet; the turnover takes T = 0.4 + 0.022 and N = 0.
    { "free_2dec", 2, 10, 2, 2.5, 4, 0, 0, false, true, 0, 0, 0, 0.1, 5.5, 2, 2.5, 14, 8.862, 0,
        0.422, 0, 0, 0.106 },
    // A price of 0 not free lowers the price (Y = 0) and leaves the last price.
    { "zero_price_2dec", 2, 10, 2, 2.5, 10, 0, 0, false, false, 0, 0, 0, 0, 0, 1, 2.5, 20, 0, 0, 0,
        0, 0, 0 },
    // Stock −4 and 4 in: S + Q = 0, the price keeps its value, the last price still moves.
    { "back_to_zero_2dec", 2, -4, 2, 2.5, 4, 3, 0, false, false, 0, 0, 0, 0, 0, 2, 3, 0, 12, 12, 12,
        12, 3, 3 },
    // Stock −10 at 5, 2 at 1: P = (−50 + 2) / −8 = 6.
    { "negative_stock_2dec", 2, -10, 5, 2.5, 2, 1, 0, false, false, 0, 0, 0, 0, 0, 6, 1, -8, 2, 2,
        2, 2, 1, 1 },
    // Stock −10 at 5, 12 at 1: P = −19, replaced by the last price 2.5.
    { "negative_price_2dec", 2, -10, 5, 2.5, 12, 1, 0, false, false, 0, 0, 0, 0, 0, 2.5, 1, 2, 12,
        12, 12, 12, 1, 1 },
    // 0 decimals: T = 19, N = 6, Y = 18: P = Rv((15 + 18) / 8 = 4.125) = 4.
    { "discounts_0dec", 0, 5, 3, 3, 3, 7, 0, false, false, 10, 5, 0, 0, 5.5, 4, 7, 8, 19, 19, 19,
        18, 7, 6 },
    // 3 decimals, priced with taxes: T = 9.6, N = 1.1374 (stored as MVT_PU and last price),
    // Y = 9.0992: P = Rv((3 + 9.0992) / 10) = 1.2099.
    { "with_taxes_3dec", 3, 2, 1.5, 1.5, 8, 0, 1.2, true, false, 0, 0, 0, 0, 5.5, 1.2099, 1.1374,
        10, 9.6, 9.6, 9.6, 9.0992, 1.1374, 1.2 },
    // 3 decimals, every rate: T = 63.1925, N = 11.6501, Y = 46.6004: P = (4 + 46.6004) / 6.
    { "every_rate_3dec", 3, 2, 2, 2, 4, 12.5, 0, false, false, 5, 2.5, 10, 0.35, 20, 8.4334, 12.5,
        6, 63.1925, 63.1925, 63.1925, 46.6004, 12.5, 15.7981 },
};

class EntryApplyCases : public ::testing::TestWithParam<ApplyCase>
{
};

TEST_P(EntryApplyCases, MoveEveryFigureExactly)
{
    const ApplyCase& c = GetParam();
    StockDb s(c.nbDecimales);
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art = s.insertArticle(QStringLiteral("Tomates"),
        { .stock = c.stock, .pmp = c.pmp, .dp = c.dp, .supplierId = fou });
    Movement e = entry(art, fou, c.quantity, c.price, c.vat);
    e.unitPriceWithTaxes = c.priceWithTaxes;
    e.withTaxes = yesNo(c.withTaxes);
    e.free = yesNo(c.free);
    e.discountRate = c.discount;
    e.earlyPaymentRate = c.earlyPayment;
    e.taxRate = c.taxRate;
    e.taxAmount = c.taxAmount;
    const qint64 id = s.inSave([&](MovementEngine& m) { return m.addEntry(e); });

    EXPECT_EQ(s.article(art, "ART_PMP"), c.pmpAfter);
    EXPECT_EQ(s.article(art, "ART_DP"), c.dpAfter);
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), c.stockAfter);
    EXPECT_EQ(s.article(art, "ART_QTEENTREE"), c.quantity);
    EXPECT_EQ(s.article(art, "ART_QTEAUTRE"), c.quantity);
    EXPECT_EQ(s.establishment("ETA_STOCKPMP"), c.stockValue);
    EXPECT_EQ(s.establishment("ETA_STOCKDP"), c.stockValue);
    EXPECT_EQ(s.establishment("ETA_ENTREE_NED"), c.notOnSheet);
    EXPECT_EQ(s.establishment("ETA_ENTREE_ED"), 0);
    EXPECT_EQ(s.supplier(fou, "FOU_CATTC"), c.turnoverWithTaxes);
    EXPECT_DOUBLE_EQ(s.supplier(fou, "FOU_CAHT"), c.turnoverWithoutTaxes);
    EXPECT_EQ(s.movement(id, "MVT_PU").toDouble(), c.rowPrice);
    EXPECT_EQ(s.movement(id, "MVT_PUTTC").toDouble(), c.rowPriceWithTaxes);
    EXPECT_EQ(s.movement(id, "MVT_STOCKINI").toDouble(), c.stock);
    EXPECT_EQ(s.movement(id, "MVT_TYPE").toString(), QStringLiteral("E"));
    EXPECT_EQ(s.movement(id, "ACT_ID").toInt(), 1);
    EXPECT_EQ(s.movement(id, "MVT_EDFFOU").toString(), QStringLiteral("N"));
}

INSTANTIATE_TEST_SUITE_P(Table, EntryApplyCases, ::testing::ValuesIn(ApplyCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Apply then remove: every figure exactly as before.

struct RoundTripCase {
    const char* name;
    int nbDecimales;
    double quantity, price, priceWithTaxes;
    bool withTaxes, free;
    double discount, earlyPayment, taxRate, taxAmount, vat;
    // The article holds 1 unit at this price (its last price too), chosen so that the
    // weighted average price goes back exactly.
    double pmpBefore;
    const char* contractType; // "GC", "AM" or "" for none
    const char* milkKind; // "T", "B", "R" or "" for none
    double equivalence;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

const RoundTripCase RoundTrips[] = {
    // T = 27.945, N = 8.829 (net of both discounts), G − R − E = 26.46: taking back the
    // latter would leave 0.027 in the turnover and move the price.
    { "discounts_contract_milk_2dec", 2, 3, 10, 0, false, false, 10, 2, 0, 0, 5.5, 1.513, "GC", "T",
        1 },
    // A free entry never reached the entries not yet on a supplier sheet.
    { "free_2dec", 2, 4, 0, 0, false, true, 0, 0, 0, 0.1, 5.5, 2.5, "AM", "", 0 },
    // Priced with taxes: T = Rv(PT × Q) = 9.6, which the stored columns computed without
    // taxes would not give back (9.5996).
    { "with_taxes_3dec", 3, 8, 0, 1.2, true, false, 0, 0, 0, 0, 5.5, 4.4008, "", "R", 1 },
    { "every_rate_3dec", 3, 4, 12.5, 0, false, false, 5, 2.5, 10, 0.35, 20, 3.3996, "GC", "B",
        0.25 },
    { "discounts_0dec", 0, 3, 7, 0, false, false, 10, 5, 0, 0, 5.5, 2, "", "B", 0.25 },
};

class EntryRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(EntryRoundTrip, RemovingAnEntryLeavesEveryFigureAsBefore)
{
    const RoundTripCase& c = GetParam();
    StockDb s(c.nbDecimales);
    const qint64 fou = s.insertSupplier(QStringLiteral("Laiterie"));
    const qint64 lai = s.insertMilkCode(QStringLiteral("LT1"), 0.3);
    const qint64 art = s.insertArticle(QStringLiteral("Lait"),
        { .stock = 1,
            .pmp = c.pmpBefore,
            .dp = c.pmpBefore,
            .milkId = *c.milkKind ? lai : 0,
            .equivalence = c.equivalence,
            .supplierId = fou });
    Movement past = entry(art, fou, 1, c.pmpBefore);
    past.type = QStringLiteral("E");
    s.insertHistory(past);
    const qint64 mar = *c.contractType
        ? s.insertContract(QStringLiteral("M1"), QString::fromLatin1(c.contractType), art, fou)
        : 0;
    s.exec(QStringLiteral("UPDATE MARCHE SET MAR_ED = 'N'"));

    Movement e = entry(art, fou, c.quantity, c.price, c.vat);
    e.unitPriceWithTaxes = c.priceWithTaxes;
    e.withTaxes = yesNo(c.withTaxes);
    e.free = yesNo(c.free);
    e.discountRate = c.discount;
    e.earlyPaymentRate = c.earlyPayment;
    e.taxRate = c.taxRate;
    e.taxAmount = c.taxAmount;
    e.contractId = mar;
    e.milkKind = QString::fromLatin1(c.milkKind);

    const auto before = s.snapshot();
    const qint64 id = s.inSave([&](MovementEngine& m) { return m.addEntry(e); });
    // The entry moved what it should.
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 1 + c.quantity);
    if (*c.milkKind) {
        EXPECT_GT(s.milk(lai,
                      *c.milkKind == 'T'       ? "LAI_QTETP1"
                          : *c.milkKind == 'B' ? "LAI_QTEBP1"
                                               : "LAI_QTERP1"),
            0);
    }
    if (mar) {
        EXPECT_EQ(s.number(QStringLiteral("SELECT PAA_CUMULQTE FROM PAA")), c.quantity);
    }
    s.inSave([&](MovementEngine& m) { m.removeEntry(id); });
    EXPECT_EQ(fixture::differences(before, s.snapshot()), "");
}

INSTANTIATE_TEST_SUITE_P(Table, EntryRoundTrip, ::testing::ValuesIn(RoundTrips),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryRemoval, AnEntryOnASupplierSheetLeavesTheTotalOfEntriesOnASheet)
{
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art
        = s.insertArticle(QStringLiteral("Pommes"), { .stock = 10, .pmp = 2, .dp = 2 });
    const qint64 id
        = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(art, fou, 5, 2)); });
    // The supplier sheet moves its total to the entries on a sheet.
    s.exec(QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFFOU = 'O'"));
    s.exec(QStringLiteral("UPDATE ETABLISSEMENT SET ETA_ENTREE_ED = 10, ETA_ENTREE_NED = 0"));
    s.inSave([&](MovementEngine& m) { m.removeEntry(id); });
    EXPECT_EQ(s.establishment("ETA_ENTREE_ED"), 0);
    EXPECT_EQ(s.establishment("ETA_ENTREE_NED"), 0);
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 10);
    EXPECT_EQ(s.article(art, "ART_PMP"), 2);
}

// ---------------------------------------------------------------------------------------
// The last price taken back.

TEST(LastPrice, ComesFromTheNewestOtherEntryWithAPrice)
{
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art = s.insertArticle(QStringLiteral("Poires"), {});
    s.inSave([&](MovementEngine& m) { m.addEntry(entry(art, fou, 10, 2)); });
    const qint64 second
        = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(art, fou, 10, 3)); });
    s.inSave([&](MovementEngine& m) { m.addEntry(entry(art, fou, 10, 0)); }); // price 0 leaves 3
    EXPECT_EQ(s.article(art, "ART_DP"), 3);
    // The newest entry has no price and the removed one is not looked at: the first's price.
    s.inSave([&](MovementEngine& m) { m.removeEntry(second); });
    EXPECT_EQ(s.article(art, "ART_DP"), 2);
}

TEST(LastPrice, AModifiedEntryIsNotItsOwnLastPrice)
{
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art = s.insertArticle(QStringLiteral("Prunes"), {});
    s.inSave([&](MovementEngine& m) { m.addEntry(entry(art, fou, 10, 2)); });
    Movement e = entry(art, fou, 10, 3);
    e.id = s.inSave([&](MovementEngine& m) { return m.addEntry(e); });
    e.unitPrice = 0; // now at no price: the last price is the other entry's
    s.inSave([&](MovementEngine& m) { m.modifyEntry(e); });
    EXPECT_EQ(s.article(art, "ART_DP"), 2);
}

TEST(LastPrice, ACorrectedEntryIsNotTheLastPriceLeftByItsCorrection)
{
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art = s.insertArticle(QStringLiteral("Cerises"), {});
    s.inSave([&](MovementEngine& m) { m.addEntry(entry(art, fou, 10, 2)); });
    const qint64 e1
        = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(art, fou, 10, 3)); });
    // Corrected into a free entry at no price: the correction sets no last price, the
    // corrected entry's 3 is gone with it.
    Movement c = entry(art, fou, 10, 0);
    c.free = QStringLiteral("O");
    s.inSave([&](MovementEngine& m) { m.postEntryCorrection(e1, c); });
    EXPECT_EQ(s.article(art, "ART_DP"), 2);
}

// ---------------------------------------------------------------------------------------
// Modification and the replay of the running stock.

struct History {
    qint64 e1, s1, s2, e2;
};

History fourMovements(StockDb& s, qint64 art, qint64 fou)
{
    History h;
    h.e1 = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(art, fou, 10, 2)); });
    h.s1 = s.inSave([&](MovementEngine& m) { return m.addExit(exitOf(art, 2, 2)); });
    h.s2 = s.inSave([&](MovementEngine& m) { return m.addExit(exitOf(art, 3, 2)); });
    h.e2 = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(art, fou, 5, 3)); });
    return h;
}

TEST(Replay, ModifyingAnEntryRecomputesTheStockBeforeOfEveryLaterMovement)
{
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art = s.insertArticle(QStringLiteral("Carottes"), {});
    const History h = fourMovements(s, art, fou);
    EXPECT_EQ(s.movement(h.e2, "MVT_STOCKINI").toDouble(), 5);

    Movement e = entry(art, fou, 8, 2);
    e.id = h.e1;
    s.inSave([&](MovementEngine& m) { m.modifyEntry(e); });
    EXPECT_EQ(s.movement(h.e1, "MVT_STOCKINI").toDouble(), 0);
    EXPECT_EQ(s.movement(h.s1, "MVT_STOCKINI").toDouble(), 8);
    EXPECT_EQ(s.movement(h.s2, "MVT_STOCKINI").toDouble(), 6);
    EXPECT_EQ(s.movement(h.e2, "MVT_STOCKINI").toDouble(), 3);
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 8);
    EXPECT_EQ(s.article(art, "ART_QTEENTREE"), 13);
    // The price is not replayed: the old entry leaves at a stock of 10 (nothing written),
    // the new one comes in at a stock of 0: (0 + 16) / 8 = 2; its price is the last price.
    EXPECT_EQ(s.article(art, "ART_PMP"), 2);
    EXPECT_EQ(s.article(art, "ART_DP"), 2);
    s.expectConsistentRunningStock(art);

    // Removing an exit replays the movements after it from its own stock before.
    s.inSave([&](MovementEngine& m) { m.removeExit(h.s1); });
    EXPECT_EQ(s.movement(h.s2, "MVT_STOCKINI").toDouble(), 8);
    EXPECT_EQ(s.movement(h.e2, "MVT_STOCKINI").toDouble(), 5);
    s.expectConsistentRunningStock(art);
}

TEST(Replay, AnEntryMovedToAnotherArticleReplaysBothArticles)
{
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 a = s.insertArticle(QStringLiteral("Navets"), {});
    const qint64 b = s.insertArticle(QStringLiteral("Radis"), {});
    const qint64 b1 = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(b, fou, 4, 1)); });
    const History h = fourMovements(s, a, fou);
    const qint64 b2 = s.inSave([&](MovementEngine& m) { return m.addExit(exitOf(b, 1, 1)); });

    Movement e = entry(b, fou, 10, 2);
    e.id = h.e1;
    s.inSave([&](MovementEngine& m) { m.modifyEntry(e); });
    // A loses the entry's 10 from it on.
    EXPECT_EQ(s.movement(h.s1, "MVT_STOCKINI").toDouble(), 0);
    EXPECT_EQ(s.movement(h.e2, "MVT_STOCKINI").toDouble(), -5);
    EXPECT_EQ(s.article(a, "ART_STOCKQTE"), 0);
    // B gains it from the entry on, after its own earlier movement.
    EXPECT_EQ(s.movement(b1, "MVT_STOCKINI").toDouble(), 0);
    EXPECT_EQ(s.movement(h.e1, "MVT_STOCKINI").toDouble(), 4);
    EXPECT_EQ(s.movement(b2, "MVT_STOCKINI").toDouble(), 14);
    EXPECT_EQ(s.article(b, "ART_STOCKQTE"), 13);
    s.expectConsistentRunningStock(a);
    s.expectConsistentRunningStock(b);
}

// ---------------------------------------------------------------------------------------
// Corrections of entries.

TEST(EntryCorrection, WritesTheReversalAndCorrectionRowsWithTheirLinks)
{
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art = s.insertArticle(QStringLiteral("Oignons"), {});
    const qint64 e1
        = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(art, fou, 10, 2)); });
    const qint64 s1 = s.inSave([&](MovementEngine& m) { return m.addExit(exitOf(art, 4, 2)); });
    const auto beforeCorrection = s.snapshot();

    Movement c = entry(art, fou, 8, 2.5, 0, QDate(2024, 4, 2));
    c.observation = QStringLiteral("Erreur de quantité");
    EntryCorrection result;
    {
        db::Save save(*s.db);
        MovementEngine m(save, s.state);
        result = m.postEntryCorrection(e1, c);
        // The corrected entry left at a stock of 6 (price 2 kept), the correction came in at
        // −4: (−8 + 20) / 4 = 3. The user confirms 2.8 in the same save.
        EXPECT_TRUE(result.priceCheck.needed);
        EXPECT_TRUE(result.priceCheck.sameArticle);
        EXPECT_EQ(result.priceCheck.correctedArticlePrice, 2);
        EXPECT_EQ(result.priceCheck.chosenArticlePrice, 3);
        m.setWeightedAveragePrice(art, 2.8);
        save.commit();
    }
    const qint64 rev = result.rows.reversalId;
    const qint64 cor = result.rows.correctionId;
    EXPECT_LT(s1, rev);
    EXPECT_LT(rev, cor);
    EXPECT_EQ(s.movement(e1, "MVT_MVT_ID").toInt64(), rev);
    EXPECT_EQ(s.movement(rev, "MVT_TYPE").toString(), QStringLiteral("E"));
    EXPECT_EQ(s.movement(rev, "MVT_MVT_ID").toInt64(), e1);
    EXPECT_EQ(s.movement(rev, "MVT_QUANTITE").toDouble(), -10);
    EXPECT_EQ(s.movement(rev, "MVT_STOCKINI").toDouble(), 6);
    EXPECT_EQ(s.movement(rev, "MVT_DATE").toDate(), QDate(2024, 4, 2));
    EXPECT_TRUE(s.movement(rev, "MVT_TYPECORR").isNull());
    EXPECT_EQ(s.movement(cor, "MVT_TYPE").toString(), QStringLiteral("C"));
    EXPECT_EQ(s.movement(cor, "MVT_TYPECORR").toString(), QStringLiteral("E"));
    EXPECT_EQ(s.movement(cor, "MVT_MVT_ID").toInt64(), e1);
    EXPECT_EQ(s.movement(cor, "MVT_QUANTITE").toDouble(), 8);
    EXPECT_EQ(s.movement(cor, "MVT_STOCKINI").toDouble(), -4);
    EXPECT_EQ(s.movement(cor, "ACT_ID").toInt(), 1);
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 4);
    EXPECT_EQ(s.article(art, "ART_PMP"), 2.8);
    EXPECT_EQ(s.article(art, "ART_DP"), 2.5);
    // 20 on the entries not yet on a sheet: the reversal takes 20 off, the correction adds 20.
    EXPECT_EQ(s.establishment("ETA_ENTREE_NED"), 20);
    EXPECT_EQ(s.supplier(fou, "FOU_CATTC"), 20);
    s.expectConsistentRunningStock(art);

    // Removing the correction removes its reversal row, gives the corrected entry back and
    // replays the running stock from it.
    s.inSave([&](MovementEngine& m) { m.removeEntry(cor); });
    EXPECT_TRUE(s.movement(rev, "MVT_ID").isNull());
    EXPECT_TRUE(s.movement(cor, "MVT_ID").isNull());
    EXPECT_TRUE(s.movement(e1, "MVT_MVT_ID").isNull());
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 6);
    EXPECT_EQ(s.article(art, "ART_DP"), 2);
    EXPECT_EQ(s.establishment("ETA_ENTREE_NED"), 20);
    EXPECT_EQ(s.supplier(fou, "FOU_CATTC"), 20);
    s.expectConsistentRunningStock(art);
    // Everything but the weighted average price, which the user set, is as before.
    auto after = s.snapshot();
    for (auto& [k, v] : after)
        if (k.endsWith(QStringLiteral(".ART_PMP")))
            v = beforeCorrection.at(k);
    EXPECT_EQ(fixture::differences(beforeCorrection, after), "");
}

TEST(EntryCorrection, RemovingItReplaysTheRunningStockFromTheCorrectedEntry)
{
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art = s.insertArticle(QStringLiteral("Fenouil"), {});
    const qint64 e1
        = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(art, fou, 10, 2)); });
    s.inSave([&](MovementEngine& m) { m.addExit(exitOf(art, 2, 2)); });
    const EntryCorrection r = s.inSave(
        [&](MovementEngine& m) { return m.postEntryCorrection(e1, entry(art, fou, 7, 2)); });
    const qint64 later = s.inSave([&](MovementEngine& m) { return m.addExit(exitOf(art, 1, 2)); });
    EXPECT_EQ(s.movement(later, "MVT_STOCKINI").toDouble(), 5);
    s.inSave([&](MovementEngine& m) { m.removeEntry(r.rows.correctionId); });
    // The movement recorded after the correction sees the corrected entry's 10 again.
    EXPECT_EQ(s.movement(later, "MVT_STOCKINI").toDouble(), 8);
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 7);
    s.expectConsistentRunningStock(art);
}

TEST(EntryCorrection, ToAnotherArticleMovesBothArticles)
{
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 a = s.insertArticle(QStringLiteral("Poireaux"), {});
    const qint64 b = s.insertArticle(QStringLiteral("Céleri"), { .stock = 5, .pmp = 1, .dp = 1 });
    Movement past = entry(b, fou, 5, 1);
    past.type = QStringLiteral("E");
    s.insertHistory(past);
    const qint64 e1 = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(a, fou, 10, 2)); });
    s.inSave([&](MovementEngine& m) { m.addExit(exitOf(a, 4, 2)); });
    const auto before = s.snapshot();

    const EntryCorrection r = s.inSave([&](MovementEngine& m) {
        return m.postEntryCorrection(e1, entry(b, fou, 5, 3, 0, QDate(2024, 4, 2)));
    });
    // A: stock 6 − 10, its price stays 2 ((12 − 20) / −4); B: (5 + 15) / 10 = 2.
    EXPECT_FALSE(r.priceCheck.sameArticle);
    EXPECT_TRUE(r.priceCheck.needed);
    EXPECT_EQ(r.priceCheck.chosenArticlePrice, 2);
    EXPECT_EQ(s.article(a, "ART_STOCKQTE"), -4);
    EXPECT_EQ(s.article(b, "ART_STOCKQTE"), 10);
    EXPECT_EQ(s.article(b, "ART_PMP"), 2);
    EXPECT_EQ(s.article(b, "ART_DP"), 3);
    EXPECT_EQ(s.movement(r.rows.reversalId, "MVT_STOCKINI").toDouble(), 6);
    EXPECT_EQ(s.movement(r.rows.correctionId, "MVT_STOCKINI").toDouble(), 5);
    s.expectConsistentRunningStock(a);
    s.expectConsistentRunningStock(b);

    // Both prices come back: A (−4 × 2 + 20) / 6 = 2, B (10 × 2 − 15) / 5 = 1.
    s.inSave([&](MovementEngine& m) { m.removeEntry(r.rows.correctionId); });
    EXPECT_EQ(fixture::differences(before, s.snapshot()), "");
}

TEST(EntryCorrection, WithTheSameValuesLeavesTheStock)
{
    StockDb s(3);
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art = s.insertArticle(QStringLiteral("Ail"), { .stock = 2, .pmp = 1, .dp = 1 });
    Movement e = entry(art, fou, 6, 1.234, 5.5);
    const qint64 e1 = s.inSave([&](MovementEngine& m) { return m.addEntry(e); });
    const double pmp = s.article(art, "ART_PMP");
    e.date = QDate(2024, 5, 1);
    const EntryCorrection r
        = s.inSave([&](MovementEngine& m) { return m.postEntryCorrection(e1, e); });
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 8);
    EXPECT_EQ(s.article(art, "ART_PMP"), pmp);
    EXPECT_EQ(r.priceCheck.chosenArticlePrice, pmp);
    // Between the two, the price stood at 1: the check is offered.
    EXPECT_EQ(r.priceCheck.correctedArticlePrice, 1);
    EXPECT_TRUE(r.priceCheck.needed);
    EXPECT_EQ(
        s.value(QStringLiteral(
                    "SELECT COUNT(*) FROM MOUVEMENT WHERE MVT_TYPE = 'E' AND MVT_MVT_ID IS NULL"))
            .toInt(),
        0);
}

TEST(EntryCorrection, AnEntryCorrectedElsewhereCannotBeCorrectedAgain)
{
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art = s.insertArticle(QStringLiteral("Choux"), {});
    const qint64 e1
        = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(art, fou, 10, 2)); });
    s.inSave([&](MovementEngine& m) { m.postEntryCorrection(e1, entry(art, fou, 9, 2)); });
    try {
        s.inSave([&](MovementEngine& m) { m.postEntryCorrection(e1, entry(art, fou, 8, 2)); });
        FAIL() << "corrected twice";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isLockConflict());
    }
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 9);
}

// ---------------------------------------------------------------------------------------
// Milk subsidy: the academy-28 July rule.

TEST(MilkSubsidy, July)
{
    struct {
        int academy;
        const char* column;
    } const cases[] = { { 28, "LAI_QTETP3" }, { 12, "LAI_QTETP1" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.academy);
        StockDb s(2, QStringLiteral("GAL"), c.academy);
        const qint64 fou = s.insertSupplier(QStringLiteral("Laiterie"));
        const qint64 lai = s.insertMilkCode(QStringLiteral("LT1"), 0.3);
        const qint64 art
            = s.insertArticle(QStringLiteral("Lait"), { .milkId = lai, .equivalence = 1 });
        Movement e = entry(art, fou, 10, 0.25, 0, QDate(2024, 7, 10));
        e.milkKind = QStringLiteral("T");
        const qint64 id = s.inSave([&](MovementEngine& m) { return m.addEntry(e); });
        // 10 litres paid 2.50 under 0.30 a litre: 8.333 claimed.
        EXPECT_EQ(s.milk(lai, c.column), 8.333);
        EXPECT_EQ(s.article(art, "ART_QTELAIT"), 10);
        s.inSave([&](MovementEngine& m) { m.removeEntry(id); });
        EXPECT_EQ(s.milk(lai, c.column), 0);
    }
}

TEST(MilkSubsidy, ACorrectionMovesTheClaimBetweenPeriodsAndItsRemovalMovesItBack)
{
    StockDb s(2, QStringLiteral("GAL"), 28);
    const qint64 fou = s.insertSupplier(QStringLiteral("Laiterie"));
    const qint64 lai = s.insertMilkCode(QStringLiteral("LT1"), 0.3);
    const qint64 art = s.insertArticle(QStringLiteral("Lait"), { .milkId = lai, .equivalence = 1 });
    Movement e = entry(art, fou, 10, 0.5, 0, QDate(2024, 7, 10));
    e.milkKind = QStringLiteral("T");
    const qint64 id = s.inSave([&](MovementEngine& m) { return m.addEntry(e); });
    EXPECT_EQ(s.milk(lai, "LAI_QTETP3"), 10);
    Movement c = e;
    c.date = QDate(2024, 8, 5);
    c.quantity = 6;
    const EntryCorrection r
        = s.inSave([&](MovementEngine& m) { return m.postEntryCorrection(id, c); });
    // The corrected entry leaves the July period (3 in academy 28), the correction goes to
    // August's.
    EXPECT_EQ(s.milk(lai, "LAI_QTETP3"), 0);
    EXPECT_EQ(s.milk(lai, "LAI_QTETP2"), 6);
    s.inSave([&](MovementEngine& m) { m.removeEntry(r.rows.correctionId); });
    EXPECT_EQ(s.milk(lai, "LAI_QTETP3"), 10);
    EXPECT_EQ(s.milk(lai, "LAI_QTETP2"), 0);
}

// ---------------------------------------------------------------------------------------
// Order lines.

struct OrderFixture {
    StockDb s;
    qint64 fou = 0, art = 0;
    const qint64 order = 202400001;
    const QDateTime day = QDateTime(QDate(2024, 3, 12), QTime(0, 0));

    OrderFixture()
    {
        fou = s.insertSupplier(QStringLiteral("Épicerie"));
        art = s.insertArticle(
            QStringLiteral("Riz"), { .stock = 2, .pmp = 1, .dp = 1, .supplierId = fou });
        s.exec(
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT) VALUES (:C, :F, 'V')"),
            { { QStringLiteral("C"), order }, { QStringLiteral("F"), fou } });
        addLine(day, 10);
    }
    void addLine(const QDateTime& date, double ordered)
    {
        s.exec(QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, "
                              "LIG_QTELIVREE, LIG_ETAT) "
                              "VALUES (:C, :A, :D, :Q, 0, 'V')"),
            { { QStringLiteral("C"), order }, { QStringLiteral("A"), art },
                { QStringLiteral("D"), date }, { QStringLiteral("Q"), ordered } });
    }
    // An entry delivered against the line, as the deliveries window records it.
    qint64 deliver(double quantity, const QDateTime& date)
    {
        db::Save save(*s.db);
        MovementEngine m(save, s.state);
        Movement e = entry(art, fou, quantity, 1);
        e.orderId = order;
        const qint64 id = m.addEntry(e);
        db::Query q(save.transaction(),
            QStringLiteral("UPDATE LIGNECDE SET LIG_QTELIVREE = LIG_QTELIVREE + :Q, LIG_ETAT = "
                           "CASE WHEN LIG_QTECDE > LIG_QTELIVREE + :Q THEN 'V' ELSE 'S' END "
                           "WHERE CDE_ID = :C AND LIG_DATE = :D"));
        q.setParam(QStringLiteral("Q"), quantity);
        q.setParam(QStringLiteral("C"), order);
        q.setParam(QStringLiteral("D"), date);
        q.execute();
        db::Query o(save.transaction(),
            QStringLiteral("UPDATE COMMANDE SET CDE_ETAT = CASE WHEN EXISTS (SELECT 1 FROM "
                           "LIGNECDE WHERE CDE_ID = :C AND LIG_ETAT = 'V') THEN 'V' ELSE 'S' END "
                           "WHERE CDE_ID = :C"));
        o.setParam(QStringLiteral("C"), order);
        o.execute();
        save.commit();
        return id;
    }
    QString lineState(const QDateTime& date)
    {
        return s
            .value(QStringLiteral("SELECT LIG_ETAT FROM LIGNECDE WHERE LIG_DATE = :D"),
                { { QStringLiteral("D"), date } })
            .toString();
    }
    double delivered(const QDateTime& date)
    {
        return s.number(QStringLiteral("SELECT LIG_QTELIVREE FROM LIGNECDE WHERE LIG_DATE = :D"),
            { { QStringLiteral("D"), date } });
    }
    QString orderState()
    {
        return s.value(QStringLiteral("SELECT CDE_ETAT FROM COMMANDE")).toString();
    }
};

TEST(OrderLines, RemovingADeliveredEntryReopensItsLineAndOrder)
{
    OrderFixture f;
    const auto before = f.s.snapshot();
    const qint64 id = f.deliver(10, f.day);
    EXPECT_EQ(f.lineState(f.day), QStringLiteral("S"));
    EXPECT_EQ(f.orderState(), QStringLiteral("S"));
    f.s.inSave([&](MovementEngine& m) { m.removeEntry(id); });
    EXPECT_EQ(fixture::differences(before, f.s.snapshot()), "");
}

TEST(OrderLines, ModifyingADeliveredEntryRedeliversItsLine)
{
    OrderFixture f;
    const QDateTime later = f.day.addDays(7);
    f.addLine(later, 5);
    const qint64 id = f.deliver(10, f.day);
    EXPECT_EQ(f.orderState(), QStringLiteral("V")); // the second line is open
    Movement e = entry(f.art, f.fou, 6, 1);
    e.id = id;
    e.orderId = f.order;
    f.s.inSave([&](MovementEngine& m) { m.modifyEntry(e); });
    EXPECT_EQ(f.delivered(f.day), 6);
    EXPECT_EQ(f.lineState(f.day), QStringLiteral("V"));
    EXPECT_EQ(f.orderState(), QStringLiteral("V"));

    // The second line delivered and settled elsewhere; back to 10: both lines hold 6 and
    // qualify, the one chosen takes the change, and the line and the order settle.
    f.s.exec(
        QStringLiteral("UPDATE LIGNECDE SET LIG_QTELIVREE = 6, LIG_ETAT = 'S' WHERE LIG_DATE = :D"),
        { { QStringLiteral("D"), later } });
    e.quantity = 10;
    {
        // What the dialog offers, read outside any save: the same lines, by delivery date.
        db::Transaction read(*f.s.db);
        const std::vector<OrderLineKey> offered
            = purchasing::readQualifyingOrderLines(read, f.order, f.art, 6, 4);
        // A line must have delivered the entry's quantity to give it back.
        EXPECT_TRUE(purchasing::readQualifyingOrderLines(read, f.order, f.art, 7, 4).empty());
        read.rollback();
        EXPECT_EQ(offered,
            (std::vector<OrderLineKey> { { f.order, f.art, f.day }, { f.order, f.art, later } }));
    }
    f.s.inSave([&](MovementEngine& m) {
        EXPECT_EQ(m.qualifyingOrderLines(f.order, f.art, 6, 4).size(), 2u);
        m.modifyEntry(e, OrderLineKey { f.order, f.art, f.day });
    });
    EXPECT_EQ(f.delivered(later), 6);
    EXPECT_EQ(f.delivered(f.day), 10);
    EXPECT_EQ(f.lineState(f.day), QStringLiteral("S"));
    EXPECT_EQ(f.orderState(), QStringLiteral("S"));
}

// ---------------------------------------------------------------------------------------
// Saves: all or nothing, locks.

TEST(Saves, AFailedCorrectionLeavesNothing)
{
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art = s.insertArticle(QStringLiteral("Salade"), {});
    const qint64 e1
        = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(art, fou, 10, 2)); });
    const auto before = s.snapshot();
    Movement c = entry(art, fou, 8, 2);
    c.observation
        = QString(40, QLatin1Char('x')); // longer than MVT_OBSERVATION: the correction row fails
    {
        db::Save save(*s.db);
        MovementEngine m(save, s.state);
        EXPECT_THROW(m.postEntryCorrection(e1, c), db::Error);
    } // not committed: rolled back
    EXPECT_EQ(fixture::differences(before, s.snapshot()), "");
}

TEST(Saves, ARowHeldByAnotherWorkstationIsAConflict)
{
    sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
    StockDb s;
    const qint64 fou = s.insertSupplier(QStringLiteral("Primeurs"));
    const qint64 art
        = s.insertArticle(QStringLiteral("Persil"), { .stock = 10, .pmp = 1, .dp = 1 });
    db::Database other;
    other.attach(s.name, db::Credentials::suite());
    db::Save first(*s.db);
    MovementEngine m1(first, s.state);
    m1.addExit(exitOf(art, 1, 1));
    {
        db::Save second(other);
        MovementEngine m2(second, s.state);
        try {
            m2.addEntry(entry(art, fou, 5, 1));
            FAIL() << "no conflict";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.isLockConflict()) << e.text().toStdString();
        }
    }
    first.commit();
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 9);
}

TEST(Saves, TheFirstMovementOutsideTheFoodDomainEndsTheStartOfTheYear)
{
    {
        StockDb s(2, QStringLiteral("GAL"));
        const qint64 art = s.insertArticle(QStringLiteral("Sel"), { .stock = 5 });
        s.inSave([&](MovementEngine& m) { m.addExit(exitOf(art, 1, 1)); });
        EXPECT_EQ(s.value(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
            QStringLiteral("O"));
    }
    StockDb s(2, QStringLiteral("ENT"));
    const qint64 fou = s.insertSupplier(QStringLiteral("Droguerie"));
    const qint64 art = s.insertArticle(QStringLiteral("Savon"), { .stock = 5 });
    {
        // A first save that is abandoned still draws a movement number.
        db::Save save(*s.db);
        MovementEngine m(save, s.state);
        m.addEntry(entry(art, fou, 1, 1));
    }
    EXPECT_EQ(s.value(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
        QStringLiteral("O"));
    const qint64 id
        = s.inSave([&](MovementEngine& m) { return m.addEntry(entry(art, fou, 1, 1)); });
    EXPECT_GT(id, 1);
    EXPECT_EQ(s.value(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
        QStringLiteral("N"));
    // Once movements exist, a later one leaves the flag alone.
    s.exec(QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'O'"));
    s.inSave([&](MovementEngine& m) { m.addExit(exitOf(art, 1, 1)); });
    EXPECT_EQ(s.value(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
        QStringLiteral("O"));
}

} // namespace
