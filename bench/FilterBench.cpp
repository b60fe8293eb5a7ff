// The filter models' cost per sample (one stereo voice slot, 128-sample blocks
// at 44.1 kHz, the cutoff sweeping so the coefficients change every sample).

#include "engine/filters/ComboFilter.h"
#include "engine/filters/DizerozFilter.h"
#include "engine/filters/RazerozFilter.h"
#include "engine/filters/ShaperFilter.h"
#include "engine/filters/VerozizaFilter.h"
#include "engine/filters/ZadivFilter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace orvik {
namespace {

constexpr int kBlock = 128;

template <class Model>
void filterModel(benchmark::State& state)
{
    const auto model = std::make_unique<Model>(); // the comb's lines are too long for the stack
    std::vector<float> inL(kBlock + 4), inR(kBlock + 4), outL(kBlock + 4), outR(kBlock + 4);
    std::vector<float> cut(kBlock + 4), res(kBlock + 4, 0.6f);
    std::vector<int32_t> retrig(kBlock + 4, 0);
    std::vector<float> work[4];
    for (auto& w : work) {
        w.assign(kBlock + 4, 0.0f);
    }
    for (int i = 0; i < kBlock; ++i) {
        cut[i] = 0.3f + 0.4f * static_cast<float>(i) / kBlock;
    }
    FilterModelArgs a;
    a.n = kBlock;
    a.retrigger = retrig.data();
    a.inL = inL.data();
    a.inR = inR.data();
    a.outL = outL.data();
    a.outR = outR.data();
    a.cutoff = cut.data();
    a.resonance = res.data();
    a.mode = static_cast<int>(state.range(0));
    for (int w = 0; w < 4; ++w) {
        a.work[w] = work[w].data();
    }
    std::vector<float> source(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        source[i] = std::sin(0.3f * static_cast<float>(i));
    }
    for (auto _ : state) {
        // The models scale their inputs in place: refill them each block.
        std::copy(source.begin(), source.end(), inL.begin());
        std::copy(source.begin(), source.end(), inR.begin());
        model->process(a);
        benchmark::DoNotOptimize(outL.data());
    }
    state.counters["ns/sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_TEMPLATE(filterModel, VerozizaFilter)->DenseRange(0, 3);
BENCHMARK_TEMPLATE(filterModel, ZadivFilter)->DenseRange(0, 3);
BENCHMARK_TEMPLATE(filterModel, RazerozFilter)->DenseRange(0, 3);
BENCHMARK_TEMPLATE(filterModel, DizerozFilter)->DenseRange(0, 5);
BENCHMARK_TEMPLATE(filterModel, ComboFilter)->DenseRange(0, 3);
BENCHMARK_TEMPLATE(filterModel, ShaperFilter)->DenseRange(0, 1);

} // namespace
} // namespace orvik
