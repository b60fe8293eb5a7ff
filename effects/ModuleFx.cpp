/*
 * Connects an effect's DSP component to the engine: it smooths and modulates the controls, passes
 * on pool, rate and block size, and decides whether a block needs processing. Controls must be
 * registered before setBlockSize, which allocates their buffers.
 */
#include "effects/ModuleFx.h"

#include "effects/FlushToZero.h"
#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/matrix/ModuleMatrix.h"

#include <algorithm>

namespace orvik {

ModuleFx::ModuleFx(Component& component, int oversampling, bool hasDelayLines)
    : component_(component), oversampling_(oversampling), hasDelayLines_(hasDelayLines) {}

// The count is the highest index plus one, so indices should be filled without gaps; the loops
// visit every slot below it.
void ModuleFx::addSmoothed(int index, int local, float initial) {
    if (index < 0 || index >= kMaxSmoothed)
        return;
    smoothed_[index].setSmoothing(44100.0f, 24.0f);
    smoothed_[index].setImmediate(initial);
    smoothedLocal_[index] = local;
    smoothedCount_ = std::max(smoothedCount_, index + 1);
}

void ModuleFx::initVoices() {
    component_.pool = pool_;
    component_.oversampling = oversampling_;
}

void ModuleFx::setSampleRate(float rate) {
    Module::setSampleRate(rate);
    if (hasDelayLines_) {
        component_.setSampleRate(rate);
        linesWritten_ = false; // new lines, zeroed
    }
    updateReady();
}

void ModuleFx::setBlockSize(int maxSamples) {
    for (int i = 0; i < smoothedCount_; ++i)
        smoothed_[i].allocateBuffer(static_cast<uint32_t>(std::max(0, maxSamples)), pool_);
    component_.setBlockSize(maxSamples);
    updateReady();
}

// shouldRun sets the flag, so repeated calls while the effect is idle skip the clearing.
void ModuleFx::clearDelayLines() {
    if (!linesWritten_)
        return;
    component_.clearDelayLines();
    linesWritten_ = false;
}

// Testing the target rather than the current value lets a wet control rising from 0 start at once.
// A routed wet control also runs, since modulation can lift it above 0.
bool ModuleFx::shouldRun(int wetIndex, int mute) {
    if (smoothed_[wetIndex].target == 0.0f &&
        !(matrix_ && matrix_->isRouted(globalIndex(smoothedLocal_[wetIndex]))))
        return false;
    if (mute != 0)
        return false;
    enableFlushToZero();
    linesWritten_ = true;
    return true;
}

void ModuleFx::runSmoother(int index, int n) {
    smoothed_[index].process(static_cast<uint32_t>(n), sampleRate_);
}

void ModuleFx::runSmoothers(int n) {
    for (int i = 0; i < smoothedCount_; ++i)
        runSmoother(i, n);
}

// Expects runSmoother to have filled this block's n values first.
const float* ModuleFx::modulated(int index, int n) {
    const float* base = smoothed_[index].buffer;
    if (!matrix_)
        return base;
    return matrix_->modulateBuffer(globalIndex(smoothedLocal_[index]), base, n, kGlobalVoice);
}

float ModuleFx::engineRate() const {
    return context_ && context_->sampleRate > 0.0f ? context_->sampleRate : sampleRate_;
}

float ModuleFx::hostTempo() const {
    return pool_ && pool_->lastPositiveTempo > 0.0f ? pool_->lastPositiveTempo : 120.0f;
}

// Any missing buffer leaves the module not ready. Four samples is the shortest line on which a
// cubic read has four distinct points.
void ModuleFx::updateReady() {
    ready_ = false;
    for (int i = 0; i < smoothedCount_; ++i)
        if (!smoothed_[i].buffer)
            return;
    for (int i = 0; i < component_.delayLineCount; ++i) {
        const auto& d = component_.delayLines[i];
        if (d.variable && (!*d.variable || d.length < 4))
            return;
    }
    for (int i = 0; i < component_.inputCount; ++i)
        if (component_.inputs[i] && !*component_.inputs[i])
            return;
    for (int i = 0; i < component_.outputCount; ++i)
        if (component_.outputs[i] && !*component_.outputs[i])
            return;
    ready_ = true;
}

} // namespace orvik
