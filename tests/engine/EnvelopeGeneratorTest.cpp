#include "engine/envelopes/EnvelopeGenerator.h"
#include "engine/envelopes/EnvelopeTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvik {
namespace {

constexpr float kRate = 44100.0f;

// Drives one envelope voice over blocks with gate events at chosen samples.
struct EnvelopeRig {
    EnvelopeGenerator env;
    EnvelopeBlockValues values;
    std::vector<float> levels; // every sample rendered so far
    int block = 64;

    EnvelopeRig()
    {
        values.amplitude = true;
        setTimes(0.0f, 0.0f, 0.0f, 0.0f);
    }

    void setTimes(float attack, float decay, float slope, float release)
    {
        values.attackRate = envelopeRate(attack, kRate);
        values.decayRate = envelopeRate(decay, kRate);
        values.slopeRate = envelopeRate(slope, kRate);
        values.releaseRate = envelopeRate(release, kRate);
    }

    // Renders `samples` samples; gates maps a sample (counted from now) to 1 or 2.
    void render(int samples, std::vector<std::pair<int, int>> gates = {})
    {
        std::vector<VoiceSampleRecord> records(block);
        std::vector<float> out(block + 4, -1.0f);
        for (int done = 0; done < samples; done += block) {
            const int n = std::min(block, samples - done);
            for (int i = 0; i < n; ++i) {
                records[i].gate = 0;
                for (auto [at, g] : gates) {
                    if (at == done + i) {
                        records[i].gate = g;
                        // The note handling marks the voice busy as it queues the note.
                        if (g == 1 && env.previousStage == EnvelopeGenerator::Idle) {
                            env.previousStage = EnvelopeGenerator::Attack;
                        }
                    }
                }
            }
            env.process(n, kRate, records.data(), values, out.data());
            levels.insert(levels.end(), out.begin(), out.begin() + n);
        }
    }

