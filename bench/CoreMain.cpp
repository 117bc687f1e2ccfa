// main() of the benchmarks that need no widgets: a core application (the C library's numbers
// kept in the C conventions, as every program keeps them), then the benchmarks the command line
// selects.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "platform/core/NumberFormat.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
