/*
 * Glides a parameter towards its target one sample at a time. setTarget starts the glide, process
 * renders it until it is close enough to snap, then writes one flat block and goes idle, leaving
 * the buffer valid for readers.
 */
#include "engine/common/SmoothedParam.h"

#include <cmath>
#include <numbers>

#include "engine/common/BufferPool.h"

namespace orvik {

void SmoothedParam::setFrequency(float hz) {
    frequency = hz;
    // At 44100 Hz, 24 Hz gives about 0.00171 per sample and 240 Hz about 0.0171.
    coef = static_cast<float>(std::sin(static_cast<double>(hz) * std::numbers::pi / sampleRate));
    oneMinusCoef = 1.0f - coef;
}

void SmoothedParam::setSmoothing(float rate, float hz) {
    sampleRate = rate;
    setFrequency(hz);
}

void SmoothedParam::setTarget(float x) {
    target = x;
    state = kGliding;
    if (std::fabs(x - current) >= 0.5f)
        setFrequency(240.0f);
}

void SmoothedParam::setImmediate(float x) {
    target = current = x;
    state = kFillOnce;
}

void SmoothedParam::process(uint32_t count, float sr) {
    if (static_cast<int32_t>(count) != length) {
        length = static_cast<int32_t>(count);
        // A settled buffer was filled for the old length, so it is refilled once.
        if (state == kIdle)
            state = kFillOnce;
    }
    if (state == kIdle || !buffer)
        return;
    if (state == kFillOnce) {
        for (uint32_t i = 0; i < count; ++i)
            buffer[i] = current;
        state = kIdle;
        return;
    }
    if (sr != sampleRate) {
        sampleRate = sr;
        setFrequency(frequency);
    }
    for (uint32_t i = 0; i < count; ++i) {
        current = (target - current) * coef + current;
        buffer[i] = current;
    }
    // The approach never lands exactly by itself; within 0.001 it snaps, and the next block is
    // filled with the exact target.
    if (std::fabs(target - current) < 0.001f) {
        current = target;
        state = kFillOnce;
        setFrequency(24.0f);
    }
}

void SmoothedParam::allocateBuffer(uint32_t count, BufferPool* pool) {
    buffer = pool ? pool->allocateNamed(count, "prm") : nullptr;
    if (buffer)
        for (uint32_t i = 0; i < count; ++i)
            buffer[i] = current;
    length = currentLength = static_cast<int32_t>(count);
    state = kGliding;
}

} // namespace orvik
