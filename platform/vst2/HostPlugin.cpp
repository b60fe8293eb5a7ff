/*
 * Plays the host's part for one VST 2 plug-in, taken from a shared library or from an entry
 * function. Creation checks the effect record and opens the plug-in; after that start, sendEvents,
 * process and stop drive it through the record. The plug-in's own calls come back through
 * callback, which finds the instance, and answer, which replies and logs automation, editor and
 * vendor calls. process advances the time record whose address answer gives out. The destructor
 * stops and closes the plug-in before its library is unloaded.
 */
#include "platform/vst2/HostPlugin.h"

#include "platform/vst2/AudioEffect.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace vst2 {

namespace {

// The instance being created: its calls arrive before the host can mark the record.
thread_local HostPlugin* gCreating = nullptr;

// Room kept so a block's events and the automation record need no allocation
// while a test watches the heap.
constexpr std::size_t kEventStorageReserve = 1 << 16;
// Room for 16384 entries in each log; one more makes push_back allocate.
constexpr std::size_t kRecordReserve = 1 << 14;
constexpr std::size_t kTextSize = 256;

} // namespace

HostPlugin::HostPlugin(const std::string& libraryPath, HostIdentity identity)
    : identity_(std::move(identity)), libraryPath_(libraryPath)
{
    std::error_code ec;
    // The error_code form does not throw on file system errors, so a missing or unreadable path
    // ends in the same LoadError.
    if (!std::filesystem::is_regular_file(libraryPath, ec))
        throw LoadError(LoadError::LoadFailed, "cannot open plug-in '" + libraryPath + "': no such file");
    // dlopen searches the library path for a name without a slash.
    const std::string absolute = std::filesystem::absolute(libraryPath, ec).string();
    // RTLD_NOW resolves the library's functions at once, so a missing one fails here and not in
    // the middle of processing. RTLD_LOCAL keeps its symbols from being used to resolve those of
    // libraries loaded later.
    handle_ = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // dlerror clears its message when read and may return null, so it is called once and the
        // result kept.
        const char* why = dlerror();
        throw LoadError(LoadError::LoadFailed,
                        "cannot load '" + libraryPath + "': " + (why ? why : "unknown error"));
    }
    auto entry = reinterpret_cast<PluginEntryProc>(dlsym(handle_, "VSTPluginMain"));
    // Older plug-ins export their entry point as main.
    if (!entry)
        entry = reinterpret_cast<PluginEntryProc>(dlsym(handle_, "main"));
    if (!entry) {
        unload();
        throw LoadError(LoadError::LoadFailed, "'" + libraryPath + "' has no entry point VSTPluginMain");
    }
    // The destructor does not run when a constructor throws, so the library has to be released
    // here before the error travels on.
    try {
        create(entry);
    } catch (...) {
        unload();
        throw;
    }
}

HostPlugin::HostPlugin(PluginEntryProc entry, HostIdentity identity) : identity_(std::move(identity))
{
    create(entry);
}

// stop needs a live effect, so it comes first. On effClose an AudioEffect deletes itself together
// with its record, so effect_ must not be used afterwards. The library goes last because the
// plug-in's code lies in it.
HostPlugin::~HostPlugin()
{
    if (effect_) {
        stop();
        effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f);
        effect_ = nullptr;
    }
    unload();
}

