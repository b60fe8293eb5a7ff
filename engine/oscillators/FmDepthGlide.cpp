/*
 * Fetches from the buffer pool the trigger level and step size that next() takes as arguments.
 */
#include "engine/oscillators/FmDepthGlide.h"

#include "engine/common/BufferPool.h"
#include "engine/common/EngineLimits.h"
#include "engine/oscillators/OscillatorComponent.h"

#include <algorithm>

namespace orvik {

float FmDepthGlide::levelAtLastTrigger(const OscillatorBlock& b) {
    // A missing level reads as 0, which keeps next() from starting a glide.
    if (b.pool == nullptr || b.pool->amp.levelAtRetrigger == nullptr)
        return 0.0f;
    const float* level = b.pool->amp.levelAtRetrigger[std::clamp(b.voiceIndex, 0, kVoiceCount - 1)];
    return level != nullptr ? *level : 0.0f;
}

float FmDepthGlide::rate(const OscillatorBlock& b) {
    const float sr = b.pool != nullptr && b.pool->preparedSampleRate > 0.0f ? b.pool->preparedSampleRate : 44100.0f;
    // At 44.1 kHz each sample covers about 0.9% of the remaining distance.
    return 400.0f / sr;
}

} // namespace orvik
