#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/steppers/ModuleStepper.h"
#include "engine/steppers/StepperStep.h"

namespace orvik {
namespace {

constexpr float kStepperItem = 0.001001001f; // item k of a 1000-step list is k x kStepperItem

// Local parameter indexes of the per-step rows.
constexpr int kStart = 0, kEnd = 16, kCrvX = 32, kCrvY = 48;

// A step sequencer with the engine-wide tables it reads: envelope 1's active
// flags and the MIDI voices' event flags, one block at a time.
struct StepperRig {
    static constexpr int kBlock = 256;

    BufferPool pool;
    EngineContext context;
    ModuleStepper stepper;
    std::array<int32_t, kVoiceCount> active{};
    std::array<int32_t*, kVoiceCount> activeTable{};
    std::array<std::vector<int32_t>, kVoiceCount> flags;
    std::array<int32_t*, kVoiceCount> flagTable{};
    std::vector<int32_t> arpRestart = std::vector<int32_t>(kMaxBlockSize, 0);
    int arpOn = 0;
    int usage = 1;
    int64_t now = 0;
    // Restarts still to come: {voice, absolute sample}.
    std::vector<std::pair<int, int64_t>> restarts;
    std::vector<int64_t> arpRestarts;

    explicit StepperRig(float rate = 48000.0f, float tempo = 120.0f) {
        pool.allocateBlock(4 << 20);
        pool.reset();
        context.sampleRate = rate;
        context.invSampleRate = 1.0f / rate;
        context.tempo = tempo;
        for (size_t v = 0; v < kVoiceCount; ++v) {
            activeTable[v] = &active[v];
            flags[v].assign(kBlock + 4, 0);
            flagTable[v] = flags[v].data();
        }
        context.amp.active = activeTable.data();
        context.eventFlags = flagTable.data();
        context.currentVoiceMode = 0; // a mono mode: voice 16
        active[kMonoVoice] = 1;
        stepper.init(&context, &pool, nullptr, "stepper1");
        stepper.initVoices();
        stepper.setSampleRate(rate);
        stepper.setBlockSize(kBlock);
        // The registry's defaults, in "sync" mode.
        for (int k = 0; k < 16; ++k) {
            set(kStart + k, 1.0f);
            set(kEnd + k, 0.0f);
            set(kCrvX + k, 0.5f);
            set(kCrvY + k, 0.5f);
            set(ModuleStepper::kParamRepeats + k, 0.0f);
            set(ModuleStepper::kParamHold + k, 0.0f);
        }
        set(ModuleStepper::kParamRate, 0.5f);
        set(ModuleStepper::kParamTime, 13 * kStepperItem);
        set(ModuleStepper::kParamArpSpeed, 16 * kStepperItem);
        set(ModuleStepper::kParamSwing, 0.5f);
        set(ModuleStepper::kParamMode, 1 * kStepperItem);
        set(ModuleStepper::kParamStart, 0.0f);
        set(ModuleStepper::kParamStop, 15 * kStepperItem);
        set(ModuleStepper::kParamRetrigger, 1.0f);
        set(ModuleStepper::kParamLoop, 1.0f);
    }
    void set(int local, float v) { stepper.setParameter(local, v); }
    // Step k flat at a level of its own.
    static float levelOf(int k) { return 0.05f + 0.05f * static_cast<float>(k); }
    void flatSteps() {
        for (int k = 0; k < 16; ++k) {
            set(kStart + k, levelOf(k));
            set(kEnd + k, levelOf(k));
            set(kCrvY + k, levelOf(k));
        }
    }
    // Renders `samples` and returns voice v's output.
    std::vector<float> run(int v, int64_t samples) {
        std::vector<float> out;
        for (int64_t done = 0; done < samples; done += kBlock) {
            const int n = static_cast<int>(std::min<int64_t>(kBlock, samples - done));
            for (auto& [voice, at] : restarts)
                if (at >= now && at < now + n)
                    flags[static_cast<size_t>(voice)][static_cast<size_t>(at - now)] = kEventLfoRestart | 3;
            for (int64_t at : arpRestarts)
                if (at >= now && at < now + n)
                    arpRestart[static_cast<size_t>(at - now)] = 7;
            stepper.setClockInputs(arpRestart.data(), arpOn, 1);
            stepper.processVoices(n, usage);
            const float* o = stepper.outputs(0)[v];
            out.insert(out.end(), o, o + n);
            for (auto& f : flags)
                std::fill(f.begin(), f.end(), 0);
            std::fill(arpRestart.begin(), arpRestart.end(), 0);
            now += n;
        }
        return out;
    }
};

// The samples where the output changes value.
std::vector<int64_t> changes(const std::vector<float>& y, int64_t from = 1) {
    std::vector<int64_t> out;
    for (size_t i = static_cast<size_t>(from); i < y.size(); ++i)
        if (y[i] != y[i - 1])
            out.push_back(static_cast<int64_t>(i));
    return out;
}

TEST(StepperStep, TablesFollowTheCurveTheJumpAndTheRepeats) {
    StepperStep s;
    // Start 0, end 1, both control points at the centre: a straight rise.
    s.start = 0.0f;
    s.end = 1.0f;
    s.rebuild();
    for (int k = 0; k < 64; ++k)
        EXPECT_NEAR(s.shape[static_cast<size_t>(k)], static_cast<float>(k) / 63.0f, 2e-3f) << k;
    // Once per step: entries 0-61 the shape, 62 its last point, 63 the start again.
    for (int k = 0; k < 62; ++k)
        EXPECT_EQ(s.table[static_cast<size_t>(k)], s.shape[static_cast<size_t>(k)]);
    EXPECT_EQ(s.table[62], s.shape[63]);
    EXPECT_EQ(s.table[63], s.shape[0]);
    EXPECT_NEAR(s.lookup(0.5f), 0.5f, 0.01f);

    // Twice and four times per step, each pass ending on the last point.
    for (int r : {2, 4}) {
        s.repeats = r;
        s.rebuild();
        const int pass = 64 / r;
        for (int k = 0; k < 64; ++k) {
            const int j = k % pass;
            const float expected = j == pass - 1 ? s.shape[63] : s.shape[static_cast<size_t>(j * r)];
            EXPECT_EQ(s.table[static_cast<size_t>(k)], expected) << "r " << r << " entry " << k;
        }
    }

    // Hold at crvX 0.5: the start for the first half, the end for the second.
    s.repeats = 1;
    s.hold = 1;
    s.start = 0.2f;
    s.end = 0.9f;
    s.rebuild();
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(s.shape[static_cast<size_t>(k)], k < 32 ? 0.2f : 0.9f) << k;
    EXPECT_EQ(s.lookup(0.49f), 0.2f); // no interpolation across the jump
    EXPECT_EQ(s.lookup(0.52f), 0.9f);

    // Start = crvY = end: flat.
    s.hold = 0;
    s.start = s.crvY = s.end = 0.3f;
    s.crvX = 0.9f;
    s.rebuild();
    for (float v : s.table)
        EXPECT_EQ(v, 0.3f);
}

TEST(StepperStep, EveryCurveStaysFiniteAndWithinItsLevels) {
    const float points[] = {0.0f, 0.01f, 0.5f, 0.99f, 1.0f};
    for (float x : points)
        for (float y : points)
            for (float start : {0.0f, 1.0f})
                for (int hold : {0, 1}) {
                    StepperStep s;
                    s.start = start;
                    s.end = 1.0f - start;
                    s.crvX = x;
                    s.crvY = y;
                    s.hold = hold;
                    s.rebuild();
                    for (int k = 0; k <= 100; ++k) {
                        const float v = s.lookup(static_cast<float>(k) / 100.0f);
                        ASSERT_TRUE(std::isfinite(v)) << x << " " << y;
                        EXPECT_GE(v, -1e-6f);
                        EXPECT_LE(v, 1.0f + 1e-6f);
                    }
                }
}

// Flat steps change on the sample the tempo implies: k x rate x D / tempo after the note.
TEST(Stepper, SyncedStepsChangeOnTheSampleTheTempoImplies) {
    struct Case {
        float rate;
        float tempo;
        int divisionItem;
        float division;
    };
    const Case cases[] = {
        {48000.0f, 120.0f, 16, 15.0f},  // 1/16: 6000 samples
        {44100.0f, 120.0f, 13, 30.0f},  // 1/8: 11025
        {96000.0f, 137.0f, 19, 7.5f},   // 1/32 at an odd tempo
        {32000.0f, 90.0f, 15, 20.0f},   // 1/12
        {192000.0f, 100.0f, 10, 60.0f}, // 1/4
    };
    for (const Case& c : cases) {
        StepperRig rig(c.rate, c.tempo);
        rig.flatSteps();
        rig.set(ModuleStepper::kParamTime, static_cast<float>(c.divisionItem) * kStepperItem);
        rig.set(ModuleStepper::kParamArpSpeed, 0.0f); // no swing on this division
        const int64_t noteAt = 50;
        rig.restarts = {{kMonoVoice, noteAt}};
        const double stepSamples = static_cast<double>(c.rate) * c.division / c.tempo;
        const std::vector<float> y = rig.run(kMonoVoice, noteAt + static_cast<int64_t>(stepSamples * 20.5));
        EXPECT_EQ(y[static_cast<size_t>(noteAt)], StepperRig::levelOf(0));
        const std::vector<int64_t> at = changes(y, noteAt + 1);
        ASSERT_GE(at.size(), 20u);
        for (size_t k = 1; k <= 20; ++k) {
            const double expected = static_cast<double>(noteAt) + std::ceil(static_cast<double>(k) * stepSamples);
            EXPECT_NEAR(static_cast<double>(at[k - 1]), expected, 1.0) << "step " << k << " at " << c.rate;
            EXPECT_EQ(y[static_cast<size_t>(at[k - 1])], StepperRig::levelOf(static_cast<int>(k % 16)));
        }
    }
}

TEST(Stepper, FreeRateOneIsAHundredStepsASecond) {
    StepperRig rig;
    rig.flatSteps();
    rig.set(ModuleStepper::kParamMode, 0.0f);
    rig.set(ModuleStepper::kParamRate, 1.0f);
    rig.restarts = {{kMonoVoice, 0}};
    const std::vector<int64_t> at = changes(rig.run(kMonoVoice, 4900));
    ASSERT_EQ(at.size(), 10u);
    for (size_t k = 0; k < at.size(); ++k)
        EXPECT_NEAR(static_cast<double>(at[k]), 480.0 * static_cast<double>(k + 1), 1.0);
}

TEST(Stepper, SwingFollowsTheArpeggiatorOnlyOnItsDivision) {
    for (int divisionItem : {16, 13}) {
        StepperRig rig;
        rig.flatSteps();
        rig.set(ModuleStepper::kParamTime, static_cast<float>(divisionItem) * kStepperItem);
        rig.set(ModuleStepper::kParamArpSpeed, 16 * kStepperItem); // the arpeggiator at 1/16
        rig.set(ModuleStepper::kParamSwing, 0.7f);          // s = 0.12
        rig.restarts = {{kMonoVoice, 0}};
        const double straight = divisionItem == 16 ? 6000.0 : 12000.0;
        const std::vector<int64_t> at = changes(rig.run(kMonoVoice, static_cast<int64_t>(straight * 6.5)));
        ASSERT_GE(at.size(), 6u);
        double end = 0.0; // where step k ends
        for (size_t k = 0; k < 6; ++k) {
            end += divisionItem == 16 ? straight * (k % 2 == 0 ? 1.12 : 0.88) : straight;
            EXPECT_NEAR(static_cast<double>(at[k]), end, 1.0) << "division " << divisionItem << " step " << k;
        }
    }
}

// A stop step below the start step counts as a single step: every step change
// returns to the start step, in every rate mode, and the song-position jump does not
// divide by a zero or negative step count.
TEST(Stepper, StopBelowStartStaysOnTheStartStep) {
    for (int mode : {0, 1, 2}) {
        StepperRig rig;
        rig.context.songPosition = 7.3f;
        rig.flatSteps();
        rig.set(ModuleStepper::kParamMode, static_cast<float>(mode) * kStepperItem);
        rig.set(ModuleStepper::kParamRate, 1.0f);
        rig.set(ModuleStepper::kParamStart, 5 * kStepperItem);
        rig.set(ModuleStepper::kParamStop, 2 * kStepperItem);
        rig.set(ModuleStepper::kParamRetrigger, mode == 2 ? 0.0f : 1.0f);
        rig.restarts = {{kMonoVoice, 0}};
        const std::vector<float> y = rig.run(kMonoVoice, 48000 * 2);
        for (float v : y)
            ASSERT_TRUE(std::isfinite(v));
        // Retriggered notes start from step 0 and run to the stop step first.
        const size_t settled = mode == 2 ? 0 : y.size() / 2;
        for (size_t i = settled; i < y.size(); ++i)
            ASSERT_EQ(y[i], StepperRig::levelOf(5)) << "mode " << mode << " sample " << i;
    }
}

TEST(Stepper, RetriggerWithoutLoopPlaysOnceAndHolds) {
    StepperRig rig;
    rig.flatSteps();
    rig.set(ModuleStepper::kParamLoop, 0.0f);
    rig.set(ModuleStepper::kParamStart, 2 * kStepperItem);
    rig.set(ModuleStepper::kParamStop, 4 * kStepperItem);
    rig.set(ModuleStepper::kParamArpSpeed, 0.0f);
    rig.restarts = {{kMonoVoice, 0}, {kMonoVoice, 48000}};
    const std::vector<float> y = rig.run(kMonoVoice, 48000 + 12000 * 4);
    EXPECT_EQ(y[10], StepperRig::levelOf(2));
    EXPECT_EQ(y[12000 + 10], StepperRig::levelOf(3));
    EXPECT_EQ(y[24000 + 10], StepperRig::levelOf(4));
    EXPECT_EQ(y[47999], StepperRig::levelOf(4)); // held after the stop step
    EXPECT_EQ(y[48000 + 10], StepperRig::levelOf(2)); // the next note plays it again
}

TEST(Stepper, WithoutRetriggerANoteDoesNotMoveTheSequence) {
    StepperRig rig;
    rig.flatSteps();
    rig.set(ModuleStepper::kParamRetrigger, 0.0f);
    rig.set(ModuleStepper::kParamArpSpeed, 0.0f);
    // The first note starts the clock; a later one changes nothing.
    rig.restarts = {{kMonoVoice, 0}, {kMonoVoice, 18000}};
    const std::vector<float> y = rig.run(kMonoVoice, 30000);
    EXPECT_EQ(y[18000 + 10], StepperRig::levelOf(1));
    EXPECT_EQ(y[24000 + 10], StepperRig::levelOf(2));
    // Before its first note a clock does not run: the output stays at the start of step 0.
    StepperRig idle;
    idle.flatSteps();
    for (float v : idle.run(kMonoVoice, 30000))
        ASSERT_EQ(v, StepperRig::levelOf(0));
}

TEST(Stepper, SongPositionModeJumpsToTheSongsStep) {
    StepperRig rig;
    rig.flatSteps();
    rig.set(ModuleStepper::kParamMode, 2 * kStepperItem);
    rig.set(ModuleStepper::kParamRetrigger, 0.0f);
    rig.set(ModuleStepper::kParamTime, 16 * kStepperItem); // 1/16: four steps a quarter note
    rig.set(ModuleStepper::kParamArpSpeed, 0.0f);
    rig.context.songPosition = 2.1f; // step 8.4 (the position is read to 1/100 quarter note)
    rig.restarts = {{kMonoVoice, 0}};
    const std::vector<float> y = rig.run(kMonoVoice, 8000);
    EXPECT_EQ(y[0], StepperRig::levelOf(8));
    const std::vector<int64_t> at = changes(y);
    ASSERT_FALSE(at.empty());
    // The rest of step 8: its phase 0.4 read against the swing (0.5) of an even step.
    EXPECT_NEAR(static_cast<double>(at[0]), (1.0 - 0.4 / 1.15) * 6000.0, 2.0);
    EXPECT_EQ(y[static_cast<size_t>(at[0])], StepperRig::levelOf(9));
    // Within start 4 - stop 7, step 8 of the song folds onto step 4.
    StepperRig folded;
    folded.flatSteps();
    folded.set(ModuleStepper::kParamMode, 2 * kStepperItem);
    folded.set(ModuleStepper::kParamRetrigger, 0.0f);
    folded.set(ModuleStepper::kParamTime, 16 * kStepperItem);
    folded.set(ModuleStepper::kParamStart, 4 * kStepperItem);
    folded.set(ModuleStepper::kParamStop, 7 * kStepperItem);
    folded.context.songPosition = 2.1f;
    folded.restarts = {{kMonoVoice, 0}};
    EXPECT_EQ(folded.run(kMonoVoice, 10)[0], StepperRig::levelOf(4));
}

TEST(Stepper, EachVoiceRestartsOnItsOwnNotes) {
    StepperRig rig;
    rig.flatSteps();
    rig.set(ModuleStepper::kParamArpSpeed, 0.0f);
    rig.context.currentVoiceMode = 4; // poly
    rig.active[kMonoVoice] = 0;
    rig.active[2] = 1;
    rig.active[5] = 1;
    rig.restarts = {{2, 0}, {5, 3000}};
    std::vector<float> y2, y5;
    for (int b = 0; b < 120; ++b) {
        rig.run(2, StepperRig::kBlock);
        float** o = rig.stepper.outputs(0);
        y2.insert(y2.end(), o[2], o[2] + StepperRig::kBlock);
        y5.insert(y5.end(), o[5], o[5] + StepperRig::kBlock);
    }
    // 1/8 steps of 12000 samples, voice 5 three thousand samples behind voice 2.
    const std::vector<int64_t> c2 = changes(y2), c5 = changes(y5, 3001);
    ASSERT_GE(c2.size(), 2u);
    ASSERT_GE(c5.size(), 2u);
    EXPECT_NEAR(static_cast<double>(c2[0]), 12000.0, 1.0);
    EXPECT_NEAR(static_cast<double>(c5[0]), 15000.0, 1.0);
    EXPECT_NEAR(static_cast<double>(c5[1] - c2[1]), 3000.0, 1.0);
    EXPECT_EQ(rig.stepper.stepPosition(), 2); // the first listed voice, at sample 30720
    // With mono on, every voice reads the mono voice's sequence.
    rig.set(ModuleStepper::kParamMono, 1.0f);
    float** mono = rig.stepper.outputs(0);
    for (int v = 0; v < kVoiceCount; ++v)
        EXPECT_EQ(mono[v], mono[kMonoVoice]);
}

TEST(Stepper, WithTheArpeggiatorOnEveryVoiceFollowsItsRestarts) {
    StepperRig rig;
    rig.flatSteps();
    rig.set(ModuleStepper::kParamArpSpeed, 0.0f);
    rig.context.currentVoiceMode = 4;
    rig.active[3] = 1;
    rig.arpOn = 1;
    rig.arpRestarts = {100, 20000};
    rig.restarts = {{3, 5000}}; // the voices' own notes do not count
    const std::vector<float> y = rig.run(3, 30000);
    float** out = rig.stepper.outputs(0);
    for (int v = 0; v < kVoiceCount; ++v)
        EXPECT_EQ(out[v], out[kMonoVoice]);
    const std::vector<int64_t> at = changes(y, 101);
    ASSERT_GE(at.size(), 2u);
    EXPECT_NEAR(static_cast<double>(at[0]), 12100.0, 1.0);
    EXPECT_EQ(at[1], 20000); // restarted to step 0
    EXPECT_EQ(y[20000], StepperRig::levelOf(0));
}

TEST(Stepper, ResetPutsTheDisplayedStepToZero) {
    StepperRig rig;
    rig.flatSteps();
    rig.restarts = {{kMonoVoice, 0}};
    rig.run(kMonoVoice, 40000);
    EXPECT_EQ(rig.stepper.stepPosition(), 3);
    rig.stepper.resetStepPosition();
    EXPECT_EQ(rig.stepper.stepPosition(), 0);
}

TEST(Stepper, ExtremeParameterValuesKeepTheOutputFinite) {
    for (float tempo : {1.0f, 999.0f}) {
        StepperRig rig(44100.0f, tempo);
        for (int local = 0; local < 106; ++local)
            rig.set(local, local % 3 == 0 ? NAN : (local % 3 == 1 ? 1e9f : -5.0f));
        rig.set(ModuleStepper::kParamMode, 1 * kStepperItem);
        rig.restarts = {{kMonoVoice, 0}, {kMonoVoice, 3000}};
        for (float v : rig.run(kMonoVoice, 44100))
            ASSERT_TRUE(std::isfinite(v));
    }
}

} // namespace
} // namespace orvik