void HostPlugin::create(PluginEntryProc entry)
{
    eventStorage_.reserve(kEventStorageReserve);
    automation_.reserve(kRecordReserve);
    editorCalls_.reserve(kRecordReserve);
    vendorCalls_.reserve(kRecordReserve);
    // The time record is filled before the entry point runs, since the plug-in may ask for the
    // time while it is being constructed.
    time_.sampleRate = sampleRate_;
    time_.tempo = 120.0;
    time_.timeSigNumerator = 4;
    time_.timeSigDenominator = 4;
    time_.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid;

    // The record's user field is still unset during this call, so callback relies on gCreating.
    // Being thread-local, it lets different threads create plug-ins at the same time.
    gCreating = this;
    AEffect* made = entry ? entry(&HostPlugin::callback) : nullptr;
    gCreating = nullptr;
    if (!made)
        throw LoadError(LoadError::Refused, "the plug-in's entry point gave no effect");
    if (made->magic != kEffectMagic || !made->dispatcher)
        throw LoadError(LoadError::Refused, "the plug-in's entry point gave no VST 2 effect");
    effect_ = made;
    // This must precede effOpen: gCreating is already null again, and callbacks made while opening
    // find the instance through user.
    effect_->user = this;
    dispatch(effOpen);
}

void HostPlugin::unload()
{
    if (handle_) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

VstIntPtr HostPlugin::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

// The zeroed buffer yields an empty string when the plug-in ignores the opcode. The last byte is
// set again afterwards in case the plug-in filled the whole buffer.
std::string HostPlugin::text(VstInt32 opcode, VstInt32 index)
{
    char buffer[kTextSize] = {};
    dispatch(opcode, index, 0, buffer);
    buffer[kTextSize - 1] = '\0';
    return buffer;
}

void HostPlugin::setParameter(VstInt32 index, float value) { effect_->setParameter(effect_, index, value); }

float HostPlugin::getParameter(VstInt32 index) { return effect_->getParameter(effect_, index); }

void HostPlugin::start(float sampleRate, VstInt32 maxBlock)
{
    // A running plug-in is switched off first, so the new rate and block size arrive while it is
    // suspended. It is then resumed, and told last that processing starts.
    stop();
    sampleRate_ = sampleRate;
    maxBlock_ = maxBlock;
    time_.sampleRate = sampleRate;
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, maxBlock);
    dispatch(effMainsChanged, 0, 1);
    dispatch(effStartProcess);
    started_ = true;
}

// Undoes start in reverse order. It does nothing when not started, so start and the destructor can
// call it freely.
void HostPlugin::stop()
{
    if (!started_)
        return;
    dispatch(effStopProcess);
    dispatch(effMainsChanged, 0, 0);
    started_ = false;
}

// Packs the event list and the event bodies into one block. Three events need 16 + 3 * 8 = 40
// bytes of head and 3 * 32 = 96 of bodies, 136 in all. The reserved 65536 bytes hold 1638 events
// (16 + 1638 * 40 = 65536) before the storage must grow.
VstIntPtr HostPlugin::sendEvents(std::span<const VstMidiEvent> events)
{
    const std::size_t count = events.size();
    // VstEvents declares two pointers, so room for two is kept even with no event or one.
    const std::size_t pointers = std::max<std::size_t>(count, 2);
    const std::size_t head = offsetof(VstEvents, events) + pointers * sizeof(VstEvent*);
    const std::size_t headAligned = (head + alignof(VstMidiEvent) - 1) / alignof(VstMidiEvent) * alignof(VstMidiEvent);
    eventStorage_.assign(headAligned + count * sizeof(VstMidiEvent), 0);
    auto* list = reinterpret_cast<VstEvents*>(eventStorage_.data());
    auto* bodies = reinterpret_cast<VstMidiEvent*>(eventStorage_.data() + headAligned);
    list->numEvents = static_cast<VstInt32>(count);
    for (std::size_t i = 0; i < count; ++i) {
        bodies[i] = events[i];
        list->events[i] = reinterpret_cast<VstEvent*>(&bodies[i]);
    }
    // The list points into eventStorage_, which the next sendEvents overwrites, so the plug-in
    // must copy whatever it wants to keep.
    return dispatch(effProcessEvents, 0, 0, list);
}

