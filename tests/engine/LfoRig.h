#pragma once

#include "engine/common/BufferPool.h"
#include "engine/lfos/ModuleLfo.h"
#include "engine/matrix/ModuleMatrix.h"
#include "support/AudioMeasure.h"

#include "VoiceModulesRig.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace orvik::test {

// LFO 1 on the shared voice tables, optionally with a real modulation matrix whose
// constant sources the test publishes.
struct LfoRig : VoiceModulesRig {
    static constexpr int kFirstGlobal = 177;
    static constexpr int kDriftGlobal = 6;

    int32_t silentStart[kVoiceCount] = {};
    int32_t* silentTable[kVoiceCount];
    std::unique_ptr<ModuleMatrix> matrix;
    ModuleLfo lfo;
    std::vector<float> constant10[kVoiceCount];
    const float* constant10Table[kVoiceCount];

    explicit LfoRig(float rate = 44100.0f, bool withMatrix = false)
    {
        pool.preparedSampleRate = rate;
        pool.clock.setRate(rate);
        context.sampleRate = rate;
        for (int v = 0; v < kVoiceCount; ++v) {
            silentTable[v] = &silentStart[v];
            constant10[v].assign(kBlock + 4, 0.1f);
            constant10Table[v] = constant10[v].data();
        }
        pool.amp.startedFromSilence = silentTable;
        pool.voiceMode = 4;
        if (withMatrix) {
            matrix = std::make_unique<ModuleMatrix>();
            matrix->prepare(pool, kBlock);
        }
        lfo.init(&context, &pool, matrix.get(), "lfo1");
        lfo.initVoices();
        for (int local = 0; local < 10; ++local)
            lfo.bindParam(local, kFirstGlobal + local);
        lfo.bindParam(ModuleLfo::kDrift, kDriftGlobal);
        lfo.setSampleRate(rate);
        lfo.setBlockSize(kBlock);
        active[0] = 1;
        // A plain bipolar LFO of full amount.
        set(ModuleLfo::kSym, 0.5f);
        set(ModuleLfo::kMorph, 0.5f);
        set(ModuleLfo::kAmp, 1.0f);
    }

    void set(int local, float value) { lfo.setParameter(local, value); }

    // Lets time pass on the engine's clock without rendering, as between notes.
    void passSeconds(double seconds) { pool.clock.advance(static_cast<int>(seconds * context.sampleRate)); }

    // Renders `samples` (whole blocks) and returns voice v's output.
    std::vector<float> render(int samples, int voice = 0, int usage = 1)
    {
        std::vector<float> out;
        out.reserve(static_cast<size_t>(samples));
        for (int done = 0; done < samples; done += kBlock) {
            if (matrix)
                matrix->setSource(kSrcConstant10, constant10Table);
            lfo.processVoices(kBlock, usage);
            pool.clock.advance(kBlock); // as the engine does after each block
            const float* y = lfo.outputs(0)[voice];
            out.insert(out.end(), y, y + kBlock);
            for (auto& r : records)
                std::fill(r.begin(), r.end(), VoiceSampleRecord{});
        }
        return out;
    }

    // Queues an LFO restart for voice v at the next block's sample offset.
    void restart(int v, int offset = 0) { records[v][static_cast<size_t>(offset)].lfoRestart = 1; }

    float sampleRate() const { return lfo.sampleRate(); }
};

// The rate of a periodic LFO output in Hz: the output averaged down to about 64
// points per expected cycle, then its period measured by autocorrelation.
inline double lfoRateHz(const std::vector<float>& y, double sampleRate, double expectedHz)
{
    const int factor = std::max(1, static_cast<int>(sampleRate / (64.0 * expectedHz)));
    std::vector<float> reduced;
    for (size_t i = 0; i + static_cast<size_t>(factor) <= y.size(); i += static_cast<size_t>(factor)) {
        double sum = 0.0;
        for (int k = 0; k < factor; ++k)
            sum += y[i + static_cast<size_t>(k)];
        reduced.push_back(static_cast<float>(sum / factor));
    }
    const double rate = sampleRate / factor;
    return estimatePitchHz(reduced, rate, expectedHz * 0.6, expectedHz * 1.6);
}

} // namespace orvik::test
