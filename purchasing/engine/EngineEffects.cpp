/*
 * Moves the figures of the locked rows in memory for one step, following the rule its effect has
 * in the table. The row's quantity and prices are first turned into amounts, which then go through
 * the article, establishment, supplier, contract, milk subsidy, activity and order line in turn.
 * Nothing is written to the database here; the rows touched are only flagged as changed. lockRows
 * must have run before, since rows are looked up and not loaded. Steps share these rows, so each
 * one starts from what the earlier ones left.
 */
#include "purchasing/engine/MovementEngineImpl.h"

#include "platform/core/Rounding.h"
#include "platform/db/NullValues.h"
#include "platform/db/Query.h"
#include "purchasing/engine/EntryAmounts.h"
#include "stockcore/base/PeriodRules.h"
#include "stockcore/base/StockValue.h"

// The movement engine, effects: one step of the table of StockEffects.h applied to the rows
// held.
namespace purchasing
{

using namespace detail;

// The price of the newest entry of an article, when its price is not 0, leaving out the
// rows whose effects the operation took back and the rows it inserted.
std::optional<double> MovementEngine::Impl::newestEntryPrice(qint64 articleId)
{
    db::Query& q = query(NewestEntryPrice);
    q.setParam(QStringLiteral("ART"), articleId);
    // The statement has three places for rows to leave out. Unused ones get 0, which is no
    // movement number: with ownRows holding 812 alone, X1 is 812 and X2 and X3 are 0.
    for (int i = 0; i < 3; ++i)
        q.setParam(QStringLiteral("X%1").arg(i + 1),
            i < int(ownRows.size()) ? ownRows[size_t(i)] : qint64(0));
    q.open();
    std::optional<double> price;
    if (!q.eof())
        price = q.field(0).toDouble();
    q.close();
    return price;
}

// An article that is not locked throws. A supplier, contract, milk or activity row that was not
// found is passed over, and the rest of the step still applies.
void MovementEngine::Impl::apply(Step& s)
{
    const EffectRule& r = effectRule(s.effect);
    const Movement& m = s.row;
    ArticleRow& a = article(m.articleId);
    s.stockBeforeEffect = a.stock.value;
    // A reversal row holds the opposite of the corrected quantity: its effects are those
    // of the corrected quantity.
    const double q = r.reversalRow ? -m.quantity : m.quantity;
    const EntryAmounts amounts
        = entryAmounts(LineValues { q, m.unitPrice, m.unitPriceWithTaxes, m.pricedWithTaxes(),
                           m.discountRate, m.earlyPaymentRate, m.taxRate, m.taxAmount, m.vatRate },
            state.nbDecimales);
    const double total = amounts.total;
    const double net = amounts.netUnitPrice;
    const bool free = m.isFree();
    // The value of the step's quantity at a given price, with the row's own taxes, so that one
    // quantity can be valued at the average, last or row price.
    const auto valueAt = [&](double price) {
        return stock::roundedStockValue(
            q, price, stock::TaxRates { m.vatRate, m.taxRate, m.taxAmount }, state.nbDecimales);
    };

    // Weighted average price and last price.
    if (r.pmp == Pmp::Weighted) {
        // Skipping leaves the last price alone too, not just the average.
        const bool skip = (r.pmpSkip == PmpSkip::Free && free)
            || (r.pmpSkip == PmpSkip::FreeAtZeroPrice && free && m.unitPrice == 0);
        if (!skip) {
            const double S = a.stock.value;
            const double Q = r.pmpSign * q;
            bool setLastPrice = r.lastPrice == LastPrice::RowPrice;
            // Without a resulting stock there is nothing to average over. With 5 in stock and an
            // entry of 5 taken back, S is 5, Q is -5, and the average keeps its value.
            if (S + Q != 0) {
                const double Y = r.pmpSign * Rv(net * q);
                double P = weightedAverage(S, a.pmp.value, Y, Q);
                // The fallback is the last price as it was when the article was locked, not one
                // set by an earlier step. An average that is still negative is not stored.
                if (P < 0 && r.pmpNegative == PmpNegative::LastPrice)
                    P = a.startDp;
                if (P >= 0)
                    a.pmp.set(Rv(P));
            } else if (r.pmpZeroStock == PmpZeroStock::NothingWritten) {
                setLastPrice = false;
            }
            // A price of 0 never becomes the last price. Setting one cancels an earlier step's
            // request to look for the newest entry.
            if (setLastPrice && m.unitPrice != 0) {
                a.dp.set(m.unitPrice);
                a.lastPriceFromEntries = false;
            }
        }
    }
    if (r.lastPrice == LastPrice::NewestOtherEntry) {
        a.lastPriceFromEntries = true;
        // newestEntryPrice must not find the row whose effect is being taken back here.
        if (m.id > 0)
            ownRows.push_back(m.id);
    }
    s.pmpAfter = a.pmp.value;

    // Article quantities.
    if (r.stock)
        a.stock.add(r.stock * q);
    if (r.entered)
        a.entered.add(r.entered * q);
    if (r.takenOut)
        a.takenOut.add(r.takenOut * q);
    if (r.milkQuantity && (m.milkKind == QLatin1String("T") || m.milkKind == QLatin1String("B")))
        a.milk.add(r.milkQuantity * q);
    if (r.boughtByKind) {
        // A movement without a contract counts as bought otherwise. One whose contract is of
        // another type, or was not found, moves none of the three quantities.
        if (m.contractId > 0) {
            const ContractRow* c = contract(m.contractId);
            if (c && c->type == QLatin1String("GC"))
                a.gc.add(r.boughtByKind * q);
            else if (c && c->type == QLatin1String("AM"))
                a.am.add(r.boughtByKind * q);
        } else {
            a.other.add(r.boughtByKind * q);
        }
    }
    if (r.usualSupplier) {
        a.supplier = db::keyOrNull(m.supplierId);
        if (s.supplierReference)
            a.reference = db::textOrNull(*s.supplierReference);
    }
    a.changed = true;

    // Establishment.
    double stockValue = 0;
    // stockValue is kept for the sheet total below; the None and ExitValues cases leave it at 0.
    switch (r.stockValue) {
    case StockValue::None:
        break;
    case StockValue::EntryValue:
        // A free entry is valued at the average price held at locking, because a.pmp may already
        // have moved in this step.
        stockValue = free ? valueAt(a.startPmp) : total;
        establishment.stockPmp.add(r.stockValueSign * stockValue);
        establishment.stockDp.add(r.stockValueSign * stockValue);
        break;
    case StockValue::ExitValues:
        // The two stock values follow different prices: 4 units at an average of 2.00 and a last
        // price of 2.50 do not move them by the same amount.
        establishment.stockPmp.add(r.stockValueSign * valueAt(a.startPmp));
        establishment.stockDp.add(r.stockValueSign * valueAt(a.startDp));
        break;
    case StockValue::ValueAtRowPrice:
        stockValue = valueAt(m.unitPrice);
        establishment.stockPmp.add(r.stockValueSign * stockValue);
        establishment.stockDp.add(r.stockValueSign * stockValue);
        break;
    }
    const bool unlessFree = r.sheetTotal == SheetTotal::NotYetUnlessFree
        || r.sheetTotal == SheetTotal::ByFlagUnlessFree;
    const bool byFlag
        = r.sheetTotal == SheetTotal::ByFlagUnlessFree || r.sheetTotal == SheetTotal::ByFlag;
    if (r.sheetTotal != SheetTotal::None && !(unlessFree && free)) {
        // The row's own flag picks the total only under the two ByFlag rules; under the others the
        // amount goes to the entries not on a sheet.
        Figure& f
            = byFlag && m.onASupplierSheet() ? establishment.onSheet : establishment.notOnSheet;
        f.add(r.sheetTotalSign * stockValue);
    }
    establishment.changed = true;

    // Supplier.
    if (r.supplier) {
        const auto it = suppliers.find(m.supplierId);
        if (it != suppliers.end()) {
            it->second.withoutTaxes.add(r.supplier * (net * q));
            it->second.withTaxes.add(r.supplier * total);
            it->second.changed = true;
        }
    }

    // Contract and contract line.
    if (m.contractId > 0) {
        if (r.contractToReprint) {
            const auto it = contracts.find(m.contractId);
            if (it != contracts.end())
                it->second.reprint = true;
        }
        if (r.contractLine) {
            const auto it = contractLines.find({ m.contractId, m.articleId });
            // An article without a line in the contract has no running totals to move.
            if (it != contractLines.end()) {
                it->second.quantity.add(r.contractLine * q);
                it->second.value.add(r.contractLine * total);
                it->second.changed = true;
            }
        }
    }

    // Milk subsidy.
    if (r.milkClaim && m.isMilkKind() && q != 0 && a.laiId > 0) {
        const auto it = milkRows.find(a.laiId);
        if (it != milkRows.end()) {
            const QDate date
                = r.milkPeriodOf == MilkPeriodOf::CorrectedDate ? s.corrected.date : m.date;
            const int period = stock::milkPeriod(date, state.academyCode);
            const int kind = m.milkKind == QLatin1String("T") ? 0
                : m.milkKind == QLatin1String("B")            ? 1
                                                              : 2;
            // Three kinds per period, in the column order of the milk statements: kind B of period
            // 2 gives (2 - 1) * 3 + 1 = 4, which is LAI_QTEBP2. The period must be 1 to 3 to stay
            // within the nine counters.
            Figure& counter = it->second.counters[size_t((period - 1) * 3 + kind)];
            counter.add(r.milkClaim * milkClaim(q, total, a.equivalence, it->second.amount));
            it->second.changed = true;
        }
    }

    // Activity.
    if (r.activity != ActivityTotal::None) {
        const auto it = activities.find(m.activityId);
        if (it != activities.end()) {
            const bool food
                = r.activity == ActivityTotal::FoodExits || m.exitType == QLatin1String("1");
            (food ? it->second.food : it->second.other).add(r.activitySign * valueAt(m.unitPrice));
            it->second.changed = true;
        }
    }

    // Order line and order.
    if (s.chosenLine) {
        // chosenLine is set by lockOrderLine and stays empty when no line qualified; the order is
        // then left as it is.
        OrderLineRow& line = orderLine(*s.chosenLine);
        const auto order = orders.find(line.key.orderId);
        if (r.orderLine == OrderLine::Redelivered) {
            // The old quantity is replaced by the new one: 10 delivered, with a row going from 4
            // to 6, gives 12. An order of 12 is then complete (S), one of 15 still open (V).
            line.delivered.set(line.delivered.value - s.before.quantity + m.quantity);
            const bool open = line.ordered > line.delivered.value;
            line.state = open ? QStringLiteral("V") : QStringLiteral("S");
            line.changed = true;
            if (order != orders.end()) {
                // The other lines are counted only when this one is complete, since one open line
                // is enough to keep the order open.
                order->second.state = open || otherOpenLines(line.key) > 0 ? QStringLiteral("V")
                                                                           : QStringLiteral("S");
                order->second.changed = true;
            }
        } else if (r.orderLine == OrderLine::Undelivered) {
            line.delivered.add(-m.quantity);
            line.changed = true;
            // Taking a delivery back can only reopen a line. With 10 ordered and 12 delivered,
            // removing 1 leaves 11, and both states stay as they were.
            if (line.ordered > line.delivered.value) {
                line.state = QStringLiteral("V");
                if (order != orders.end()) {
                    order->second.state = QStringLiteral("V");
                    order->second.changed = true;
                }
            }
        }
    }
}

// Leaves out the line `k` itself, whose new state is so far only in memory. Article and date
// together identify it, so another line of the same article at another date still counts.
qint64 MovementEngine::Impl::otherOpenLines(const OrderLineKey& k)
{
    db::Query& q = query(OtherOpenLines);
    q.setParam(QStringLiteral("CDE"), k.orderId);
    q.setParam(QStringLiteral("ART"), k.articleId);
    q.setParam(QStringLiteral("LIGDATE"), k.date);
    q.open();
    const qint64 n = q.eof() ? 0 : q.field(0).toInt64();
    q.close();
    return n;
}

} // namespace purchasing
