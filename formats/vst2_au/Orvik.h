#pragma once

// The instrument as a VST 2.4 host sees it: one plug-in object that is both the
// VST 2 effect and the plug-in core. It keeps its engine from construction to
// destruction, plays the host's MIDI, renders into the core's buffers and keeps
// the host state through the core's Chunk.
//
// Threads: processEvents and processReplacing run on the host's processing
// thread; every other call on the host's GUI or loading threads.

#include "core/PluginBase.h"
#include "formats/vst2_au/EngineEventList.h"
#include "formats/vst2_au/TransportWatch.h"
#include "platform/vst2/AudioEffectX.h"

#include <atomic>
#include <string>

namespace orvik {

inline constexpr vst2::VstInt32 kOrvikUniqueId = vst2::fourCharCode('O', 'r', 'v', '2');
inline constexpr const char* kOrvikEffectName = "Orvik-1.5";
inline constexpr const char* kOrvikProductName = "Orvik-1.5";
inline constexpr int kOrvikOutputCount = 2;

// The release text as a number with its dots removed ("1.5.21" -> 1521); 0 for an
// empty or unreadable text.
vst2::VstInt32 vendorVersionNumber(const char* release);

class Orvik : public vst2::AudioEffectX, public PluginBase {
public:
    explicit Orvik(vst2::audioMasterCallback audioMaster);
    ~Orvik() override;

    // Runs the core's deferred work (learned controllers saved, preset switches that
    // arrived on the processing thread) on the host's GUI-thread calls, then answers.
    vst2::VstIntPtr dispatcher(vst2::VstInt32 opcode, vst2::VstInt32 index, vst2::VstIntPtr value, void* ptr,
                               float opt) override;

    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(vst2::VstInt32 frames) override;
    void processReplacing(float** inputs, float** outputs, vst2::VstInt32 sampleFrames) override;
    void setParameter(vst2::VstInt32 index, float value) override;
    float getParameter(vst2::VstInt32 index) override;
    void setProgram(vst2::VstInt32 program) override;
    void getProgramName(char* name) override;
    void getParameterName(vst2::VstInt32 index, char* text) override;
    void getParameterDisplay(vst2::VstInt32 index, char* text) override;
    vst2::VstInt32 getChunk(void** data, bool isPreset) override;
    vst2::VstInt32 setChunk(void* data, vst2::VstInt32 byteSize, bool isPreset) override;
    bool getOutputProperties(vst2::VstInt32 index, vst2::VstPinProperties* properties) override;
    vst2::VstInt32 processEvents(vst2::VstEvents* events) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    vst2::VstInt32 getVendorVersion() override;
    vst2::VstIntPtr vendorSpecific(vst2::VstInt32 lArg, vst2::VstIntPtr lArg2, void* ptrArg, float floatArg) override;
    vst2::VstInt32 canDo(char* text) override;
    bool updateDisplay() override;

    virtual bool isImageLineHost();
    // value x 1000 as a whole number, into a buffer of at least 9 bytes.
    virtual void parameterValueToText(vst2::VstInt32 index, float value, char* text);
    // The text as a number / 1000, clamped to 0..1; 0 when it cannot be read.
    virtual float parameterTextToValue(vst2::VstInt32 index, const char* text);

    // The core's display refresh is the host's.
    bool updateHostDisplay() override { return updateDisplay(); }

    bool isAbleton() const { return isAbletonHost; }
    const TransportWatch& transportWatch() const { return transport; }

private:
    struct HostNames {
        std::string product;
        std::string vendor;
    };
    // The host's product and vendor names (empty where it gives none).
    HostNames readHostNames();
    bool editorOpen();
    void postProgramSwitch(vst2::VstInt32 program);
    // What the processing thread left for a GUI-thread call: a MIDI program change
    // (loading a preset reads files and the database) and the core's deferred work.
    void runHostThreadWork();
    void writeSilence(float** outputs, vst2::VstInt32 frames);
    // The song position and tempo of this block, the stop actions of the watch.
    void followHostTime(APlugin& engine, vst2::VstInt32 frames);

    // Set at construction from the host's vendor string.
    bool isAbletonHost = false;
    // Processing thread only.
    TransportWatch transport;
    EngineEventList engineEvents;
    // A MIDI program change waiting for a GUI-thread call (-1 none): the processing
    // thread stores, the GUI thread takes it with an exchange.
    std::atomic<vst2::VstInt32> pendingProgram{-1};
};

// What the exported entry does: asks the host for its version (none: no effect)
// and creates the plug-in; null when it cannot be made.
vst2::AEffect* createOrvikEffect(vst2::audioMasterCallback audioMaster);

} // namespace orvik
