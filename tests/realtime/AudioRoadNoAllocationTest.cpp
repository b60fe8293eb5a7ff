// The audio road under a heap tripwire: this binary replaces the global allocator
// and counts every allocation and release made while `processing` is set.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/APlugin.h"
#include "engine/matrix/ModuleMatrix.h"

namespace {
// Both atomics have constant initial values, so they are ready even when a static constructor
// calls operator new before main. The flag is process-wide: a heap call from another thread during
// a Processing scope counts too.
std::atomic<bool> processing{false};
std::atomic<int> heapCallsWhileProcessing{0};

// Uses malloc because a new expression here would re-enter the replaced operator. The call is
// counted before malloc runs, so a failed attempt counts as well.
void* allocate(std::size_t size) {
    if (processing.load(std::memory_order_relaxed))
        heapCallsWhileProcessing.fetch_add(1, std::memory_order_relaxed);
    // operator new must return a non-null pointer even for size 0, while malloc(0) may return
    // null; asking for one byte avoids a false bad_alloc.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Deleting null does no heap work and is not counted. Releasing memory inside the scope counts
// even if it was allocated before.
void release(void* p) noexcept {
    if (p && processing.load(std::memory_order_relaxed))
        heapCallsWhileProcessing.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

// Raises the tripwire for one scope.
struct Processing {
    // Scopes must not nest: the inner destructor would clear the flag while the outer scope is
    // still running.
    Processing() { processing = true; }
    ~Processing() { processing = false; }
};
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The bad_alloc has to be caught here, since leaving a noexcept function would end in
    // std::terminate; nothrow callers test for null instead.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace orvik {
namespace {

// Backs up the zero checks below, which would pass with any engine if the tripwire never fired.
TEST(Tripwire, CatchesAnAllocationWhileProcessing) {
    heapCallsWhileProcessing = 0;
    {
        // The scope closes before EXPECT_EQ, so what the test framework allocates is not counted.
        Processing p;
        auto* leak = new std::vector<int>(4);
        delete leak;
    }
    EXPECT_EQ(heapCallsWhileProcessing.load(), 4); // the vector and its storage, made and released
}

// Activation as the core does it, then a minute of playing under the tripwire.
TEST(AudioRoad, ProcessBlockNeverTouchesTheHeapAfterActivation) {
    APlugin engine;
    engine.setBlockSize(128);
    engine.setSampleRate(44100.0f);
    engine.setTempo(120.0f);
    for (int i = 0; i < kParameterCount; ++i)
        engine.setParameter(i, 0.5f);
    // Items are written as n * 0.001001001, roughly n / 999. Matrix slots lie ten parameters
    // apart, at 288, 298 and 308, with the source at offset 0 and the destination at offset 3.
    engine.setParameter(0, 4 * 0.001001001f);           // poly
    engine.setParameter(288, 17 * 0.001001001f);        // slot 1: ModWheel ...
    engine.setParameter(288 + 3, 45 * 0.001001001f);    // ... to Cutoff_1
    engine.setParameter(298, 26 * 0.001001001f);        // slot 2: Mod1 ...
    engine.setParameter(298 + 3, 5 * 0.001001001f);     // ... to Osc1_Pitch
    engine.setParameter(298 + 5, 158 * 0.001001001f);   // ... and slot 1's fourth amount (a via)
    engine.setParameter(308, 9 * 0.001001001f);         // slot 3: LFO1 ...
    engine.setParameter(308 + 3, 221 * 0.001001001f);   // ... to Glide
    // Called after the routings are set and before the tripwire goes up, so this rebuild is not
    // part of the count.
    engine.matrix().rebuild();
    engine.clearArpBuffer();
    engine.resetVoiceEventQueues();
    std::vector<float> left(8192), right(8192);
    float* out[2] = {left.data(), right.data()};
    engine.processBlock(out, 128); // warm-up

    heapCallsWhileProcessing = 0;
    {
        Processing p;
        for (int block = 0; block < 1000; ++block) {
            // Every seventh block has 37 samples and the others 128, which never exceeds the size
            // given to setBlockSize.
            const int n = block % 7 == 0 ? 37 : 128;
            if (block % 50 == 0) {
                engine.clearArpBuffer();
                engine.resetVoiceEventQueues();
                engine.noteOn(block % 16, 48 + block % 24, 100);
                engine.noteOn(3, 60, 64);
            }
            if (block % 50 == 25) {
                // Releases the key started 25 blocks earlier: at block 75 this gives 48 + 50 % 24
                // = 50, the key from block 50.
                engine.noteOff(5, 48 + (block - 25) % 24);
                engine.noteOff(6, 60);
            }
            engine.midiController(1, static_cast<float>(block % 100) / 100.0f, 0, 0.0f);
            engine.midiController(65, 0.0f, 10, block % 2 ? 0.5f : -0.5f);
            engine.midiController(66, 0.3f, 20, 0.0f);
            engine.setParameter(714, static_cast<float>(block % 10) / 10.0f);
            // Controller 64 is the sustain pedal in MIDI numbering. It is down from block 300 to
            // 400, so the note-offs at blocks 325 and 375 arrive while it is held.
            if (block == 300)
                engine.midiController(64, 1.0f, 0, 0.0f);
            if (block == 400)
                engine.midiController(64, 0.0f, 0, 0.0f);
            if (block == 500)
                engine.setParameter(0, 0.0f); // poly to mono
            if (block == 600)
                engine.midiController(120, 0.0f, 0, 0.0f);
            if (block == 700)
                engine.setParameter(288 + 2, 0.9f); // a matrix edit: rebuild in a later block
            if (block == 800)
                engine.resetSound();
            // Every third block passes a tempo of 0, so that case runs under the tripwire too.
            engine.setTempo(block % 3 ? 120.0f : 0.0f);
            engine.processBlock(out, n);
        }
        (void)engine.outputLevelLeft();
        (void)engine.isModSourceRouted(4);
    }
    EXPECT_EQ(heapCallsWhileProcessing.load(), 0);
}

// The arpeggiator playing a held chord and both step sequencers routed to pitch.
TEST(AudioRoad, ArpeggiatorAndStepSequencersNeverTouchTheHeap) {
    APlugin engine;
    engine.setBlockSize(256);
    engine.setSampleRate(48000.0f);
    engine.setTempo(140.0f);
    for (int i = 0; i < kParameterCount; ++i)
        engine.setParameter(i, 0.5f);
    engine.setParameter(650, 1.0f);                     // arpeggiator on
    engine.setParameter(288, 23 * 0.001001001f);        // slot 1: Stepper1 ...
    engine.setParameter(288 + 3, 5 * 0.001001001f);     // ... to Osc1_Pitch
    engine.setParameter(298, 24 * 0.001001001f);        // slot 2: Stepper2 ...
    engine.setParameter(298 + 3, 45 * 0.001001001f);    // ... to Cutoff_1
    engine.matrix().rebuild();
    std::vector<float> left(8192), right(8192);
    float* out[2] = {left.data(), right.data()};
    engine.clearArpBuffer();
    engine.resetVoiceEventQueues();
    engine.processBlock(out, 256); // warm-up
    heapCallsWhileProcessing = 0;
    {
        Processing p;
        for (int block = 0; block < 600; ++block) {
            engine.clearArpBuffer();
            engine.resetVoiceEventQueues();
            // The chord moves up one key per 100 blocks: 48, 52, 55, 60 at block 0, then 49, 53,
            // 56, 61 at block 100. Looping over a braced list takes no heap memory, so the test
            // itself adds nothing to the count.
            if (block % 100 == 0)
                for (int key : {48, 52, 55, 60})
                    engine.noteOn(block % 32, key + block / 100, 90);
            // Subtracting 80 gives the same shift as the note-on: block 180 releases the keys from
            // block 100.
            if (block % 100 == 80)
                for (int key : {48, 52, 55, 60})
                    engine.noteOff(7, key + (block - 80) / 100);
            // The chord from block 300 is held until block 380, so switching off here and on again
            // at 350 both happen with keys down.
            if (block == 300)
                engine.setParameter(650, 0.0f); // hand-over back to the keys
            if (block == 350)
                engine.setParameter(650, 1.0f);
            engine.setEventPosition(static_cast<float>(block) * 0.25f);
            engine.processBlock(out, block % 5 == 0 ? 61 : 256);
        }
    }
    EXPECT_EQ(heapCallsWhileProcessing.load(), 0);
}

} // namespace
} // namespace orvik
