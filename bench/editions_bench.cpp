// The entries list of a year through its report holder: the statement, its reading on the
// main data module and the handlers of the report, written to a PDF file, for N movements of
// the period (the engine-level list of report_bench.cpp beside it).
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "editions/lists/TrbListeEntrees.h"
#include "platform/db/Save.h"
#include "platform/testing/TestDatabases.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"

namespace
{

// The CI's smoke run (smallest size only) needs no more than a few rows.
const int kLargest = qEnvironmentVariableIsSet("TORVEL_BENCH_SMOKE") ? 200 : 20000;

// The movement i falls on this day: the year's movements in date order.
QDate dayOf(int i)
{
    return QDate(2026, 1, 1).addDays((i - 1) * 360 / kLargest);
}

// One stock database with kLargest entries, corrections and adjustments, made once per run.
struct Fixture {
    testing_db::TestDatabases dbs;
    QString name = dbs.copy(QStringLiteral("stock"));
    Fixture()
    {
        db::Database d;
        d.attach(name, db::Credentials::suite());
        db::Save save(d);
        db::Query fou(save.transaction(),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (:I, :L)"));
        for (int i = 1; i <= 40; ++i) {
            fou.setParam(QStringLiteral("I"), i);
            fou.setParam(QStringLiteral("L"),
                QStringLiteral("Fournisseur n° %1 é").arg(i, 2, 10, QLatin1Char('0')));
            fou.execute();
        }
        db::Query art(save.transaction(),
            QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_LIBELLE, ART_CODE, UNI_ID, TVA_ID) "
                           "VALUES (:I, :L, :C, 1, 1)"));
        for (int i = 1; i <= 300; ++i) {
            art.setParam(QStringLiteral("I"), i);
            art.setParam(QStringLiteral("L"), QStringLiteral("Crème fraîche n° %1").arg(i));
            art.setParam(QStringLiteral("C"), QString::number(100000 + i));
            art.execute();
        }
        db::Query mvt(save.transaction(),
            QStringLiteral("INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, "
                           "MVT_TYPE, MVT_TYPECORR, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_RRR, "
                           "MVT_ESCOMPTE, MVT_STOCKINI, MVT_OBSERVATION) "
                           "VALUES (:I, :D, :A, 1, :F, :T, :TC, :Q, :P, 5.5, :R, 0, :S, :O)"));
        for (int i = 1; i <= kLargest; ++i) {
            const bool correction = i % 25 == 0;
            mvt.setParam(QStringLiteral("I"), i);
            mvt.setParam(QStringLiteral("D"), dayOf(i));
            mvt.setParam(QStringLiteral("A"), 1 + i % 300);
            mvt.setParam(QStringLiteral("F"), correction ? db::Value() : db::Value(1 + i % 40));
            mvt.setParam(
                QStringLiteral("T"), correction ? QStringLiteral("C") : QStringLiteral("E"));
            mvt.setParam(
                QStringLiteral("TC"), correction ? db::Value(QStringLiteral("P")) : db::Value());
            mvt.setParam(QStringLiteral("Q"), 1.5 + i % 17);
            mvt.setParam(QStringLiteral("P"), 0.75 + (i % 1000) * 1.25);
            mvt.setParam(QStringLiteral("R"), double(i % 3));
            mvt.setParam(QStringLiteral("S"), double(i % 50));
            mvt.setParam(QStringLiteral("O"),
                i % 7 ? QString() : QStringLiteral("Livraison partielle, à revoir"));
            mvt.execute();
        }
        save.commit();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// 0 is the smoke run's size: a hundred movements (an empty list would say so in a box).
int movementsOf(const benchmark::State& state)
{
    return qMin(state.range(0) == 0 ? 100 : int(state.range(0)), kLargest);
}

// The list by date and supplier, with the totals per supplier, of the first movements.
stock::DatedChoice firstMovements(int movements)
{
    stock::DatedChoice choice;
    choice.edition = 1;
    choice.start = QDate(2026, 1, 1);
    choice.end = dayOf(movements);
    return choice;
}

stock::WorkingState workingState()
{
    stock::WorkingState working;
    working.FAnneeExercice = QStringLiteral("2026");
    working.FDateTravail = QStringLiteral("31/12/2026");
    return working;
}

void EntriesListToPdf(benchmark::State& state)
{
    const int movements = movementsOf(state);
    stock::TdmMain dm(fixture().name);
    stock::WorkingState working = workingState();
    const stock::DatedChoice choice = firstMovements(movements);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("entrees.pdf"));
    int pages = 0;
    for (auto _ : state) {
        stock::TrbListeEntrees holder(working, dm, choice);
        if (holder.modalResult() == forms::mrOk) {
            if (!holder.report().exportPdf(path))
                state.SkipWithError("the PDF could not be written");
            pages = holder.report().pageCount();
        }
        holder.annule();
    }
    state.counters["pages"] = pages;
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
    state.SetItemsProcessed(state.iterations() * movements);
}

// The holder's reading alone: its statement run and fetched.
void EntriesListReading(benchmark::State& state)
{
    const int movements = movementsOf(state);
    stock::TdmMain dm(fixture().name);
    stock::WorkingState working = workingState();
    const stock::DatedChoice choice = firstMovements(movements);
    for (auto _ : state) {
        stock::TrbListeEntrees holder(working, dm, choice);
        benchmark::DoNotOptimize(holder.dataSet().recordCount());
        holder.annule();
    }
    state.SetItemsProcessed(state.iterations() * movements);
}

// The reading and the layout (handlers, pagination), without writing the pages.
void EntriesListLayout(benchmark::State& state)
{
    const int movements = movementsOf(state);
    stock::TdmMain dm(fixture().name);
    stock::WorkingState working = workingState();
    const stock::DatedChoice choice = firstMovements(movements);
    for (auto _ : state) {
        stock::TrbListeEntrees holder(working, dm, choice);
        benchmark::DoNotOptimize(holder.report().layout().pageCount());
        holder.annule();
    }
    state.SetItemsProcessed(state.iterations() * movements);
}

} // namespace

BENCHMARK(EntriesListReading)
    ->Arg(0)
    ->Arg(20000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EntriesListLayout)
    ->Arg(0)
    ->Arg(20000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EntriesListToPdf)
    ->Arg(0)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
