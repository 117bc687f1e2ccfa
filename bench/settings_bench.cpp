// Saves per second with a settings file of N keys: the data layer takes the login and
// the lock timeout of each save from the settings, which are read once per run, so the
// rate does not fall as the file grows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/system/Settings.h"

namespace
{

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
    QTemporaryDir dir;
    const QString settings = QDir(dir.path()).filePath(QStringLiteral("registry.ini"));
    writeSettings(settings, state.range(0));
    const QByteArray previous = qgetenv("TORVEL_REGISTRY");
    qputenv("TORVEL_REGISTRY", QFile::encodeName(settings));
    sys::Settings::reload();

    const QString name = QDir(dir.path()).filePath(QStringLiteral("platform.fdb"));
    QFile::copy(
        QDir(qEnvironmentVariable("TORVEL_TEMPLATES")).filePath(QStringLiteral("platform.fdb")),
        name);
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        db::Database d;
        d.attach(name, db::Credentials::suite());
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

BENCHMARK(SaveWithSettingsKeys)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
