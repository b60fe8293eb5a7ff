/*
 * Feeds eight oscillator channels through the mixer and checks its four bus outputs, first as
 * settled gains and then bit for bit against a per-sample formula. MixerRig owns the mixer and the
 * input buffers. In each block processParams runs once, before any mixVoice, while oscillatorGate
 * can be asked right after a parameter change. The reference in checkMixAgainstFormula runs its
 * own smoothers in step with the mixer, so both sides must get the same targets before the same
 * block.
 */
#include "engine/mixer/ModuleMixer.h"

#include "VoiceModulesRig.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

namespace orvik {
namespace {

using test::VoiceModulesRig;

// The inputs table points into this object's own vectors, so a copied rig would still read the
// original's samples. New samples can be written in place; a vector that reallocates would leave
// its table entry dangling.
struct MixerRig : VoiceModulesRig {
    ModuleMixer mixer;
    std::vector<float> osc[8]; // oscillator k: [2k] left, [2k + 1] right
    float* inputs[8];

    MixerRig()
    {
        mixer.init(&context, &pool, nullptr, "mix");
        mixer.initVoices();
        mixer.setSampleRate(44100.0f);
        mixer.setBlockSize(kBlock);
        for (int i = 0; i < 8; ++i) {
            // With inputs of constant 1, an output sample is simply the sum of the gains that lead
            // to it.
            osc[i].assign(kBlock + 4, 1.0f);
            inputs[i] = osc[i].data();
        }
    }

    // Runs enough blocks for the smoothers to settle; returns the last block's
    // four outputs at sample 0 for voice v.
    std::array<float, 4> settle(int v)
    {
        for (int b = 0; b < 80; ++b) {
            mixer.processParams(kBlock);
            mixer.mixVoice(v, kBlock, inputs);
        }
        VoiceMixer& voice = *mixer.mixerVoice(v);
        return {voice.out1L[0], voice.out1R[0], voice.out2L[0], voice.out2R[0]};
    }
};

TEST(Mixer, LevelPanAndFilterSplit)
{
    const struct {
        float level, pan, mixto;
        float out1L, out1R, out2L, out2R;
    } cases[] = {
        {0.5f, 0.5f, 0.0f, 0.47f, 0.47f, 0.0f, 0.0f},
        {1.0f, 0.0f, 0.0f, 0.97f, 0.0f, 0.0f, 0.0f},
        {1.0f, 1.0f, 0.0f, 0.0f, 0.97f, 0.0f, 0.0f},
        {1.0f, 0.5f, 0.25f, 0.97f, 0.97f, 0.485f, 0.485f},
        {1.0f, 0.5f, 0.75f, 0.485f, 0.485f, 0.97f, 0.97f},
        {1.0f, 0.5f, 0.5f, 0.97f, 0.97f, 0.97f, 0.97f},
        {1.0f, 0.25f, 1.0f, 0.0f, 0.0f, 0.97f, 0.485f},
    };
    for (const auto& c : cases) {
        // A new rig for each case keeps smoother state from one case out of the next.
        MixerRig rig;
        rig.mixer.setParameter(ModuleMixer::kLevel1 + 2, c.level); // oscillator 3
        rig.mixer.setParameter(ModuleMixer::kPan1 + 2, c.pan);
        rig.mixer.setParameter(ModuleMixer::kMixto1 + 2, c.mixto);
        const auto out = rig.settle(5);
        const float expected[4] = {c.out1L, c.out1R, c.out2L, c.out2R};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(out[i], expected[i], 1e-4f) << "level " << c.level << " pan " << c.pan << " mixto "
                                                    << c.mixto << " output " << i;
        }
    }
}

TEST(Mixer, OscillatorsSumAndGateTheirRendering)
{
    MixerRig rig;
    rig.mixer.setParameter(ModuleMixer::kLevel1 + 0, 0.53f);
    rig.mixer.setParameter(ModuleMixer::kLevel1 + 1, 0.33f);
    rig.mixer.setParameter(ModuleMixer::kLevel1 + 2, 0.02f); // rendered, heard only through modulation
    rig.mixer.setParameter(ModuleMixer::kPan1 + 0, 0.5f);
    rig.mixer.setParameter(ModuleMixer::kPan1 + 1, 0.5f);
    rig.mixer.setParameter(ModuleMixer::kPan1 + 2, 0.5f);
    // The gate is 2 for a level that reaches the buses, 1 for a level above zero but under 0.03,
    // and 0 for an oscillator whose level was not set.
    EXPECT_EQ(rig.mixer.oscillatorGate(0), 2);
    EXPECT_EQ(rig.mixer.oscillatorGate(2), 1);
    EXPECT_EQ(rig.mixer.oscillatorGate(3), 0);
    const auto out = rig.settle(0);
    // 0.53 and 0.33 each lose 0.03, and the third level of 0.02 adds nothing. mixto is not set
    // here, so the sum also relies on its initial value giving the first bus full weight.
    EXPECT_NEAR(out[0], 0.5f + 0.3f, 1e-4f);

    rig.mixer.setParameter(ModuleMixer::kMute1 + 1, 1.0f);
    // The mute wins over the level of 0.33, and the gate shows it before another block has run.
    EXPECT_EQ(rig.mixer.oscillatorGate(1), 0);
    rig.mixer.processParams(VoiceModulesRig::kBlock);
    rig.mixer.mixVoice(0, VoiceModulesRig::kBlock, rig.inputs);
    EXPECT_NEAR(rig.mixer.mixerVoice(0)->out1L[0], 0.5f, 1e-4f) << "a mute acts in the same block";

    rig.mixer.mixVoice(1, VoiceModulesRig::kBlock, nullptr);
    EXPECT_EQ(rig.mixer.mixerVoice(1)->out1L[0], 0.0f) << "a voice without inputs stays silent";
    // The table holds two pointers per voice, so entry 2 * 5 + 1 = 11 is the right channel of
    // voice 5.
    float** pairs = rig.mixer.outputs2(1);
    EXPECT_EQ(pairs[2 * 5 + 1], rig.mixer.mixerVoice(5)->out2R);
}

} // namespace
} // namespace orvik

