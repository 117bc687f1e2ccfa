// The movement engine: modifying an early entry of an article that has k later movements,
// against the floor of the same UPDATE statements (one per later movement) run bare in one
// transaction through Firebird's own interfaces. Both sides prepare their statements
// outside the timed part; the commit is not timed either.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <firebird/Interface.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/db/Environment.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/testing/TestDatabases.h"
#include "purchasing/engine/MovementEngine.h"

namespace
{

constexpr double EarlyQuantity = 100000;

purchasing::WorkingState workingState()
{
    purchasing::WorkingState s;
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

void ModifyEarlyEntry(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    db::Database d;
    d.attach(f.name, db::Credentials::suite());
    for (auto _ : state) {
        state.PauseTiming();
        auto save = std::make_unique<db::Save>(d);
        auto engine = std::make_unique<purchasing::MovementEngine>(*save, workingState());
        engine->prepare();
        // One unit more or less each time: every later stock before changes.
        f.toggled = !f.toggled;
        const purchasing::Movement e
            = earlyEntry(f.entry, f.article, f.supplier, EarlyQuantity + (f.toggled ? 1 : 0));
        state.ResumeTiming();
        engine->modifyEntry(e);
        state.PauseTiming();
        save->commit();
        engine.reset();
        save.reset();
        state.ResumeTiming();
    }
    state.counters["k"] = double(state.range(0));
}

// The floor: the k UPDATE statements of the replay, prepared once, in one transaction.
void FloorUpdates(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    db::prepareEnvironment();
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    const db::Credentials login = db::Credentials::suite();
    dpb->insertString(&st, isc_dpb_user_name, login.user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, login.password.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    IAttachment* att = master->getDispatcher()->attachDatabase(
        &st, f.name.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    IStatement* stmt
        = att->prepare(&st, tra, 0, "UPDATE MOUVEMENT SET MVT_STOCKINI = ? WHERE MVT_ID = ?", 1, 0);
    tra->commit(&st);
    IMessageMetadata* in = stmt->getInputMetadata(&st);
    std::vector<unsigned char> buf(in->getMessageLength(&st));
    const unsigned stockAt = in->getOffset(&st, 0), idAt = in->getOffset(&st, 1);
    *reinterpret_cast<short*>(buf.data() + in->getNullOffset(&st, 0)) = 0;
    *reinterpret_cast<short*>(buf.data() + in->getNullOffset(&st, 1)) = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tra = att->startTransaction(&st, 0, nullptr);
        f.toggled = !f.toggled;
        double stock = EarlyQuantity + (f.toggled ? 1 : 0);
        state.ResumeTiming();
        for (qint64 id : f.later) {
            *reinterpret_cast<double*>(buf.data() + stockAt) = stock;
            *reinterpret_cast<int*>(buf.data() + idAt) = int(id);
            stmt->execute(&st, tra, in, buf.data(), nullptr, nullptr);
            stock -= 1;
        }
        state.PauseTiming();
        tra->commit(&st);
        state.ResumeTiming();
    }
    state.counters["k"] = double(state.range(0));
    in->release();
    stmt->free(&st);
    att->detach(&st);
    dpb->dispose();
}

} // namespace

BENCHMARK(ModifyEarlyEntry)->Arg(0)->Arg(10)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(FloorUpdates)->Arg(0)->Arg(10)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
