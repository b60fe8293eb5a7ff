// The one-off cost of building the wave tables (the 49 waves in eight levels and
// the 128 sawtooth cycles), which the first instance of a process pays at set-up.

#include "engine/wavetables/WaveTableBank.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_BuildWaveTables(benchmark::State& state) {
    std::vector<float> bank(orvik::WaveTableBank::floatCount);
    std::vector<float> saws(orvik::AuxWaveTable::floatCount);
    for (auto _ : state) {
        orvik::WaveTableBank::build(bank.data());
        orvik::AuxWaveTable::build(saws.data());
        benchmark::DoNotOptimize(bank.data());
        benchmark::DoNotOptimize(saws.data());
    }
}
BENCHMARK(BM_BuildWaveTables)->Unit(benchmark::kMillisecond);

} // namespace
