// The stock program's start-up against its floor, in alternating pairs on one display: the
// main window through its whole start-up (the profiles read, the rights pass, the stock
// database, the welcome dialog answered OK) on a demo installation, and a bare main window
// that attaches the same stock database once. Reports the median of each side and their
// ratio. Argument: the number of pairs (0: one pair, for CI).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/db/Database.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"
#include "rights/demo/DemoUser.h"
#include "stockcore/app/TfmAccueil.h"
#include "stockcore/app/TfmMain.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/demo/DemoStock.h"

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

double stockStart()
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmAccueil"),
        [](QDialog& d) { dynamic_cast<stock::TfmAccueil&>(d).btnOK->click(); });
    globale::gTitreApplication = QStringLiteral("TORVEL GAL DEMO 10");
    QElapsedTimer timer;
    timer.start();
    stock::TfmMain main;
    if (!main.FormCreate())
        return -1;
    main.show();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

double floorStart(const QString& stockName)
{
    QElapsedTimer timer;
    timer.start();
    QMainWindow window;
    db::Database d;
    d.attach(stockName, db::Credentials::suite());
    window.show();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

void StartUp(benchmark::State& state)
{
    static Installation installation;
    const int pairs = std::max<int>(1, int(state.range(0)));
    std::vector<double> stockMs, floorMs;
    for (auto _ : state) {
        for (int i = 0; i < pairs; ++i) {
            const double s = stockStart();
            if (s < 0) {
                state.SkipWithError("the stock start-up stopped");
                return;
            }
            stockMs.push_back(s);
            floorMs.push_back(floorStart(installation.stockName));
        }
    }
    const double s = median(stockMs), f = median(floorMs);
    state.counters["stock_ms"] = s;
    state.counters["floor_ms"] = f;
    state.counters["ratio"] = f > 0 ? s / f : 0;
}

} // namespace

BENCHMARK(StartUp)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);
