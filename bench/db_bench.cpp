// The data layer against the bare Firebird API: fetching N rows of a stock table. And
// saves per second with a settings file of N keys: the data layer takes the login and
// the lock timeout of each save from the settings, which are read once per run, so the
// rate does not fall as the file grows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include <firebird/Interface.h>

#include "platform/db/DataSet.h"
#include "platform/db/Environment.h"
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

void FetchThroughDataSet(benchmark::State& state)
{
    db::Database d;
    d.attach(fixture().name, db::Credentials::suite());
    db::Transaction t(d);
    db::DataSet ds(t, QStringLiteral("ibdsArticles"));
    ds.setSelectSql(Select);
    ds.setParam(QStringLiteral("N"), qint64(state.range(0)));
    for (auto _ : state) {
        ds.open();
        double sum = 0;
        for (ds.first(); !ds.eof(); ds.next())
            sum += ds.value(QStringLiteral("ART_PMP")).toDouble();
        benchmark::DoNotOptimize(sum);
        ds.close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: the same statement through Firebird's own interfaces, fixed message layout.
void FetchThroughBareApi(benchmark::State& state)
{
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
        &st, fixture().name.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    const QByteArray sql
        = QString(Select).replace(QStringLiteral(":N"), QStringLiteral("?")).toUtf8();
    IStatement* stmt
        = att->prepare(&st, tra, 0, sql.constData(), 1, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* in = stmt->getInputMetadata(&st);
    IMessageMetadata* out = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> inBuf(in->getMessageLength(&st)), outBuf(out->getMessageLength(&st));
    *reinterpret_cast<int*>(inBuf.data() + in->getOffset(&st, 0)) = int(state.range(0));
    *reinterpret_cast<short*>(inBuf.data() + in->getNullOffset(&st, 0)) = 0;
    const unsigned pmp = out->getOffset(&st, 5);
    const unsigned label = out->getOffset(&st, 2);
    for (auto _ : state) {
        IResultSet* rs = stmt->openCursor(&st, tra, in, inBuf.data(), out, 0);
        double sum = 0;
        qsizetype chars = 0;
        while (rs->fetchNext(&st, outBuf.data()) == IStatus::RESULT_OK) {
            sum += *reinterpret_cast<double*>(outBuf.data() + pmp);
            const auto len = *reinterpret_cast<unsigned short*>(outBuf.data() + label);
            chars
                += QString::fromUtf8(reinterpret_cast<const char*>(outBuf.data() + label + 2), len)
                       .size();
        }
        rs->close(&st);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    out->release();
    in->release();
    stmt->free(&st);
    tra->commit(&st);
    att->detach(&st);
    dpb->dispose();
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

BENCHMARK(FetchThroughDataSet)->Arg(0)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(FetchThroughBareApi)->Arg(0)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveWithSettingsKeys)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