namespace orvik {
namespace {

// Runs the mixer over 120 blocks with the controls `first`, then `later` from block
// 60, against the per-sample formula on the same smoothed controls.
template <class Controls>
void checkMixAgainstFormula(const Controls (&first)[4], const Controls (&later)[4])
{
    MixerRig rig;
    // The same smoothers the mixer runs, for the reference.
    SmoothedParam level[4], pan[4], mixto[4];
    for (int k = 0; k < 4; ++k) {
        // The reference smoothers take their buffers from the rig's pool, so they need the rig to
        // be set up first.
        for (SmoothedParam* p : {&level[k], &pan[k], &mixto[k]}) {
            p->setTarget(0.0f);
            p->allocateBuffer(VoiceModulesRig::kBlock, &rig.pool);
        }
    }
    // Gives the mixer and the reference the same controls. The mixer takes off the 0.03 itself,
    // while the reference smoother needs the reduced target: 0.8 becomes 0.77, and 0.02 becomes 0.
    auto set = [&](const Controls* c) {
        for (int k = 0; k < 4; ++k) {
            rig.mixer.setParameter(ModuleMixer::kLevel1 + k, c[k].level);
            rig.mixer.setParameter(ModuleMixer::kPan1 + k, c[k].pan);
            rig.mixer.setParameter(ModuleMixer::kMixto1 + k, c[k].mixto);
            level[k].setTarget(c[k].level >= 0.03f ? c[k].level - 0.03f : 0.0f);
            pan[k].setTarget(c[k].pan);
            mixto[k].setTarget(c[k].mixto);
        }
    };
    constexpr int n = VoiceModulesRig::kBlock;
    set(first);
    for (int b = 0; b < 120; ++b) {
        if (b == 60) {
            set(later);
        }
        for (int c = 0; c < 8; ++c) {
            for (int i = 0; i < n; ++i) {
                // The phase runs on across blocks, and each channel has its own frequency, so a
                // swapped channel or a stale block would show up as a mismatch.
                rig.osc[c][i] = std::sin(0.01f * static_cast<float>((b * n + i) * (c + 1)));
            }
        }
        rig.mixer.processParams(n);
        rig.mixer.mixVoice(4, n, rig.inputs);
        float want[4][n] = {};
        for (int k = 0; k < 4; ++k) {
            // The smoothers advance even for an oscillator that is skipped below, once per block.
            level[k].process(n, 44100.0f);
            pan[k].process(n, 44100.0f);
            mixto[k].process(n, 44100.0f);
            // This looks at the first controls for the whole run, so a scenario that starts a
            // level at exactly 0 must keep it at 0 in the later set too.
            if (first[k].level == 0.0f) {
                continue; // never rendered
            }
            for (int i = 0; i < n; ++i) {
                // The order of the products and of the sums over k is part of the test: float
                // arithmetic rounds at each step, so an equal formula in another order could
                // differ in the last bit.
                const float l = std::min(2.0f - 2.0f * pan[k].buffer[i], 1.0f) * level[k].buffer[i] * rig.osc[2 * k][i];
                const float r = std::min(2.0f * pan[k].buffer[i], 1.0f) * level[k].buffer[i] * rig.osc[2 * k + 1][i];
                const float w1 = std::min(2.0f - 2.0f * mixto[k].buffer[i], 1.0f);
                const float w2 = std::min(2.0f * mixto[k].buffer[i], 1.0f);
                want[0][i] += w1 * l;
                want[1][i] += w1 * r;
                want[2][i] += w2 * l;
                want[3][i] += w2 * r;
            }
        }
        const VoiceMixer& voice = *rig.mixer.mixerVoice(4);
        const float* got[4] = {voice.out1L, voice.out1R, voice.out2L, voice.out2R};
        for (int o = 0; o < 4; ++o) {
            for (int i = 0; i < n; ++i) {
                // Comparing bits also tells +0 from -0; a silent bus must be +0, as the reference
                // sum starts there. A failed ASSERT only leaves this helper, so the remaining
                // scenarios still run.
                ASSERT_EQ(std::bit_cast<uint32_t>(got[o][i]), std::bit_cast<uint32_t>(want[o][i]))
                    << "block " << b << " output " << o << " sample " << i;
            }
        }
    }
}

// Null test: the mix against the per-sample formula on the same smoothed
// controls, bit for bit, while the controls glide and once they hold still;
// with every oscillator on both buses, and (as most sounds have it) with the
// second bus unused or an oscillator only on it.
TEST(Mixer, MixMatchesThePerSampleFormulaBitForBit)
{
    // The type is local to this test, and the helper is a template so that it can take it. It
    // needs only these three fields.
    struct Controls {
        float level, pan, mixto;
    };
    struct Scenario {
        Controls first[4], later[4];
    };
    // In the first scenario the third oscillator starts at 0.02, adding nothing to the buses, and
    // fades in from block 60 when its level becomes 0.6. In the third, the second oscillator
    // leaves the second bus for both: mixto 0.3 gives weights of 1 and 0.6.
    const Scenario scenarios[] = {
        {{{0.8f, 0.3f, 0.2f}, {0.5f, 0.9f, 0.6f}, {0.02f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.5f}},
         {{0.4f, 0.7f, 0.9f}, {0.5f, 0.9f, 0.6f}, {0.6f, 0.1f, 0.4f}, {0.0f, 0.5f, 0.5f}}},
        {{{0.5f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}},
         {{0.7f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}}},
        {{{0.6f, 0.2f, 0.0f}, {0.4f, 0.5f, 1.0f}, {0.3f, 0.8f, 0.0f}, {0.0f, 0.5f, 0.0f}},
         {{0.6f, 0.2f, 0.0f}, {0.4f, 0.5f, 0.3f}, {0.3f, 0.8f, 0.0f}, {0.0f, 0.5f, 0.0f}}},
        // A bus that held sound and then none: the second, then the first.
        {{{0.9f, 0.4f, 0.5f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}},
         {{0.9f, 0.4f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}}},
        {{{0.9f, 0.6f, 0.5f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}},
         {{0.9f, 0.6f, 1.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}}},
    };
    for (const Scenario& scenario : scenarios) {
        checkMixAgainstFormula(scenario.first, scenario.later);
    }
}

} // namespace
} // namespace orvik
