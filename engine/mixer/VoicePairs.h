#pragma once

#include "engine/common/EngineLimits.h"

#include <memory>

namespace orvik {

// Fills the 34-pointer layout the engine passes between the mixer and the
// filter: element 2v the left, 2v + 1 the right buffer of voice v's first
// (index 0) or second (index 1) output pair.
template <class VoiceT>
float** fillVoicePairs(float** pairs, const std::unique_ptr<VoiceT> (&voices)[kVoiceCount], int index)
{
    if (index < 0 || index > 1) {
        return nullptr;
    }
    for (int i = 0; i < kVoiceCount; ++i) {
        const VoiceT& v = *voices[i];
        pairs[2 * i] = index == 0 ? v.out1L : v.out2L;
        pairs[2 * i + 1] = index == 0 ? v.out1R : v.out2R;
    }
    return pairs;
}

} // namespace orvik
