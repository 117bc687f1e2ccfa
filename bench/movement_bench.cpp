// The movement engine: modifying an early entry of an article that has k later movements,
// against the floor of the same updates made by one server-side block through Firebird's
// own interfaces, run in alternating pairs in one process; the median of the pairs' ratios
// (with its spread) is the figure to watch. Both sides prepare their statements outside the
// timed part; the commit is not timed either. The replay's side is the whole modification:
// its locking reads and the writes of the entry, the article and the establishment (about ten
// statements, a fixed cost that weighs at small k), then the pass over the later rows.
//
// Both sides stand in the same place: one attachment, a transaction of the save's kind
// (read committed) each. A read-committed transaction of the embedded engine (classic mode)
// collects the back versions of the transactions its own attachment has seen end: after a
// pass of another attachment it leaves them, and the next pass of its own attachment
// collects two versions a row, at about twice the cost. On two attachments a pass would cost
// what the pass before it left, whichever side ran it; on one, each pass collects the one
// version the pass before it left.
#include <benchmark/benchmark.h>

#include <firebird/Interface.h>

#include <map>
#include <memory>
#include <vector>

#include "bench/CpuTime.h"
#include "bench/EngineMovements.h"
#include "bench/PairedRatios.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "platform/testing/TestDatabases.h"
#include "purchasing/engine/MovementEngine.h"
#include "purchasing/engine/StockEffects.h"

namespace
{

constexpr double EarlyQuantity = 100000;

// A database whose article has an early entry followed by k exits of 1, made once per k.
struct Fixture {
    testing_db::TestDatabases dbs;
    QString name = dbs.copy(QStringLiteral("stock"));
    qint64 article = 0, supplier = 0, entry = 0;
    std::vector<qint64> later;
    bool toggled = false;

