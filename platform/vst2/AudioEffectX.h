#pragma once

// The 2.x extensions of the plug-in base: MIDI events, pin properties, names and
// versions, vendor-specific requests and capability questions from the host, and
// time information, host names and display refreshes asked of the host.

#include "platform/vst2/AEffectX.h"
#include "platform/vst2/AudioEffect.h"

namespace vst2 {

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    // Checks the arguments of opcodes from 25 on and calls the operation; the rest
    // go to AudioEffect.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // --- host -> plug-in ---

    virtual VstInt32 processEvents(VstEvents* events);
    virtual bool canParameterBeAutomated(VstInt32 index);
    virtual bool string2parameter(VstInt32 index, char* text);
    virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text);
    virtual bool getInputProperties(VstInt32 index, VstPinProperties* properties);
    virtual bool getOutputProperties(VstInt32 index, VstPinProperties* properties);
    virtual VstInt32 getPlugCategory();
    virtual bool setBypass(bool onOff);
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual VstInt32 getVendorVersion();
    virtual VstIntPtr vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg);
    // 1 can do, -1 cannot, 0 does not know.
    virtual VstInt32 canDo(char* text);
    virtual VstInt32 getGetTailSize();
    virtual VstInt32 getVstVersion();
    virtual VstInt32 startProcess();
    virtual VstInt32 stopProcess();
    virtual bool setProcessPrecision(VstInt32 precision);

    // --- plug-in -> host ---

    // The host's time information with at least the requested fields, or none.
    VstTimeInfo* getTimeInfo(VstInt32 filter);
    // Host names into a buffer of kVstMaxVendorStrLen bytes; false when not given.
    bool getHostVendorString(char* text);
    bool getHostProductString(char* text);
    VstInt32 getHostVendorVersion();
    VstIntPtr hostVendorSpecific(VstInt32 lArg1, VstIntPtr lArg2, void* ptrArg, float floatArg);
    // 1 the host can, -1 it cannot, 0 it does not know.
    VstInt32 canHostDo(char* text);
    // Asks the host to read the plug-in's names and values again.
    virtual bool updateDisplay();
    bool ioChanged();
    bool sizeWindow(VstInt32 width, VstInt32 height);
    bool beginEdit(VstInt32 index);
    bool endEdit(VstInt32 index);

    void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }
    void noTail(bool state = true) { setFlag(effFlagsNoSoundInStop, state); }
};

} // namespace vst2
