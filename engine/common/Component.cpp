/*
 * Records the addresses of the owner's float pointers and later points them at pool buffers. The
 * add functions only register; setBlockSize then fills inputs, outputs and parameter buffers, and
 * setSampleRate fills delay lines. Both take new buffers without returning the old ones, whose
 * space comes back only when the pool is reset.
 */
#include "engine/common/Component.h"

#include <algorithm>

#include "engine/common/BufferPool.h"

namespace orvik {

// The count must grow in step with the list, because the loops below index by it. The variable's
// address is kept, so it has to stay valid while buffers are being set.
bool Component::addInput(float** variable) {
    if (inputCount >= kMaxEntries)
        return false;
    inputs.push_back(variable);
    ++inputCount;
    return true;
}

bool Component::addOutput(float** variable) {
    if (outputCount >= kMaxEntries)
        return false;
    outputs.push_back(variable);
    ++outputCount;
    return true;
}

bool Component::addDelayLine(float** variable, float seconds) {
    if (delayLineCount >= kMaxEntries)
        return false;
    delayLines.push_back(DelayLine{0, 0, seconds, variable});
    ++delayLineCount;
    return true;
}

bool Component::addParamBuffer(float** variable, float fillValue) {
    if (paramBufferCount >= kMaxEntries)
        return false;
    paramBuffers.push_back(ParamBuffer{variable, fillValue, 0, 0});
    ++paramBufferCount;
    return true;
}

float* Component::take(uint32_t count) {
    return pool ? pool->allocateNamed(count, "") : nullptr;
}

void Component::setBlockSize(int n) {
    blockSize = n;
    // Oversampling below 1 counts as 1 and a negative n as 0; n = 512 at oversampling 2 gives 1024
    // floats.
    const int m = std::max(0, n * std::max(1, oversampling));
    for (int i = 0; i < inputCount; ++i)
        if (inputs[i])
            *inputs[i] = take(static_cast<uint32_t>(m));
    for (int i = 0; i < outputCount; ++i)
        if (outputs[i])
            *outputs[i] = take(static_cast<uint32_t>(m));
    for (int i = 0; i < paramBufferCount; ++i) {
        ParamBuffer& p = paramBuffers[i];
        if (!p.variable)
            continue;
        // Cleared before the request, so a refusal leaves null and length 0 instead of a pointer
        // to an earlier buffer.
        if (*p.variable) {
            *p.variable = nullptr;
            p.length = p.currentLength = 0;
        }
        float* buffer = take(static_cast<uint32_t>(m));
        if (!buffer)
            continue;
        p.length = p.currentLength = m;
        std::fill(buffer, buffer + m, p.fillValue);
        *p.variable = buffer;
    }
}

void Component::setSampleRate(float sr) {
    sampleRate = sr;
    for (int i = 0; i < delayLineCount; ++i) {
        DelayLine& d = delayLines[i];
        if (!d.variable)
            continue;
        if (*d.variable) {
            *d.variable = nullptr;
            d.length = d.currentLength = 0;
        }
        // The fraction is cut off: 0.5 s at 44100 Hz gives 22050 floats.
        const int length = std::max(0, static_cast<int>(sr * d.seconds));
        float* buffer = take(static_cast<uint32_t>(length));
        if (!buffer)
            continue;
        d.length = d.currentLength = length;
        *d.variable = buffer;
    }
}

void Component::clearDelayLines() {
    for (int i = 0; i < delayLineCount; ++i) {
        const DelayLine& d = delayLines[i];
        if (d.variable && *d.variable)
            std::fill(*d.variable, *d.variable + d.currentLength, 0.0f);
    }
}

} // namespace orvik
