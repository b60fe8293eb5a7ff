#pragma once

#include "engine/common/EngineLimits.h"

#include <cstdint>

namespace orvik {

class MidiVoice;
class RandomBag;

// Chooses one of voices 0 .. polyphony − 1 for each note of the poly modes:
// a free voice first, else the voice that is furthest gone (released keys
// first, later envelope stages before earlier ones, furthest through its stage).
class PolyAllocator {
public:
    void noteOn(int offset, int note, int velocity);
    void noteOff(int offset, int note);

    // The voice a note-on would take now (the free or the stolen voice).
    int chooseVoice(bool& isFree) const;

    int32_t mode = 5;
    int32_t polyphony = 4;
    int32_t drift = 0;
    int32_t glideLog = 0;
    float lastPitch = 0.4724f; // key position of the last started note
    int32_t heldCount = 0;
    float glideCoefficient = 0.0f;
    int32_t notes[kVoiceCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    RandomBag* bag = nullptr;
    int32_t* const* previousStage = nullptr; // envelope 1's tables
    float* const* phase = nullptr;
    MidiVoice* const* voices = nullptr;
};

} // namespace orvik
