/*
 * Describes the controller half of a plug-in, which the host uses to list parameters, convert
 * their values and open an editor. Values cross this boundary in normalized form, 0 to 1, while
 * plain values appear only in the two conversion methods. Edits made in the editor travel the
 * other way, through the IComponentHandler that the host sets.
 */
#pragma once

// The edit controller side: parameter descriptions and values, the host's
// component handler, MIDI controller mapping and live MIDI learn.

#include "platform/vst3/IBStream.h"
#include "platform/vst3/IPluginFactory.h"

#include <cstddef>

namespace vst3 {

// A forward declaration is enough for createView's return type; code that calls the view needs
// IPlugView.h as well.
class IPlugView;

struct ParameterInfo {
    enum ParameterFlags : int32 {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16,
    };
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // Zero means a continuous parameter; otherwise it is the number of steps, one less than the
    // number of values. With stepCount 3 the plain values 0 to 3 lie at normalized 0, 1/3, 2/3 and
    // 1.
    int32 stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};
static_assert(offsetof(ParameterInfo, stepCount) == 772);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(sizeof(ParameterInfo) == 792);

class IComponentHandler : public FUnknown {
public:
    // An edit gesture is one beginEdit, any number of performEdit calls and one endEdit for the
    // same id, so that a host can record it as a single change.
    virtual tresult beginEdit(ParamID id) = 0;
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    virtual tresult restartComponent(int32 flags) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IComponentHandler, 0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6)

class IEditController : public IPluginBase {
public:
    // Receives the component's saved state, not the controller's own, so that the parameter values
    // shown here follow the processor. loadInstanceState calls it before setState.
    virtual tresult setComponentState(IBStream* state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    virtual int32 getParameterCount() = 0;
    virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    // A String128 parameter decays to a pointer, so the callee gets no length and must keep the
    // text and its terminator within 128 units.
    virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
    virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    virtual IPlugView* createView(FIDString name) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IEditController, 0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E)

class IEditController2 : public FUnknown {
public:
    virtual tresult setKnobMode(KnobMode mode) = 0;
    virtual tresult openHelp(TBool onlyCheck) = 0;
    virtual tresult openAboutBox(TBool onlyCheck) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IEditController2, 0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038)

class IMidiMapping : public FUnknown {
public:
    virtual tresult getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                CtrlNumber midiControllerNumber, ParamID& id) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IMidiMapping, 0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5)

class IMidiLearn : public FUnknown {
public:
    virtual tresult onLiveMIDIControllerInput(int32 busIndex, int16 channel, CtrlNumber midiCC) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IMidiLearn, 0x6B2449CC, 0x419740B5, 0xAB3C79DA, 0xC5FE5C86)

} // namespace vst3
