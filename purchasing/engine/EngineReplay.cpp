#include "purchasing/engine/MovementEngineImpl.h"

#include <map>
#include <vector>

#include "platform/db/Query.h"

// The movement engine, replay: the reversal row of a correction and the running stock
// (MVT_STOCKINI) of an article's later movements.
namespace purchasing
{

using namespace detail;

// The reversal row of a correction: the corrected row's columns at the correction's date,
// the opposite quantity, linked to the corrected row.
Movement MovementEngine::Impl::reversalOf(const Movement& c, const QDate& date, double stockBefore)
{
    Movement r;
    r.date = date;
    r.articleId = c.articleId;
    r.activityId = c.activityId;
    r.type = c.type;
    r.linkedId = c.id;
    r.quantity = -c.quantity;
    r.unitPrice = c.unitPrice;
    r.unitPriceWithTaxes = c.unitPriceWithTaxes;
    r.vatRate = c.vatRate;
    r.taxRate = c.taxRate;
    r.taxAmount = c.taxAmount;
    r.comment = c.comment;
    r.observation = c.observation;
    r.stockBefore = stockBefore;
    r.onArticleSheet = r.onSupplierSheet = r.onDailySheet = r.onOtherExitsSheet
        = QStringLiteral("N");
    if (isEntryRow(c)) {
        r.supplierId = c.supplierId;
        r.contractId = c.contractId;
        r.free = c.free;
        r.discountRate = c.discountRate;
        r.earlyPaymentRate = c.earlyPaymentRate;
        r.milkKind = c.milkKind;
        r.withTaxes = c.withTaxes;
    } else {
        r.exitType = c.exitType;
        r.exitNature = c.exitNature;
    }
    return r;
}

// Stock after the article's last movement before `id` (0 when there is none).
double MovementEngine::Impl::previousStock(qint64 articleId, qint64 id)
{
    db::Query& q = query(PreviousMovement);
    q.setParam(QStringLiteral("ART"), articleId);
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    double s = 0;
    if (!q.eof())
        s = q.field(3).toDouble()
            + runningStockSign(q.field(0).toString(), q.field(1).toString())
                * q.field(2).toDouble();
    q.close();
    return s;
}

// One pass on the server: one block walks the rows in movement order and writes the stocks
// before from the first that changed on.
void MovementEngine::Impl::replay(qint64 articleId, qint64 from, double stock)
{
    db::Query& block = query(ReplayBlock);
    block.setParam(QStringLiteral("ART"), articleId);
    block.setParam(QStringLiteral("FIRST"), from);
    block.setParam(QStringLiteral("STOCK"), stock);
    block.execute();
}

// The replays the steps ask for, one per article from the earliest row asked.
void MovementEngine::Impl::replayAfter(const std::vector<Step>& steps)
{
    std::map<qint64, ReplayStart> starts;
    const auto startAt = [&starts](qint64 articleId, ReplayStart r) {
        const auto it = starts.find(articleId);
        if (it == starts.end() || r.from < it->second.from)
            starts[articleId] = r;
    };
    for (const Step& s : steps) {
        switch (effectRule(s.effect).replay) {
        case Replay::None:
            break;
        case Replay::FromMovement:
            startAt(s.row.articleId, { s.row.id, false, s.row.stockBefore });
            break;
        case Replay::FromPreviousStock:
            if (s.hasBefore && s.before.articleId != s.row.articleId)
                startAt(s.row.articleId, { s.row.id, true, 0 });
            break;
        case Replay::AfterMovement:
            startAt(s.row.articleId, { s.row.id + 1, false, s.row.stockBefore });
            break;
        case Replay::FromCorrected:
            startAt(s.corrected.articleId, { s.corrected.id, false, s.corrected.stockBefore });
            break;
        }
    }
    for (const auto& [articleId, r] : starts)
        replay(articleId, r.from, r.fromPrevious ? previousStock(articleId, r.from) : r.stock);
}

} // namespace purchasing
