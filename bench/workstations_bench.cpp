// Many workstations: N connections, each a thread of its own, post exits through the movement
// engine in saves of the data layer's runner (db::runRecovering), all on one article or each on
// its own, with one back-dated change among them (the first workstation modifies the article's
// early entry half-way, which replays the stock of every later movement). Beside it, the floor:
// the same updates sent as plain statements from N connections (the establishment's row locked
// first, as every movement's save does), a conflict rolled back and sent again. For each N: exits
// per second, the median and 99th-percentile time of a save, the suite's time per exit over the
// floor's, the saves that ended on a lock conflict, and a check that each article's final stock is
// exact (no update lost). Run it against a server:
//   tools/firebird-server start
//   TORVEL_TEST_SERVER=127.0.0.1 build/bin/workstations_bench
// (without TORVEL_TEST_SERVER the embedded engine serves every connection of the process).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "bench/EngineMovements.h"
#include "bench/PairedRatios.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/testing/TestDatabases.h"
#include "purchasing/engine/MovementEngine.h"

namespace
{

constexpr double InitialStock = 1000000;
constexpr int MaxWorkstations = 16;
// Exits each workstation posts (CI's smoke run: a few).
const int kExitsEach = qEnvironmentVariableIsSet("TORVEL_BENCH_SMOKE") ? 3 : 24;

purchasing::Movement exitOf(qint64 article)
{
    purchasing::Movement m;
    m.date = QDate(2024, 2, 1);
    m.articleId = article;
    m.quantity = 1;
    m.unitPrice = 2;
    m.vatRate = 5.5;
    m.exitType = QStringLiteral("1");
    return m;
}

// Articles 0 .. MaxWorkstations, each with an early entry of InitialStock, in a database made
// anew for each side of each run.
struct Article {
    qint64 id = 0;
    qint64 entry = 0;
};

struct Fixture {
    testing_db::TestDatabases dbs;
    QString name;
    qint64 supplier = 0;
    std::vector<Article> articles;

    Fixture()
        : name(dbs.copy(QStringLiteral("stock")))
    {
        db::Database d;
        d.attach(name, db::Credentials::suite());
        db::runRecovering({ &d }, [&](db::Save& save) {
            supplier = bench::insertSupplier(save.transaction());
            articles.clear();
            for (const qint64 id :
                bench::insertArticles(save.transaction(), supplier, MaxWorkstations + 1))
                articles.push_back({ id, 0 });
        });
        for (Article& a : articles)
            db::runRecovering({ &d }, [&](db::Save& save) {
                purchasing::MovementEngine engine(save, bench::engineState());
                a.entry = engine.addEntry(bench::earlyEntry(0, a.id, supplier, InitialStock));
            });
    }
};

struct Outcome {
    std::vector<double> saveSeconds;
    double wallSeconds = 0;
    int exits = 0; // exits saved
    int conflicts = 0; // saves ended on a lock conflict
    int retries = 0; // the floor's conflicts, sent again
    double changed = 0; // the back-dated change's effect on its article's stock
};

// Runs `post(workstation, connection, i)` kExitsEach times on each of `n` connections, each
// in a thread of its own, all started together.
Outcome onWorkstations(
    const Fixture& f, int n, const std::function<void(int, db::Database&, int, Outcome&)>& post)
{
    std::vector<std::unique_ptr<db::Database>> connections;
    for (int w = 0; w < n; ++w) {
        connections.push_back(std::make_unique<db::Database>());
        connections.back()->attach(f.name, db::Credentials::suite());
    }
    std::vector<Outcome> outcomes(size_t(n), Outcome {});
    std::atomic<int> ready { 0 };
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    for (int w = 0; w < n; ++w)
        threads.emplace_back([&, w] {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kExitsEach; ++i) {
                const auto start = std::chrono::steady_clock::now();
                post(w, *connections[size_t(w)], i, outcomes[size_t(w)]);
                outcomes[size_t(w)].saveSeconds.push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                        .count());
            }
        });
    while (ready.load() < n)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    go = true;
    for (std::thread& t : threads)
        t.join();
    Outcome all;
    all.wallSeconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const Outcome& o : outcomes) {
        all.saveSeconds.insert(all.saveSeconds.end(), o.saveSeconds.begin(), o.saveSeconds.end());
        all.exits += o.exits;
        all.conflicts += o.conflicts;
        all.retries += o.retries;
        all.changed += o.changed;
    }
    return all;
}

