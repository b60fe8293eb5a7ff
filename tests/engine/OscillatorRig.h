/*
 * Lets tests drive one oscillator module without the engine around it. The constructor connects
 * the pool to flag and record arrays held in the rig, prepares the matrix, then binds and sets the
 * module's parameters. noteOn writes a voice's flags and records, and render feeds them through
 * the module block by block and collects that voice's output. The pool and context point into the
 * rig itself, so a rig must stay where it was built while it is in use.
 */
#pragma once

#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/common/PitchTables.h"
#include "engine/matrix/ModuleMatrix.h"
#include "engine/oscillators/ModuleOscillator.h"

#include <array>
#include <vector>

namespace orvik::test {

// One oscillator module outside the engine: its pool, pitch tables, an empty
// matrix, and the per-voice records and envelope flags that note handling and
// envelope 1 would publish.
struct OscillatorRig {
    // Indexed by local parameter number and giving the global one. The order is not rising
    // throughout: local 10 maps to 38 and local 13 to 35, so keep kDefaults in step by local
    // index.
    static constexpr int kGlobals[17] = {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 38, 36, 37, 35, 40, 41, 42};
    static constexpr float kDefaults[17] = {0.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f,
                                            0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};

    EngineContext context;
    PitchTables pitch;
    BufferPool pool;
    ModuleMatrix matrix;
    ModuleOscillator osc;
    int block;
    float rate;
    std::array<int32_t, 17> active{};
    std::array<int32_t, 17> silentStart{};
    std::array<int32_t*, 17> activePtrs{};
    std::array<int32_t*, 17> silentPtrs{};
    std::array<std::vector<VoiceSampleRecord>, 17> records;
    std::array<VoiceSampleRecord*, 17> recordPtrs{};

    explicit OscillatorRig(float sampleRate = 44100.0f, int blockSize = 128) : block(blockSize), rate(sampleRate) {
        pitch.build(sampleRate);
        context.pitch = &pitch;
        context.sampleRate = sampleRate;
        pool.allocateBlock(16u << 20);
        pool.reset();
        pool.preparedSampleRate = sampleRate;
        pool.preparedBlockSize = blockSize;
        pool.voiceMode = 4;
        pool.polyphony = 8;
        for (int v = 0; v < 17; ++v) {
            activePtrs[v] = &active[v];
            silentPtrs[v] = &silentStart[v];
            // render starts from record 0 for each block, so 8192 is also the largest usable block
            // size.
            records[v].assign(8192, VoiceSampleRecord{});
            recordPtrs[v] = records[v].data();
        }
        pool.amp.active = activePtrs.data();
        pool.amp.startedFromSilence = silentPtrs.data();
        pool.voiceSampleRecords = recordPtrs.data();
        matrix.prepare(pool, blockSize);
        osc.init(&context, &pool, &matrix, "osc1");
        osc.initVoices();
        for (int local = 0; local < 17; ++local)
            osc.bindParam(local, kGlobals[local]);
        osc.setSampleRate(sampleRate);
        osc.setBlockSize(blockSize);
        for (int local = 0; local < 17; ++local)
            osc.setParameter(local, kDefaults[local]);
    }

    // Starts a note on voice v: its key from now on, a retrigger at the next sample.
    void noteOn(int v, float key) {
        active[v] = 1;
        // The key is stored as a fraction of 127, so key 60 becomes about 0.472. Filling the whole
        // array keeps the pitch constant over a block of any length.
        for (auto& r : records[v])
            r = VoiceSampleRecord{key / 127.0f, 0, 0, 0};
        records[v][0].oscRetrigger = 1;
        pendingRetrigger[v] = true;
    }

    // Renders `samples` of voice v (left, right).
    void render(int v, int samples, std::vector<float>& left, std::vector<float>& right) {
        left.clear();
        right.clear();
        for (int done = 0; done < samples; done += block) {
            const int n = std::min(block, samples - done);
            osc.processVoices(n, 0);
            // The same records serve the next block, so a flag left in record 0 would restart the
            // note at every block.
            if (pendingRetrigger[v]) {
                records[v][0].oscRetrigger = 0;
                pendingRetrigger[v] = false;
            }
            // Outputs lie in left/right pairs: voice 3 is at indices 6 and 7.
            float** out = osc.outputs2(0);
            left.insert(left.end(), out[2 * v], out[2 * v] + n);
            right.insert(right.end(), out[2 * v + 1], out[2 * v + 1] + n);
        }
    }
    std::vector<float> renderLeft(int v, int samples) {
        std::vector<float> l, r;
        render(v, samples, l, r);
        return l;
    }

    std::array<bool, 17> pendingRetrigger{};
};

} // namespace orvik::test
