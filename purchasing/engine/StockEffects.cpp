#include "purchasing/engine/StockEffects.h"

namespace purchasing
{
namespace
{

using enum Effect;

// The table. Each row names what it moves; a column it does not name stays untouched.
//
// Entries move the weighted average price, the last price, the article's quantities, the
// establishment's stock values and its totals of entries on / not yet on a supplier sheet,
// the supplier's turnover, the contract line, the milk-subsidy counters and, for a modified
// or removed entry that came from an order, the order line. Exits and adjustments move the
// article's quantities, the establishment's stock values and an activity's exit totals.
//
// Differences kept on purpose:
// - a created or modified entry skips the prices when free, a correction only when free at
//   a price of 0; at a stock of 0 after the movement an entry keeps its price but still
//   takes its last price, a correction writes neither;
// - a negative price becomes the last price, except on removal, where the price stays;
// - entries go to the total of entries not yet on a supplier sheet unless free; the two
//   rows of a correction always do (neither is on a sheet yet), free ones too;
// - taking a movement back mirrors what applying it added: the same stock value, the same
//   net value N×Q, the same milk claim, the same sheet total.
// clang-format off
constexpr std::array<EffectRule, EffectCount> Table = {{
    {.effect = EntryCreate, .name = "EntryCreate",
     .pmp = Pmp::Weighted, .pmpSign = +1, .pmpSkip = PmpSkip::Free,
     .pmpZeroStock = PmpZeroStock::KeepPmp, .pmpNegative = PmpNegative::LastPrice,
     .lastPrice = LastPrice::RowPrice,
     .stock = +1, .entered = +1, .milkQuantity = +1, .boughtByKind = +1, .usualSupplier = true,
     .stockValue = StockValue::EntryValue, .stockValueSign = +1,
     .sheetTotal = SheetTotal::NotYetUnlessFree, .sheetTotalSign = +1,
     .supplier = +1, .contractLine = +1, .contractToReprint = true, .milkClaim = +1,
     .firstMovementOfYear = true, .row = RowWrite::Insert},

    {.effect = EntryModifyOld, .name = "EntryModifyOld",
     .pmp = Pmp::Weighted, .pmpSign = -1, .pmpSkip = PmpSkip::FreeAtZeroPrice,
     .pmpZeroStock = PmpZeroStock::KeepPmp, .pmpNegative = PmpNegative::LastPrice,
     .lastPrice = LastPrice::NewestOtherEntry,
     .stock = -1, .entered = -1, .milkQuantity = -1, .boughtByKind = -1,
     .stockValue = StockValue::EntryValue, .stockValueSign = -1,
     .sheetTotal = SheetTotal::ByFlagUnlessFree, .sheetTotalSign = -1,
     .supplier = -1, .contractLine = -1, .milkClaim = -1,
     .replay = Replay::FromMovement, .row = RowWrite::None},

    {.effect = EntryModifyNew, .name = "EntryModifyNew",
     .pmp = Pmp::Weighted, .pmpSign = +1, .pmpSkip = PmpSkip::Free,
     .pmpZeroStock = PmpZeroStock::KeepPmp, .pmpNegative = PmpNegative::LastPrice,
     .lastPrice = LastPrice::RowPrice,
     .stock = +1, .entered = +1, .milkQuantity = +1, .boughtByKind = +1,
     .stockValue = StockValue::EntryValue, .stockValueSign = +1,
     .sheetTotal = SheetTotal::NotYetUnlessFree, .sheetTotalSign = +1,
     .supplier = +1, .contractLine = +1, .contractToReprint = true, .milkClaim = +1,
     .orderLine = OrderLine::Redelivered, .replay = Replay::FromPreviousStock,
     .row = RowWrite::Update},

    {.effect = EntryRemove, .name = "EntryRemove",
     .pmp = Pmp::Weighted, .pmpSign = -1, .pmpSkip = PmpSkip::FreeAtZeroPrice,
     .pmpZeroStock = PmpZeroStock::KeepPmp, .pmpNegative = PmpNegative::KeepPmp,
     .lastPrice = LastPrice::NewestOtherEntry,
     .stock = -1, .entered = -1, .milkQuantity = -1, .boughtByKind = -1,
     .stockValue = StockValue::EntryValue, .stockValueSign = -1,
     .sheetTotal = SheetTotal::ByFlagUnlessFree, .sheetTotalSign = -1,
     .supplier = -1, .contractLine = -1, .milkClaim = -1,
     .orderLine = OrderLine::Undelivered, .replay = Replay::AfterMovement, .row = RowWrite::Delete},

    {.effect = EntryCorrectedLeaves, .name = "EntryCorrectedLeaves",
     .pmp = Pmp::Weighted, .pmpSign = -1, .pmpSkip = PmpSkip::FreeAtZeroPrice,
     .pmpZeroStock = PmpZeroStock::KeepPmp, .pmpNegative = PmpNegative::LastPrice,
     .lastPrice = LastPrice::NewestOtherEntry,
     .stock = -1, .entered = -1, .milkQuantity = -1, .boughtByKind = -1,
     .stockValue = StockValue::EntryValue, .stockValueSign = -1,
     .sheetTotal = SheetTotal::NotYet, .sheetTotalSign = -1,
     .supplier = -1, .contractLine = -1, .milkClaim = -1, .row = RowWrite::None},

    {.effect = EntryCorrectionApply, .name = "EntryCorrectionApply",
     .pmp = Pmp::Weighted, .pmpSign = +1, .pmpSkip = PmpSkip::FreeAtZeroPrice,
     .pmpZeroStock = PmpZeroStock::NothingWritten, .pmpNegative = PmpNegative::LastPrice,
     .lastPrice = LastPrice::RowPrice,
     .stock = +1, .entered = +1, .milkQuantity = +1, .boughtByKind = +1,
     .stockValue = StockValue::EntryValue, .stockValueSign = +1,
     .sheetTotal = SheetTotal::NotYet, .sheetTotalSign = +1,
     .supplier = +1, .contractLine = +1, .contractToReprint = true, .milkClaim = +1,
     .row = RowWrite::InsertReversal},

    {.effect = EntryCorrectionRemove, .name = "EntryCorrectionRemove",
     .pmp = Pmp::Weighted, .pmpSign = -1, .pmpSkip = PmpSkip::FreeAtZeroPrice,
     .pmpZeroStock = PmpZeroStock::KeepPmp, .pmpNegative = PmpNegative::KeepPmp,
     .lastPrice = LastPrice::NewestOtherEntry,
     .stock = -1, .entered = -1, .milkQuantity = -1, .boughtByKind = -1,
     .stockValue = StockValue::EntryValue, .stockValueSign = -1,
     .sheetTotal = SheetTotal::ByFlag, .sheetTotalSign = -1,
     .supplier = -1, .contractLine = -1, .milkClaim = -1,
     .replay = Replay::AfterMovement, .row = RowWrite::DeleteAndUnlink},

    {.effect = EntryReversalRemove, .name = "EntryReversalRemove", .reversalRow = true,
     .pmp = Pmp::Weighted, .pmpSign = +1, .pmpSkip = PmpSkip::FreeAtZeroPrice,
     .pmpZeroStock = PmpZeroStock::KeepPmp, .pmpNegative = PmpNegative::KeepPmp,
     .lastPrice = LastPrice::NewestOtherEntry,
     .stock = +1, .entered = +1, .milkQuantity = +1, .boughtByKind = +1,
     .stockValue = StockValue::EntryValue, .stockValueSign = +1,
     .sheetTotal = SheetTotal::ByFlag, .sheetTotalSign = +1,
     .supplier = +1, .contractLine = +1, .milkClaim = +1,
     .milkPeriodOf = MilkPeriodOf::CorrectedDate,
     .replay = Replay::FromCorrected, .row = RowWrite::None},

    {.effect = ExitCreate, .name = "ExitCreate",
     .stock = -1, .takenOut = +1, .stockValue = StockValue::ExitValues, .stockValueSign = -1,
     .activity = ActivityTotal::ByExitType, .activitySign = +1,
     .firstMovementOfYear = true, .row = RowWrite::Insert},

    {.effect = ExitModifyOld, .name = "ExitModifyOld",
     .stock = +1, .takenOut = -1, .stockValue = StockValue::ExitValues, .stockValueSign = +1,
     .activity = ActivityTotal::ByExitType, .activitySign = -1,
     .replay = Replay::FromMovement, .row = RowWrite::None},

    {.effect = ExitModifyNew, .name = "ExitModifyNew",
     .stock = -1, .takenOut = +1, .stockValue = StockValue::ExitValues, .stockValueSign = -1,
     .activity = ActivityTotal::ByExitType, .activitySign = +1,
     .replay = Replay::FromPreviousStock, .row = RowWrite::Update},

    {.effect = ExitRemove, .name = "ExitRemove",
     .stock = +1, .takenOut = -1, .stockValue = StockValue::ExitValues, .stockValueSign = +1,
     .activity = ActivityTotal::ByExitType, .activitySign = -1,
     .replay = Replay::AfterMovement, .row = RowWrite::Delete},

    {.effect = ExitCorrectedLeaves, .name = "ExitCorrectedLeaves",
     .stock = +1, .takenOut = -1, .stockValue = StockValue::ExitValues, .stockValueSign = +1,
     .activity = ActivityTotal::ByExitType, .activitySign = -1, .row = RowWrite::None},

    {.effect = ExitCorrectionApply, .name = "ExitCorrectionApply",
     .stock = -1, .takenOut = +1, .stockValue = StockValue::ExitValues, .stockValueSign = -1,
     .activity = ActivityTotal::ByExitType, .activitySign = +1, .row = RowWrite::InsertReversal},

    {.effect = ExitCorrectionRemove, .name = "ExitCorrectionRemove",
     .stock = +1, .takenOut = -1, .stockValue = StockValue::ExitValues, .stockValueSign = +1,
     .activity = ActivityTotal::ByExitType, .activitySign = -1,
     .replay = Replay::AfterMovement, .row = RowWrite::DeleteAndUnlink},

    {.effect = ExitReversalRemove, .name = "ExitReversalRemove", .reversalRow = true,
     .stock = -1, .takenOut = +1, .stockValue = StockValue::ExitValues, .stockValueSign = -1,
     .activity = ActivityTotal::ByExitType, .activitySign = +1,
     .replay = Replay::FromCorrected, .row = RowWrite::None},

    {.effect = PlusAdjustmentCreate, .name = "PlusAdjustmentCreate",
     .stock = +1, .stockValue = StockValue::ValueAtRowPrice, .stockValueSign = +1,
     .row = RowWrite::Insert},

    {.effect = MinusAdjustmentCreate, .name = "MinusAdjustmentCreate",
     .stock = -1, .takenOut = +1, .stockValue = StockValue::ValueAtRowPrice, .stockValueSign = -1,
     .activity = ActivityTotal::FoodExits, .activitySign = +1, .row = RowWrite::Insert},

    {.effect = PlusAdjustmentRemove, .name = "PlusAdjustmentRemove",
     .stock = -1, .stockValue = StockValue::ValueAtRowPrice, .stockValueSign = -1,
     .replay = Replay::AfterMovement, .row = RowWrite::Delete},

    {.effect = MinusAdjustmentRemove, .name = "MinusAdjustmentRemove",
     .stock = +1, .takenOut = -1, .stockValue = StockValue::ValueAtRowPrice, .stockValueSign = +1,
     .activity = ActivityTotal::FoodExits, .activitySign = -1,
     .replay = Replay::AfterMovement, .row = RowWrite::Delete},
}};
// clang-format on

constexpr bool tableInEffectOrder()
{
    for (int i = 0; i < EffectCount; ++i)
        if (int(Table[size_t(i)].effect) != i)
            return false;
    return true;
}
static_assert(tableInEffectOrder(), "one row per effect, in the order of the enumeration");

} // namespace

const EffectRule& effectRule(Effect e)
{
    return Table[size_t(e)];
}

const std::array<EffectRule, EffectCount>& effectTable()
{
    return Table;
}

namespace
{

// Exits first, then entries: the SQL expression tests the rows in this order, and a replay
// walks mostly exits (each comparison of a kind costs about as much as the rest of a row's
// arithmetic).
constexpr std::array<RunningStockRule, RunningStockRuleCount> RunningStock = { {
    { "S", nullptr, -1 },
    { "E", nullptr, +1 },
    { "C", "E", +1 },
    { "C", "P", +1 },
    { "C", "S", -1 },
    { "C", "M", -1 },
} };

} // namespace

const std::array<RunningStockRule, RunningStockRuleCount>& runningStockTable()
{
    return RunningStock;
}

int runningStockSign(const QString& type, const QString& correctionType)
{
    for (const RunningStockRule& r : RunningStock)
        if (type == QLatin1String(r.type)
            && (!r.correctionType || correctionType == QLatin1String(r.correctionType)))
            return r.sign;
    return 0;
}

QString runningStockSignSql(const QString& type, const QString& correctionType)
{
    // The literals are in the columns' character set: against a literal of the connection's
    // (UTF8), the engine would convert the row's value for each comparison.
    QString sql = QStringLiteral("CASE");
    for (const RunningStockRule& r : RunningStock) {
        sql += QStringLiteral(" WHEN %1 = _WIN1252 '%2'").arg(type, QLatin1String(r.type));
        if (r.correctionType)
            sql += QStringLiteral(" AND %1 = _WIN1252 '%2'")
                       .arg(correctionType, QLatin1String(r.correctionType));
        sql += QStringLiteral(" THEN %1").arg(r.sign);
    }
    return sql + QStringLiteral(" ELSE 0 END");
}

} // namespace purchasing