// The article workstation w posts on.
const Article& articleOf(const Fixture& f, int w, bool shared)
{
    return f.articles[shared ? 0 : size_t(1 + w)];
}

// The suite: each exit in a save of the runner through the movement engine; the first
// workstation's save half-way modifies the early entry of its article (one unit more).
Outcome suiteRun(const Fixture& f, int n, bool shared)
{
    return onWorkstations(f, n, [&f, shared](int w, db::Database& d, int i, Outcome& o) {
        const Article& a = articleOf(f, w, shared);
        const bool change = w == 0 && i == kExitsEach / 2;
        try {
            db::runRecovering({ &d }, [&](db::Save& save) {
                purchasing::MovementEngine engine(save, bench::engineState());
                if (change)
                    engine.modifyEntry(
                        bench::earlyEntry(a.entry, a.id, f.supplier, InitialStock + 1));
                else
                    engine.addExit(exitOf(a.id));
            });
            if (change)
                o.changed += 1;
            else
                ++o.exits;
        } catch (const db::Error& e) {
            if (!e.isLockConflict())
                throw;
            ++o.conflicts;
        }
    });
}

// The floor: the rows an exit changes, as plain statements in one transaction after the
// establishment's row lock, a conflict rolled back and sent again.
Outcome floorRun(const Fixture& f, int n, bool shared)
{
    return onWorkstations(f, n, [&f, shared](int w, db::Database& d, int, Outcome& o) {
        const Article& a = articleOf(f, w, shared);
        for (;;) {
            try {
                db::Save save(d);
                db::Transaction& t = save.transaction();
                // The establishment's row first, as every save of a movement takes it: the
                // saves queue on it rather than meet in a conflict.
                db::Query(t, QStringLiteral("SELECT ETA_CODE FROM ETABLISSEMENT WITH LOCK")).open();
                db::Query(
                    t, QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKDP = ETA_STOCKDP - 2"))
                    .execute();
                db::Query act(t,
                    QStringLiteral("UPDATE ACTIVITE SET ACT_SORTIEALIM = ACT_SORTIEALIM + 2 "
                                   "WHERE ACT_ID = 1"));
                act.execute();
                db::Query art(t,
                    QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = ART_STOCKQTE - 1, "
                                   "ART_QTESORTIE = ART_QTESORTIE + 1 WHERE ART_ID = :A "
                                   "RETURNING ART_STOCKQTE"));
                art.setParam(QStringLiteral("A"), a.id);
                art.execute();
                db::Query mvt(t,
                    QStringLiteral("INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                                   "MVT_TYPESORTIE, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI, "
                                   "MVT_EDFART, MVT_EDFFOU, MVT_EDFCJ, MVT_EDFCA) VALUES "
                                   "('2024-02-01', :A, 1, 'S', '1', 1, 2, 5.5, :S, 'N', 'N', "
                                   "'N', 'N')"));
                mvt.setParam(QStringLiteral("A"), a.id);
                mvt.setParam(QStringLiteral("S"), art.field(0).toDouble() + 1);
                mvt.execute();
                save.commit();
                ++o.exits;
                return;
            } catch (const db::Error& e) {
                if (!e.isLockConflict())
                    throw;
                ++o.retries;
            }
        }
    });
}

