// Construction, host identity and quirks, parameters, programs, texts, the host
// state and the host's questions.

#include "formats/vst2_au/Orvik.h"

#include "core/Constants.h"
#include "core/events/PresetEvents.h"
#include "engine/APlugin.h"
#include "formats/vst2_au/OrvikEditor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace orvik {

using namespace vst2;

namespace {

// Host texts are read into zeroed buffers of this size.
constexpr std::size_t kHostTextSize = 256;

// Product names of hosts that keep notes sounding when their transport stops.
constexpr std::array<std::string_view, 5> kNotesOffOnStopHosts{"SIBELIUS", "Sibelius", "sibelius", "Cakewalk",
                                                                "cakewalk"};

// Larger sizes are no block size; keeps the core's rounding to 16 in range.
constexpr VstInt32 kBlockSizeLimit = 1 << 20;

// The opcodes hosts send from their GUI thread, on which work left by the processing
// thread runs.
bool carriesDeferredWork(VstInt32 opcode)
{
    switch (opcode) {
    case effIdle:
    case effEditIdle:
    case effGetProgram:
    case effSetProgram:
    case effGetProgramName:
    case effGetProgramNameIndexed:
    case effGetParamDisplay:
    case effGetChunk:
        return true;
    default:
        return false;
    }
}

// Vendor-specific requests some hosts send, the code's first character in the high byte.
constexpr VstInt32 kVendorHello = fourCharCode('s', 'H', 'i', '!');
constexpr VstInt32 kVendorInputs = fourCharCode('s', 'I', '0', '0');
constexpr VstInt32 kVendorOutputs = fourCharCode('s', 'O', '0', '0');
constexpr VstInt32 kVendorTextToValue = fourCharCode('s', 'S', '2', 'V');
constexpr VstInt32 kVendorValueToText = fourCharCode('s', 'V', '2', 'S');

// The longest parameter text written for 'sV2S' (kVstMaxParamStrLen and its NUL).
constexpr std::size_t kValueTextSize = kVstMaxParamStrLen + 1;
// A parameter name is its key, as the VST 3 build titles it.
constexpr int kParameterNameSize = 32;

} // namespace

// Every character but the dots is kept and strtol stops at the first non-digit, so "1.5b2" becomes
// "15b2" and gives 15. Dropping the dots also drops the places: "1.5.21" and "1.52.1" both give
// 1521.
VstInt32 vendorVersionNumber(const char* release)
{
    if (!release)
        return 0;
    std::string digits;
    for (const char* c = release; *c; ++c)
        if (*c != '.')
            digits += *c;
    return static_cast<VstInt32>(std::strtol(digits.c_str(), nullptr, 10));
}

Orvik::Orvik(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, 0, kParameterCount)
{
    init();

    // Both names are asked for once here and the quirks are kept as flags, so the processing
    // thread never has to question the host about them.
    const HostNames host = readHostNames();
    // The match is a case-sensitive substring search, which is why spellings are listed apart: a
    // product "Sibelius 7" matches, an empty product name matches nothing.
    notesOffOnStop = std::any_of(kNotesOffOnStopHosts.begin(), kNotesOffOnStopHosts.end(), [&](std::string_view name) {
        return host.product.find(name) != std::string::npos;
    });
    isAbletonHost = host.vendor.find("Ableton") != std::string::npos;
    // The qualified name is needed: Orvik's own getChunk(void**, bool) hides the core's
    // getChunk().
    PluginBase::getChunk()->setHostName(host.product);

    transport = TransportWatch{};
    programsAreChunks(true);
    if (audioMaster) {
        setNumInputs(0);
        setNumOutputs(kOrvikOutputCount);
        setUniqueID(kOrvikUniqueId);
        isSynth(true);
        canProcessReplacing(true);
    }
    // The editor lives as long as the plug-in; without one the host is told there is none.
    try {
        // The editor's constructor reads its settings from this core straight away, so it is made
        // only after init() has run.
        setEditor(new OrvikEditor(this));
    } catch (...) {
        setEditor(nullptr);
    }
    setActive(true);
}

Orvik::~Orvik()
{
    // The pointer is cleared before the delete because the editor's destructor closes an open
    // window; editorOpen() then already answers false. Doing this in the destructor body keeps
    // both base classes alive while the editor still uses them.
    AEffEditor* owned = editor;
    setEditor(nullptr);
    delete owned;
}

VstIntPtr Orvik::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // The work runs before the opcode is answered, so a waiting program change has been requested
    // by the time the host's own question is handled. On the processing thread it is left for a
    // later call.
    if (carriesDeferredWork(opcode) && !onProcessingThread())
        runHostThreadWork();
    return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}