    explicit Fixture(int k)
    {
        db::Database d;
        d.attach(name, db::Credentials::suite());
        {
            db::Save save(d);
            supplier = bench::insertSupplier(save.transaction());
            article = bench::insertArticles(save.transaction(), supplier, 1).front();
            save.commit();
        }
        {
            db::Save save(d);
            purchasing::MovementEngine engine(save, bench::engineState());
            entry = engine.addEntry(bench::earlyEntry(0, article, supplier, EarlyQuantity));
            save.commit();
        }
        // The later movements are written as history: the engine's figures for them do not
        // matter here, only their number and their stock before.
        db::Save save(d);
        db::Query q(save.transaction(),
            QStringLiteral(
                "INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_TYPESORTIE, "
                "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI, MVT_EDFART, MVT_EDFFOU, MVT_EDFCJ, "
                "MVT_EDFCA) VALUES (:D, :A, 1, 'S', '1', 1, 2, 5.5, :S, 'N', 'N', 'N', 'N') "
                "RETURNING MVT_ID"));
        q.setParam(QStringLiteral("D"), QDate(2024, 2, 1));
        q.setParam(QStringLiteral("A"), article);
        for (int i = 0; i < k; ++i) {
            q.setParam(QStringLiteral("S"), EarlyQuantity - i);
            q.execute();
            later.push_back(q.field(0).toInt64());
        }
        db::Query u(save.transaction(),
            QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = :S WHERE ART_ID = :A"));
        u.setParam(QStringLiteral("S"), EarlyQuantity - k);
        u.setParam(QStringLiteral("A"), article);
        u.execute();
        save.commit();
    }
};

Fixture& fixture(int k)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[k];
    if (!f)
        f = std::make_unique<Fixture>(k);
    return *f;
}

using bench::cpuSeconds;

// The floor: the cheapest server-side pass doing the replay's updates, one block walking the
// k later rows through its cursor, prepared once, through Firebird's own interfaces on the
// replay's attachment, in a save's transaction. Like any pass that does not know the rows
// beforehand, it carries the running stock by each row's signed quantity, read from the row
// (its kind and quantity, signed by the stock rule's one expression); it writes every row,
// where the replay first passes over the rows whose stock before holds.
class FloorPass
{
public:
    FloorPass(Fixture& f, db::Database& d)
        : f_(f)
        , d_(d)
    {
        using namespace Firebird;
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        db::Transaction prepared(d);
        prepared.ensureActive();
        const QByteArray sql = QStringLiteral(
            "EXECUTE BLOCK (P_ART INTEGER = ?, P_FIRST INTEGER = ?, "
            "P_STOCK DOUBLE PRECISION = ?) AS DECLARE RUNNING DOUBLE PRECISION; "
            "DECLARE M_BEFORE DOUBLE PRECISION; DECLARE M_CHANGE DOUBLE PRECISION; "
            "BEGIN RUNNING = P_STOCK; "
            "FOR SELECT MVT_STOCKINI, (%1) * MVT_QUANTITE AS M_CHANGE FROM MOUVEMENT "
            "WHERE ART_ID = :P_ART AND MVT_ID >= :P_FIRST ORDER BY MVT_ID "
            "INTO :M_BEFORE, :M_CHANGE AS CURSOR LATER DO BEGIN "
            "UPDATE MOUVEMENT SET MVT_STOCKINI = :RUNNING WHERE CURRENT OF LATER; "
            "RUNNING = RUNNING + M_CHANGE; END END")
                                   .arg(purchasing::runningStockSignSql(
                                       QStringLiteral("MVT_TYPE"), QStringLiteral("MVT_TYPECORR")))
                                   .toUtf8();
        stmt_ = d.handle()->prepare(&st, prepared.handle(), 0, sql.constData(), 1, 0);
        prepared.commit();
        in_ = stmt_->getInputMetadata(&st);
        buf_.assign(in_->getMessageLength(&st), 0);
        for (unsigned i = 0; i < 3; ++i)
            *reinterpret_cast<short*>(buf_.data() + in_->getNullOffset(&st, i)) = 0;
        *reinterpret_cast<int*>(buf_.data() + in_->getOffset(&st, 0)) = int(f.article);
        *reinterpret_cast<int*>(buf_.data() + in_->getOffset(&st, 1))
            = f.later.empty() ? int(f.entry + 1) : int(f.later.front());
        stockAt_ = in_->getOffset(&st, 2);
    }
    ~FloorPass()
    {
        using namespace Firebird;
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        in_->release();
        stmt_->free(&st);
    }
    // One pass in a transaction of its own; the CPU time of the block alone.
    double run()
    {
        using namespace Firebird;
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        db::Save save(d_);
        save.transaction().ensureActive();
        f_.toggled = !f_.toggled;
        *reinterpret_cast<double*>(buf_.data() + stockAt_) = EarlyQuantity + (f_.toggled ? 1 : 0);
        const double start = cpuSeconds();
        stmt_->execute(&st, save.transaction().handle(), in_, buf_.data(), nullptr, nullptr);
        const double spent = cpuSeconds() - start;
        save.commit();
        return spent;
    }

private:
    Fixture& f_;
    db::Database& d_;
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IMessageMetadata* in_ = nullptr;
    std::vector<unsigned char> buf_;
    unsigned stockAt_ = 0;
};

// The engine's modification of the early entry (its replay over the k later movements),
// prepared in a save of its own, then timed; the commit is not.
class ReplayPass
{
public:
    ReplayPass(Fixture& f, db::Database& d)
        : f_(f)
        , d_(d)
    {
    }
    double run()
    {
        db::Save save(d_);
        purchasing::MovementEngine engine(save, bench::engineState());
        engine.prepare();
        // One unit more or less each time: every later stock before changes.
        f_.toggled = !f_.toggled;
        const purchasing::Movement e = bench::earlyEntry(
            f_.entry, f_.article, f_.supplier, EarlyQuantity + (f_.toggled ? 1 : 0));
        const double start = cpuSeconds();
        engine.modifyEntry(e);
        const double spent = cpuSeconds() - start;
        save.commit();
        return spent;
    }

private:
    Fixture& f_;
    db::Database& d_;
};

// The replay and the floor pass in pairs, the median ratio of their CPU times with its
// spread. Within a pair both passes stand in the same place, the side run first alternating
// from pair to pair (a pair that starts with the replay follows one that ended with it, and
// the other way round), and the median ratio of each place is printed beside the overall
// one. A first pair, not counted, warms the attachment up.
void ReplayAgainstFloor(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    db::Database d;
    d.attach(f.name, db::Credentials::suite());
    FloorPass floor(f, d);
    ReplayPass replay(f, d);
    // Ended by the replay: the first pair, which starts with it, has both passes after it.
    floor.run();
    replay.run();
    bench::PairedRatios pairs, bothAfterReplay, bothAfterFloor;
    // Seven pairs at least, for a median (CI's run at k = 0: one).
    const int pairsPerIteration = state.range(0) == 0 ? 1 : 7;
    for (auto _ : state) {
        double spent = 0;
        for (int i = 0; i < pairsPerIteration; ++i) {
            const bool afterReplay = pairs.first();
            const auto [replayed, pass]
                = pairs.runPair([&] { return replay.run(); }, [&] { return floor.run(); });
            (afterReplay ? bothAfterReplay : bothAfterFloor).add(replayed, pass);
            spent += replayed + pass;
        }
        state.SetIterationTime(spent);
    }
    state.counters["k"] = double(state.range(0));
    pairs.report(state, "replay_ms", "floor_ms");
    // The two places apart: a pass after a replay, a pass after a floor pass.
    state.counters["ratio_after_replay"] = bothAfterReplay.median();
    state.counters["ratio_after_floor"] = bothAfterFloor.median();
}

} // namespace

BENCHMARK(ReplayAgainstFloor)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
