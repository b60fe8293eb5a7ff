// The cost per sample of the arpeggiator and the step sequencers at 44.1 kHz in
// 128-sample blocks: each module on its own, and the engine playing an
// arpeggiated chord with both step sequencers routed.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "core/params/ParameterRegistry.h"
#include "engine/APlugin.h"
#include "engine/arp/ModuleArp.h"
#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/matrix/ModuleMatrix.h"
#include "engine/steppers/ModuleStepper.h"

namespace {

constexpr int kModulatorBlock = 128;
// The distance between neighbouring items of a list parameter on the 0 to 1 scale: item 16 is set
// as 0.016016016.
constexpr float kModulatorItem = 0.001001001f;

// Call this after the timed loop: before it, state.iterations() is still zero. The inverted rate
// turns samples per second into time per sample.
void perSample(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kModulatorBlock);
    state.counters["ns_per_sample"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kModulatorBlock), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The modules are handed the address of the caller's copy, which therefore has to outlive their
// use. The two rate fields describe the same rate and must be changed together.
orvik::EngineContext context44k() {
    orvik::EngineContext c;
    c.sampleRate = 44100.0f;
    c.invSampleRate = 1.0f / 44100.0f;
    c.tempo = 140.0f;
    return c;
}

// Four keys at 1/64 over four octaves, Up/Down: a step every few blocks.
void BM_ArpFastChord(benchmark::State& state) {
    orvik::BufferPool pool;
    pool.allocateBlock(1 << 20);
    pool.reset();
    orvik::EngineContext context = context44k();
    auto arp = std::make_unique<orvik::ModuleArp>();
    arp->init(&context, &pool, nullptr, "arp1");
    arp->initVoices();
    arp->setBlockSize(kModulatorBlock);
    // At 140 BPM a 1/64 note lasts 60 / 140 / 16 s = 26.8 ms, about 1181 samples or 9.2 blocks, so
    // the result averages blocks with a step and blocks without one.
    arp->setParameter(orvik::ModuleArp::kParamSpeed, 20 * kModulatorItem);
    arp->setParameter(orvik::ModuleArp::kParamMode, 2 * kModulatorItem);
    arp->setParameter(orvik::ModuleArp::kParamOctave, 3 * kModulatorItem);
    arp->setParameter(orvik::ModuleArp::kParamWrap, 16 * kModulatorItem);
    arp->setParameter(orvik::ModuleArp::kParamLength, 0.5f);
    arp->setParameter(orvik::ModuleArp::kParamOn, 1.0f);
    // One block runs with these settings before a key is queued, which keeps the first call out of
    // the timing.
    arp->processVoices(kModulatorBlock, 1);
    // The keys are queued once and no note-off follows, so the chord stays held for the whole run.
    // The first timed block is the one that meets these events.
    for (int key : {48, 55, 60, 64})
        arp->queueNoteOn(0, key, 100);
    for (auto _ : state) {
        arp->processVoices(kModulatorBlock, 1);
        benchmark::DoNotOptimize(arp->outputEventCount());
        // Nothing here consumes the arpeggiator's events, so the queues are emptied after the
        // count is read and before the next block. This clearing is part of the measured time.
        arp->clearEventQueues();
        arp->clearRestartBuffer();
    }
    perSample(state);
}
BENCHMARK(BM_ArpFastChord);

// One step sequencer running per voice for 16 sounding voices.
void BM_StepperSixteenVoices(benchmark::State& state) {
    orvik::BufferPool pool;
    pool.allocateBlock(4 << 20);
    pool.reset();
    orvik::EngineContext context = context44k();
    std::array<int32_t, orvik::kVoiceCount> active{};
    std::array<int32_t*, orvik::kVoiceCount> activeTable{};
    // All voices share this one buffer of zeros, since they get the same flags: none.
    std::vector<int32_t> noFlags(kModulatorBlock + 4, 0);
    std::array<int32_t*, orvik::kVoiceCount> flagTable{};
    for (size_t v = 0; v < orvik::kVoiceCount; ++v) {
        active[v] = v < 16 ? 1 : 0;
        activeTable[v] = &active[v];
        flagTable[v] = noFlags.data();
    }
    // The context keeps raw pointers to these local tables, so they must live as long as the
    // stepper is run.
    context.amp.active = activeTable.data();
    context.eventFlags = flagTable.data();
    context.currentVoiceMode = 4;
    auto stepper = std::make_unique<orvik::ModuleStepper>();
    stepper->init(&context, &pool, nullptr, "stepper1");
    stepper->initVoices();
    stepper->setBlockSize(kModulatorBlock);
    // Fills three banks of 16 parameters, at 0, 16 and 32. The first rises from 0 to 0.7 twice,
    // the second falls from 1.0 to 0.3 twice, the third is constant: k = 9 gives 0.1, 0.9 and 0.3.
    for (int k = 0; k < 16; ++k) {
        stepper->setParameter(k, 0.1f * static_cast<float>(k % 8));
        stepper->setParameter(16 + k, 1.0f - 0.1f * static_cast<float>(k % 8));
        stepper->setParameter(32 + k, 0.3f);
    }
    stepper->setParameter(orvik::ModuleStepper::kParamMode, 1 * kModulatorItem);
    stepper->setParameter(orvik::ModuleStepper::kParamTime, 16 * kModulatorItem);
    stepper->setParameter(orvik::ModuleStepper::kParamStop, 15 * kModulatorItem);
    stepper->setParameter(orvik::ModuleStepper::kParamRetrigger, 1.0f);
    stepper->setParameter(orvik::ModuleStepper::kParamLoop, 1.0f);
    std::vector<int32_t> restarts(orvik::kMaxBlockSize, 0);
    // Every voice starts once, then runs.
    std::vector<int32_t> start(kModulatorBlock + 4, 0);
    // Only the first sample carries the restart flag. The table entries are changed in place, so
    // the context's pointer to the table remains valid.
    start[0] = orvik::kEventLfoRestart;
    for (auto& f : flagTable)
        f = start.data();
    stepper->setClockInputs(restarts.data(), 0, 0);
    stepper->processVoices(kModulatorBlock, 1);
    // Back to the empty flags before timing; otherwise each timed block would present the restart
    // again.
    for (auto& f : flagTable)
        f = noFlags.data();
    for (auto _ : state) {
        stepper->setClockInputs(restarts.data(), 0, 0);
        stepper->processVoices(kModulatorBlock, 1);
        benchmark::DoNotOptimize(stepper->outputs(0)[3][kModulatorBlock - 1]);
    }
    perSample(state);
}
BENCHMARK(BM_StepperSixteenVoices);

// The engine with the default sound, the arpeggiator on a four-note chord and
// both step sequencers routed to pitch and cutoff.
void BM_EngineArpWithSteppers(benchmark::State& state) {
    orvik::APlugin engine;
    std::vector<orvik::ParameterInfo> records(orvik::kParameterCount);
    orvik::buildParameterRegistry(records.data());
    engine.setBlockSize(kModulatorBlock);
    engine.setSampleRate(44100.0f);
    engine.setTempo(140.0f);
    // The defaults go in first, because this loop writes every parameter and would undo the
    // settings below if it came later.
    for (int i = 0; i < orvik::kParameterCount; ++i)
        engine.setParameter(i, records[static_cast<size_t>(i)].value);
    engine.setParameter(650, 1.0f);                  // arp_on
    // Each routing takes a source at its base index and a destination three above it; the two
    // bases used here are ten apart.
    engine.setParameter(288, 23 * kModulatorItem);            // Stepper1 ...
    engine.setParameter(288 + 3, 5 * kModulatorItem);         // ... to Osc1_Pitch
    engine.setParameter(298, 24 * kModulatorItem);            // Stepper2 ...
    engine.setParameter(298 + 3, 45 * kModulatorItem);        // ... to Cutoff_1
    // Runs after the routing parameters are set, so the rebuild sees them, and before the first
    // block is rendered.
    engine.matrix().rebuild();
    engine.clearArpBuffer();
    engine.resetVoiceEventQueues();
    std::vector<float> left(kModulatorBlock), right(kModulatorBlock);
    float* out[2] = {left.data(), right.data()};
    // An untimed block without notes; the chord's onset falls into the first timed block.
    engine.processBlock(out, kModulatorBlock);
    for (int note : {48, 55, 60, 64})
        engine.noteOn(0, note, 100);
    for (auto _ : state) {
        engine.processBlock(out, kModulatorBlock);
        benchmark::ClobberMemory();
    }
    perSample(state);
}
BENCHMARK(BM_EngineArpWithSteppers);

} // namespace