void Orvik::runHostThreadWork()
{
    // The exchange takes the number and marks the slot empty in one step, so no change is posted
    // twice. Only the latest survives: if 5 and then 9 were stored since the last call, just 9 is
    // posted. Program 0 is valid, hence the test for >= 0.
    const VstInt32 program = pendingProgram.exchange(-1);
    if (program >= 0)
        postProgramSwitch(program);
    runDeferredWork();
}

bool Orvik::editorOpen() { return editor && editor->isOpen(); }

// --- set-up ---------------------------------------------------------------------

void Orvik::suspend()
{
    // Queued events carry offsets into a block that may not follow; kept, they would be delivered
    // with the first block after the pause.
    engineEvents.clear();
    if (APlugin* engine = getEngine())
        engine->resetSound();
}

void Orvik::resume() {}

void Orvik::setSampleRate(float rate)
{
    // Written as a negated comparison so that NaN fails it too; infinity passes it and is caught
    // by isfinite. A refused rate leaves the former one in force.
    if (!(rate > 0.0f) || !std::isfinite(rate))
        return;
    // The effect and the core are separate base classes with a setter each, so both are told.
    AudioEffectX::setSampleRate(rate);
    PluginBase::setSampleRate(rate);
}

void Orvik::setBlockSize(VstInt32 frames)
{
    if (frames <= 0)
        return;
    // A request for 2000000 frames becomes 1048576, and both bases get the limited value.
    // processReplacing cuts longer host blocks into pieces no larger than the core's size.
    frames = std::min(frames, kBlockSizeLimit);
    AudioEffectX::setBlockSize(frames);
    PluginBase::setBlockSize(frames);
}

// --- parameters and programs -------------------------------------------------------

void Orvik::setParameter(VstInt32 index, float value)
{
    // The index comes from the host: outside 0 to kParameterCount - 1 a write is dropped, and
    // getParameter answers 0.
    if (index < 0 || index >= kParameterCount)
        return;
    PluginBase::setParameter(index, value, true, true);
}

float Orvik::getParameter(VstInt32 index)
{
    if (index < 0 || index >= kParameterCount)
        return 0.0f;
    return PluginBase::getParameter(index);
}

// Shared by the host's setProgram and by MIDI program changes taken up in runHostThreadWork, so
// both switch presets by index in the same way.
void Orvik::postProgramSwitch(VstInt32 program)
{
    requestPresetSwitch(SwitchPresetEvent::SelectIndex, program, false, true);
}

void Orvik::setProgram(VstInt32 program)
{
    postProgramSwitch(program);
    AudioEffectX::setProgram(program);
}

void Orvik::getProgramName(char* name)
{
    copyHostText(name, getBank()->currentPresetName(), kVstMaxProgNameLen + 1);
}

void Orvik::getParameterName(VstInt32 index, char* text)
{
    // Through a buffer of our own: the host's gets only the name and its NUL.
    char key[kParameterNameSize];
    getParameterKey(index, key, kParameterNameSize);
    copyHostText(text, key, kParameterNameSize);
}

void Orvik::getParameterDisplay(VstInt32 index, char* text)
{
    // The temporary string lives until the end of this statement, so its c_str() stays valid for
    // the copy.
    copyHostText(text, parameterValueText(index, PluginBase::getParameter(index)).c_str(), kParameterNameSize);
}

// --- host state ---------------------------------------------------------------------

VstInt32 Orvik::getChunk(void** data, bool)
{
    const uint8_t* blob = nullptr;
    // The host gets the very pointer filled in here, not a copy; the const is cast away only
    // because the interface wants void*. The unnamed flag is ignored, so bank and preset requests
    // get the same state.
    const int length = PluginBase::getChunk()->getState(&blob);
    if (length <= 0 || !blob) {
        *data = nullptr;
        return 0;
    }
    *data = const_cast<uint8_t*>(blob);
    return length;
}

VstInt32 Orvik::setChunk(void* data, VstInt32 byteSize, bool)
{
    if (!data || byteSize <= 0)
        return 0;
    {
        // The loaded values win over every edit queued before them.
        StateLoad load(*this);
        // A chunk that is not ours leaves the instance as it was, and the host is told.
        if (!PluginBase::getChunk()->setState(static_cast<const uint8_t*>(data), byteSize))
            return 0;
        // Reached only once setState has accepted the data. The tuning is applied before the
        // preset is reloaded, and both happen while the StateLoad is still alive.
        applyRestoredTuning();
        reloadCurrentPreset(true);
    }
    // The StateLoad has ended with its block, so the host is asked to refresh only after the load
    // is complete.
    updateDisplay();
    if (editor) {
        ReloadChunkEvent event;
        getEventBus()->post(&event);
    }
    return byteSize;
}

// --- names, versions and questions ------------------------------------------------------

