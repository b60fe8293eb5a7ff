// One LFO's cost per sample at 44.1 kHz in 128-sample blocks with all 16 voices
// running: a computed shape, a random form and a table wave, with and without fade-in.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/common/VoiceTables.h"
#include "engine/lfos/ModuleLfo.h"

namespace {

constexpr int kLfoBlock = 128;

// Sets up what one LFO reads, then configures it. The pointer tables and the LFO's init take
// addresses of members of this same object, so it must stay where it was constructed: a copy would
// keep pointing into the old one.
struct LfoBench {
    orvik::EngineContext context;
    orvik::BufferPool pool;
    std::array<std::vector<orvik::VoiceSampleRecord>, orvik::kVoiceCount> records;
    std::array<orvik::VoiceSampleRecord*, orvik::kVoiceCount> recordTable{};
    std::array<int32_t, orvik::kVoiceCount> active{};
    std::array<int32_t*, orvik::kVoiceCount> activeTable{};
    std::array<int32_t, orvik::kVoiceCount> silent{};
    std::array<int32_t*, orvik::kVoiceCount> silentTable{};
    orvik::ModuleLfo lfo;

    LfoBench(int form, float fadeIn) {
        pool.allocateBlock(1u << 20);
        pool.reset();
        for (int v = 0; v < orvik::kVoiceCount; ++v) {
            // The data pointer is taken only after assign has sized the vector; resizing it later
            // could move the records and leave the table stale.
            records[static_cast<size_t>(v)].assign(kLfoBlock + 4, orvik::VoiceSampleRecord{});
            recordTable[static_cast<size_t>(v)] = records[static_cast<size_t>(v)].data();
            // Voices from kPolyVoiceCount upward are marked inactive but still get valid entries
            // in the three tables.
            active[static_cast<size_t>(v)] = v < orvik::kPolyVoiceCount ? 1 : 0;
            activeTable[static_cast<size_t>(v)] = &active[static_cast<size_t>(v)];
            silentTable[static_cast<size_t>(v)] = &silent[static_cast<size_t>(v)];
        }
        pool.voiceSampleRecords = recordTable.data();
        pool.amp.active = activeTable.data();
        pool.amp.startedFromSilence = silentTable.data();
        pool.voiceMode = 4;
        lfo.init(&context, &pool, nullptr, "lfo1");
        lfo.initVoices();
        lfo.setSampleRate(44100.0f);
        lfo.setBlockSize(kLfoBlock);
        // List items lie 0.001001001 apart, about 1/999, so form 20 is set as 0.02002002.
        lfo.setParameter(orvik::ModuleLfo::kForm, static_cast<float>(form) * 0.001001001f);
        lfo.setParameter(orvik::ModuleLfo::kRate, 0.7f);
        lfo.setParameter(orvik::ModuleLfo::kMorph, 0.3f);
        lfo.setParameter(orvik::ModuleLfo::kFadeIn, fadeIn);
        lfo.setParameter(orvik::ModuleLfo::kAmp, 1.0f);
    }
};

void BM_Lfo16Voices(benchmark::State& state) {
    // Benchmark arguments are integers, so the fade-in arrives in hundredths: 50 becomes 0.5.
    LfoBench b(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)) * 0.01f);
    double sum = 0.0;
    for (auto _ : state) {
        // A restart every block keeps the fade-in running.
        b.records[0][0].lfoRestart = 1;
        b.lfo.processVoices(kLfoBlock, 1);
        sum += b.lfo.outputs(0)[0][kLfoBlock - 1];
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kLfoBlock);
    // A sample is counted once, not once per voice, so the result is the cost of all running
    // voices together. If 1000 blocks take 12.8 ms, it is 12.8 ms / 128000 = 100 ns.
    state.counters["ns_per_sample"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kLfoBlock), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Forms: 0 "Sin", 1 "Tri", 3 "S&H", 20 a table wave; fade-in value x 100.
BENCHMARK(BM_Lfo16Voices)->Args({0, 0})->Args({1, 0})->Args({3, 0})->Args({20, 0})->Args({0, 50});

} // namespace
