// The stock program's start-up against its floor, in alternating pairs of processes on one
// display, each timed from its launch to its ready window: the stock program on its launch
// line through its whole start-up (the launch check, the profiles read, the rights pass, the
// stock database, the welcome dialog answered OK) on a demo installation, and a bare main
// window that makes the two attaches the program must make (the profiles and the stock
// databases). Both inherit the benchmark's environment, so both run on the same Qt platform
// plugin. Reports the median of each side and the median of the pairs' ratios with its
// spread. Argument: the number of pairs (0: one pair, for CI).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include "bench/PairedRatios.h"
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
    return launchToReady(
        QStringLiteral("startup_floor_worker"), { installation.profiles, installation.stockName });
}

void StartUp(benchmark::State& state)
{
    static Installation installation;
    const int count = std::max<int>(1, int(state.range(0)));
    bench::PairedRatios pairs;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const auto [s, f] = pairs.runPair(
                [] { return stockStart(installation); }, [] { return floorStart(installation); });
            if (s < 0 || f < 0) {
                state.SkipWithError("a start-up ended before its window was ready");
                return;
            }
        }
    }
    pairs.report(state, "stock_ms", "floor_ms", 1);
}

} // namespace

BENCHMARK(StartUp)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);
