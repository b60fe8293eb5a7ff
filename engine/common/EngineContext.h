#pragma once

#include <cstdint>

#include "engine/common/VoiceTables.h"

namespace orvik {

class PitchTables;

// The engine's shared record, one per engine. The engine writes it (on the thread
// that drives it); modules keep a pointer and only read.
struct EngineContext {
    float sampleRate = 44100.0f;
    float invSampleRate = 2.2675737e-5f;
    float rateRatio = 1.0f;       // 44100 / sampleRate
    float tempo = 120.0f;         // as last given by the host, any sign
    float songPosition = 0.0f;    // quarter notes of the last delivered note event
    AmpEnvelopeTables amp;        // envelope 1's per-voice tables (without outputs)
    int32_t currentVoiceMode = 0; // the voice mode the modules were last told
    int32_t* const* eventFlags = nullptr; // MIDI voices' event-flag buffers, refreshed every block
    float* const* keys = nullptr;         // MIDI voices' key buffers, refreshed every block
    const PitchTables* pitch = nullptr;   // this engine's note-frequency and increment tables
};

} // namespace orvik
