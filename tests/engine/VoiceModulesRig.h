#pragma once

#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/common/EngineLimits.h"
#include "engine/common/VoiceTables.h"

#include <vector>

namespace orvik::test {

// The engine-wide tables the voice modules read, played by a test: a pool with
// a block, the per-voice note records and keys, and envelope 1's tables.
struct VoiceModulesRig {
    static constexpr int kBlock = 128;

    EngineContext context;
    BufferPool pool;
    std::vector<VoiceSampleRecord> records[kVoiceCount];
    std::vector<float> keys[kVoiceCount];
    VoiceSampleRecord* recordTable[kVoiceCount];
    float* keyTable[kVoiceCount];
    int32_t previousStage[kVoiceCount] = {};
    int32_t active[kVoiceCount] = {};
    float phase[kVoiceCount] = {};
    float levelAtRetrigger[kVoiceCount] = {};
    int32_t* stageTable[kVoiceCount];
    int32_t* activeTable[kVoiceCount];
    float* phaseTable[kVoiceCount];
    float* levelTable[kVoiceCount];

    VoiceModulesRig()
    {
        pool.allocateBlock(8u << 20);
        pool.reset();
        pool.preparedSampleRate = 44100.0f;
        for (int v = 0; v < kVoiceCount; ++v) {
            records[v].assign(kBlock + 4, VoiceSampleRecord{});
            keys[v].assign(kBlock + 4, kKeyPositionMiddleC);
            recordTable[v] = records[v].data();
            keyTable[v] = keys[v].data();
            stageTable[v] = &previousStage[v];
            activeTable[v] = &active[v];
            phaseTable[v] = &phase[v];
            levelTable[v] = &levelAtRetrigger[v];
        }
        pool.voiceSampleRecords = recordTable;
        pool.keyTable = keyTable;
        pool.amp.previousStage = stageTable;
        pool.amp.active = activeTable;
        pool.amp.phase = phaseTable;
        pool.amp.levelAtRetrigger = levelTable;
    }

    void setKey(int voice, float note)
    {
        for (float& k : keys[voice]) {
            k = note / 127.0f;
        }
    }
};

// List values as the registry stores them: item k of a 1000-step list is k × 0.001001001.
inline float listItem(int k) { return static_cast<float>(k) * 0.001001001f; }

} // namespace orvik::test
