// safekeep's backup of an application's database (gbak, then the archive written through
// libzip) against the same by hand: gbak -b, then zip -9. Sizes in MB of table rows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <map>
#include <memory>

#include "deployment/common/ServerTools.h"
#include "deployment/safekeep/Backup.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Database.h"
#include "platform/db/Environment.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/testing/TestDatabases.h"

namespace
{

// A database of about `megabytes` MB of rows, and the safekeep database registering it.
struct Fixture {
    // Declared first because the initialiser of base calls it and members are built in declaration
    // order. It is also destroyed last, after safekeep.
    testing_db::TestDatabases dbs;
    QString base = dbs.pathOf(QStringLiteral("WinData/APP/base.fdb"));
    safekeep::SafekeepDb safekeep;
    safekeep::Module module;

    explicit Fixture(int megabytes)
    {
        QDir().mkpath(QFileInfo(base).absolutePath());
        QFile::copy(testing_db::TestDatabases::templatePath(QStringLiteral("platform")), base);
        // QFile::copy carries over the permissions of the template, so write access is set
        // explicitly before rows are added.
        QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db::Database d;
        d.attach(base, db::Credentials::suite());
        {
            // Firebird lets statements use a new table only once its creation is committed, so the
            // DDL has a save of its own, ended before the INSERT below.
            db::Save ddl(d);
            db::Query(ddl.transaction(),
                QStringLiteral("CREATE TABLE LIGNES (ID INTEGER, TXT VARCHAR(4000))"))
                .execute();
            ddl.commit();
        }
        db::Save save(d);
        db::Query q(
            save.transaction(), QStringLiteral("INSERT INTO LIGNES (ID, TXT) VALUES (:I, :T)"));
        // The fixed seed gives the same rows on each run, which keeps times and archive sizes
        // comparable.
        QRandomGenerator random(42);
        const QString words[] = { QStringLiteral("lait "), QStringLiteral("pain "),
            QStringLiteral("beurre "), QStringLiteral("pommes "), QStringLiteral("riz "),
            QStringLiteral("yaourt "), QStringLiteral("carottes "), QStringLiteral("sel ") };
        // 200 gives 52428 rows, and 0 leaves the table empty. The product is an int, so it holds
        // for sizes up to 2047.
        const int rows = megabytes * 1024 * 1024 / 4000;
        for (int i = 0; i < rows; ++i) {
            QString text;
            while (text.size() < 3990)
                text += words[random.bounded(8)] + QString::number(random.bounded(1000));
            q.setParam(QStringLiteral("I"), i);
            // The loop can overshoot the column: from 3989 characters, "carottes " and three
            // digits make 4001, hence the cut.
            q.setParam(QStringLiteral("T"), text.left(4000));
            q.execute();
        }
        save.commit();
        d.detach();
        safekeep.connect(dbs.copy(QStringLiteral("safekeep")));
        safekeep.registerBase(QStringLiteral("G"), QStringLiteral("G"), QStringLiteral("APP"),
            QStringLiteral("Application"), QString(), false, base, QString());
        module = *safekeep.module(QStringLiteral("APP"));
    }
};

// Built on first use and then shared by both benchmarks, so they back up the same base. The
// library may call a benchmark function several times to settle its iteration count, and filling
// the base again each time would be slow.
Fixture& fixture(int megabytes)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[megabytes];
    if (!f)
        f = std::make_unique<Fixture>(megabytes);
    return *f;
}

void SafekeepBackup(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    deploy::ServerTools tools;
    safekeep::Engine engine(f.safekeep, tools);
    const QString folder = f.dbs.pathOf(QStringLiteral("svg"));
    for (auto _ : state) {
        const QString zip = engine.backup(f.module, folder, QString(), false);
        // The archive is deleted off the clock, so that only the backup is timed and archives do
        // not pile up.
        state.PauseTiming();
        QFile::remove(zip);
        state.ResumeTiming();
    }
}

void GbakThenZipByHand(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    db::prepareEnvironment();
    const db::Credentials login = db::Credentials::suite();
    // Copied after prepareEnvironment, so that any variable it sets reaches the tools too.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // gbak reads its login from these two variables, which keeps the password off the command
    // line.
    env.insert(QStringLiteral("ISC_USER"), login.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), login.password);
    const QString image = f.dbs.pathOf(QStringLiteral("main/base.gbk"));
    const QString zip = f.dbs.pathOf(QStringLiteral("main/base.zip"));
    QDir().mkpath(f.dbs.pathOf(QStringLiteral("main")));
    const auto run = [&](const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(f.dbs.pathOf(QStringLiteral("main")));
        p.start(program, args);
        // -1 waits without limit; the default of 30 seconds could cut short a large backup.
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            state.SkipWithError("a tool failed");
    };
    for (auto _ : state) {
        run(deploy::ServerTools::toolsFolder() + QStringLiteral("/gbak"),
            { QStringLiteral("-b"), QStringLiteral("-v"), f.base, image });
        // The image is named relative to the working directory set in run, so the archive entry
        // carries no path.
        run(QStringLiteral("zip"),
            { QStringLiteral("-9"), QStringLiteral("-q"), zip, QStringLiteral("base.gbk") });
        // zip updates an archive that already exists, so both files go before the next pass, off
        // the clock.
        state.PauseTiming();
        QFile::remove(image);
        QFile::remove(zip);
        state.ResumeTiming();
    }
}

} // namespace

// Size 0 shows the fixed cost of a backup, against which the 200 MB figure can be read.
BENCHMARK(SafekeepBackup)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(GbakThenZipByHand)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Comes after the application object, whose construction on Unix sets the C locale from the
    // environment.
    core::keepCNumbers();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
