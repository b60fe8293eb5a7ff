// Null test: the readers' short loop for steady stretches against the
// sample-by-sample path, bit for bit, for every kernel.

#include "engine/notes/RandomBag.h"
#include "engine/oscillators/ReaderKernels.h"
#include "engine/oscillators/ReaderRunner.h"
#include "engine/wavetables/WaveTableBank.h"

#include "ReaderTables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace orvik {
namespace {

// Must agree with the rate of the finePitchAt table below, as the readers are refreshed with this
// one.
constexpr float kNullRate = 48000.0f;
// Size of every per-block buffer, so no scenario's block may be longer. The longest now is 128.
constexpr int kMax = 256;

const float* finePitch() { return test::finePitchAt<48000>(); }
constexpr const auto& bagA = test::kBagA;
constexpr const auto& bagB = test::kBagB;

// The per-sample path alone: what every sample did before the short loop.
template <class Reader, class Kernel>
void referenceRun(Reader& r, const ReaderBlock& b, Kernel& kernel, float* out) {
    // Block preparation runs once, as a step of its own, and then every sample takes the full
    // step, with no search for steady stretches.
    prepareReader(r, b);
    for (int j = 0; j < b.n; ++j)
        out[j] = readerStep(r, b, kernel, AuxWaveTable::get(), j);
}

// Per-sample kernel inputs, shared by both sides.
struct Inputs {
    std::vector<float> depth = std::vector<float>(kMax), mix = std::vector<float>(kMax),
                       offset = std::vector<float>(kMax);
    std::vector<int32_t> shift = std::vector<int32_t>(kMax), sync = std::vector<int32_t>(kMax);
    void fill(int block, int n) {
        for (int j = 0; j < n; ++j) {
            // Time counts on across blocks, so the curves have no seams at block edges. This holds
            // only while n stays the same within a scenario.
            const int t = block * n + j;
            depth[j] = 0.5f + 0.4f * std::sin(0.01f * static_cast<float>(t));
            // Constant within a block and zero in every third one, so kernels run both with and
            // without a share of the wave.
            mix[j] = block % 3 == 0 ? 0.0f : 0.3f;
            offset[j] = 900.0f * std::sin(0.02f * static_cast<float>(t));
            // Even values from 2000 to 3398, rising by 2 each sample and then falling back.
            shift[j] = 2 * (1000 + t % 700);
            // 97 shares no factor with the 1000-sample retrigger cycle, so sync and retriggers
            // keep meeting at different distances.
            sync[j] = (t % 97 == 0) ? 1 : 0;
        }
    }
};

// One side of the comparison: a reader, its bag and phase slot.
template <class Reader>
struct Side {
    // Reader, bag and phase slot carry state from block to block. Each side owns a set with the
    // same starting values, so neither run can disturb the other.
    Reader reader;
    RandomBag bag{bagA, bagB, 18};
    float* slot = nullptr;
    std::vector<float> out = std::vector<float>(kMax);
};

// Steady never changes, Glide moves at every sample, and Steps holds each pitch for 700 samples
// before it jumps.
enum class Pitch { Steady, Glide, Steps };

struct Scenario {
    const char* name;
    Pitch pitch;
    int phaseMode;
    bool clickRemoval;
    int32_t silentStart;
    int block;
};

// Runs both paths over about 6000 samples for each scenario and compares the output and the
// reader's phase after every block. makeKernel is called anew for each block and side, so kernels
// carry nothing over between blocks.
template <class Reader, class MakeKernel>
void compare(const char* kernelName, MakeKernel makeKernel) {
    // The block lengths matter as much as the pitch: 37 is odd and prime, and a block of 1 leaves
    // no room for a stretch longer than one sample.
    const Scenario scenarios[] = {
        {"steady, random, crossfades", Pitch::Steady, kPhaseRandom, true, 0, 64},
        {"steady, analog", Pitch::Steady, kPhaseAnalog, false, 1, 37},
        {"glide, fixed", Pitch::Glide, kPhaseFixed, true, 0, 128},
        {"steps, no reset", Pitch::Steps, kPhaseNoReset, true, 1, 50},
        {"steady, single samples", Pitch::Steady, kPhaseFixed, true, 0, 1},
    };
    for (const Scenario& s : scenarios) {
        Side<Reader> fast, ref;
        // The cast gives both pointers one type for the list. Both readers are refreshed alike
        // before their first block.
        for (TableReader* r : {static_cast<TableReader*>(&fast.reader), static_cast<TableReader*>(&ref.reader)})
            r->refresh(kNullRate, s.clickRemoval ? 1 : 0, &s.silentStart, 3);
        Inputs in;
        std::vector<float> pitch(kMax);
        std::vector<int32_t> retrig(kMax);
        const int n = s.block;
        for (int block = 0; block < 6000 / n; ++block) {
            in.fill(block, n);
            for (int j = 0; j < n; ++j) {
                const int t = block * n + j;
                // Glide climbs from 40 by 0.01 per sample. Steps goes through 50, 57, 64, 71 and
                // 78 and then starts again. Its 700-sample holds are 14 blocks of 50, so the jumps
                // fall on block starts.
                pitch[j] = s.pitch == Pitch::Steady ? 60.3f
                           : s.pitch == Pitch::Glide ? 40.0f + 0.01f * static_cast<float>(t)
                                                     : 50.0f + static_cast<float>((t / 700) % 5) * 7.0f;
                // Two retriggers four samples apart, so a restart is also tested right after
                // another one.
                retrig[j] = (t % 1000 == 5 || t % 1000 == 9) ? 1 : 0;
            }
            // Both sides read the same pitch, retrigger and wave data. Only the bag and the phase
            // slot differ.
            auto blockFor = [&](Side<Reader>& side) {
                ReaderBlock b;
                b.n = n;
                b.pitch = pitch.data();
                b.retrig = retrig.data();
                b.finePitch = finePitch();
                b.bag = &side.bag;
                b.phaseSlot = &side.slot;
                b.noteGap = 0.3f;
                b.phaseMode = s.phaseMode;
                b.fixedPhase = 1234.5f;
                // Blocks 0 to 6 use wave 30, blocks 7 to 13 wave 41, and so on, so the wave
                // changes only at a block start.
                b.wave = WaveTableBank::get().wave((block / 7) % 2 == 0 ? 30 : 41); // switches now and then
                return b;
            };
            // Two kernels, because a run may change the one it is given.
            auto kf = makeKernel(in);
            auto kr = makeKernel(in);
            runReader(fast.reader, blockFor(fast), kf, fast.out.data());
            referenceRun(ref.reader, blockFor(ref), kr, ref.out.data());
            // Stops at the first difference, since later samples would only repeat it. The
            // assertion leaves just this function, so the test goes on to the next kernel.
            for (int j = 0; j < n; ++j)
                ASSERT_EQ(std::bit_cast<uint32_t>(fast.out[j]), std::bit_cast<uint32_t>(ref.out[j]))
                    << kernelName << ", " << s.name << ", block " << block << " sample " << j;
            // The phase carries into the next block, so a drift is reported here even if this
            // block's output hides it.
            ASSERT_EQ(std::bit_cast<uint32_t>(fast.reader.phase), std::bit_cast<uint32_t>(ref.reader.phase))
                << kernelName << ", " << s.name << ", block " << block;
        }
    }
}

TEST(ReaderNull, SteadyStretchesMatchTheSampleBySamplePathBitForBit) {
    compare<WaveReader>("saw", [](Inputs&) { return SawKernel{}; });
    // The kernel keeps pointers into the shared inputs, which live for the whole scenario and are
    // refilled before each block.
    compare<WaveReader>("saw-pulse-wave", [](Inputs& in) {
        SawPulseWaveKernel k;
        k.pulseDepth = in.depth.data();
        k.waveMix = in.mix.data();
        k.shift = in.shift.data();
        return k;
    });
    compare<WaveReader>("shifted wave", [](Inputs& in) {
        ShiftedWaveKernel k;
        k.shift = in.shift.data();
        return k;
    });
    compare<WaveReader>("saw-wave", [](Inputs& in) {
        SawWaveKernel k;
        k.waveMix = in.mix.data();
        return k;
    });
    compare<WaveReader>("synced square-wave", [](Inputs& in) {
        SyncedSquareWaveKernel k;
        k.pulseDepth = in.depth.data();
        k.waveMix = in.mix.data();
        k.sync = in.sync.data();
        return k;
    });
    // The depth curve serves as the width here and swings between 0.1 and 0.9.
    compare<WaveReader>("saw-times-pulse", [](Inputs& in) {
        SawTimesPulseKernel k;
        k.multiplier = 3.0f;
        k.width = in.depth.data();
        k.shift = in.shift.data();
        k.waveMix = in.mix.data();
        return k;
    });
    // From here the other reader types are covered, so the short loop is checked for each of the
    // three.
    compare<FmReader>("wave", [](Inputs&) { return WaveKernel{}; });
    compare<FmReader>("wave with phase offset", [](Inputs& in) {
        PhaseOffsetWaveKernel k;
        k.offset = in.offset.data();
        k.scale = 0.5f;
        return k;
    });
    compare<SineReader>("sine", [](Inputs&) { return SineKernel{}; });
    compare<SineReader>("sine with sync flag", [](Inputs& in) {
        SineSyncKernel k;
        k.sync = in.sync.data();
        return k;
    });
}

} // namespace
} // namespace orvik
