// The engine's cost per sample at 44.1 kHz in 128-sample blocks, from the default
// sound: idle, with a chord held, and with modulation sources routed.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/params/ParameterRegistry.h"
#include "engine/APlugin.h"
#include "engine/matrix/ModuleMatrix.h"

namespace {

constexpr int kBlock = 128;

void activate(orvik::APlugin& engine) {
    engine.setBlockSize(kBlock);
    engine.setSampleRate(44100.0f);
    engine.setTempo(120.0f);
    static const std::vector<float> defaults = [] {
        std::vector<orvik::ParameterInfo> records(orvik::kParameterCount);
        orvik::buildParameterRegistry(records.data());
        std::vector<float> values;
        for (const orvik::ParameterInfo& r : records)
            values.push_back(r.value);
        return values;
    }();
    for (int i = 0; i < orvik::kParameterCount; ++i)
        engine.setParameter(i, defaults[static_cast<size_t>(i)]);
    engine.setParameter(0, 4 * 0.001001001f); // poly
    engine.setParameter(1, 15 * 0.001001001f); // 16 voices
    engine.matrix().rebuild();
    engine.clearArpBuffer();
    engine.resetVoiceEventQueues();
    std::vector<float> left(kBlock), right(kBlock);
    float* out[2] = {left.data(), right.data()};
    engine.processBlock(out, kBlock); // warm-up
    engine.resetVoiceEventQueues();
}

void run(benchmark::State& state, orvik::APlugin& engine) {
    std::vector<float> left(kBlock), right(kBlock);
    float* out[2] = {left.data(), right.data()};
    engine.processBlock(out, kBlock);
    double energy = 0.0;
    for (auto _ : state) {
        engine.processBlock(out, kBlock);
        for (float x : left)
            energy += static_cast<double>(x) * x / kBlock;
        benchmark::ClobberMemory();
    }
    state.counters["mean_square"] = energy / static_cast<double>(state.iterations());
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

// The default sound at 48 kHz in 256-sample blocks with 16 notes held from C3
// upward: the per-voice cost of a full chord.
void BM_EngineChord16(benchmark::State& state) {
    constexpr int block = 256;
    orvik::APlugin engine;
    activate(engine);
    engine.setBlockSize(block);
    engine.setSampleRate(48000.0f);
    for (int note = 48; note < 64; ++note)
        engine.noteOn(0, note, 100);
    std::vector<float> left(block), right(block);
    float* out[2] = {left.data(), right.data()};
    engine.processBlock(out, block);
    for (auto _ : state) {
        engine.processBlock(out, block);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EngineChord16)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

void BM_EngineChordEffects(benchmark::State& state) {
    orvik::APlugin engine;
    activate(engine);
    for (int wet : {248, 256, 266, 278, 287}) // shaper, phaser, chorus, delay and reverb mix
        engine.setParameter(wet, 0.3f);
    for (int note : {48, 55, 60, 64, 67, 71, 74, 79})
        engine.noteOn(0, note, 100);
    run(state, engine);
}
BENCHMARK(BM_EngineChordEffects);

} // namespace

namespace {

// The cost of a voice: the default sound at 48 kHz in 256-sample blocks with the
// argument's count of notes held (up to 16), measured after the attack has
// settled. For instruction counts run it under callgrind, collecting only the
// measured blocks:
//   valgrind --tool=callgrind --toggle-collect='*renderMeasuredBlock*'
//       orvik_bench --benchmark_filter=BM_EngineVoices/16/
// and divide the difference between two voice counts by the voices, the 200
// iterations and the 256 samples.
constexpr int kVoiceBlock = 256;

[[gnu::noinline]] void renderMeasuredBlock(orvik::APlugin& engine, float** out) {
    engine.processBlock(out, kVoiceBlock);
}

void BM_EngineVoices(benchmark::State& state) {
    orvik::APlugin engine;
    activate(engine);
    engine.setBlockSize(kVoiceBlock);
    engine.setSampleRate(48000.0f);
    for (int v = 0; v < state.range(0); ++v)
        engine.noteOn(0, 48 + v, 100);
    std::vector<float> left(kVoiceBlock), right(kVoiceBlock);
    float* out[2] = {left.data(), right.data()};
    for (int b = 0; b < 100; ++b) // half a second: past the attack
        engine.processBlock(out, kVoiceBlock);
    for (auto _ : state) {
        renderMeasuredBlock(engine, out);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_sample"] = benchmark::Counter(static_cast<double>(state.iterations() * kVoiceBlock),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineVoices)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(15)->Arg(16)->Iterations(200);

} // namespace
