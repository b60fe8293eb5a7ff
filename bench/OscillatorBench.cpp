/*
 * Times single-voice oscillator rendering for a range of settings. Each benchmark passes one setup
 * to a shared routine, which loads it into a fresh rig, starts a note, renders some blocks untimed
 * and then times block rendering alone. Modes 0 to 6 each run with one and with eight unison
 * voices; the paired setups differ in nothing else, so their difference is the cost of the seven
 * added voices.
 */
#include "tests/engine/OscillatorRig.h"

#include <benchmark/benchmark.h>

namespace orvik {
namespace {

constexpr float kItem = 0.001001001f;

// The benchmarks fill this by position, so the field order matters. ctrlB comes last because it
// has a default: {3, 0.5f, 0.2f, 1, 0.3f} sets it to 0.3, while a list of four values leaves it at
// 0.5.
struct OscSetup {
    int mode;
    float ctrlA, wtmix;
    int unisonVoices;
    float ctrlB = 0.5f;
};

// One voice of one oscillator at 44.1 kHz in 128-sample blocks; the counter is
// the time per output sample.
void renderVoice(benchmark::State& state, OscSetup s) {
    test::OscillatorRig rig(44100.0f, 128);
    rig.osc.setParameter(kOscParamType, s.mode * kItem);
    rig.osc.setParameter(kOscParamCtrlA, s.ctrlA);
    rig.osc.setParameter(kOscParamCtrlB, s.ctrlB);
    rig.osc.setParameter(kOscParamWtMix, s.wtmix);
    rig.osc.setParameter(kOscParamWave, 15 * kItem);
    // The parameter counts from zero: one voice is set as 0 and eight as 0.007007007. A count
    // below 1 would make it negative.
    rig.osc.setParameter(kOscParamUnisonCount, (s.unisonVoices - 1) * kItem);
    rig.osc.setParameter(kOscParamWidth, 1.0f);
    rig.noteOn(0, 60.0f);
    // 16 blocks are 2048 samples, about 46 ms, so the note's onset is left out of the timing.
    for (int i = 0; i < 16; ++i)
        rig.osc.processVoices(128, 0);
    for (auto _ : state) {
        rig.osc.processVoices(128, 0);
        benchmark::DoNotOptimize(rig.osc.outputs2(0)[0][0]);
    }
    state.counters["ns/sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * 128.0,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(renderVoice, ClassicSaw, OscSetup{0, 0.0f, 0.0f, 1});
BENCHMARK_CAPTURE(renderVoice, ClassicPulseWave, OscSetup{0, 0.5f, 0.5f, 1});
BENCHMARK_CAPTURE(renderVoice, ClassicWaveOnly, OscSetup{0, 0.0f, 1.0f, 1});
BENCHMARK_CAPTURE(renderVoice, Noise, OscSetup{1, 0.3f, 0.3f, 1});
BENCHMARK_CAPTURE(renderVoice, ClassicSawUnison8, OscSetup{0, 0.0f, 0.0f, 8});
BENCHMARK_CAPTURE(renderVoice, ClassicPulseWaveUnison8, OscSetup{0, 0.5f, 0.5f, 8});
BENCHMARK_CAPTURE(renderVoice, NoiseUnison8, OscSetup{1, 0.3f, 0.3f, 8});
BENCHMARK_CAPTURE(renderVoice, Fm, OscSetup{2, 0.3f, 0.2f, 1});
BENCHMARK_CAPTURE(renderVoice, AmSync, OscSetup{3, 0.5f, 0.2f, 1, 0.3f});
BENCHMARK_CAPTURE(renderVoice, SawPwm, OscSetup{4, 0.5f, 0.2f, 1, 0.3f});
BENCHMARK_CAPTURE(renderVoice, HardFm, OscSetup{5, 0.5f, 0.3f, 1});
BENCHMARK_CAPTURE(renderVoice, Vowel, OscSetup{6, 0.4f, 0.2f, 1, 0.3f});
BENCHMARK_CAPTURE(renderVoice, FmUnison8, OscSetup{2, 0.3f, 0.2f, 8});
BENCHMARK_CAPTURE(renderVoice, AmSyncUnison8, OscSetup{3, 0.5f, 0.2f, 8, 0.3f});
BENCHMARK_CAPTURE(renderVoice, SawPwmUnison8, OscSetup{4, 0.5f, 0.2f, 8, 0.3f});
BENCHMARK_CAPTURE(renderVoice, HardFmUnison8, OscSetup{5, 0.5f, 0.3f, 8});
BENCHMARK_CAPTURE(renderVoice, VowelUnison8, OscSetup{6, 0.4f, 0.2f, 8, 0.3f});

} // namespace
} // namespace orvik
