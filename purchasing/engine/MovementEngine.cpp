/*
 * An operation that records, changes or removes a movement calls begin(), locks the stored rows it
 * starts from, puts the caller's row in order and describes the work as one or two steps for
 * run(). The steps carry data both ways: the rows go in, and the stock before, prices and new row
 * numbers come out for the operation to return. setWeightedAveragePrice() bypasses the steps and
 * writes its figure directly. Nothing is committed here, so a throw at any point leaves the
 * rollback to the owner of the save.
 */
#include "purchasing/engine/MovementEngine.h"

#include <stdexcept>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "purchasing/engine/EntryAmounts.h"
#include "purchasing/engine/MovementEngineImpl.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/WorkingState.h"

// The operations of the movement engine; its locking, effects, write-back and replay are in
// the Engine*.cpp sources beside it (MovementEngineImpl.h).
namespace purchasing
{

using namespace detail;

EngineState engineStateOf(const stock::WorkingState& state)
{
    // The result is a snapshot: a later change to the globals or the working state does not reach
    // it.
    EngineState w;
    w.nbDecimales = state.FNbDecimales;
    w.domain = globale::gCodeDomaine;
    w.academyCode = globale::gAcaCode;
    w.activity = state.FActivite;
    return w;
}

MovementEngine::Impl::Impl(db::Save& s, db::Database& d, const EngineState& w)
    : save(s)
    , stock(d)
    , order(stock::LockOrder::of(s))
    , state(w)
{
}

db::Query& MovementEngine::Impl::query(Stmt s)
{
    // There is one Query per statement, kept for the life of the engine. Two uses of the same
    // statement therefore share parameters and result, and one must be finished before the next
    // begins.
    auto& q = queries[size_t(s)];
    if (!q) {
        const QStringList params = blockParams(s);
        // A PSQL block is built with no text and filled by setBlock(), which also needs the
        // parameter names of its header; an ordinary statement passes its text straight to the
        // constructor.
        q = std::make_unique<db::Query>(
            save.transaction(), stock, params.isEmpty() ? statementText(s) : QString());
        if (!params.isEmpty())
            q->setBlock(statementText(s), params);
    }
    return *q;
}

// Runs the steps of one operation: the establishment and the movement rows are locked by
// the caller. Rows removed, unlinked or modified are written before the effects run (so
// that the last price is looked for among the rows as they will stand), rows inserted
// after (they take the stock before that the effects leave).
void MovementEngine::Impl::run(std::vector<Step>& steps)
{
    // All steps are locked together, before any write, because the lock order runs across them: an
    // entry moved from article 7 to article 3 must lock 3 first, although 7 belongs to the first
    // step.
    lockRows(steps);
    for (Step& s : steps) {
        switch (effectRule(s.effect).row) {
        case RowWrite::Update:
            updateMovement(s.row);
            break;
        case RowWrite::Delete:
            deleteMovement(s.row.id);
            break;
        case RowWrite::DeleteAndUnlink:
            // One step removes both rows, so it must carry the reversal and the corrected row as
            // well as its own. Clearing the link makes the corrected row open to change and
            // removal again.
            deleteMovement(s.row.id);
            deleteMovement(s.reversal.id);
            linkMovement(s.corrected.id, 0);
            break;
        default:
            break;
        }
    }
    // Order matters: the old row leaves before the new one applies, so the second step starts from
    // the stock the first one left.
    for (Step& s : steps)
        apply(s);
    for (size_t i = 0; i < steps.size(); ++i) {
        Step& s = steps[i];
        switch (effectRule(s.effect).row) {
        case RowWrite::Insert:
            s.row.stockBefore = s.stockBeforeEffect;
            s.insertedId = insertMovement(s.row);
            break;
        case RowWrite::InsertReversal: {
            // The corrected row left in the step before: the reversal row takes the stock
            // before that step, the correction row the stock before its own.
            const double reversalStock
                = i > 0 ? steps[i - 1].stockBeforeEffect : s.stockBeforeEffect;
            // Stock 20, an entry of 5 corrected to 8: the first step starts at 20 and leaves 15,
            // so the reversal row stores 20 and the correction row 15. The reversal takes the
            // correction's date and is inserted first to get the smaller number.
            s.reversalId = insertMovement(reversalOf(s.corrected, s.row.date, reversalStock));
            s.row.linkedId = s.corrected.id;
            s.row.stockBefore = s.stockBeforeEffect;
            s.insertedId = insertMovement(s.row);
            ownRows.push_back(s.insertedId);
            // Possible only now that the reversal has its number. The correction points to the
            // corrected row and the corrected row to the reversal; the remove operations follow
            // this chain back.
            linkMovement(s.corrected.id, s.reversalId);
            break;
        }
        default:
            break;
        }
    }
    // Follows the inserts, so that the search for the newest entry price includes them.
    flush();
    replayAfter(steps);
}

void MovementEngine::Impl::normalizeEntry(Movement& e) const
{
    // These columns are set whatever the caller filled in, so a row copied from a correction does
    // not bring its link or type along.
    e.type = QStringLiteral("E");
    e.correctionType.clear();
    e.linkedId = 0;
    e.activityId = 1;
    setPrices(e);
    e.onArticleSheet = e.onSupplierSheet = e.onDailySheet = e.onOtherExitsSheet
        = QStringLiteral("N");
}

// The free flag and the price-with-taxes flag as "O"/"N", and the price not typed.
void MovementEngine::Impl::setPrices(Movement& e) const
{
    e.free = yesNo(e.isFree());
    e.withTaxes = yesNo(e.pricedWithTaxes());
    // Only the price that was not typed is replaced below. With a quantity of 0 nothing can be
    // derived, and that price becomes 0.
    const EntryAmounts a = entryAmounts(
        LineValues { e.quantity, e.unitPrice, e.unitPriceWithTaxes, e.pricedWithTaxes(),
            e.discountRate, e.earlyPaymentRate, e.taxRate, e.taxAmount, e.vatRate },
        state.nbDecimales);
    if (e.pricedWithTaxes())
        e.unitPrice = a.netUnitPrice;
    else
        e.unitPriceWithTaxes = a.unitPriceWithTaxes;
}

void MovementEngine::Impl::normalizeExit(Movement& e) const
{
    e.type = QStringLiteral("S");
    // The activity is the current one even when modifyExit() rewrites an exit first saved under
    // another.
    e.activityId = state.activity;
    e.discountRate = e.earlyPaymentRate = e.unitPriceWithTaxes = 0;
    e.onArticleSheet = e.onSupplierSheet = e.onDailySheet = e.onOtherExitsSheet
        = QStringLiteral("N");
}

void MovementEngine::Impl::clearEntryColumns(Movement& e)
{
    // For new exits and exit corrections. The two flags become empty rather than "N", as the two
    // are not read alike; modifyExit() keeps the stored values instead.
    e.supplierId = e.contractId = e.orderId = 0;
    e.free.clear();
    e.withTaxes.clear();
    e.comment.clear();
    e.milkKind.clear();
}

// ---------------------------------------------------------------------------------------

MovementEngine::MovementEngine(db::Save& save, const EngineState& state)
    : MovementEngine(save, save.transaction().database(), state)
{
}

MovementEngine::MovementEngine(db::Save& save, db::Database& stock, const EngineState& state)
    : d(std::make_unique<Impl>(save, stock, state))
{
}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
MovementEngine::~MovementEngine() = default;

void MovementEngine::prepare()
{
    // Counts through the enumerators, so they must stay contiguous from 0 with StmtCount last.
    for (int s = 0; s < StmtCount; ++s)
        d->query(Stmt(s)).prepare();
}

qint64 MovementEngine::addEntry(Movement entry, const std::optional<QString>& supplierReference)
{
    d->begin();
    entry.id = 0;
    d->normalizeEntry(entry);
    std::vector<Step> steps { step(Effect::EntryCreate, entry) };
    steps[0].supplierReference = supplierReference;
    d->run(steps);
    return steps[0].insertedId;
}

void MovementEngine::modifyEntry(Movement entry, const std::optional<OrderLineKey>& orderLine)
{
    d->begin();
    // What leaves the stock is the row as stored, read under its lock, and not the caller's idea
    // of the old values.
    const Movement old = d->lockPlain(entry.id, isEntryRow);
    d->normalizeEntry(entry);
    // run() sets the stock before only on rows it inserts; an updated row must bring its stored
    // value.
    entry.stockBefore = old.stockBefore;
    std::vector<Step> steps { step(Effect::EntryModifyOld, old),
        step(Effect::EntryModifyNew, entry) };
    // The step that applies the new values also gets the old row, so both sides of the change are
    // at hand.
    steps[1].before = old;
    steps[1].hasBefore = true;
    steps[1].orderLine = orderLine;
    d->run(steps);
}

Movement MovementEngine::removeEntry(qint64 id, const std::optional<OrderLineKey>& orderLine)
{
    d->begin();
    const Movement row = d->lockMovement(id);
    std::vector<Step> steps;
    if (isEntryRow(row)) {
        // A linked entry has been corrected. Its correction has to be removed first, which sets
        // the link back to 0.
        if (row.linkedId != 0)
            changedElsewhere(id);
        steps.push_back(step(Effect::EntryRemove, row));
        steps.back().orderLine = orderLine;
    } else if (isCorrectionRow(row, "E")) {
        // Two hops: the correction leads to the corrected entry, and that one to its reversal.
        const Movement corrected = d->lockMovement(row.linkedId);
        const Movement reversal = d->lockReversal(corrected);
        steps.push_back(step(Effect::EntryCorrectionRemove, row, corrected));
        steps.back().reversal = reversal;
        steps.push_back(step(Effect::EntryReversalRemove, reversal, corrected));
    } else {
        throw std::invalid_argument("not an entry");
    }
    d->run(steps);
    return row;
}

EntryCorrection MovementEngine::postEntryCorrection(qint64 correctedId, Movement correction)
{
    d->begin();
    const Movement corrected = d->lockPlain(correctedId, isEntryRow);
    correction.id = 0;
    correction.type = QStringLiteral("C");
    correction.correctionType = QStringLiteral("E");
    correction.linkedId = corrected.id;
    correction.activityId = 1;
    correction.orderId = 0;
    correction.comment.clear();
    correction.exitType.clear();
    correction.exitNature.clear();
    // Must follow the caller's quantity, prices and rates as given; it fills in the other price
    // and turns an empty flag into "N".
    d->setPrices(correction);
    correction.onArticleSheet = correction.onSupplierSheet = correction.onDailySheet
        = correction.onOtherExitsSheet = QStringLiteral("N");
    std::vector<Step> steps { step(Effect::EntryCorrectedLeaves, corrected),
        step(Effect::EntryCorrectionApply, correction, corrected) };
    d->run(steps);

    EntryCorrection result;
    result.rows = { steps[1].reversalId, steps[1].insertedId };
    PriceCheck& c = result.priceCheck;
    c.sameArticle = corrected.articleId == correction.articleId;
    c.correctedArticleId = corrected.articleId;
    // The price between the two steps is kept only in the first step; when both rows share an
    // article, the article itself already holds the price after the correction.
    c.correctedArticlePrice = d->Rv(steps[0].pmpAfter);
    c.chosenArticleId = correction.articleId;
    c.chosenArticlePrice = d->Rv(d->article(correction.articleId).pmp.value);
    const double correctedAtStart = d->Rv(d->article(corrected.articleId).startPmp);
    const double chosenAtStart = d->Rv(d->article(correction.articleId).startPmp);
    // Both sides are rounded alike, so a shift below the value precision asks nothing. When the
    // correction moves from article 7 to article 3, only a change in the price of 3 raises the
    // check.
    c.needed = (c.sameArticle && c.correctedArticlePrice != correctedAtStart)
        || c.chosenArticlePrice != chosenAtStart;
    return result;
}

void MovementEngine::setWeightedAveragePrice(qint64 articleId, double price)
{
    d->begin();
    d->lockArticle(articleId);
    // Call this after the correction has run: flush() writes the same price column for a changed
    // article and would replace a price confirmed earlier.
    db::Query& q = d->query(SetArticlePrice);
    q.setParam(QStringLiteral("PMP"), price);
    q.setParam(QStringLiteral("ID"), articleId);
    q.execute();
}

qint64 MovementEngine::addExit(Movement exit)
{
    d->begin();
    exit.id = 0;
    exit.correctionType.clear();
    exit.linkedId = 0;
    Impl::clearEntryColumns(exit);
    d->normalizeExit(exit);
    std::vector<Step> steps { step(Effect::ExitCreate, exit) };
    d->run(steps);
    return steps[0].insertedId;
}

void MovementEngine::modifyExit(Movement exit)
{
    d->begin();
    const Movement old = d->lockPlain(exit.id, isExitRow);
    // These columns are not the caller's to change. Without the copies, the row would be written
    // with whatever the caller left in them.
    exit.supplierId = old.supplierId;
    exit.contractId = old.contractId;
    exit.orderId = old.orderId;
    exit.correctionType = old.correctionType;
    exit.linkedId = old.linkedId;
    exit.free = old.free;
    exit.withTaxes = old.withTaxes;
    exit.comment = old.comment;
    exit.milkKind = old.milkKind;
    d->normalizeExit(exit);
    exit.stockBefore = old.stockBefore;
    std::vector<Step> steps { step(Effect::ExitModifyOld, old), step(Effect::ExitModifyNew, exit) };
    steps[1].before = old;
    steps[1].hasBefore = true;
    d->run(steps);
}

CorrectionRows MovementEngine::postExitCorrection(qint64 correctedId, Movement correction)
{
    d->begin();
    const Movement corrected = d->lockPlain(correctedId, isExitRow);
    correction.id = 0;
    correction.correctionType = QStringLiteral("S");
    correction.linkedId = corrected.id;
    Impl::clearEntryColumns(correction);
    d->normalizeExit(correction);
    // Has to come after normalizeExit(), which sets the type to "S".
    correction.type = QStringLiteral("C");
    std::vector<Step> steps { step(Effect::ExitCorrectedLeaves, corrected),
        step(Effect::ExitCorrectionApply, correction, corrected) };
    d->run(steps);
    return { steps[1].reversalId, steps[1].insertedId };
}

Movement MovementEngine::removeExit(qint64 id)
{
    d->begin();
    const Movement row = d->lockMovement(id);
    std::vector<Step> steps;
    if (isExitRow(row)) {
        if (row.linkedId != 0)
            changedElsewhere(id);
        steps.push_back(step(Effect::ExitRemove, row));
    } else if (isCorrectionRow(row, "S")) {
        const Movement corrected = d->lockMovement(row.linkedId);
        const Movement reversal = d->lockReversal(corrected);
        // The correction leaves first, then the reversal, undoing the posting; the first step also
        // carries the reversal row for run() to delete.
        steps.push_back(step(Effect::ExitCorrectionRemove, row, corrected));
        steps.back().reversal = reversal;
        steps.push_back(step(Effect::ExitReversalRemove, reversal, corrected));
    } else {
        throw std::invalid_argument("not an exit");
    }
    d->run(steps);
    return row;
}

qint64 MovementEngine::addAdjustment(Movement adjustment)
{
    d->begin();
    Movement& a = adjustment;
    // Decided before the quantity loses its sign, and 0 counts as plus. A quantity of -3 is stored
    // as 3 with type "M", on the current activity and with an empty price flag.
    const bool plus = a.quantity >= 0;
    a.id = 0;
    a.type = QStringLiteral("C");
    a.correctionType = plus ? QStringLiteral("P") : QStringLiteral("M");
    a.activityId = plus ? 1 : d->state.activity;
    a.quantity = plus ? a.quantity : -a.quantity;
    a.withTaxes = plus ? QStringLiteral("N") : QString();
    a.linkedId = 0;
    a.supplierId = a.contractId = a.orderId = 0;
    a.exitType.clear();
    a.exitNature.clear();
    a.free.clear();
    a.milkKind.clear();
    a.comment.clear();
    a.discountRate = a.earlyPaymentRate = a.unitPriceWithTaxes = 0;
    a.onArticleSheet = a.onSupplierSheet = a.onDailySheet = a.onOtherExitsSheet
        = QStringLiteral("N");
    std::vector<Step> steps { step(
        plus ? Effect::PlusAdjustmentCreate : Effect::MinusAdjustmentCreate, a) };
    d->run(steps);
    return steps[0].insertedId;
}

Movement MovementEngine::removeAdjustment(qint64 id)
{
    d->begin();
    const Movement row = d->lockMovement(id);
    std::vector<Step> steps;
    // The kind stored in the row selects the effect to undo; corrections of entries and exits are
    // refused here, since they have a reversal row to remove as well.
    if (isCorrectionRow(row, "P"))
        steps.push_back(step(Effect::PlusAdjustmentRemove, row));
    else if (isCorrectionRow(row, "M"))
        steps.push_back(step(Effect::MinusAdjustmentRemove, row));
    else
        throw std::invalid_argument("not an adjustment");
    d->run(steps);
    return row;
}

std::vector<OrderLineKey> MovementEngine::qualifyingOrderLines(
    qint64 orderId, qint64 articleId, double delivered, double change)
{
    // Asks without calling begin() or building steps, so it changes no figure.
    return d->qualifying(orderId, articleId, delivered, change);
}

} // namespace purchasing
