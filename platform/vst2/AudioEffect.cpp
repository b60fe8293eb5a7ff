/*
 * Joins the C-style effect record a VST 2 host calls to a C++ plug-in object. The constructor
 * fills the record with plain functions, which find the object again through the record's object
 * field and forward to its virtual methods. Control requests pass through dispatcher, which checks
 * arguments before it calls an operation, while audio and parameter calls go straight to their
 * methods. Calls the other way leave through callHost, which hands over the same record so the
 * host can tell which instance is asking. effClose deletes the object, so it must be the host's
 * last call.
 */
#include "platform/vst2/AudioEffect.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vst2 {

namespace {

// The constructor stores an AudioEffect pointer in object, so the cast back must name AudioEffect
// too, not a derived class.
AudioEffect* effectOf(AEffect* e) { return e ? static_cast<AudioEffect*>(e->object) : nullptr; }

// The host's calls enter here. Nothing may unwind into the host: a failure becomes
// the "nothing done" answer.
VstIntPtr dispatchEffect(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    AudioEffect* effect = effectOf(e);
    if (!effect)
        return 0;
    try {
        return effect->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        return 0;
    }
}

void setParameterEntry(AEffect* e, VstInt32 index, float value)
{
    if (AudioEffect* effect = effectOf(e)) {
        // This call has no return value, so a failure is dropped here and the host does not learn
        // of it.
        try {
            effect->setParameter(index, value);
        } catch (...) {
        }
    }
}

float getParameterEntry(AEffect* e, VstInt32 index)
{
    AudioEffect* effect = effectOf(e);
    if (!effect)
        return 0.0f;
    try {
        return effect->getParameter(index);
    } catch (...) {
        return 0.0f;
    }
}

// There is no try block on the audio path: noexcept turns an escaping exception into
// std::terminate, so overrides must handle their own failures.
void processReplacingEntry(AEffect* e, float** inputs, float** outputs, VstInt32 frames) noexcept
{
    if (AudioEffect* effect = effectOf(e))
        effect->processReplacing(inputs, outputs, frames);
}

void processDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs, VstInt32 frames) noexcept
{
    if (AudioEffect* effect = effectOf(e))
        effect->processDoubleReplacing(inputs, outputs, frames);
}

// The accumulating call of hosts before 2.4: a 2.4 plug-in offers only replacing.
void processAccumulatingEntry(AEffect*, float**, float**, VstInt32) noexcept {}

} // namespace

// With capacity 8, "Resonance" is cut to the 7 characters "Resonan" and the NUL lands at index 7.
// Null text counts as empty, and memcpy is then skipped because it must not be given a null
// source.
void copyHostText(char* destination, const char* text, std::size_t capacity)
{
    if (!destination || capacity == 0)
        return;
    const std::size_t length = text ? strnlen(text, capacity - 1) : 0;
    if (length > 0)
        std::memcpy(destination, text, length);
    destination[length] = '\0';
}

// Negative counts become 0. With numParams at 0, isParameterIndex rejects every index, so no
// parameter text operation is reached.
AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(std::max<VstInt32>(0, numPrograms)),
      numParams(std::max<VstInt32>(0, numParams))
{
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = &dispatchEffect;
    cEffect.process = &processAccumulatingEntry;
    cEffect.setParameter = &setParameterEntry;
    cEffect.getParameter = &getParameterEntry;
    // The constructor's arguments hide the members of the same name; this-> picks the clamped
    // values, so the host reads the same counts that the index checks use.
    cEffect.numPrograms = this->numPrograms;
    cEffect.numParams = this->numParams;
    // One input and two outputs are starting values, which a derived class changes through
    // setNumInputs and setNumOutputs.
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.flags = 0;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = 0;
    cEffect.version = 1;
    cEffect.processReplacing = &processReplacingEntry;
    cEffect.processDoubleReplacing = &processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect()
{
    // The editor is deleted here, so it must come from new and must not be deleted by the derived
    // class as well.
    delete editor;
    cEffect.object = nullptr;
}

void AudioEffect::setFlag(VstInt32 flag, bool state)
{
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

// The flag is worked out from the pointer, so passing null also withdraws the editor from the
// host's view.
void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

VstInt32 AudioEffect::getMasterVersion()
{
    return static_cast<VstInt32>(callHost(audioMasterVersion));
}

// The value is stored before the host is told, so a host that reads the parameter back during the
// callback gets the new value.
void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::processReplacing(float**, float**, VstInt32) {}
void AudioEffect::processDoubleReplacing(double**, double**, VstInt32) {}
void AudioEffect::setParameter(VstInt32, float) {}
float AudioEffect::getParameter(VstInt32) { return 0.0f; }
void AudioEffect::setProgramName(char*) {}
// The default text operations still write an empty string, so the host's buffer is terminated even
// when a plug-in overrides none of them.
void AudioEffect::getProgramName(char* name) { copyHostText(name, "", kVstMaxProgNameLen); }
void AudioEffect::getParameterLabel(VstInt32, char* label) { copyHostText(label, "", kVstMaxParamStrLen); }
void AudioEffect::getParameterDisplay(VstInt32, char* text) { copyHostText(text, "", kVstMaxParamStrLen); }
void AudioEffect::getParameterName(VstInt32, char* text) { copyHostText(text, "", kVstMaxParamStrLen); }
VstInt32 AudioEffect::getChunk(void**, bool) { return 0; }
VstInt32 AudioEffect::setChunk(void*, VstInt32, bool) { return 0; }

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        // The host lets go of the plug-in: the object ends here.
        close();
        // The object must have been created with new. No member may be touched after this line,
        // which is why the answer is a constant.
        delete this;
        return 1;
    case effSetProgram:
        // The value is checked at full width, because 4294967296 would otherwise narrow to program
        // 0. It is not compared with numPrograms, so an override that indexes a table must do that
        // itself.
        if (value >= 0 && value <= std::numeric_limits<VstInt32>::max())
            setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (text)
            setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text)
            getProgramName(text);
        return 0;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        if (!text)
            return 0;
        // An index outside 0 to numParams - 1 gets an empty string, so the overrides below can
        // index their tables directly.
        if (!isParameterIndex(index)) {
            text[0] = '\0';
            return 0;
        }
        if (opcode == effGetParamLabel)
            getParameterLabel(index, text);
        else if (opcode == effGetParamDisplay)
            getParameterDisplay(index, text);
        else
            getParameterName(index, text);
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        // Sizes beyond 32 bits are pinned instead of wrapped: 3000000000 becomes 2147483647. Zero
        // and negative sizes within range pass through to setBlockSize.
        setBlockSize(static_cast<VstInt32>(
            std::clamp<VstIntPtr>(value, std::numeric_limits<VstInt32>::min(), std::numeric_limits<VstInt32>::max())));
        return 0;
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        return editor && ptr && editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
        return editor && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor)
            editor->idle();
        return 0;
    case effGetChunk:
        // ptr is where the plug-in puts the address of its bytes, and the answer is their length.
        // A nonzero index asks for one preset instead of the whole bank.
        return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
        // Empty or oversized data is refused before the length is narrowed, so setChunk can count
        // on a positive byteSize.
        if (!ptr || value <= 0 || value > std::numeric_limits<VstInt32>::max())
            return 0;
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
        return 0;
    }
}

} // namespace vst2
