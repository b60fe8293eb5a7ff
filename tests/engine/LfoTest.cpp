#include "engine/common/EngineDsp.h"
#include "engine/lfos/LfoTables.h"
#include "engine/wavetables/CycleFormat.h"
#include "engine/wavetables/WaveTableBank.h"

#include "LfoRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace orvik {
namespace {

using test::LfoRig;
using test::listItem;

constexpr float kRate5Hz = 8.0f / 11.0f;      // point 8 of the free rate table
constexpr float kPhaseQuarter = 0.045f;       // start phase 0.25
constexpr double kTwoPi = 2.0 * std::numbers::pi;

int blocks(double seconds, double rate) {
    return static_cast<int>(std::ceil(seconds * rate / LfoRig::kBlock)) * LfoRig::kBlock;
}

// Cycles per second of a random form: S&H changes its value once per cycle, S&G
// changes its slope once per cycle. A slope change shows as a corner: the second
// difference over a wide stride stands far above the rounding noise of a straight
// glide for as long as the stride spans the corner.
double randomFormRateHz(const std::vector<float>& y, double sampleRate, bool glide) {
    const size_t stride = glide ? 200 : 1;
    int changes = 0;
    bool inCorner = false;
    for (size_t i = stride; i + stride < y.size(); ++i) {
        const bool change = glide ? std::fabs(y[i + stride] - 2.0f * y[i] + y[i - stride]) > 2e-5f : y[i] != y[i - 1];
        if (change && !inCorner)
            ++changes;
        inCorner = glide && change;
    }
    return changes * sampleRate / static_cast<double>(y.size());
}

// Every one of the 52 forms runs at the rate asked for, stays within the amount
// around the level offset and never produces a non-finite value.
TEST(Lfo, EveryFormRunsAtItsRateWithinItsRange) {
    for (int form = 0; form < LfoTables::kFormCount; ++form) {
        LfoRig rig;
        rig.set(ModuleLfo::kForm, listItem(form));
        rig.set(ModuleLfo::kRate, kRate5Hz);
        rig.render(blocks(0.2, 44100.0));
        const bool random = form == ModuleLfo::kSampleHold || form == ModuleLfo::kSampleGlide;
        // Counting the cycles of a random form is exact to one cycle: count 50 of them.
        const auto y = rig.render(blocks(random ? 10.0 : 3.2, 44100.0));
        ASSERT_TRUE(test::allFinite(y)) << "form " << form;
        EXPECT_LE(test::peak(y), 0.505f) << "form " << form;
        if (random)
            EXPECT_NEAR(randomFormRateHz(y, 44100.0, form == ModuleLfo::kSampleGlide), 5.0, 0.15) << "form " << form;
        else
            EXPECT_NEAR(test::lfoRateHz(y, 44100.0, 5.0), 5.0, 0.05) << "form " << form;
        EXPECT_GT(test::rms(y), 0.02) << "form " << form << " is flat";
    }
}

struct ShapeCase {
    const char* name;
    int form;
    float morph;
    double (*expected)(double phi); // 0..1 before the level offset
};

double sine(double phi) { return (std::sin(kTwoPi * phi - std::numbers::pi / 2) + 1.0) / 2.0; }
double triangle(double phi) { return phi <= 0.5 ? 2.0 * phi : 2.0 * (1.0 - phi); }
double falling(double phi) { return 1.0 - phi; }
double rising(double phi) { return phi; }
double pulse25(double phi) { return phi <= 0.98 * 0.25 + 0.01 ? 1.0 : 0.0; }
double tilted(double phi) { return phi <= 0.25 ? phi / 0.25 : (1.0 - phi) / 0.75; }

// One cycle of a 5 Hz LFO after a restart at phase 0.25 (the smoothers settled
// before): each output sample with the phase it was made from.
struct CycleSample {
    float out;
    double phase;
};
std::vector<CycleSample> cycleFromQuarter(int form, float morph) {
    LfoRig rig;
    rig.set(ModuleLfo::kForm, listItem(form));
    rig.set(ModuleLfo::kMorph, morph);
    rig.set(ModuleLfo::kRate, kRate5Hz);
    rig.set(ModuleLfo::kPhase, kPhaseQuarter);
    rig.render(blocks(0.1, 44100.0));
    rig.restart(0);
    const auto y = rig.render(blocks(0.2, 44100.0));
    const double rate = rig.lfo.lfoVoice(0)->blockRate(LfoRig::kBlock);
    std::vector<CycleSample> cycle;
    for (size_t i = 0; i < 8820; ++i) {
        const double phi = 0.25 + static_cast<double>(i) * rate / 44100.0;
        cycle.push_back({y[i], phi - std::floor(phi)});
    }
    return cycle;
}

// The computed shapes over one cycle from a restart at phase 0.25.
TEST(Lfo, ComputedShapesFollowTheirMorph) {
    const ShapeCase cases[] = {
        {"sine", ModuleLfo::kSin, 0.5f, sine},       {"triangle", ModuleLfo::kSin, 0.0f, triangle},
        {"falling ramp", ModuleLfo::kTri, 0.0f, falling}, {"rising ramp", ModuleLfo::kTri, 1.0f, rising},
        {"tilted triangle", ModuleLfo::kTri, 0.25f, tilted}, {"pulse 25 %", ModuleLfo::kSqr, 0.25f, pulse25},
    };
    for (const ShapeCase& c : cases) {
        int mismatches = 0;
        // A pulse edge may fall one sample either way.
        for (const CycleSample& s : cycleFromQuarter(c.form, c.morph))
            mismatches += std::fabs(s.out - (c.expected(s.phase) - 0.5)) > 2e-3 ? 1 : 0;
        EXPECT_LE(mismatches, c.form == ModuleLfo::kSqr ? 2 : 0) << c.name;
    }
}

// Morphing the "Sin" form past its middle drives the sine into clipping: at full
// morph it spends most of the cycle at its limits.
TEST(Lfo, SineMorphAboveHalfClips) {
    LfoRig rig;
    rig.set(ModuleLfo::kMorph, 1.0f);
    rig.set(ModuleLfo::kRate, kRate5Hz);
    rig.render(blocks(0.1, 44100.0));
    const auto y = rig.render(blocks(1.0, 44100.0));
    int atLimit = 0;
    for (float s : y)
        atLimit += std::fabs(std::fabs(s) - 0.5f) < 1e-6f ? 1 : 0;
    EXPECT_GT(atLimit, static_cast<int>(y.size()) * 3 / 4);
    EXPECT_LE(test::peak(y), 0.5f);
}

// A table form plays its wave at morph 0.5 and a ring neighbour at 0 and 1; the
// ring of waves 2..48 wraps at both ends.
TEST(Lfo, TableFormsPlayTheirWaveAndItsNeighbours) {
    struct Case {
        int form;
        float morph;
        int wave;
    };
    const Case cases[] = {{5, 0.5f, 2}, {5, 0.0f, 48}, {5, 1.0f, 3},   {20, 0.5f, 17},
                          {20, 0.0f, 16}, {51, 0.5f, 48}, {51, 1.0f, 2}, {51, 0.0f, 47}};
    const WaveTableBank& bank = WaveTableBank::get();
    for (const Case& c : cases) {
        double worst = 0.0;
        for (const CycleSample& s : cycleFromQuarter(c.form, c.morph)) {
            const double want = readCycle(bank.wave(c.wave), static_cast<float>(s.phase * 4096.0)) / 2.0;
            worst = std::max(worst, std::fabs(s.out - want));
        }
        EXPECT_LT(worst, 2e-3) << "form " << c.form << " morph " << c.morph;
    }
}

// Synced rates follow the host tempo: rate = tempo / (240 x note value).
TEST(Lfo, SyncedRatesFollowTheTempo) {
    struct Case {
        int division;
        float tempo;
        double hz;
    };
    const Case cases[] = {{10, 120.0f, 2.0},  // 1/4
                          {4, 120.0f, 0.5},   // 1/1
                          {13, 140.0f, 140.0 / 30.0}, // 1/8
                          {11, 90.0f, 2.0},   // 3/16
                          {16, 174.0f, 11.6}, // 1/16
                          {9, 100.0f, 1.25}}; // 1/3
    for (const Case& c : cases) {
        LfoRig rig;
        rig.pool.lastPositiveTempo = c.tempo;
        rig.set(ModuleLfo::kSync, 1.0f);
        rig.set(ModuleLfo::kTime, listItem(c.division));
        rig.set(ModuleLfo::kRate, 0.9f); // the free rate plays no part while synced
        EXPECT_NEAR(rig.lfo.lfoVoice(0)->blockRate(LfoRig::kBlock), c.hz, 1e-4) << c.division;
        rig.render(blocks(0.1, 44100.0));
        const auto y = rig.render(blocks(std::max(8.0 / c.hz, 2.0), 44100.0));
        EXPECT_NEAR(test::lfoRateHz(y, 44100.0, c.hz) / c.hz, 1.0, 0.005) << "division " << c.division;
    }
}

// Modulating the rate of all LFOs moves a synced LFO towards shorter divisions only:
// a block value of 0.1 moves two entries, and the end of the list holds.
TEST(Lfo, AllRateModulationShortensTheDivision) {
    LfoRig rig(44100.0f, true);
    rig.pool.lastPositiveTempo = 120.0f;
    rig.set(ModuleLfo::kSync, 1.0f);
    // Slot 1: Constant_10% at full amount onto All_LFO_Rate.
    rig.matrix->setUserSlotField(0, 0, listItem(kSrcConstant10));
    rig.matrix->setUserSlotField(0, 2, 1.0f);
    rig.matrix->setUserSlotField(0, 3, listItem(229));
    rig.matrix->rebuild();
    rig.matrix->setSource(kSrcConstant10, rig.constant10Table);
    const struct {
        int division;
        double hz;
    } cases[] = {{4, 120.0 / 160.0}, {10, 120.0 / 40.0}, {19, 120.0 / 3.75}, {20, 120.0 / 3.75}};
    for (const auto& c : cases) {
        rig.set(ModuleLfo::kTime, listItem(c.division));
        EXPECT_NEAR(rig.lfo.lfoVoice(0)->blockRate(LfoRig::kBlock), c.hz, 1e-4) << c.division;
    }
    rig.set(ModuleLfo::kTime, listItem(4));
    rig.render(blocks(0.1, 44100.0));
    const auto y = rig.render(blocks(8.0 / 0.75, 44100.0));
    EXPECT_NEAR(test::lfoRateHz(y, 44100.0, 0.75), 0.75, 0.005);
}

// Free rates: 0 holds the phase, 1 is 100 Hz, and drift pushes the table position
// past its last point towards the first.
TEST(Lfo, FreeRatesAndDrift) {
    LfoRig rig;
    rig.set(ModuleLfo::kRate, 0.0f);
    rig.render(blocks(0.1, 44100.0));
    const auto held = rig.render(blocks(0.5, 44100.0));
    EXPECT_EQ(*std::min_element(held.begin(), held.end()), *std::max_element(held.begin(), held.end()));

    rig.set(ModuleLfo::kRate, 1.0f);
    VoiceLfo& voice = *rig.lfo.lfoVoice(0);
    EXPECT_FLOAT_EQ(voice.blockRate(LfoRig::kBlock), 100.0f);
    const auto fast = rig.render(blocks(0.5, 44100.0));
    EXPECT_NEAR(test::lfoRateHz(fast, 44100.0, 100.0), 100.0, 0.5);

    rig.set(ModuleLfo::kRate, 0.5f);
    EXPECT_NEAR(voice.blockRate(LfoRig::kBlock), 1.25f + 0.5f * 0.75f, 1e-4);

    rig.set(ModuleLfo::kRate, 1.0f);
    voice.driftOffset = 0.009f;
    EXPECT_FLOAT_EQ(voice.blockRate(LfoRig::kBlock), 100.0f) << "drift off: the offset is not heard";
    rig.set(ModuleLfo::kDrift, 1.0f);
    EXPECT_NEAR(voice.blockRate(LfoRig::kBlock), 90.1f, 0.1f);
}

TEST(Lfo, StartPhaseOfThePhaseValue) {
    const struct {
        float value;
        float phase;
    } cases[] = {{0.0f, 0.0f},     {0.029f, 0.0f},   {0.03f, 0.25f}, {0.045f, 0.25f},
                 {0.06f, 0.243895f}, {0.5f, 0.744175f}, {1.0f, 0.193895f}};
    for (const auto& c : cases)
        EXPECT_NEAR(ModuleLfo::startPhaseOf(c.value), c.phase, 1e-5) << c.value;
}

// A start phase: every restart puts the phase there, at the restart's sample.
TEST(Lfo, RestartSetsTheStartPhase) {
    LfoRig rig;
    rig.set(ModuleLfo::kRate, kRate5Hz);
    rig.set(ModuleLfo::kPhase, kPhaseQuarter);
    rig.render(blocks(0.13, 44100.0));
    for (int offset : {0, 77}) {
        rig.restart(0, offset);
        const auto y = rig.render(LfoRig::kBlock);
        // "Sin" at phase 0.25 is at its middle level, rising.
        EXPECT_NEAR(y[static_cast<size_t>(offset)], 0.0f, 1e-4) << offset;
        EXPECT_GT(y[static_cast<size_t>(offset) + 10], y[static_cast<size_t>(offset)]);
        rig.render(blocks(0.07, 44100.0));
    }
}

// Free-running (phase value 0): a voice started from silence jumps to a random start
// unless it restarted less than a second before; a retrigger while sounding keeps
// the phase. Starts come from a bag: eight from the upper half, then eight from the
// lower, each without repetition.
TEST(Lfo, FreeRunningPhaseAndRandomStarts) {
    LfoRig rig;
    rig.set(ModuleLfo::kRate, 0.0f); // hold the phase so the start itself is seen
    VoiceLfo& voice = *rig.lfo.lfoVoice(0);
    rig.silentStart[0] = 1;
    std::set<double> upper, lower;
    for (int k = 0; k < 16; ++k) {
        rig.passSeconds(2.0);
        rig.restart(0);
        rig.render(LfoRig::kBlock);
        const double p = voice.phase;
        EXPECT_EQ(p * 16.0, std::floor(p * 16.0)) << "a start is one of 16 phases";
        (k < 8 ? upper : lower).insert(p);
    }
    EXPECT_EQ(upper.size(), 8u);
    EXPECT_EQ(lower.size(), 8u);
    EXPECT_GE(*upper.begin(), 0.5);
    EXPECT_LT(*lower.rbegin(), 0.5);

    voice.phase = 0.3;
    rig.passSeconds(0.5); // within a second of the last restart
    rig.restart(0);
    rig.render(LfoRig::kBlock);
    EXPECT_EQ(voice.phase, 0.3);
    rig.passSeconds(5.0);
    rig.silentStart[0] = 0; // retriggered while sounding
    rig.restart(0);
    rig.render(LfoRig::kBlock);
    EXPECT_EQ(voice.phase, 0.3);
}

// Drift draws a small rate offset at each free-running restart.
TEST(Lfo, DriftDrawsAnOffsetPerRestart) {
    LfoRig rig;
    rig.set(ModuleLfo::kDrift, 1.0f);
    VoiceLfo& voice = *rig.lfo.lfoVoice(0);
    std::set<float> offsets;
    for (int k = 0; k < 8; ++k) {
        rig.restart(0);
        rig.render(LfoRig::kBlock);
        EXPECT_GE(voice.driftOffset, 0.0f);
        EXPECT_LE(voice.driftOffset, 0.009375f);
        offsets.insert(voice.driftOffset);
    }
    EXPECT_GT(offsets.size(), 4u);
    rig.set(ModuleLfo::kPhase, kPhaseQuarter); // a start phase clears the drift
    rig.restart(0);
    rig.render(LfoRig::kBlock);
    EXPECT_EQ(voice.driftOffset, 0.0f);
}

// Fade-in: the output rises from 0 along the fade curve over the fade time after a
// restart; fade-in 0 starts at full level; samples before a restart inside a block
// keep their level.
TEST(Lfo, FadeInAfterRestart) {
    for (float rate : {44100.0f, 96000.0f}) {
        LfoRig rig(rate);
        // A constant full-scale output: a held pulse high at phase 0.25, unipolar.
        rig.set(ModuleLfo::kForm, listItem(ModuleLfo::kSqr));
        rig.set(ModuleLfo::kMorph, 1.0f);
        rig.set(ModuleLfo::kSym, 1.0f);
        rig.set(ModuleLfo::kRate, 0.0f);
        rig.set(ModuleLfo::kPhase, kPhaseQuarter);
        rig.set(ModuleLfo::kFadeIn, 12.0f / 31.0f); // 0.5407 s
        rig.restart(0);
        rig.render(blocks(0.1, rate)); // the smoothers settle
        rig.restart(0);
        const auto y = rig.render(blocks(0.7, rate));
        const float step = 1.0f / (0.5407f * rate + 1.0f);
        for (size_t k : {size_t{0}, size_t{1000}, static_cast<size_t>(0.27 * rate)}) {
            const float progress = std::min(static_cast<float>(k + 1) * step, 1.0f);
            EXPECT_NEAR(y[k], readWrapped(LfoTables::fadeCurve, 32, progress), 1e-3) << k << " at " << rate;
        }
        EXPECT_LT(y[0], 0.001f);
        for (size_t k = 1; k < y.size(); ++k)
            ASSERT_GE(y[k], y[k - 1]) << "the fade rises steadily";
        EXPECT_FLOAT_EQ(y.back(), 1.0f);

        rig.restart(0, 100);
        const auto z = rig.render(LfoRig::kBlock);
        EXPECT_FLOAT_EQ(z[99], 1.0f) << "before the restart";
        EXPECT_LT(z[100], 0.001f) << "from the restart";

        rig.set(ModuleLfo::kFadeIn, 0.0f);
        rig.restart(0);
        EXPECT_FLOAT_EQ(rig.render(LfoRig::kBlock)[0], 1.0f) << "no fade";
    }
}

// Per voice in a poly mode: only voices whose amplitude envelope is active run, the
// mono voice only when the matrix needs it. With mono on every voice reads voice 16,
// which runs when its own envelope is active or the matrix needs it.
TEST(Lfo, VoicesRunOnlyWhenNeeded) {
    LfoRig rig;
    rig.set(ModuleLfo::kRate, kRate5Hz);
    rig.render(blocks(0.05, 44100.0));
    float** out = rig.lfo.outputs(0);
    EXPECT_GT(test::peak({out[0], LfoRig::kBlock}), 0.0f);
    EXPECT_EQ(test::peak({out[1], LfoRig::kBlock}), 0.0f);
    EXPECT_EQ(test::peak({out[kMonoVoice], LfoRig::kBlock}), 0.0f);
    rig.render(LfoRig::kBlock, 0, 2);
    EXPECT_GT(test::peak({out[kMonoVoice], LfoRig::kBlock}), 0.0f);

    LfoRig mono;
    mono.set(ModuleLfo::kMono, 1.0f);
    mono.set(ModuleLfo::kRate, kRate5Hz);
    float** shared = mono.lfo.outputs(0);
    for (int v = 0; v < kVoiceCount; ++v)
        EXPECT_EQ(shared[v], shared[kMonoVoice]);
    mono.render(blocks(0.05, 44100.0));
    EXPECT_EQ(test::peak({shared[0], LfoRig::kBlock}), 0.0f) << "voice 16 idle and unneeded";
    mono.render(LfoRig::kBlock, 0, 2);
    EXPECT_GT(test::peak({shared[0], LfoRig::kBlock}), 0.0f);
    mono.active[kMonoVoice] = 1;
    const float before = shared[0][LfoRig::kBlock - 1];
    mono.render(LfoRig::kBlock);
    EXPECT_NE(shared[0][LfoRig::kBlock - 1], before);
}

// Out-of-range list values fall back to the first item.
TEST(Lfo, OutOfRangeListValues) {
    LfoRig rig;
    rig.set(ModuleLfo::kForm, listItem(60));
    EXPECT_EQ(rig.lfo.form(), 0);
    rig.set(ModuleLfo::kForm, listItem(51));
    EXPECT_EQ(rig.lfo.form(), 51);
    rig.set(ModuleLfo::kTime, listItem(25));
    EXPECT_EQ(rig.lfo.division(), 0);
    rig.set(ModuleLfo::kTime, listItem(20));
    EXPECT_EQ(rig.lfo.division(), 20);
    rig.set(ModuleLfo::kForm, std::nanf(""));
    EXPECT_EQ(rig.lfo.form(), 0);
}

// Every form at every supported sample rate under extreme settings: finite, bounded,
// no denormals.
TEST(Lfo, StableAtEverySampleRateUnderExtremeSettings) {
    for (float rate : {32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
        for (int form = 0; form < LfoTables::kFormCount; ++form) {
            for (float extreme : {0.0f, 1.0f}) {
                LfoRig rig(rate);
                rig.set(ModuleLfo::kForm, listItem(form));
                rig.set(ModuleLfo::kRate, 1.0f);
                rig.set(ModuleLfo::kMorph, extreme);
                rig.set(ModuleLfo::kSym, extreme);
                rig.set(ModuleLfo::kDrift, 1.0f);
                rig.set(ModuleLfo::kFadeIn, 1.0f - extreme);
                rig.restart(0);
                const auto y = rig.render(blocks(0.1, rate));
                ASSERT_TRUE(test::allFinite(y)) << form << " at " << rate;
                EXPECT_LE(test::peak(y), 1.0f) << form << " at " << rate;
                EXPECT_EQ(test::countDenormals(y), 0u) << form << " at " << rate;
            }
        }
    }
}

} // namespace
} // namespace orvik
