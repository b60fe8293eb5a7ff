#pragma once

// A VST 2 plug-in driven the way a host drives it: created through its entry
// point (from its shared library, or a function in this process), answered by a
// host callback that reports a name, a version and the transport, and records
// what the plug-in tells the host (automation and edit gestures, display refreshes,
// requests to size the editor's window).
//
// One thread drives an instance; the callback may come from it at any time.

#include "platform/vst2/AEffectX.h"

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vst2 {

using PluginEntryProc = AEffect* (*)(audioMasterCallback);

// A plug-in that cannot be loaded: no such file, not a library, no entry point
// (LoadFailed), or an entry that gave no effect (Refused).
class LoadError : public std::runtime_error {
public:
    enum Kind { LoadFailed, Refused };
    LoadError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// What the host says of itself.
struct HostIdentity {
    std::string vendor = "Orvik";
    std::string product = "orvik-host";
    VstInt32 vendorVersion = 1;
    // The answer to the version question; 0 makes a plug-in refuse to start.
    VstInt32 vstVersion = kVstVersion;
};

class HostPlugin {
public:
    struct Automation {
        VstInt32 index;
        float value;
    };
    // What the plug-in told the host about edits and its window, in order:
    // audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit, audioMasterSizeWindow.
    struct EditorCall {
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
        float opt;
    };
    struct VendorCall {
        VstInt32 index;
        VstIntPtr value;
        void* ptr;
        float opt;
    };

    // Loads the library and creates the effect through VSTPluginMain (or main).
    explicit HostPlugin(const std::string& libraryPath, HostIdentity identity = {});
    // Creates the effect through an entry function of this process.
    explicit HostPlugin(PluginEntryProc entry, HostIdentity identity = {});
    // Stops processing, closes the effect and unloads the library.
    ~HostPlugin();
    HostPlugin(const HostPlugin&) = delete;
    HostPlugin& operator=(const HostPlugin&) = delete;

    AEffect* effect() const { return effect_; }
    const std::string& libraryPath() const { return libraryPath_; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);
    // A text the plug-in writes on request (effGetEffectName, effGetParamName, ...).
    std::string text(VstInt32 opcode, VstInt32 index = 0);
    void setParameter(VstInt32 index, float value);
    float getParameter(VstInt32 index);

    // The set-up hosts do before processing: rate and block size, switched on,
    // processing started. stop() undoes it (also on destruction).
    void start(float sampleRate, VstInt32 maxBlock);
    void stop();
    bool started() const { return started_; }

    // Hands MIDI events to the plug-in for the coming block.
    VstIntPtr sendEvents(std::span<const VstMidiEvent> events);
    // One block of processReplacing into two buffers of at least `frames` samples;
    // the song position then advances by the block while playing.
    void process(float* left, float* right, VstInt32 frames);

    // The plug-in's state as a host saves it into a project, and restoring it.
    std::vector<char> saveChunk();
    VstIntPtr loadChunk(const std::vector<char>& chunk);

    // Transport the callback reports: answered only while available, with the
    // flags set here.
    VstTimeInfo& time() { return time_; }
    void setTimeAvailable(bool available) { timeAvailable_ = available; }

    const std::vector<Automation>& automation() const { return automation_; }
    void clearAutomation() { automation_.clear(); }
    const std::vector<EditorCall>& editorCalls() const { return editorCalls_; }
    void clearEditorCalls() { editorCalls_.clear(); }
    // Called for audioMasterSizeWindow (width, height); the host then sizes the editor's
    // window. Without it the request is only recorded.
    std::function<void(int width, int height)> onSizeWindow;
    int updateDisplayCount() const { return updateDisplayCount_; }
    const std::vector<VendorCall>& vendorCalls() const { return vendorCalls_; }
    HostIdentity& identity() { return identity_; }

private:
    static VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    void create(PluginEntryProc entry);
    void unload();

    HostIdentity identity_;
    std::string libraryPath_;
    void* handle_ = nullptr;
    AEffect* effect_ = nullptr;
    bool started_ = false;
    float sampleRate_ = 44100.0f;
    VstInt32 maxBlock_ = 0;
    VstTimeInfo time_{};
    bool timeAvailable_ = true;
    std::vector<Automation> automation_;
    std::vector<EditorCall> editorCalls_;
    std::vector<VendorCall> vendorCalls_;
    int updateDisplayCount_ = 0;
    std::vector<char> eventStorage_;
};

} // namespace vst2