// The inputs are null, so this suits plug-ins that do not read them. frames should not exceed the
// maxBlock given to start, the size the plug-in was told to expect.
void HostPlugin::process(float* left, float* right, VstInt32 frames)
{
    float* outputs[2] = {left, right};
    effect_->processReplacing(effect_, nullptr, outputs, frames);
    // The position moves after the call, so the plug-in sees the time of the block's first sample.
    // At 48000 Hz and 120 beats per minute, 24000 frames add 0.5 * 120 / 60 = 1 quarter note.
    if (time_.flags & kVstTransportPlaying) {
        time_.samplePos += frames;
        time_.ppqPos += frames / time_.sampleRate * time_.tempo / 60.0;
    }
}

std::vector<char> HostPlugin::saveChunk()
{
    void* data = nullptr;
    const VstIntPtr length = dispatch(effGetChunk, 0, 0, &data);
    if (length <= 0 || !data)
        return {};
    const char* bytes = static_cast<const char*>(data);
    // The bytes belong to the plug-in and may change at its next getChunk, so the caller gets a
    // copy.
    return std::vector<char>(bytes, bytes + length);
}

VstIntPtr HostPlugin::loadChunk(const std::vector<char>& chunk)
{
    std::vector<char> copy(chunk); // the plug-in may not keep the host's bytes
    return dispatch(effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data());
}

VstIntPtr HostPlugin::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt)
{
    // Calls made during construction come with an unmarked record or none at all, and fall back to
    // the instance being created on this thread.
    HostPlugin* host = effect && effect->user ? static_cast<HostPlugin*>(effect->user) : gCreating;
    if (!host) {
        // The version question may come before any instance exists.
        return opcode == audioMasterVersion ? kVstVersion : 0;
    }
    return host->answer(opcode, index, value, ptr, opt);
}

VstIntPtr HostPlugin::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode) {
    case audioMasterVersion:
        return identity_.vstVersion;
    case audioMasterAutomate:
        // Automation goes into both lists: automation_ keeps index and value, while editorCalls_
        // keeps the order relative to begin and end of an edit.
        automation_.push_back({index, opt});
        editorCalls_.push_back({opcode, index, value, opt});
        return 1;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        editorCalls_.push_back({opcode, index, value, opt});
        return 1;
    case audioMasterSizeWindow:
        editorCalls_.push_back({opcode, index, value, opt});
        if (onSizeWindow)
            onSizeWindow(index, static_cast<int>(value));
        return 1;
    case audioMasterGetTime:
        // The plug-in gets the address of the live record, not a snapshot, and the requested
        // filter is ignored. Without time the answer is 0, which getTimeInfo turns into null.
        return timeAvailable_ ? reinterpret_cast<VstIntPtr>(&time_) : 0;
    case audioMasterGetSampleRate:
        return static_cast<VstIntPtr>(sampleRate_);
    case audioMasterGetBlockSize:
        return maxBlock_;
    case audioMasterGetVendorString:
    case audioMasterGetProductString:
        if (!ptr)
            return 0;
        // Both buffers hold kVstMaxVendorStrLen (= kVstMaxProductStrLen) bytes.
        copyHostText(static_cast<char*>(ptr),
                     (opcode == audioMasterGetVendorString ? identity_.vendor : identity_.product).c_str(),
                     kVstMaxVendorStrLen);
        return 1;
    case audioMasterGetVendorVersion:
        return identity_.vendorVersion;
    case audioMasterVendorSpecific:
        vendorCalls_.push_back({index, value, ptr, opt});
        return 0;
    case audioMasterUpdateDisplay:
        ++updateDisplayCount_;
        return 1;
    case audioMasterCanDo: {
        const char* asked = static_cast<const char*>(ptr);
        if (!asked)
            return 0;
        // The match is exact and case-sensitive. Anything else gets 0, "does not know", and not
        // -1.
        for (const char* can : {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "receiveVstEvents",
                                "receiveVstMidiEvent", "supplyIdle", "sizeWindow"})
            if (std::strcmp(asked, can) == 0)
                return 1;
        return 0;
    }
    case audioMasterGetLanguage:
        return 1; // English
    default:
        return 0;
    }
}

} // namespace vst2
