/*
 * Smooths the macro values once per block, then lets the matrix modulate them separately for each
 * running voice. Each voice ends up with one pointer per macro, leading either to the shared
 * smoothed buffer or to its own modulated copy. macroOutputs gathers those pointers by voice, so
 * it has to be called after processVoices to see the current block.
 */
#include "engine/macros/ModulePerfomance.h"

#include <algorithm>

#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/common/ParamDecode.h"
#include "engine/matrix/ModuleMatrix.h"

namespace orvik {

ModulePerfomance::ModulePerfomance() {
    for (SmoothedParam& s : smoothers_)
        s.setSmoothing(44100.0f, 24.0f);
}

ModulePerfomance::~ModulePerfomance() = default;

void ModulePerfomance::initVoices() {
    for (int v = 0; v < kVoiceCount; ++v) {
        voices_[static_cast<size_t>(v)] = std::make_unique<ComponentPerfomance>();
        voices_[static_cast<size_t>(v)]->index = v;
    }
}

void ModulePerfomance::setParameter(int local, float value) {
    if (local >= 0 && local < kMacroCount)
        smoothers_[static_cast<size_t>(local)].setTarget(finiteOrZero(value));
}

void ModulePerfomance::setBlockSize(int maxSamples) {
    for (SmoothedParam& s : smoothers_)
        s.allocateBuffer(static_cast<uint32_t>(maxSamples), pool_);
    for (auto& voice : voices_)
        if (voice)
            for (float*& own : voice->own)
                own = pool_ ? pool_->allocateNamed(static_cast<uint32_t>(maxSamples), "prm") : nullptr;
    // The stored pointers may lead to the buffers just replaced, so they are dropped until a voice
    // is rendered again.
    clearVoiceOutputs();
}

Voice* ModulePerfomance::voice(int i) {
    return i >= 0 && i < kVoiceCount ? voices_[static_cast<size_t>(i)].get() : nullptr;
}

void ModulePerfomance::clearVoiceOutputs() {
    for (auto& voice : voices_)
        if (voice)
            voice->outputs.fill(nullptr);
}

void ModulePerfomance::processVoices(int n, int usage) {
    // Smoothing comes before the checks below, so the macros keep moving towards their targets
    // even without a matrix.
    for (SmoothedParam& s : smoothers_)
        s.process(static_cast<uint32_t>(n), sampleRate_);
    if (!matrix_ || !pool_)
        return;
    auto renderVoice = [&](int v) {
        ComponentPerfomance* voice = voices_[static_cast<size_t>(v)].get();
        if (!voice)
            return;
        for (int a = 0; a < kMacroCount; ++a) {
            const float* base = smoothers_[static_cast<size_t>(a)].buffer;
            const float* result = matrix_->modulateBuffer(globalIndex(a), base, n, v);
            float* own = voice->own[static_cast<size_t>(a)];
            // A result other than the base is copied, so the voice's pointer does not depend on
            // the matrix leaving its buffer untouched after this call. Without modulation the
            // shared buffer is used directly and nothing is copied.
            if (result != base && own && result) {
                std::copy(result, result + n, own);
                result = own;
            }
            voice->outputs[static_cast<size_t>(a)] = result;
        }
    };
    auto active = [&](int v) {
        int32_t* const* flags = pool_->amp.active;
        return flags && flags[v] && *flags[v] != 0;
    };
    // Voices that are not rendered keep the pointers from their last render.
    if (isPolyMode(pool_->voiceMode)) {
        for (int v = 0; v < kPolyVoiceCount; ++v)
            if (active(v))
                renderVoice(v);
        if (usage == 2)
            renderVoice(kMonoVoice);
    } else if (active(kMonoVoice)) {
        renderVoice(kMonoVoice);
    }
}

// The table is refilled on each call and belongs to the module, so a later call for the same macro
// overwrites it. Entries are null for voices not rendered since the last setBlockSize.
const float* const* ModulePerfomance::macroOutputs(int a) {
    auto& table = tables_[static_cast<size_t>(std::clamp(a, 0, kMacroCount - 1))];
    for (int v = 0; v < kVoiceCount; ++v) {
        const ComponentPerfomance* voice = voices_[static_cast<size_t>(v)].get();
        table[static_cast<size_t>(v)] = voice ? voice->outputs[static_cast<size_t>(std::clamp(a, 0, kMacroCount - 1))] : nullptr;
    }
    return table.data();
}

} // namespace orvik
