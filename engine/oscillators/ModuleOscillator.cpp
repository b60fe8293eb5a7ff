/*
 * Decodes one oscillator's parameters into a shared set and runs its voices block by block.
 * Control values pass through three smoothers, which advance once per block before any voice runs.
 * initVoices must come before setBlockSize, which skips voices that do not exist yet, and both
 * must come before processVoices, which calls its voices without checking for null.
 */
#include "engine/oscillators/ModuleOscillator.h"

#include "engine/common/BufferPool.h"
#include "engine/common/ParamDecode.h"

namespace orvik {

ModuleOscillator::ModuleOscillator() = default;

ModuleOscillator::~ModuleOscillator() = default;

void ModuleOscillator::initVoices() {
    // The two bags start from the same tables but keep separate positions, so draws from one do
    // not change what the other has left.
    setupBag_ = RandomBag(OscillatorTables::phaseBagA, OscillatorTables::phaseBagB, 18);
    kernelBag_ = RandomBag(OscillatorTables::phaseBagA, OscillatorTables::phaseBagB, 18);
    for (int i = 0; i < kVoiceCount; ++i)
        voices_[static_cast<size_t>(i)] = std::make_unique<VoiceOscillator>(i, *this);
    for (int k = 0; k < OscillatorTables::maxUnison; ++k) {
        initialPhases_[static_cast<size_t>(k)] = setupBag_.draw();
        // Each slot starts out pointing at storage inside this module, so it can be followed
        // before any note has played.
        phaseSlots_[static_cast<size_t>(k)] = &initialPhases_[static_cast<size_t>(k)];
    }
}

void ModuleOscillator::setParameter(int local, float value) {
    const float x = finiteOrZero(value);
    switch (local) {
    case kOscParamType:
        params_.mode = decodeItem1000(x, kOscModeCount);
        break;
    case kOscParamOctave:
        // Nine choices centre on zero: choice 4 is no shift, 0 is four octaves down and 8 four up.
        params_.octave = decodeChoice(x, 9) - 4;
        params_.updatePitchOffset();
        break;
    case kOscParamSemitone:
        params_.semitone = decodeChoice(x, 23) - 11;
        params_.updatePitchOffset();
        break;
    case kOscParamFine:
        params_.fine = x;
        // Octave, semitone and fine are folded into one offset, so a change to any of them
        // recomputes the whole sum.
        params_.updatePitchOffset();
        break;
    case kOscParamCtrlA:
        params_.ctrlA.setTarget(x);
        break;
    case kOscParamCtrlB:
        params_.ctrlB.setTarget(x);
        break;
    case kOscParamPhase:
        params_.phaseKnob = x;
        params_.updatePhaseMode();
        break;
    case kOscParamWave:
        params_.wave = decodeItem1000(x, 49);
        break;
    case kOscParamWtMix:
        params_.wtmix.setTarget(x);
        break;
    case kOscParamDetune:
        params_.detune = x;
        break;
    case kOscParamDensity:
        params_.density = x;
        break;
    case kOscParamUnisonCount:
        params_.unisonIndex = decodeItem1000(x, OscillatorTables::maxUnison);
        break;
    case kOscParamChord:
        params_.chord = decodeItem1000(x, OscillatorTables::chordCount);
        break;
    case kOscParamWidth:
        params_.width = x;
        break;
    case kOscParamAnalog:
        params_.analog = decodeSwitch(x);
        // The switch decides between random and analog start while the phase knob is below 0.03,
        // so the phase mode has to be derived again here as well as on a knob change.
        params_.updatePhaseMode();
        break;
    case kOscParamInvert:
        params_.invert = decodeSwitch(x);
        break;
    case kOscParamKeyTrack:
        params_.keyTrack = decodeSwitch(x);
        break;
    default:
        break;
    }
}

void ModuleOscillator::setBlockSize(int maxSamples) {
    blockSize_ = maxSamples;
    const auto n = static_cast<uint32_t>(maxSamples);
    params_.ctrlA.allocateBuffer(n, pool_);
    params_.ctrlB.allocateBuffer(n, pool_);
    params_.wtmix.allocateBuffer(n, pool_);
    for (auto& v : voices_)
        if (v)
            v->setBlockSize(maxSamples);
}

float** ModuleOscillator::outputs(int) {
    // The array belongs to the module and is refilled on each call; a voice that does not exist
    // leaves a null entry.
    for (int i = 0; i < kVoiceCount; ++i)
        leftOutputs_[static_cast<size_t>(i)] = voices_[static_cast<size_t>(i)] ? voices_[static_cast<size_t>(i)]->leftOutput() : nullptr;
    return leftOutputs_.data();
}

float** ModuleOscillator::outputs2(int) {
    for (int i = 0; i < kVoiceCount; ++i) {
        VoiceOscillator* v = voices_[static_cast<size_t>(i)].get();
        // Left and right alternate, so voice 3 occupies entries 6 and 7.
        stereoOutputs_[static_cast<size_t>(2 * i)] = v ? v->leftOutput() : nullptr;
        stereoOutputs_[static_cast<size_t>(2 * i + 1)] = v ? v->rightOutput() : nullptr;
    }
    return stereoOutputs_.data();
}

Voice* ModuleOscillator::voice(int i) {
    return i >= 0 && i < kVoiceCount ? voices_[static_cast<size_t>(i)].get() : nullptr;
}

void ModuleOscillator::processVoices(int n, int usage) {
    // The smoother buffers hold blockSize_ samples, so a longer block would run past their ends;
    // before setBlockSize the size is 0 and every block is turned away here.
    if (n <= 0 || n > blockSize_ || params_.ctrlA.buffer == nullptr || params_.ctrlB.buffer == nullptr ||
        params_.wtmix.buffer == nullptr)
        return;
    params_.ctrlA.process(static_cast<uint32_t>(n), sampleRate_);
    params_.ctrlB.process(static_cast<uint32_t>(n), sampleRate_);
    params_.wtmix.process(static_cast<uint32_t>(n), sampleRate_);

    int32_t* const* active = pool_ != nullptr ? pool_->amp.active : nullptr;
    // A missing flag counts as inactive, so without a pool no voice runs.
    auto isActive = [active](int v) { return active != nullptr && active[v] != nullptr && *active[v] != 0; };
    if (pool_ != nullptr && isPolyMode(pool_->voiceMode)) {
        for (int v = 0; v < kPolyVoiceCount; ++v)
            if (isActive(v))
                voices_[static_cast<size_t>(v)]->process(n);
        // As a modulation source the mono voice runs in a poly mode even when its own envelope is
        // inactive.
        if (usage == 2)
            voices_[kMonoVoice]->process(n);
    } else if (isActive(kMonoVoice)) {
        voices_[kMonoVoice]->process(n);
    }
}

} // namespace orvik
