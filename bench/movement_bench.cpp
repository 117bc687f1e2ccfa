// The movement engine: modifying an early entry of an article that has k later movements,
// against the floor of the same updates made by one server-side block through Firebird's
// own interfaces, run in pairs in one process; their ratio is the figure to watch. Both
// sides prepare their statements outside the timed part; the commit is not timed either.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <firebird/Interface.h>

#include <map>
#include <memory>
#include <vector>

#include "bench/BareAttachment.h"
#include "bench/CpuTime.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/testing/TestDatabases.h"
#include "purchasing/engine/MovementEngine.h"

namespace
{

constexpr double EarlyQuantity = 100000;

purchasing::EngineState workingState()
{
    purchasing::EngineState s;
    s.nbDecimales = 2;
    s.domain = QStringLiteral("GAL");
    s.activity = 1;
    return s;
}

purchasing::Movement earlyEntry(qint64 id, qint64 article, qint64 supplier, double quantity)
{
    purchasing::Movement m;
    m.id = id;
    m.date = QDate(2024, 1, 8);
    m.articleId = article;
    m.supplierId = supplier;
    m.quantity = quantity;
    m.unitPrice = 2;
    m.vatRate = 5.5;
    m.free = QStringLiteral("N");
    m.withTaxes = QStringLiteral("N");
    return m;
}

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
            db::Query f(save.transaction(),
                QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE, FOU_CAHT, FOU_CATTC) "
                               "VALUES ('Primeurs', 0, 0) RETURNING FOU_ID"));
            f.execute();
            supplier = f.field(0).toInt64();
            db::Query a(save.transaction(),
                QStringLiteral(
                    "INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, FOU_ID, ART_PMP, "
                    "ART_DP, "
                    "ART_STOCKQTE, ART_QTEGC, ART_QTEAM, ART_QTEAUTRE, ART_QTELAIT, ART_QTEENTREE, "
                    "ART_QTESORTIE) VALUES ('TOM', 'Tomates', 1, 1, :F, 0, 0, 0, 0, 0, 0, 0, 0, 0) "
                    "RETURNING ART_ID"));
            a.setParam(QStringLiteral("F"), supplier);
            a.execute();
            article = a.field(0).toInt64();
            save.commit();
        }
        {
            db::Save save(d);
            purchasing::MovementEngine engine(save, workingState());
            entry = engine.addEntry(earlyEntry(0, article, supplier, EarlyQuantity));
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
// k later rows through its cursor, prepared once, through Firebird's own interfaces.
class FloorPass
{
public:
    explicit FloorPass(Fixture& f)
        : f_(f)
        , att_(f.name)
    {
        using namespace Firebird;
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        ITransaction* tra = att_.get()->startTransaction(&st, 0, nullptr);
        stmt_ = att_.get()->prepare(&st, tra, 0,
            "EXECUTE BLOCK (P_ART INTEGER = ?, P_FIRST INTEGER = ?, P_STOCK DOUBLE PRECISION = ?) "
            "AS DECLARE RUNNING DOUBLE PRECISION; DECLARE M_BEFORE DOUBLE PRECISION; "
            "BEGIN RUNNING = P_STOCK; "
            "FOR SELECT MVT_STOCKINI FROM MOUVEMENT WHERE ART_ID = :P_ART AND MVT_ID >= :P_FIRST "
            "ORDER BY MVT_ID INTO :M_BEFORE AS CURSOR LATER DO BEGIN "
            "UPDATE MOUVEMENT SET MVT_STOCKINI = :RUNNING WHERE CURRENT OF LATER; "
            "RUNNING = RUNNING - 1; END END",
            1, 0);
        tra->commit(&st);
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
        ITransaction* tra = att_.get()->startTransaction(&st, 0, nullptr);
        f_.toggled = !f_.toggled;
        *reinterpret_cast<double*>(buf_.data() + stockAt_) = EarlyQuantity + (f_.toggled ? 1 : 0);
        const double start = cpuSeconds();
        stmt_->execute(&st, tra, in_, buf_.data(), nullptr, nullptr);
        const double spent = cpuSeconds() - start;
        tra->commit(&st);
        return spent;
    }

private:
    Fixture& f_;
    bench::BareAttachment att_;
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IMessageMetadata* in_ = nullptr;
    std::vector<unsigned char> buf_;
    unsigned stockAt_ = 0;
};

// The engine's modification of the early entry (its replay over the k later movements) and
// the floor pass, in pairs: the ratio of their CPU times, so that a loaded machine weighs
// on both alike. The engine's statements are prepared and the commits made outside the
// times.
void ReplayAgainstFloor(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    FloorPass floor(f);
    db::Database d;
    d.attach(f.name, db::Credentials::suite());
    double replayTotal = 0, floorTotal = 0;
    for (auto _ : state) {
        auto save = std::make_unique<db::Save>(d);
        auto engine = std::make_unique<purchasing::MovementEngine>(*save, workingState());
        engine->prepare();
        // One unit more or less each time: every later stock before changes.
        f.toggled = !f.toggled;
        const purchasing::Movement e
            = earlyEntry(f.entry, f.article, f.supplier, EarlyQuantity + (f.toggled ? 1 : 0));
        const double start = cpuSeconds();
        engine->modifyEntry(e);
        const double replay = cpuSeconds() - start;
        save->commit();
        engine.reset();
        save.reset();
        const double pass = floor.run();
        replayTotal += replay;
        floorTotal += pass;
        state.SetIterationTime(replay + pass);
    }
    const double n = double(state.iterations());
    state.counters["k"] = double(state.range(0));
    state.counters["replay_ms"] = replayTotal / n * 1e3;
    state.counters["floor_ms"] = floorTotal / n * 1e3;
    state.counters["ratio"] = floorTotal > 0 ? replayTotal / floorTotal : 0;
}

} // namespace

BENCHMARK(ReplayAgainstFloor)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
