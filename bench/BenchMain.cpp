// The benchmark program: the fixed benchmarks, and one per shipped level,
// registered once the catalogue can be read.
#include <benchmark/benchmark.h>

namespace Bench {
void RegisterLevels();
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Bench::RegisterLevels();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