    // First sample index (from `from`) whose level reaches `target` within tol.
    int firstAt(float target, int from = 0, float tol = 1e-6f) const
    {
        for (std::size_t i = from; i < levels.size(); ++i) {
            if (std::abs(levels[i] - target) <= tol) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST(EnvelopeTables, StageTimes)
{
    EXPECT_EQ(envelopeStageSeconds(0.0f), 0.0f);
    EXPECT_NEAR(envelopeStageSeconds(1.0f / 31.0f), 0.0132f, 0.0001f);
    EXPECT_NEAR(envelopeStageSeconds(0.5f), 1.21f, 0.01f);
    EXPECT_FLOAT_EQ(envelopeStageSeconds(1.0f), 44.0f);
    EXPECT_FLOAT_EQ(envelopeRate(0.0f, kRate), 1.0f);
}

// Each stage lasts its time from the table: attack to 1, decay to "sus",
// slope to "sll", and release to 0, measured from the rendered levels.
TEST(EnvelopeGenerator, StagesLastTheirTimes)
{
    const struct {
        float attack, decay, slope, release;
    } cases[] = {{0.2f, 0.3f, 0.25f, 0.35f}, {0.35f, 0.1f, 0.15f, 0.2f}};
    for (const auto& c : cases) {
        EnvelopeRig rig;
        rig.values.sustain = 0.6f;
        rig.values.slopeLevel = 0.3f;
        rig.setTimes(c.attack, c.decay, c.slope, c.release);
        const int a = static_cast<int>(kRate * envelopeStageSeconds(c.attack));
        const int d = static_cast<int>(kRate * envelopeStageSeconds(c.decay));
        const int s = static_cast<int>(kRate * envelopeStageSeconds(c.slope));
        const int r = static_cast<int>(kRate * envelopeStageSeconds(c.release));
        const int releaseAt = a + d + s + 1000;
        rig.render(releaseAt + r + 2000, {{0, 1}, {releaseAt, 2}});

        // The peak is reached at the end of the attack, within a couple of samples.
        int peakAt = 0;
        for (int i = 0; i < static_cast<int>(rig.levels.size()); ++i) {
            if (rig.levels[i] > rig.levels[peakAt]) {
                peakAt = i;
            }
        }
        EXPECT_NEAR(peakAt, a, 2) << "attack " << c.attack;
        EXPECT_NEAR(rig.levels[peakAt], 1.0f, 0.01f);
        EXPECT_NEAR(rig.levels[a + d / 2], 0.6f + 0.4f * (1.0f - readEnvelopeCurve(kDecayExp2Curve, 0.5f)), 0.01f);
        EXPECT_NEAR(rig.firstAt(0.3f, peakAt, 1e-4f), a + d + s, 3) << "slope ends at sll";
        EXPECT_FLOAT_EQ(rig.levels[releaseAt - 1], 0.3f);
        const int zeroAt = rig.firstAt(0.0f, releaseAt);
        EXPECT_NEAR(zeroAt, releaseAt + r, 3) << "release " << c.release;
        EXPECT_EQ(rig.env.stage, EnvelopeGenerator::Idle);
    }
}

TEST(EnvelopeGenerator, ZeroTimesCollapseTheirStages)
{
    // Attack 0 completes on the note's first sample; decay 0 makes the attack
    // aim at "sus"; slope time 0 holds at "sus" whatever "sll" says.
    EnvelopeRig rig;
    rig.values.sustain = 0.7f;
    rig.values.slopeLevel = 0.1f;
    rig.render(16, {{3, 1}});
    EXPECT_EQ(rig.levels[2], 0.0f);
    EXPECT_FLOAT_EQ(rig.levels[3], 0.7f);
    EXPECT_FLOAT_EQ(rig.levels[15], 0.7f);
    EXPECT_EQ(rig.env.stage, EnvelopeGenerator::Hold);
}

TEST(EnvelopeGenerator, SlopeRisesWhenItsLevelIsAboveSustain)
{
    EnvelopeRig rig;
    rig.values.sustain = 0.2f;
    rig.values.slopeLevel = 0.9f;
    rig.setTimes(0.0f, 0.1f, 0.2f, 0.0f);
    rig.render(20000, {{0, 1}});
    const int sus = rig.firstAt(0.2f, 1, 1e-3f);
    ASSERT_GT(sus, 0);
    EXPECT_GT(rig.levels[sus + 200], 0.2f);
    EXPECT_FLOAT_EQ(rig.levels.back(), 0.9f);
}

TEST(EnvelopeGenerator, ReleaseDuringAttackStartsFromTheLevelReached)
{
    EnvelopeRig rig;
    rig.setTimes(0.3f, 0.3f, 0.0f, 0.2f);
    rig.render(2000, {{0, 1}, {1000, 2}});
    const float reached = rig.levels[999];
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 1.0f);
    EXPECT_LT(rig.levels[1000], reached);
    EXPECT_GT(rig.levels[1000], reached * 0.95f) << "no jump at the release";
}

TEST(EnvelopeGenerator, ExpOneDecayDropsAFifthWithinTheFastPart)
{
    EnvelopeRig rig;
    rig.values.sustain = 0.0f;
    rig.values.decayCurve = 2;
    rig.setTimes(0.0f, 0.6f, 0.0f, 0.0f);
    rig.render(600, {{0, 1}});
    // After 512 samples the fast fifth is gone and the main curve has barely moved.
    const float mainPart = 0.8f * readEnvelopeCurve(kDecayExp1MainCurve, 512.0f * rig.values.decayRate);
    EXPECT_NEAR(rig.levels[512], 0.8f - mainPart, 0.01f);
    EXPECT_NEAR(rig.levels[0], 1.0f, 0.01f);
}

// The amplitude envelope: silence in, silence out; a retrigger while sounding
// continues from the current level, and the flags tell the filters and the
// note handling how the note started.
TEST(EnvelopeGenerator, RetriggerAndSilentStartFlags)
{
    EnvelopeRig rig;
    rig.setTimes(0.1f, 0.2f, 0.0f, 0.3f);
    rig.values.sustain = 0.5f;
    rig.render(3000, {{0, 1}});
    EXPECT_EQ(rig.env.startedFromSilence, 1);
    EXPECT_EQ(rig.env.levelAtRetrigger, 0.0f);

    rig.render(3000, {{0, 2}, {1500, 1}}); // released, then retriggered mid-release
    const int at = 3000 + 1500;
    EXPECT_EQ(rig.env.startedFromSilence, 0);
    EXPECT_GT(rig.env.levelAtRetrigger, 0.0f);
    EXPECT_FLOAT_EQ(rig.env.levelAtRetrigger, rig.levels[at - 1]);
    EXPECT_NEAR(rig.levels[at], rig.levels[at - 1], 0.01f) << "no click at the retrigger";
}

TEST(EnvelopeGenerator, FinishedReleaseSilencesAndDeactivates)
{
    EnvelopeRig rig;
    rig.render(64, {{0, 1}, {10, 2}});
    EXPECT_EQ(rig.env.stage, EnvelopeGenerator::Idle);
    EXPECT_EQ(rig.env.previousStage, EnvelopeGenerator::Idle);
    EXPECT_EQ(rig.env.levelAtRetrigger, 0.0f);
    EXPECT_EQ(rig.env.active, 1) << "still active in the block the release ended";
    rig.render(64);
    EXPECT_EQ(rig.env.active, 0);
    for (int i = 64; i < 128; ++i) {
        EXPECT_EQ(rig.levels[i], 0.0f);
    }
}

TEST(EnvelopeGenerator, AnticlickCapsRetriggeredAmplitudeAttacks)
{
    for (bool anticlick : {false, true}) {
        EnvelopeRig rig;
        rig.values.clickRemoval = anticlick;
        rig.values.sustain = 1.0f;
        rig.values.slopeLevel = 1.0f;
        rig.setTimes(0.0f, 0.0f, 0.0f, 0.3f);
        rig.render(2000, {{0, 1}, {100, 2}, {1000, 1}});
        // A start from idle is instant either way.
        EXPECT_FLOAT_EQ(rig.levels[0], 1.0f);
        // The retrigger from the release level climbs over 1/0.032 samples with anticlick.
        const int top = rig.firstAt(1.0f, 1000);
        if (anticlick) {
            EXPECT_GE(top - 1000, 31);
            EXPECT_LE(top - 1000, 32);
        } else {
            EXPECT_EQ(top, 1000);
        }
    }
}

// A non-amplitude envelope retriggered in release starts from 0 unless its
// previous release retrigger lies within 0.25 s.
TEST(EnvelopeGenerator, ModulationEnvelopeRestartsFromZeroAfterAQuarterSecond)
{
    EnvelopeRig rig;
    rig.values.amplitude = false;
    SampleClock clock;
    clock.setRate(kRate);
    rig.env.clock = &clock;
    rig.setTimes(0.2f, 0.0f, 0.0f, 0.3f);
    rig.values.sustain = 1.0f;
    rig.values.slopeLevel = 1.0f;
    clock.advance(static_cast<int>(10.0 * kRate));
    rig.render(4000, {{0, 1}, {3000, 2}, {3500, 1}});
    EXPECT_LT(rig.levels[3500], 0.05f) << "restarted from 0";
    EXPECT_GT(rig.levels[3499], 0.5f);

    clock.advance(static_cast<int>(0.1 * kRate)); // within 0.25 s of the last release retrigger
    rig.render(10000, {{5000, 2}, {5500, 1}});
    EXPECT_GT(rig.levels[4000 + 5500], 0.5f) << "continued from the current level";
}

} // namespace
} // namespace orvik
