// The data layer against the bare Firebird API: fetching N rows of a stock table, in pairs,
// and the ratio of their CPU times. And
// saves per second with a settings file of N keys: the data layer takes the login and
// the lock timeout of each save from the settings, which are read once per run, so the
// rate does not fall as the file grows.
#include <benchmark/benchmark.h>

#include <QFile>

#include <firebird/Interface.h>

#include <memory>

#include "bench/BareAttachment.h"
#include "bench/CpuTime.h"
#include "bench/PairedRatios.h"
#include "platform/db/DataSet.h"
#include "platform/db/Save.h"
#include "platform/system/Settings.h"
#include "platform/testing/TestDatabases.h"

namespace
{

// One database with the rows of the largest size, made once per run.
struct Fixture {
    testing_db::TestDatabases dbs;
    QString name = dbs.copy(QStringLiteral("stock"));
    explicit Fixture(int rows)
    {
        db::Database d;
        d.attach(name, db::Credentials::suite());
        db::Save save(d);
        db::Query q(save.transaction(),
            QStringLiteral("INSERT INTO ARTICLE (ART_LIBELLE, ART_CODE, UNI_ID, TVA_ID, "
                           "ART_STOCKQTE, ART_PMP) "
                           "VALUES (:L, :C, 1, 1, :Q, :P)"));
        for (int i = 0; i < rows; ++i) {
            q.setParam(QStringLiteral("L"), QStringLiteral("Article n° %1 é").arg(i));
            q.setParam(QStringLiteral("C"), QString::number(i));
            q.setParam(QStringLiteral("Q"), i * 0.5);
            q.setParam(QStringLiteral("P"), 1.25 + i);
            q.execute();
        }
        save.commit();
    }
};

Fixture& fixture()
{
    static Fixture f(20000);
    return f;
}

const QString Select = QStringLiteral("SELECT ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, ART_STOCKQTE, "
                                      "ART_PMP FROM ARTICLE WHERE ART_ID <= :N");

using bench::cpuSeconds;

// The data layer's side: the dataset opened on the statement, every row read.
class DataSetFetch
{
public:
    explicit DataSetFetch(qint64 rows)
    {
        d_.attach(fixture().name, db::Credentials::suite());
        t_ = std::make_unique<db::Transaction>(d_);
        ds_ = std::make_unique<db::DataSet>(*t_, QStringLiteral("ibdsArticles"));
        ds_->setSelectSql(Select);
        ds_->setParam(QStringLiteral("N"), rows);
    }
    double run()
    {
        ds_->open();
        double sum = 0;
        for (ds_->first(); !ds_->eof(); ds_->next())
            sum += ds_->value(QStringLiteral("ART_PMP")).toDouble();
        benchmark::DoNotOptimize(sum);
        ds_->close();
        return sum;
    }

private:
    db::Database d_;
    std::unique_ptr<db::Transaction> t_;
    std::unique_ptr<db::DataSet> ds_;
};

// The floor: the same statement through Firebird's own interfaces, fixed message layout,
// each column of each row decoded (texts to QString) and dropped.
class BareFetch
{
public:
    explicit BareFetch(qint64 rows)
        : att_(fixture().name)
    {
        using namespace Firebird;
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        // The data layer's default transaction (read committed, record versions, wait with
        // the suite's lock timeout): the engine reads the rows alike on both sides.
        static const unsigned char tpb[]
            = { isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_write,
                  isc_tpb_wait, isc_tpb_lock_timeout, 4, 10, 0, 0, 0 };
        tra_ = att_.get()->startTransaction(&st, sizeof tpb, tpb);
        const QByteArray sql
            = QString(Select).replace(QStringLiteral(":N"), QStringLiteral("?")).toUtf8();
        stmt_ = att_.get()->prepare(
            &st, tra_, 0, sql.constData(), 1, IStatement::PREPARE_PREFETCH_METADATA);
        in_ = stmt_->getInputMetadata(&st);
        out_ = stmt_->getOutputMetadata(&st);
        inBuf_.assign(in_->getMessageLength(&st), 0);
        outBuf_.assign(out_->getMessageLength(&st), 0);
        *reinterpret_cast<int*>(inBuf_.data() + in_->getOffset(&st, 0)) = int(rows);
        *reinterpret_cast<short*>(inBuf_.data() + in_->getNullOffset(&st, 0)) = 0;
        for (unsigned i = 0; i < 6; ++i) {
            at_[i] = out_->getOffset(&st, i);
            nullAt_[i] = out_->getNullOffset(&st, i);
        }
    }
    ~BareFetch()
    {
        using namespace Firebird;
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        out_->release();
        in_->release();
        stmt_->free(&st);
        tra_->commit(&st);
    }
    double run()
    {
        using namespace Firebird;
        ThrowStatusWrapper st(fb_get_master_interface()->getStatus());
        IResultSet* rs = stmt_->openCursor(&st, tra_, in_, inBuf_.data(), out_, 0);
        const unsigned char* b = outBuf_.data();
        double sum = 0;
        qsizetype chars = 0;
        const auto isNull = [&](int i) { return *reinterpret_cast<const short*>(b + nullAt_[i]); };
        const auto text = [&](int i) {
            const auto len = *reinterpret_cast<const unsigned short*>(b + at_[i]);
            return QString::fromUtf8(reinterpret_cast<const char*>(b + at_[i] + 2), len);
        };
        while (rs->fetchNext(&st, outBuf_.data()) == IStatus::RESULT_OK) {
            const qint64 id = *reinterpret_cast<const int*>(b + at_[0]);
            const QString code = isNull(1) ? QString() : text(1);
            const QString label = isNull(2) ? QString() : text(2);
            const qint64 unit = *reinterpret_cast<const int*>(b + at_[3]);
            const double qty = isNull(4) ? 0 : *reinterpret_cast<const double*>(b + at_[4]);
            const double pmp = isNull(5) ? 0 : *reinterpret_cast<const double*>(b + at_[5]);
            sum += pmp + qty + double(id + unit);
            chars += code.size() + label.size();
        }
        rs->close(&st);
        benchmark::DoNotOptimize(chars);
        return sum;
    }

private:
    bench::BareAttachment att_;
    Firebird::ITransaction* tra_ = nullptr;
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IMessageMetadata* in_ = nullptr;
    Firebird::IMessageMetadata* out_ = nullptr;
    std::vector<unsigned char> inBuf_, outBuf_;
    unsigned at_[6] {}, nullAt_[6] {};
};

// The dataset's fetch and the bare API's fetch of the same rows in alternating pairs: the
// median ratio of their CPU times with its spread, so that a loaded machine weighs on both
// alike.
void FetchPairs(benchmark::State& state)
{
    DataSetFetch dataSet(state.range(0));
    BareFetch bare(state.range(0));
    // A first pair, not counted, warms both sides up.
    dataSet.run();
    bare.run();
    bench::PairedRatios pairs;
    const auto timed = [](auto& side) {
        const double start = cpuSeconds();
        side.run();
        return cpuSeconds() - start;
    };
    for (auto _ : state) {
        const auto [viaDataSet, viaApi]
            = pairs.runPair([&] { return timed(dataSet); }, [&] { return timed(bare); });
        state.SetIterationTime(viaDataSet + viaApi);
    }
    pairs.report(state, "dataset_ms", "bare_ms");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A settings file of `keys` values beside the suite's own, as an installation that has
// gathered entries over the years would hold.
void writeSettings(const QString& path, qint64 keys)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Pelgar\\Database\\LockTimeout=10\n");
    QByteArray chunk;
    for (qint64 i = 0; i < keys; ++i) {
        chunk += "SOFTWARE\\Pelgar\\Historique\\Entree" + QByteArray::number(i) + "=valeur "
            + QByteArray::number(i) + '\n';
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
}

void SaveWithSettingsKeys(benchmark::State& state)
{
    testing_db::TestDatabases dbs;
    const QString settings = dbs.pathOf(QStringLiteral("registry.ini"));
    writeSettings(settings, state.range(0));
    const QByteArray previous = qgetenv("TORVEL_REGISTRY");
    qputenv("TORVEL_REGISTRY", QFile::encodeName(settings));
    sys::Settings::reload();

    {
        db::Database d;
        d.attach(dbs.copy(QStringLiteral("platform")), db::Credentials::suite());
        {
            db::Save save(d);
            db::Query(save.transaction(),
                QStringLiteral("INSERT INTO ETABLISSEMENT (ETA_CODE, ETA_STOCKTTCINI) VALUES "
                               "('GAL', 0)"))
                .execute();
            save.commit();
        }
        double total = 0;
        for (auto _ : state) {
            db::Save save(d);
            db::Query q(save.transaction(),
                QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKTTCINI = :T"));
            q.setParam(QStringLiteral("T"), total += 1.5);
            q.execute();
            save.commit();
        }
        state.SetItemsProcessed(state.iterations());
    }
    if (previous.isNull())
        qunsetenv("TORVEL_REGISTRY");
    else
        qputenv("TORVEL_REGISTRY", previous);
    sys::Settings::reload();
}

} // namespace

BENCHMARK(FetchPairs)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SaveWithSettingsKeys)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