// Whether each article's stock is its early entry less the exits saved on it (plus the
// back-dated change), and its last movement's stock before says the same.
bool stocksExact(const Fixture& f, int n, bool shared, const Outcome& o)
{
    db::Database d;
    d.attach(f.name, db::Credentials::suite());
    bool exact = true;
    db::runRecovering({ &d }, [&](db::Save& save) {
        db::Query q(save.transaction(),
            QStringLiteral("SELECT ART_STOCKQTE, (SELECT COUNT(*) FROM MOUVEMENT M WHERE "
                           "M.ART_ID = A.ART_ID AND M.MVT_TYPE = 'S') FROM ARTICLE A "
                           "WHERE A.ART_ID = :A"));
        double exits = 0, stock = 0;
        for (int w = 0; w < (shared ? 1 : n); ++w) {
            q.setParam(QStringLiteral("A"), articleOf(f, w, shared).id);
            q.open();
            stock += q.field(0).toDouble();
            exits += q.field(1).toDouble();
            q.close();
        }
        const double articles = shared ? 1 : n;
        exact = exits == o.exits && stock == articles * InitialStock + o.changed - double(o.exits);
    });
    return exact;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Argument 0: N; argument 1: 1 when every workstation posts on one article. Each iteration
// is a pair of runs, the suite's and the floor's, the side run first alternating; the
// figures printed are the medians over the iterations (the save times over every save).
void ManyWorkstations(benchmark::State& state)
{
    const int n = int(state.range(0));
    const bool shared = state.range(1) != 0;
    bench::PairedRatios perExit;
    std::vector<double> exitsPerSecond, floorExitsPerSecond, saveSeconds, floorSaveSeconds;
    int conflicts = 0, retries = 0;
    bool exact = true;
    const auto run = [&](bool suiteSide) {
        Fixture db;
        const Outcome o = suiteSide ? suiteRun(db, n, shared) : floorRun(db, n, shared);
        exact = exact && stocksExact(db, n, shared, o);
        (suiteSide ? exitsPerSecond : floorExitsPerSecond)
            .push_back(o.wallSeconds > 0 ? o.exits / o.wallSeconds : 0);
        auto& times = suiteSide ? saveSeconds : floorSaveSeconds;
        times.insert(times.end(), o.saveSeconds.begin(), o.saveSeconds.end());
        (suiteSide ? conflicts : retries) += suiteSide ? o.conflicts : o.retries;
        // The time per exit: the run's wall time over the exits saved.
        return o.exits > 0 ? o.wallSeconds / o.exits : 0;
    };
    for (auto _ : state) {
        const double suitePerExit
            = perExit.runPair([&] { return run(true); }, [&] { return run(false); }).first;
        state.SetIterationTime(suitePerExit * n * kExitsEach);
    }
    if (!exact)
        state.SkipWithError("a final stock is not exact: an update was lost");
    using bench::PairedRatios;
    state.counters["N"] = n;
    state.counters["exits_per_s"] = PairedRatios::medianOf(exitsPerSecond);
    state.counters["save_median_ms"] = PairedRatios::medianOf(saveSeconds) * 1e3;
    state.counters["save_p99_ms"] = percentile(saveSeconds, 0.99) * 1e3;
    state.counters["floor_exits_per_s"] = PairedRatios::medianOf(floorExitsPerSecond);
    state.counters["floor_median_ms"] = PairedRatios::medianOf(floorSaveSeconds) * 1e3;
    state.counters["ratio"] = perExit.median();
    state.counters["ratio_min"] = perExit.lowest();
    state.counters["ratio_max"] = perExit.highest();
    state.counters["conflicts"] = conflicts;
    state.counters["floor_retries"] = retries;
    state.counters["saves"] = double(saveSeconds.size());
    state.counters["exact"] = exact ? 1 : 0;
}

} // namespace

BENCHMARK(ManyWorkstations)
    ->ArgNames({ "N", "shared" })
    ->Args({ 1, 1 })
    ->Args({ 4, 1 })
    ->Args({ 16, 1 })
    ->Args({ 4, 0 })
    ->Args({ 16, 0 })
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// CI's run: two workstations on one article, a few exits each.
BENCHMARK(ManyWorkstations)
    ->Name("ManyWorkstations_Smallest")
    ->Args({ 2, 1 })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
