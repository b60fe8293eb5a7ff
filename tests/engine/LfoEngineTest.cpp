#include "core/params/ParameterRegistry.h"
#include "engine/APlugin.h"
#include "engine/lfos/ModuleLfo.h"
#include "engine/matrix/ModuleMatrix.h"
#include "support/AudioMeasure.h"

#include "LfoRig.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <vector>

namespace orvik {
namespace {

constexpr int kLfoBlock = 128;

// The engine with the default preset, LFO 1 routed through its first fixed slot.
struct LfoEngine {
    std::unique_ptr<APlugin> engine = std::make_unique<APlugin>();
    std::array<ParameterInfo, kParameterCount> records;

    LfoEngine(float rate, int destination) {
        buildParameterRegistry(records.data());
        engine->setBlockSize(kLfoBlock);
        engine->setSampleRate(rate);
        engine->setTempo(120.0f);
        for (int i = 0; i < kParameterCount; ++i)
            engine->setParameter(i, records[static_cast<size_t>(i)].value);
        engine->setParameter(6, 0.0f);                         // drift off: an exact rate
        engine->setParameter(177, 8.0f / 11.0f);               // lfo1_rate: 5 Hz
        engine->setParameter(177 + 7, 0.0f);                   // lfo1_form "Sin"
        engine->setParameter(177 + 5, 0.5f);                   // lfo1_morph: a sine
        engine->setParameter(177 + 8, 1.0f);                   // lfo1_amp
        engine->setParameter(187, test::listItem(destination)); // lfo1_target1
        engine->setParameter(188, 1.0f);                       // lfo1_amt1
        engine->matrix().rebuild();
        engine->clearArpBuffer();
        engine->resetVoiceEventQueues();
        render(kLfoBlock);
    }

    // Left channel; the RMS of each block and LFO 1's output of the mono voice (the
    // buffer the matrix reads for the main volume).
    std::vector<float> render(int samples, std::vector<float>* blockRms = nullptr, std::vector<float>* lfo = nullptr) {
        std::vector<float> left, l(kLfoBlock), r(kLfoBlock);
        for (int done = 0; done < samples; done += kLfoBlock) {
            float* out[2] = {l.data(), r.data()};
            engine->processBlock(out, kLfoBlock);
            left.insert(left.end(), l.begin(), l.end());
            if (blockRms)
                blockRms->push_back(static_cast<float>(test::rms(l)));
            if (lfo) {
                const float* source = engine->matrix().source(kSrcLfo1)[kMonoVoice];
                lfo->insert(lfo->end(), source, source + kLfoBlock);
            }
        }
        return left;
    }
};

// LFO 1 on the main volume: the note's loudness swells and fades at the LFO's rate,
// free or synced to the host's tempo.
TEST(LfoEngine, LfoOnTheMainVolumeIsHeardAtItsRate) {
    const struct {
        float rate;
        bool synced;
        float tempo;
        double hz;
    } cases[] = {{44100.0f, false, 120.0f, 5.0}, {96000.0f, false, 120.0f, 5.0}, {48000.0f, true, 150.0f, 2.5}};
    for (const auto& c : cases) {
        const float rate = c.rate;
        LfoEngine e(rate, 145); // Main_Volume
        if (c.synced) {
            e.engine->setParameter(177 + 3, 1.0f);               // lfo1_sync
            e.engine->setParameter(177 + 1, test::listItem(10)); // lfo1_time "1/4"
            e.engine->setTempo(c.tempo);
        }
        ASSERT_NE(e.engine->module(kModLfo1), nullptr);
        EXPECT_EQ(e.engine->matrix().usage(kSrcLfo1), 2);
        e.engine->noteOn(0, 60, 100);
        e.render(static_cast<int>(rate * 0.3));
        std::vector<float> loudness, lfo;
        const auto y = e.render(static_cast<int>(rate * 16.0 / c.hz), &loudness, &lfo); // 16 cycles
        ASSERT_TRUE(test::allFinite(y));
        EXPECT_NEAR(test::lfoRateHz(lfo, rate, c.hz), c.hz, 0.005 * c.hz) << rate;
        // The loudness swells clearly, and most strongly at the LFO's rate (the sound's
        // own beating lies elsewhere).
        const auto [lo, hi] = std::minmax_element(loudness.begin(), loudness.end());
        EXPECT_GT(*hi, 2.0f * *lo) << rate;
        const double mean = std::accumulate(loudness.begin(), loudness.end(), 0.0) / static_cast<double>(loudness.size());
        for (float& v : loudness)
            v -= static_cast<float>(mean);
        const double blockRate = rate / kLfoBlock;
        const double atRate = test::magnitudeDbAt(loudness, blockRate, c.hz);
        for (double other : {0.5 * c.hz, 1.5 * c.hz, 2.0 * c.hz})
            EXPECT_GT(atRate, test::magnitudeDbAt(loudness, blockRate, other) + 6.0) << rate << " vs " << other;
    }
}

// The LFO's per-voice buffers are the matrix's LFO1 source, and with a per-voice
// routing the voice of a held note runs.
TEST(LfoEngine, OutputsAreTheMatrixSources) {
    LfoEngine e(44100.0f, 45); // Cutoff_1: per voice
    EXPECT_EQ(e.engine->matrix().usage(kSrcLfo1), 1);
    e.engine->noteOn(0, 60, 100);
    e.render(kLfoBlock * 4);
    Module* lfo = e.engine->module(kModLfo1);
    const float* const* source = e.engine->matrix().source(kSrcLfo1);
    ASSERT_NE(source, nullptr);
    for (int v = 0; v < kVoiceCount; ++v)
        EXPECT_EQ(source[v], lfo->outputs(0)[v]);
    int running = 0;
    for (int v = 0; v < kPolyVoiceCount; ++v)
        running += test::peak({source[v], static_cast<size_t>(kLfoBlock)}) > 0.0f ? 1 : 0;
    EXPECT_EQ(running, 1) << "the voice of the held note";
}

// A note start restarts its voice's LFO at the note's own sample: with a start
// phase of 0.25 the sine is at its middle level there, rising.
TEST(LfoEngine, NoteStartRestartsTheLfoAtItsSample) {
    LfoEngine e(44100.0f, 45);                 // Cutoff_1: per voice
    e.engine->setParameter(177 + 6, 0.045f);  // lfo1_phase
    e.render(kLfoBlock * 8);                      // the smoothers settle
    e.engine->noteOn(40, 60, 100);
    e.render(kLfoBlock);
    const float* const* source = e.engine->matrix().source(kSrcLfo1);
    int played = -1;
    for (int v = 0; v < kPolyVoiceCount; ++v)
        if (test::peak({source[v], static_cast<size_t>(kLfoBlock)}) > 0.0f)
            played = v;
    ASSERT_GE(played, 0);
    const float* y = source[played];
    EXPECT_NEAR(y[40], 0.0f, 1e-3);
    EXPECT_GT(y[60], y[40] + 0.001f);
    EXPECT_NEAR(y[39], -0.5f, 0.01f) << "before the note the voice's LFO runs on from phase 0";
}

} // namespace
} // namespace orvik
