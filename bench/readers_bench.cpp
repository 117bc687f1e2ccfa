// Readers of outside input against its size: the installation description files (a long line
// of braces, chains of variables), the parameter file (many drives and groups) and a launch
// script's long expression. Each should take a time in proportion to the input.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "appgate/fuzz/Harness.h"
#include "deployment/common/fuzz/Readers.h"
#include "platform/core/NumberFormat.h"

namespace
{

// Argument 0 is the smallest size that CI runs.
qsizetype sized(const benchmark::State& state, qsizetype smallest)
{
    return state.range(0) == 0 ? smallest : qsizetype(state.range(0));
}

void InfLongBraceLine(benchmark::State& state)
{
    const QByteArray file = "[Variables]\nNom: A; Valeur: a\n[Appli]\nNom: "
        + QByteArray(sized(state, 1024), '{') + "{A}\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(deploy::readAsDescriptionFile(file));
    state.SetBytesProcessed(state.iterations() * file.size());
}

// Each variable refers to the one before: `growing` adds a character at each line, which
// the reader refuses once the text grows beyond the file's proportion.
void InfChainedVariables(benchmark::State& state, bool growing)
{
    const qsizetype count = sized(state, 100);
    QByteArray file = "[Variables]\nNom: V0; Valeur: x\n";
    for (qsizetype i = 1; i < count; ++i)
        file += "Nom: V" + QByteArray::number(i) + "; Valeur: {V" + QByteArray::number(i - 1)
            + (growing ? "}x\n" : "}\n");
    file += "[Appli]\nChemin={V" + QByteArray::number(count - 1) + "}\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(deploy::readAsDescriptionFile(file));
    state.SetBytesProcessed(state.iterations() * file.size());
}

void ParamManyDrivesAndGroups(benchmark::State& state)
{
    const qsizetype count = sized(state, 100);
    QByteArray file = "[General]\nHostPlateforme=LINUX\n[Etablissements]\n";
    for (qsizetype i = 0; i < count; ++i)
        file += "Code: " + QByteArray::number(i) + "\n";
    file += "[Unites]\n";
    for (qsizetype i = 0; i < count; ++i)
        file += "Lettre: U" + QByteArray::number(i) + ":; CheminLocal: /srv/"
            + QByteArray::number(i) + "\n";
    file += "[Groupes]\n";
    for (qsizetype i = 0; i < count; ++i)
        file += "Groupe: G" + QByteArray::number(i) + "; Unite: U" + QByteArray::number(i) + ":\n";
    QTemporaryDir dir;
    for (auto _ : state)
        benchmark::DoNotOptimize(deploy::readAsParameterFile(file, dir.path()));
    state.SetBytesProcessed(state.iterations() * file.size());
}

void AppgateLongExpression(benchmark::State& state)
{
    const qsizetype terms = sized(state, 1000);
    QByteArray script = "VAR X\nX = 1";
    for (qsizetype i = 1; i < terms; ++i)
        script += " + 1";
    script += "\n";
    QTemporaryDir dir;
    for (auto _ : state) {
        const appgate::fuzz::Outcome outcome = appgate::fuzz::runSandboxed(script, dir.path());
        if (outcome.status != 0)
            state.SkipWithError("the script failed");
    }
    state.SetBytesProcessed(state.iterations() * script.size());
}

} // namespace

BENCHMARK(InfLongBraceLine)->Arg(0)->Arg(64 * 1024)->Arg(256 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InfChainedVariables, flat, false)
    ->Arg(0)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InfChainedVariables, growing, true)
    ->Arg(0)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ParamManyDrivesAndGroups)->Arg(0)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(AppgateLongExpression)->Arg(0)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
