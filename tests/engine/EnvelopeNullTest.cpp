// Null test: the envelope against the per-sample reference, bit for bit, over
// every curve, every stage a gate can meet, and block lengths that split stages.

#include "engine/envelopes/EnvelopeGenerator.h"
#include "engine/envelopes/EnvelopeTables.h"
#include "engine/envelopes/HoldPhase.h"
#include "reference/ReferenceEnvelope.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orvik {
namespace {

struct Setting {
    const char* name;
    float attack, decay, sustain, slope, slopeLevel, release;
    bool amplitude, clickRemoval;
};

TEST(EnvelopeNull, StagesMatchTheReferenceBitForBit) {
    const Setting settings[] = {
        {"short", 0.01f, 0.02f, 0.5f, 0.015f, 0.2f, 0.03f, true, true},
        {"instant", 0.0f, 0.0f, 0.7f, 0.0f, 0.3f, 0.0f, true, false},
        {"slope rises", 0.01f, 0.015f, 0.3f, 0.02f, 0.9f, 0.02f, false, false},
        {"no decay", 0.008f, 0.0f, 0.6f, 0.01f, 0.1f, 0.02f, false, true},
        {"long", 0.3f, 0.35f, 0.4f, 0.3f, 0.7f, 0.3f, true, false},
    };
    const int blocks[] = {64, 13, 1, 256};
    constexpr float rate = 48000.0f;
    // Gates: starts, a release during each stage, retriggers while sounding and
    // while releasing, two gates close together.
    const std::vector<std::pair<int, int>> gates = {{3, 1},    {40, 2},   {41, 1},   {300, 1},  {700, 2},
                                                    {900, 1},  {905, 1},  {2500, 2}, {2600, 1}, {5000, 2},
                                                    {5001, 2}, {9000, 1}, {9010, 2}, {12000, 1}};
    for (const Setting& s : settings) {
        for (int curves = 0; curves < 27; ++curves) {
            EnvelopeBlockValues v;
            v.sustain = s.sustain;
            v.slopeLevel = s.slopeLevel;
            v.attackRate = envelopeRate(s.attack, rate);
            v.decayRate = envelopeRate(s.decay, rate);
            v.slopeRate = envelopeRate(s.slope, rate);
            v.releaseRate = envelopeRate(s.release, rate);
            v.attackCurve = curves % 3;
            v.decayCurve = (curves / 3) % 3;
            v.slopeCurve = (curves / 9) % 3;
            v.releaseCurve = (curves + curves / 9) % 3;
            v.amplitude = s.amplitude;
            v.clickRemoval = s.clickRemoval;
            for (int block : blocks) {
                EnvelopeGenerator env, ref;
                // Starts 0.3 s in: the first release retrigger comes after the window,
                // the later ones within it.
                SampleClock clock;
                clock.setRate(rate);
                clock.advance(static_cast<int>(0.3f * rate));
                env.clock = &clock;
                std::vector<VoiceSampleRecord> records(static_cast<size_t>(block));
                std::vector<float> out(static_cast<size_t>(block)), want(static_cast<size_t>(block));
                for (int done = 0; done < 16000; done += block) {
                    for (int i = 0; i < block; ++i) {
                        records[static_cast<size_t>(i)].gate = 0;
                        for (auto [at, g] : gates)
                            if (at == done + i)
                                records[static_cast<size_t>(i)].gate = g;
                    }
                    // The note handling marks a voice busy as it queues a note.
                    for (int i = 0; i < block; ++i)
                        if (records[static_cast<size_t>(i)].gate == 1 && env.previousStage == EnvelopeGenerator::Idle)
                            env.previousStage = ref.previousStage = EnvelopeGenerator::Attack;
                    env.process(block, rate, records.data(), v, out.data());
                    reference::envelope(ref, block, rate, records.data(), v, want.data(), clock);
                    clock.advance(block);
                    const std::string what = std::string(s.name) + " curves " + std::to_string(curves) + " block " +
                                             std::to_string(block) + " at " + std::to_string(done);
                    for (int i = 0; i < block; ++i)
                        ASSERT_EQ(std::bit_cast<uint32_t>(out[static_cast<size_t>(i)]),
                                  std::bit_cast<uint32_t>(want[static_cast<size_t>(i)]))
                            << what << " sample " << i;
                    ASSERT_EQ(env.stage, ref.stage) << what;
                    ASSERT_EQ(std::bit_cast<uint32_t>(env.phase), std::bit_cast<uint32_t>(ref.phase)) << what;
                    ASSERT_EQ(env.levelAtRetrigger, ref.levelAtRetrigger) << what;
                    ASSERT_EQ(env.lastRetriggerTime, ref.lastRetriggerTime) << what;
                    ASSERT_EQ(env.startedFromSilence, ref.startedFromSilence) << what;
                    ASSERT_EQ(env.clearOutput, ref.clearOutput) << what;
                }
            }
        }
    }
}


// The hold stage's phase, advanced a run at a time, against the same sums taken
// one by one: across binade edges, steps exactly half a spacing (ties round to
// even), steps too small to move the phase, and phases that are not positive
// normal numbers.
TEST(EnvelopeNull, HoldPhaseRunsMatchTheStepByStepSumsBitForBit) {
    struct Case {
        float phase, step;
        int count;
    };
    const float half = std::ldexp(1.0f, -24); // half the spacing of [1, 2)
    const Case cases[] = {
        {1.0f, 0.00001f, 256},
        {1.9999f, 0.00001f, 4096},          // crosses into [2, 4)
        {1.3f, 0.00001f, 200000},           // several binades
        {255.9f, 0.00001f, 100000},         // steps near and below half a spacing
        {1.0f + 2 * half, half, 64},        // ties, to even from an even phase
        {1.0f + 2 * half, 3 * half, 64},    // ties on three half spacings
        {1.0f + 4 * half, 2 * half, 300},   // a whole spacing
        {1.5f, 3 * half + half / 4, 5000},
        {0.0f, 0.00001f, 300},              // from 0 through the small binades
        {-0.001f, 0.00001f, 300},           // negative, then through 0
        {std::ldexp(1.0f, -130), 0.00001f, 20},
        {3.0e38f, 1.0e32f, 2000},           // runs into infinity
        {1.0f, 0.0f, 10},
    };
    for (const Case& c : cases) {
        float plain = c.phase;
        for (int k = 0; k < c.count; ++k) {
            const float fast = advancePhase(c.phase, c.step, k);
            ASSERT_EQ(std::bit_cast<uint32_t>(fast), std::bit_cast<uint32_t>(plain))
                << "from " << c.phase << " step " << c.step << " after " << k;
            plain += c.step;
        }
    }
}

} // namespace
} // namespace orvik
