/*
 * Drives two envelope modules block by block with hand-written gates and checks their stages,
 * active flags and outputs. Both share one pool: envelope 1 is the amplitude envelope and its
 * tables go into pool.amp, which tells envelope 2 which voices sound. A test writes gates into the
 * records, calls block(), then reads the results through the pool or outputs(), so a gate must be
 * written before the block that is to see it.
 */
#include "engine/envelopes/EnvelopeTables.h"
#include "engine/envelopes/ModuleEnvelope.h"

#include "VoiceModulesRig.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

using test::VoiceModulesRig;

struct EnvelopeModuleRig : VoiceModulesRig {
    ModuleEnvelope env1, env2;

    EnvelopeModuleRig()
    {
        for (ModuleEnvelope* e : {&env1, &env2}) {
            e->init(&context, &pool, nullptr, e == &env1 ? "env1" : "env2");
            e->initVoices();
            e->setSampleRate(44100.0f);
            e->setBlockSize(kBlock);
        }
        env1.setAmp(true);
        // The engine publishes envelope 1's tables through the pool.
        pool.amp = env1.ampTables();
        pool.voiceMode = 4;
    }

    // A note start at sample 0 of voice v, as the note handling queues it.
    void start(int v)
    {
        // The gate alone is not enough: voice 5 in the modulation test gets no stage mark and
        // stays silent.
        records[v][0].gate = 1;
        *pool.amp.previousStage[v] = 1;
    }

    // The active flags are refreshed first because envelope 2 depends on them; usage reaches only
    // envelope 2. Gates are zeroed at the end, so a start or release acts on one block.
    void block(int usage = 1)
    {
        env1.updateActive();
        env1.processVoices(kBlock, 1);
        env2.processVoices(kBlock, usage);
        for (auto& r : records) {
            r[0].gate = 0;
        }
    }
};

TEST(EnvelopeModule, AmplitudeEnvelopeActivatesItsVoices)
{
    EnvelopeModuleRig rig;
    rig.env1.setParameter(ModuleEnvelope::kSustain, 0.8f);
    rig.start(3);
    rig.block();
    EXPECT_EQ(*rig.pool.amp.active[3], 1);
    EXPECT_EQ(*rig.pool.amp.active[4], 0);
    EXPECT_FLOAT_EQ(rig.pool.amp.outputs[3][10], 0.8f) << "attack and decay 0 go straight to sustain";
    EXPECT_EQ(rig.pool.amp.outputs[4][10], 0.0f);
    EXPECT_EQ(*rig.pool.amp.startedFromSilence[3], 1);
    // Compares pointers, not samples: the pool must expose the very buffer the module returns.
    EXPECT_EQ(rig.env1.outputs(0)[3], rig.pool.amp.outputs[3]);

    // Release: envelope 2 follows only the voices envelope 1 keeps active.
    rig.records[3][0].gate = 2;
    rig.block();
    rig.block();
    EXPECT_EQ(*rig.pool.amp.previousStage[3], 0);
    // previousStage is already 0 here; the active flag is expected to follow once another block
    // has begun with updateActive().
    rig.block();
    EXPECT_EQ(*rig.pool.amp.active[3], 0);
    EXPECT_EQ(rig.pool.amp.outputs[3][0], 0.0f);
}

TEST(EnvelopeModule, ModulationEnvelopeRunsOnlyForActiveVoices)
{
    EnvelopeModuleRig rig;
    rig.env2.setParameter(ModuleEnvelope::kSustain, 0.6f);
    rig.start(2);
    rig.records[5][0].gate = 1; // voice 5 is not sounding: envelope 2 ignores it
    rig.block();
    EXPECT_FLOAT_EQ(rig.env2.outputs(0)[2][5], 0.6f);
    EXPECT_EQ(rig.env2.outputs(0)[5][5], 0.0f);
    EXPECT_EQ(rig.env2.outputs(0)[kMonoVoice][5], 0.0f);

    // No stage mark this time: with usage 2 the gate alone must start this voice.
    rig.records[kMonoVoice][0].gate = 1;
    rig.block(2); // routed to a mono destination: voice 16 runs too
    EXPECT_FLOAT_EQ(rig.env2.outputs(0)[kMonoVoice][5], 0.6f);
}

TEST(EnvelopeModule, ParametersAndReset)
{
    EnvelopeModuleRig rig;
    rig.env1.setParameter(ModuleEnvelope::kAttack, 0.5f);
    rig.env1.setParameter(ModuleEnvelope::kAttackCurve, 1.0f);
    const EnvelopeBlockValues b = rig.env1.blockValues(0, VoiceModulesRig::kBlock, 44100.0f, nullptr);
    EXPECT_FLOAT_EQ(b.attackRate, envelopeRate(0.5f, 44100.0f));
    EXPECT_EQ(b.attackCurve, 2);
    EXPECT_TRUE(b.amplitude);

    rig.start(0);
    rig.block();
    rig.env1.resetAll();
    EXPECT_EQ(*rig.pool.amp.previousStage[0], 0);
    EXPECT_EQ(rig.pool.amp.outputs[0][10], 0.0f);
    EXPECT_EQ(*rig.pool.amp.startedFromSilence[0], 1);
}

} // namespace
} // namespace orvik
