// The engine's cost per sample at 44.1 kHz in 128-sample blocks: idle, with a
// chord held, and with the modulation sources routed.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/APlugin.h"
#include "engine/matrix/ModuleMatrix.h"

namespace {

constexpr int kBlock = 128;

void activate(orvik::APlugin& engine) {
    engine.setBlockSize(kBlock);
    engine.setSampleRate(44100.0f);
    engine.setTempo(120.0f);
    for (int i = 0; i < orvik::kParameterCount; ++i)
        engine.setParameter(i, 0.5f);
    engine.setParameter(0, 4 * 0.001001001f); // poly
    engine.setParameter(1, 15 * 0.001001001f); // 16 voices
}

void run(benchmark::State& state, orvik::APlugin& engine) {
    std::vector<float> left(kBlock), right(kBlock);
    float* out[2] = {left.data(), right.data()};
    engine.processBlock(out, kBlock);
    for (auto _ : state) {
        engine.processBlock(out, kBlock);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["ns_per_sample"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kBlock), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineIdle(benchmark::State& state) {
    orvik::APlugin engine;
    activate(engine);
    run(state, engine);
}
BENCHMARK(BM_EngineIdle);

void BM_EngineChord(benchmark::State& state) {
    orvik::APlugin engine;
    activate(engine);
    for (int note : {48, 55, 60, 64, 67, 71, 74, 79})
        engine.noteOn(0, note, 100);
    run(state, engine);
}
BENCHMARK(BM_EngineChord);

void BM_EngineChordModulated(benchmark::State& state) {
    orvik::APlugin engine;
    activate(engine);
    engine.setParameter(288, 9 * 0.001001001f);       // LFO1 ...
    engine.setParameter(288 + 3, 45 * 0.001001001f);  // ... to Cutoff_1
    engine.setParameter(298, 17 * 0.001001001f);      // ModWheel ...
    engine.setParameter(298 + 3, 5 * 0.001001001f);   // ... to Osc1_Pitch
    engine.setParameter(308, 26 * 0.001001001f);      // Mod1 ...
    engine.setParameter(308 + 3, 6 * 0.001001001f);   // ... to Osc1_CtrlA
    engine.matrix().rebuild();
    for (int note : {48, 55, 60, 64, 67, 71, 74, 79})
        engine.noteOn(0, note, 100);
    run(state, engine);
}
BENCHMARK(BM_EngineChordModulated);

} // namespace
