// main() of the benchmarks that need a widgets application: offscreen Qt, then the
// benchmarks the command line selects.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/core/NumberFormat.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::keepCNumbers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
