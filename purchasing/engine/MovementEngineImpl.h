#pragma once
// The inside of the movement engine, shared by its sources: MovementEngine.cpp (the
// operations), EngineLocking.cpp, EngineEffects.cpp, EngineWriteBack.cpp, EngineReplay.cpp.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "purchasing/engine/EngineRows.h"
#include "purchasing/engine/EngineStatements.h"
#include "purchasing/engine/MovementEngine.h"
#include "purchasing/engine/MovementRecord.h"
#include "stockcore/base/LockOrder.h"

namespace db
{
class Database;
class Save;
} // namespace db

namespace purchasing
{

struct MovementEngine::Impl {
    db::Save& save;
    db::Database& stock;
    stock::LockOrder& order; // the save's, shared with RunningFigureLocks
    EngineState state;
    std::array<std::unique_ptr<db::Query>, detail::StmtCount> queries;

    // The rows the current operation holds.
    detail::EstablishmentRow establishment;
    std::map<qint64, detail::ArticleRow> articles;
    std::map<qint64, detail::SupplierRow> suppliers;
    std::map<qint64, detail::ContractRow> contracts;
    std::map<std::pair<qint64, qint64>, detail::ContractLineRow> contractLines;
    std::map<qint64, detail::MilkRow> milkRows;
    std::vector<detail::OrderLineRow> orderLines;
    std::map<qint64, detail::OrderRow> orders;
    std::map<int, detail::ActivityRow> activities;
    bool firstMovement = false;
    // PARAMETRE's exercise year as the operation found it under the establishment's lock (0
    // when the parameters hold none yet): every row written is dated in it.
    int exerciseYear = 0;
    // Rows whose effects the operation takes back, and rows it inserts: never the newest entry.
    std::vector<qint64> ownRows;

    Impl(db::Save& s, db::Database& d, const EngineState& w);

    double Rv(double v) const { return core::roundToValuePrecision(v, state.nbDecimales); }

    db::Query& query(detail::Stmt s);

    // Locking (EngineLocking.cpp).
    // Before a row is read WITH LOCK: in the save's order, or a row the save holds already.
    void ask(stock::LockOrder::Stage stage, const stock::LockOrder::Key& key = {})
    {
        order.askOrReread(stage, key);
    }
    Movement lockMovement(qint64 id);
    Movement lockReversal(const Movement& corrected);
    Movement lockPlain(qint64 id, bool (*kind)(const Movement&));
    void begin();
    detail::ArticleRow& article(qint64 id);
    void lockArticle(qint64 id);
    const detail::ContractRow* contract(qint64 id) const;
    // Every row the steps change, in the fixed order: the activities, the articles, the
    // suppliers, the contracts and their lines, the milk-subsidy rows, the order line and its
    // order, the parameters (the establishment and the movement rows are already held).
    void lockRows(std::vector<detail::Step>& steps);
    // The order line a step moves, chosen among those that qualify, then locked with its order.
    void lockOrderLine(detail::Step& s);
    std::vector<OrderLineKey> qualifying(
        qint64 orderId, qint64 articleId, double delivered, double change);
    detail::OrderLineRow& orderLine(const OrderLineKey& k);

    // Effects (EngineEffects.cpp).
    // The price of the newest entry of an article, when its price is not 0, leaving out the
    // rows whose effects the operation took back and the rows it inserted.
    std::optional<double> newestEntryPrice(qint64 articleId);
    void apply(detail::Step& s);
    qint64 otherOpenLines(const OrderLineKey& k);

    // Write-back (EngineWriteBack.cpp).
    // Refuses a row dated outside the exercise year (forms::SaveRefused, kClosedYearText).
    void checkYear(const Movement& m) const;
    qint64 insertMovement(const Movement& m);
    void updateMovement(const Movement& m);
    void deleteMovement(qint64 id);
    void linkMovement(qint64 id, qint64 link);
    void flush();

    // Replay (EngineReplay.cpp).
    // The reversal row of a correction: the corrected row's columns at the correction's date,
    // the opposite quantity, linked to the corrected row.
    static Movement reversalOf(const Movement& c, const QDate& date, double stockBefore);
    // Stock after the article's last movement before `id` (0 when there is none).
    double previousStock(qint64 articleId, qint64 id);
    // One pass on the server: one block walks the rows in movement order and writes the
    // stocks before from the first that changed on.
    void replay(qint64 articleId, qint64 from, double stock);
    // The replays the steps ask for, one per article from the earliest row asked.
    void replayAfter(const std::vector<detail::Step>& steps);

    // One operation and the rows as the operations write them (MovementEngine.cpp).
    // Runs the steps of one operation: the establishment and the movement rows are locked by
    // the caller. Rows removed, unlinked or modified are written before the effects run (so
    // that the last price is looked for among the rows as they will stand), rows inserted
    // after (they take the stock before that the effects leave).
    void run(std::vector<detail::Step>& steps);
    void normalizeEntry(Movement& e) const;
    // The free flag and the price-with-taxes flag as "O"/"N", and the price not typed.
    void setPrices(Movement& e) const;
    void normalizeExit(Movement& e) const;
    static void clearEntryColumns(Movement& e);
};

} // namespace purchasing
