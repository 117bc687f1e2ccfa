#pragma once
#include <QString>

#include <array>

// What each movement operation moves: one table, one row per effect, read by the movement
// engine. A user action is one or two effects (a modification takes the old values back and
// applies the new ones; a correction takes the corrected movement back and applies the
// correction row; removing a correction takes back its row and gives back the corrected
// movement), followed by the replay of the running stock the rows ask for.
namespace purchasing
{

enum class Effect {
    EntryCreate, // an entry recorded
    EntryModifyOld, // a modified entry: its values before the modification leave
    EntryModifyNew, //   and its new values are applied
    EntryRemove, // an entry removed from the entries list
    EntryCorrectedLeaves, // correction of an entry: the corrected entry's effects leave
    EntryCorrectionApply, //   and the correction row's are applied
    EntryCorrectionRemove, // a correction row of an entry removed
    EntryReversalRemove, //   with its reversal row, which gives the corrected entry back
    ExitCreate,
    ExitModifyOld,
    ExitModifyNew,
    ExitRemove,
    ExitCorrectedLeaves,
    ExitCorrectionApply,
    ExitCorrectionRemove,
    ExitReversalRemove,
    PlusAdjustmentCreate,
    MinusAdjustmentCreate,
    PlusAdjustmentRemove,
    MinusAdjustmentRemove,
};
constexpr int EffectCount = int(Effect::MinusAdjustmentRemove) + 1;

// The weighted average price P = (S×PMP ± Y) / (S ± Q), Y = Rv(N×Q), rounded to the value
// precision; S and PMP are the article's figures at that step.
enum class Pmp { Untouched, Weighted };
// When the price is left alone.
enum class PmpSkip {
    Never,
    Free, // a free movement ("Gratuité")
    FreeAtZeroPrice, // a free movement whose MVT_PU is 0 (not paid)
};
// When S ± Q is 0.
enum class PmpZeroStock {
    KeepPmp, // the price keeps its value; the last price still follows its rule
    NothingWritten, // neither the price nor the last price is written
};
// When P is negative.
enum class PmpNegative {
    LastPrice, // replaced by the article's last price as it stood when the save began
    KeepPmp, // the price keeps its value
};
enum class LastPrice {
    Untouched,
    RowPrice, // ART_DP := MVT_PU when not 0, written with the price (same skips)
    NewestOtherEntry, // the price of the newest other entry (in MVT_ID order) whose price is not 0
};
// ETA_STOCKPMP and ETA_STOCKDP.
enum class StockValue {
    None,
    EntryValue, // both by the entry's stock value: T, or a free entry's value at the PMP
    ExitValues, // ETA_STOCKPMP by the value at ART_PMP, ETA_STOCKDP by the value at ART_DP
    ValueAtRowPrice, // both by the value at MVT_PU (adjustments)
};
// ETA_ENTREE_ED (already on a supplier sheet) and ETA_ENTREE_NED (not yet).
enum class SheetTotal {
    None,
    NotYetUnlessFree, // NED by the stock value, nothing for a free movement
    ByFlagUnlessFree, // ED when the row's MVT_EDFFOU is not "N", else NED; nothing when free
    NotYet, // NED by the stock value, free movements too
    ByFlag, // ED or NED by the row's MVT_EDFFOU, free movements too
};
// ACTIVITE.ACT_SORTIEALIM / ACT_SORTIEAUTRE of the row's activity, by the value at MVT_PU.
enum class ActivityTotal {
    None,
    ByExitType, // food exits for MVT_TYPESORTIE "1", other exits otherwise
    FoodExits,
};
// Milk-subsidy counters: the period of which date.
enum class MilkPeriodOf { RowDate, CorrectedDate };
// LIGNECDE.LIG_QTELIVREE / LIG_ETAT and COMMANDE.CDE_ETAT.
enum class OrderLine {
    None,
    Redelivered, // a modified entry: the line gets new − old quantity; its state and the order's
                 // follow
    Undelivered, // a removed entry: the line loses the quantity and reopens, with its order
};
// Where the replay of MVT_STOCKINI starts, on the row's article.
enum class Replay {
    None,
    FromMovement, // the row itself on, from its own stock before
    FromPreviousStock, // when the row moved to this article: the row on, from the stock after
                       // the article's last earlier movement (0 when none)
    AfterMovement, // the rows after it, from its stock before (the row is gone)
    FromCorrected, // the corrected movement on, from its stock before
};
// What happens to MOUVEMENT rows.
enum class RowWrite {
    Insert, // the new row, its MVT_STOCKINI the article's stock
    Update, // the row takes its new values
    Delete,
    InsertReversal, // a reversal row (opposite quantity, linked to the corrected row), then
                    // the correction row; the corrected row is linked to its reversal
    DeleteAndUnlink, // the correction row is deleted, its reversal row too, and the corrected
                     // row is unlinked
    None, // the row is written by the effect that pairs with this one
};

// One row of the table. Quantity columns give the sign of the movement's quantity on each
// figure, value columns the sign of the value (0: untouched). A column left out of a row of
// the table keeps its default: nothing moves.
struct EffectRule {
    Effect effect = Effect::EntryCreate;
    const char* name = "";
    // The row is a reversal row, which holds the opposite of the corrected quantity: the
    // effect works on the corrected quantity (taking a reversal row back gives the corrected
    // movement's effects back exactly as the correction took them).
    bool reversalRow = false;
    // Article prices.
    Pmp pmp = Pmp::Untouched;
    int pmpSign = 0; // +1: P = (S×PMP + Y)/(S + Q); −1: P = (S×PMP − Y)/(S − Q)
    PmpSkip pmpSkip = PmpSkip::Never;
    PmpZeroStock pmpZeroStock = PmpZeroStock::KeepPmp;
    PmpNegative pmpNegative = PmpNegative::KeepPmp;
    LastPrice lastPrice = LastPrice::Untouched;
    // Article quantities: ART_STOCKQTE, ART_QTEENTREE, ART_QTESORTIE, ART_QTELAIT (kinds "T"
    // and "B"), and ART_QTEGC / ART_QTEAM by the contract's type, ART_QTEAUTRE without one.
    int stock = 0;
    int entered = 0;
    int takenOut = 0;
    int milkQuantity = 0;
    int boughtByKind = 0;
    // The article's usual supplier := the row's supplier (and its reference when given).
    bool usualSupplier = false;
    // Establishment.
    StockValue stockValue = StockValue::None;
    int stockValueSign = 0;
    SheetTotal sheetTotal = SheetTotal::None;
    int sheetTotalSign = 0;
    // Supplier turnover: FOU_CAHT by N×Q, FOU_CATTC by T.
    int supplier = 0;
    // Contract line: PAA_CUMULQTE by Q, PAA_CUMULVAL by T; and MAR_ED := "N".
    int contractLine = 0;
    bool contractToReprint = false;
    // ONILAIT counter of the row's kind ("T", "B", "R") in the period of a date.
    int milkClaim = 0;
    MilkPeriodOf milkPeriodOf = MilkPeriodOf::RowDate;
    // Exit totals of the row's activity.
    ActivityTotal activity = ActivityTotal::None;
    int activitySign = 0;
    OrderLine orderLine = OrderLine::None;
    // PAR_DEBUTANNEE := "N" outside the food domain for the first movement since the movement
    // generator's reset (the movement table empty).
    bool firstMovementOfYear = false;
    Replay replay = Replay::None;
    RowWrite row = RowWrite::None;
};

const EffectRule& effectRule(Effect e);
const std::array<EffectRule, EffectCount>& effectTable();

// The running stock (MVT_STOCKINI): the sign each kind of movement gives its quantity, by
// MVT_TYPE and MVT_TYPECORR (nullptr: whatever the correction type). A kind the table does
// not name moves nothing.
struct RunningStockRule {
    const char* type;
    const char* correctionType;
    int sign;
};
constexpr int RunningStockRuleCount = 6;
const std::array<RunningStockRule, RunningStockRuleCount>& runningStockTable();

// −1 for "S", "C"/"S", "C"/"M"; +1 for "E", "C"/"E", "C"/"P"; 0 otherwise.
int runningStockSign(const QString& type, const QString& correctionType);
// The same rule as an SQL expression over the columns or PSQL variables `type` and
// `correctionType`, giving +1, −1 or 0.
QString runningStockSignSql(const QString& type, const QString& correctionType);

} // namespace purchasing
