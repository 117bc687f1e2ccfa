// The stock program's start-up against its floor, in alternating pairs of processes on one
// display, each timed from its launch to its ready window: the stock program on its launch
// line through its whole start-up (the launch check, the profiles read, the rights pass, the
// stock database, the welcome dialog answered OK) on a demo installation, and a bare main
// window that attaches the same stock database once. Both inherit the benchmark's
// environment, so both run on the same Qt platform plugin. Reports the median of each side
// and their ratio. Argument: the number of pairs (0: one pair, for CI).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/system/Settings.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"
#include "rights/demo/DemoUser.h"
#include "rights/toolbox/LaunchToken.h"
#include "stock/demo/DemoStock.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"

namespace
{

// A demo installation: an establishment, its food installation on a seeded stock database,
// the demo user with every right of the domain, the settings pointing at it.
struct Installation {
    QTemporaryDir dir;
    testing_db::TestDatabases dbs;
    QString profiles = dbs.copy(QStringLiteral("profiles"));
    QString stockName = dbs.copy(QStringLiteral("stock"));

    Installation()
    {
        qputenv("TORVEL_REGISTRY",
            QDir(dir.path()).filePath(QStringLiteral("registry.ini")).toLocal8Bit());
        sys::Settings::setValue(sys::keys::Pelgar, sys::keys::ProfilesPath, profiles);
        auto p = testing_db::attached(profiles, QStringLiteral("PROFILS"));
        testing_db::exec(*p,
            { QStringLiteral("INSERT INTO ETAB (ETAB_ID, UAJ, ACA_CODE, SIG_CODE, LIBELLE, VILLE) "
                             "VALUES (10, '0440001A', 1, 'LYC', 'Lycée Clemenceau', 'NANTES')") });
        testing_db::exec(*p,
            QStringLiteral("INSERT INTO INSTALLATION (ETAB_ID, DOMAINE_ID, FIC_BASE, FIC_EXE, "
                           "FIC_AIDE, VERSION) VALUES (10, 2, :BASE, '/opt/torvel/bin/stock', "
                           "'', 'V5.0')"),
            { { QStringLiteral("BASE"), stockName } });
        rights::demo::installDemoUser(*p, QStringLiteral("0440001A"), QStringLiteral("DEMO"),
            QStringLiteral("DEMO1234"), QStringLiteral("/opt/torvel/bin/stock"));
        using namespace globale;
        gLogin = QStringLiteral("DEMO");
        gEtabId = 10;
        gCodeDomaine = CodeDomaineAlimentaire;
        gUAJ = QStringLiteral("0440001A");
        gUtilisateurId = testing_db::scalar(
            *p, QStringLiteral("SELECT UTILISATEUR_ID FROM UTILISATEUR WHERE LOGIN = 'DEMO'"))
                             .toInt();
        {
            stock::TdmMain dm(stockName);
            stock::WorkingState state;
            stock::demo::seedDemoStock(dm, state, core::Clock::today());
        }
        // No recovery question.
        auto s = testing_db::attached(stockName);
        testing_db::exec(*s, { QStringLiteral("UPDATE ETABLISSEMENT SET ETA_RECUP = 'A'") });
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The milliseconds from a worker's launch to its "ready" line; -1 if it ends without it.
double launchToReady(const QString& worker, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + worker, arguments);
    double elapsed = -1;
    while (elapsed < 0 && process.waitForReadyRead(60000)) {
        while (process.canReadLine())
            if (process.readLine().trimmed() == "ready")
                elapsed = double(timer.nsecsElapsed()) / 1e6;
    }
    process.waitForFinished(60000);
    return elapsed;
}

// The stock program started as the launcher starts it: its six arguments and a fresh
// one-time token in its environment.
double stockStart(const Installation& installation)
{
    QString token;
    {
        auto profiles = testing_db::attached(installation.profiles, QStringLiteral("PROFILS"));
        token = rights::issueLaunchToken(*profiles, globale::gUtilisateurId, globale::gEtabId);
    }
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(rights::kLaunchTokenVariable), token);
    return launchToReady(QStringLiteral("startup_stock_worker"),
        { globale::gLogin, rights::kLaunchTokenPlaceholder, QString::number(globale::gEtabId),
            globale::gCodeDomaine, globale::gUAJ, QString::number(globale::gUtilisateurId) },
        environment);
}

double floorStart(const Installation& installation)
{
    return launchToReady(QStringLiteral("startup_floor_worker"), { installation.stockName });
}

void StartUp(benchmark::State& state)
{
    static Installation installation;
    const int pairs = std::max<int>(1, int(state.range(0)));
    std::vector<double> stockMs, floorMs;
    for (auto _ : state) {
        for (int i = 0; i < pairs; ++i) {
            const double s = stockStart(installation), f = floorStart(installation);
            if (s < 0 || f < 0) {
                state.SkipWithError("a start-up ended before its window was ready");
                return;
            }
            stockMs.push_back(s);
            floorMs.push_back(f);
        }
    }
    const double s = median(stockMs), f = median(floorMs);
    state.counters["stock_ms"] = s;
    state.counters["floor_ms"] = f;
    state.counters["ratio"] = f > 0 ? s / f : 0;
}

} // namespace

BENCHMARK(StartUp)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);