bool Orvik::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    if (index < 0 || index >= kOrvikOutputCount)
        return false;
    // Labels count from 1: output 0 gets the product name followed by 1.
    const std::string label = std::string(productName) + std::to_string(index + 1);
    copyHostText(properties->label, label.c_str(), sizeof properties->label);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

bool Orvik::getEffectName(char* name)
{
    copyHostText(name, kOrvikEffectName, kVstMaxEffectNameLen + 1);
    return true;
}

bool Orvik::getVendorString(char* text)
{
    copyHostText(text, makerName, kVstMaxVendorStrLen + 1);
    return true;
}

bool Orvik::getProductString(char* text)
{
    copyHostText(text, kOrvikProductName, kVstMaxProductStrLen + 1);
    return true;
}

VstInt32 Orvik::getVendorVersion() { return vendorVersionNumber(pluginVersion); }

VstIntPtr Orvik::vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg)
{
    const auto index = static_cast<VstInt32>(lArg2);
    switch (lArg) {
    case kVendorHello:
    case kVendorInputs:
        return 1;
    case kVendorOutputs:
        return 0;
    case kVendorTextToValue: {
        if (!ptrArg)
            return 0;
        // The one buffer carries the question and the answer: the text is read in full before the
        // float overwrites its first bytes. The text "500" comes back as 0.5. memcpy is used
        // because a text buffer need not be aligned for a float.
        const float value = parameterTextToValue(index, static_cast<const char*>(ptrArg));
        std::memcpy(ptrArg, &value, sizeof value);
        return 1;
    }
    case kVendorValueToText: {
        if (!ptrArg)
            return 0;
        float value = 0.0f;
        // The reverse exchange: the float is copied out first, since the text is then written over
        // it. 0.5 comes back as "500".
        std::memcpy(&value, ptrArg, sizeof value);
        parameterValueToText(index, value, static_cast<char*>(ptrArg));
        return 1;
    }
    default:
        return hostVendorSpecific(lArg, lArg2, ptrArg, floatArg);
    }
}

VstInt32 Orvik::canDo(char* text)
{
    static constexpr std::array<std::string_view, 3> kCanDo{"receiveVstEvents", "receiveVstMidiEvent",
                                                            "midiProgramNames"};
    const std::string_view asked(text);
    // The comparison is exact, case included. By VST 2 convention 1 means yes and -1 means no,
    // while 0 would mean "don't know".
    return std::find(kCanDo.begin(), kCanDo.end(), asked) != kCanDo.end() ? 1 : -1;
}

bool Orvik::updateDisplay()
{
    // This vendor's host is sent no refresh requests.
    if (isAbletonHost)
        return false;
    return AudioEffectX::updateDisplay();
}

Orvik::HostNames Orvik::readHostNames()
{
    // Zeroed buffers turn a host that writes nothing into empty names, and the forced last NUL
    // ends a name that fills the whole buffer.
    char product[kHostTextSize] = {};
    char vendor[kHostTextSize] = {};
    getHostProductString(product);
    getHostVendorString(vendor);
    product[kHostTextSize - 1] = '\0';
    vendor[kHostTextSize - 1] = '\0';
    return {product, vendor};
}

// Both names must match. Unlike isAbletonHost the answer is not kept: each call asks the host
// again.
bool Orvik::isImageLineHost()
{
    const HostNames host = readHostNames();
    return host.product.find("Fruity") != std::string::npos && host.vendor.find("Image-Line") != std::string::npos;
}

void Orvik::parameterValueToText(VstInt32, float value, char* text)
{
    // "%.0f" rounds to a whole number, so 0.1234 is written as "123". The size limit cuts a longer
    // text and keeps its NUL.
    std::snprintf(text, kValueTextSize, "%.0f", static_cast<double>(value) * 1000.0);
}

float Orvik::parameterTextToValue(VstInt32, const char* text)
{
    const double read = text ? std::strtod(text, nullptr) * 0.001 : 0.0;
    // Only NaN meets both conditions; it must be stopped here because clamp would pass it through.
    // Infinity goes on and is clamped, so "1e999" gives 1, as "1500" does through 1.5. Text
    // without a number reads as 0.
    if (!std::isfinite(read) && !std::isinf(read))
        return 0.0f;
    return static_cast<float>(std::clamp(read, 0.0, 1.0));
}

// --- entry ----------------------------------------------------------------------------

AEffect* createOrvikEffect(audioMasterCallback audioMaster)
{
    // The version is asked before anything is built, with a null effect because none exists yet.
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    try {
        // nothrow turns a failed allocation of the object into null, and the catch takes whatever
        // its constructor throws: no exception may cross into the host's C call.
        Orvik* plugin = new (std::nothrow) Orvik(audioMaster);
        return plugin ? plugin->getAeffect() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

} // namespace orvik
