#include <gtest/gtest.h>

#include "purchasing/engine/EntryAmounts.h"
#include "purchasing/engine/StockEffects.h"
#include "stockcore/base/PeriodRules.h"

using namespace purchasing;

namespace
{

struct AmountsCase {
    const char* name;
    int nbDecimales;
    LineValues line;
    // Expected: discount, early payment, percent tax, amount tax, VAT, total, unit price with
    // taxes, net unit price, total without taxes.
    double discount, earlyPayment, percentTax, amountTax, vat, total, unitPriceWithTaxes,
        netUnitPrice, totalWithoutTaxes;
};

void PrintTo(const AmountsCase& c, std::ostream* os)
{
    *os << c.name;
}

// LineValues: quantity, unit price, unit price with taxes, priced with taxes, discount rate,
// early-payment rate, percent tax rate, amount tax, VAT rate.
const AmountsCase Cases[] = {
    // 2 decimals: VAT A(0.6787) = 0.679 (dropped 7), T = 13.019, U = Rv(1.3019) = 1.302,
    // N = 1.302 / 1.055 = 1.23412… → 1.234.
    { "vat_only_2dec", 2, { 10, 1.234, 0, false, 0, 0, 0, 0, 5.5 }, 0, 0, 0, 0, 0.679, 13.019,
        1.302, 1.234, 12.34 },
    // 2 decimals: both discounts: R = 3, E = A(0.54), V = A(1.485); N carries both.
    { "discount_and_early_payment_2dec", 2, { 3, 10, 0, false, 10, 2, 0, 0, 5.5 }, 3, 0.54, 0, 0,
        1.485, 27.945, 9.315, 8.829, 30 },
    // 2 decimals: a percent tax of exactly 2.0625 that Arrondi makes 2.062 (dropped 5 rounds down).
    { "percent_tax_tie_2dec", 2, { 1, 33, 0, false, 0, 0, 6.25, 0, 0 }, 0, 0, 2.062, 0, 0, 35.062,
        35.062, 33, 33 },
    // 2 decimals: a total of exactly 2.0625 that the value precision makes 2.063 (half away).
    { "total_tie_2dec", 2, { 1, 0, 2.0625, true, 0, 0, 0, 0, 0 }, 0, 0, 0, 0, 0, 2.063, 2.063,
        2.063, 2.063 },
    // 2 decimals, priced with taxes: stored discount rates play no part; the VAT is the rest.
    { "priced_with_taxes_2dec", 2, { 5, 0, 1.2, true, 10, 5, 0, 0, 5.5 }, 0, 0, 0, 0, 6 - 5 * 1.137,
        6, 1.2, 1.137, 5.685 },
    // 3 decimals: VAT A(0.679008) = 0.679, U = Rv(1.30246) = 1.3025, N = 1.3025 / 1.055 → 1.2346.
    { "vat_only_3dec", 3, { 10, 1.23456, 0, false, 0, 0, 0, 0, 5.5 }, 0, 0, 0, 0, 0.679, 13.0246,
        1.3025, 1.2346, 12.3456 },
    // 3 decimals, every tax and rate: G = 50, R = 2.5, E = A(1.1875), TP = 4.75, TM = A(1.4),
    // V = A(10.73), T = 63.1925, U = Rv(15.798125) = 15.7981, N = ((U / 1.2) − 0.35) / 1.1.
    { "every_rate_3dec", 3, { 4, 12.5, 0, false, 5, 2.5, 10, 0.35, 20 }, 2.5, 1.1875, 4.75, 1.4,
        10.73, 63.1925, 15.7981, 11.6501, 50 },
    // 0 decimals: R = A(2.1) = 2, E = A(0.95) = 1 (dropped 9), V = A(1.045) = 1; whole units.
    { "discounts_0dec", 0, { 3, 7, 0, false, 10, 5, 0, 0, 5.5 }, 2, 1, 0, 0, 1, 19, 6, 6, 21 },
    // 0 decimals: a VAT of 0.5 gives 0 (Arrondi), a total of 10.5 gives 11 (value precision).
    { "vat_half_0dec", 0, { 1, 10, 0, false, 0, 0, 0, 0, 5 }, 0, 0, 0, 0, 0, 10, 10, 10, 10 },
    { "total_half_0dec", 0, { 1, 0, 10.5, true, 0, 0, 0, 0, 0 }, 0, 0, 0, 0, 0, 11, 11, 11, 11 },
};

class EntryAmountsCases : public ::testing::TestWithParam<AmountsCase>
{
};

TEST_P(EntryAmountsCases, GiveTheExactAmounts)
{
    const AmountsCase& c = GetParam();
    const EntryAmounts a = entryAmounts(c.line, c.nbDecimales);
    EXPECT_TRUE(a.computed);
    EXPECT_EQ(a.discount, c.discount);
    EXPECT_EQ(a.earlyPayment, c.earlyPayment);
    EXPECT_EQ(a.percentTax, c.percentTax);
    EXPECT_EQ(a.amountTax, c.amountTax);
    EXPECT_DOUBLE_EQ(a.vat, c.vat);
    EXPECT_EQ(a.total, c.total);
    EXPECT_EQ(a.unitPriceWithTaxes, c.unitPriceWithTaxes);
    EXPECT_EQ(a.netUnitPrice, c.netUnitPrice);
    EXPECT_EQ(a.totalWithoutTaxes, c.totalWithoutTaxes);
}

INSTANTIATE_TEST_SUITE_P(Table, EntryAmountsCases, ::testing::ValuesIn(Cases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryAmounts, AQuantityOfZeroLeavesEveryAmountEmpty)
{
    const EntryAmounts a = entryAmounts({ 0, 12, 0, false, 10, 2, 5, 0.1, 5.5 }, 2);
    EXPECT_FALSE(a.computed);
    EXPECT_EQ(a.total, 0);
    EXPECT_EQ(a.netUnitPrice, 0);
    EXPECT_EQ(a.vat, 0);
}

TEST(WeightedAverage, FollowsTheStockAndTheValue)
{
    // Stock 10 at 2, 10 more for 30: 2.5.
    EXPECT_EQ(weightedAverage(10, 2, 30, 10), 2.5);
    // Stock −10 at 5, 2 for 2: 6; 12 for 12: −19 (the caller replaces a negative price).
    EXPECT_EQ(weightedAverage(-10, 5, 2, 2), 6);
    EXPECT_EQ(weightedAverage(-10, 5, 12, 12), -19);
    // Taking 10 for 30 back from 20 at 2.5.
    EXPECT_EQ(weightedAverage(20, 2.5, -30, -10), 2);
}

TEST(MilkSubsidy, PeriodsFollowTheMonthAndTheAcademy)
{
    const int expectedOther[12] = { 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2 };
    const int expected28[12] = { 1, 1, 1, 1, 1, 1, 3, 2, 2, 2, 2, 2 };
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(stock::milkPeriod(QDate(2024, month, 15), 12), expectedOther[month - 1]) << month;
        EXPECT_EQ(stock::milkPeriod(QDate(2024, month, 15), 28), expected28[month - 1]) << month;
    }
}

TEST(MilkSubsidy, ClaimsThePaidQuantityWhenTheSubsidyExceedsThePrice)
{
    // 0.30 per litre, 10 bottles of one litre paid 2.50: 0.25 a litre, 8.333 litres claimed.
    EXPECT_EQ(milkClaim(10, 2.5, 1, 0.3), 8.333);
    // Paid 5.00: the 10 litres.
    EXPECT_EQ(milkClaim(10, 5, 1, 0.3), 10);
    // 6 cartons of 0.2 litre: 1.2 litres.
    EXPECT_EQ(milkClaim(6, 5, 0.2, 0.3), 1.2);
    // Taken back: the same quantity, negative.
    EXPECT_EQ(milkClaim(-10, -2.5, 1, 0.3), -8.333);
    // No equivalence: nothing claimed.
    EXPECT_EQ(milkClaim(10, 2.5, 0, 0.3), 0);
}

TEST(RunningStock, SignOfEachKindOfMovement)
{
    struct {
        const char* type;
        const char* correction;
        int sign;
    } const cases[] = { { "E", "", +1 }, { "S", "", -1 }, { "C", "E", +1 }, { "C", "P", +1 },
        { "C", "S", -1 }, { "C", "M", -1 }, { "C", "", 0 }, { "X", "", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(runningStockSign(QString::fromLatin1(c.type), QString::fromLatin1(c.correction)),
            c.sign)
            << c.type << "/" << c.correction;
}

TEST(EffectTable, TakingBackMirrorsApplying)
{
    // Each removal moves the same figures as the effect that created its row, the other way.
    const std::pair<Effect, Effect> pairs[] = {
        { Effect::EntryCreate, Effect::EntryRemove },
        { Effect::EntryCorrectionApply, Effect::EntryCorrectionRemove },
        { Effect::EntryCorrectedLeaves, Effect::EntryReversalRemove },
        { Effect::ExitCreate, Effect::ExitRemove },
        { Effect::ExitCorrectionApply, Effect::ExitCorrectionRemove },
        { Effect::ExitCorrectedLeaves, Effect::ExitReversalRemove },
        { Effect::PlusAdjustmentCreate, Effect::PlusAdjustmentRemove },
        { Effect::MinusAdjustmentCreate, Effect::MinusAdjustmentRemove },
        { Effect::EntryModifyNew, Effect::EntryModifyOld },
        { Effect::ExitModifyNew, Effect::ExitModifyOld },
    };
    for (const auto& [applied, takenBack] : pairs) {
        const EffectRule& a = effectRule(applied);
        const EffectRule& b = effectRule(takenBack);
        SCOPED_TRACE(std::string(a.name) + " / " + b.name);
        EXPECT_EQ(a.stock, -b.stock);
        EXPECT_EQ(a.entered, -b.entered);
        EXPECT_EQ(a.takenOut, -b.takenOut);
        EXPECT_EQ(a.milkQuantity, -b.milkQuantity);
        EXPECT_EQ(a.boughtByKind, -b.boughtByKind);
        EXPECT_EQ(a.stockValue, b.stockValue);
        EXPECT_EQ(a.stockValueSign, -b.stockValueSign);
        EXPECT_EQ(a.supplier, -b.supplier);
        EXPECT_EQ(a.contractLine, -b.contractLine);
        EXPECT_EQ(a.milkClaim, -b.milkClaim);
        EXPECT_EQ(a.activity, b.activity);
        EXPECT_EQ(a.activitySign, -b.activitySign);
        EXPECT_EQ(a.sheetTotalSign, -b.sheetTotalSign);
        // A movement taken back counts in the sheet totals as it was counted when applied.
        const bool aUnlessFree = a.sheetTotal == SheetTotal::NotYetUnlessFree
            || a.sheetTotal == SheetTotal::ByFlagUnlessFree;
        const bool bUnlessFree = b.sheetTotal == SheetTotal::NotYetUnlessFree
            || b.sheetTotal == SheetTotal::ByFlagUnlessFree;
        EXPECT_EQ(aUnlessFree, bUnlessFree);
    }
}

} // namespace
