/*
 * Gives concrete controllers a base to derive from, with host-facing calls already answered from
 * stored objects. A controller fills its parameters, and its units and program lists if it has
 * them; the host then reads them by index or id. Edits travel the other way, from the editor
 * through beginEdit, performEdit and endEdit to the component handler. What a controller has added
 * lasts until terminate(), which empties the containers.
 */
#pragma once

// Edit controller base classes: the connection point shared by components and
// controllers, the edit controller with its parameter objects and the host's
// component handler, and the variant with units and program lists.

#include "platform/vst3/FObject.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IMessage.h"
#include "platform/vst3/IUnitInfo.h"
#include "platform/vst3/Parameter.h"
#include "platform/vst3/Unit.h"

#include <atomic>
#include <memory>
#include <vector>

namespace vst3 {

class ComponentBase : public FObject, public IConnectionPoint {
public:
    // IPluginBase (declared by the derived interfaces).
    virtual tresult initialize(FUnknown* context);
    // An override releases its own objects and then calls the base version, which disconnects the
    // peer and ends the initialized state.
    virtual tresult terminate();

    tresult connect(IConnectionPoint* other) override;
    tresult disconnect(IConnectionPoint* other) override;
    tresult notify(IMessage* message) override;

    FUnknown* getHostContext() const { return hostContext_.get(); }
    // Between initialize and terminate (a host may pass no context at all).
    bool isInitialized() const { return initialized_; }
    // Borrowed pointer, null before connect() and again after disconnect() or terminate().
    IConnectionPoint* getPeer() const { return peer_.get(); }

    const char* className() const override { return "ComponentBase"; }
    bool isTypeOf(const char* name) const override;
    bool queryObject(const TUID iid, void** obj) override;

private:
    IPtr<FUnknown> hostContext_;
    // The other end of the connection, held until either side disconnects.
    IPtr<IConnectionPoint> peer_;
    bool initialized_ = false;
};

class EditController : public ComponentBase, public IEditController, public IEditController2 {
public:
    VST3_FUNKNOWN_METHODS

    tresult initialize(FUnknown* context) override;
    tresult terminate() override;

    tresult setComponentState(IBStream* state) override;
    // The controller's own state; see loadControllerState and saveControllerState.
    tresult setState(IBStream* state) final { return loadControllerState(state); }
    // Final, so a derived controller changes what is saved by overriding saveControllerState, not
    // this.
    tresult getState(IBStream* state) final { return saveControllerState(state); }
    int32 getParameterCount() override;
    tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
    tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
    tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
    ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
    ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) override;
    ParamValue getParamNormalized(ParamID id) override;
    tresult setParamNormalized(ParamID id, ParamValue value) override;
    tresult setComponentHandler(IComponentHandler* handler) override;
    // The base returns null, meaning no editor; a controller with a window overrides it.
    IPlugView* createView(FIDString name) override;

    tresult setKnobMode(KnobMode mode) override;
    tresult openHelp(TBool onlyCheck) override;
    tresult openAboutBox(TBool onlyCheck) override;

    // Override this and saveControllerState as a pair, so that what one writes the other can read;
    // the base versions return kNotImplemented.
    virtual tresult loadControllerState(IBStream* state);
    virtual tresult saveControllerState(IBStream* state);

    // Gestures reported to the host (the editor's controls call them).
    virtual tresult beginEdit(ParamID id);
    // Belongs between beginEdit and endEdit for the same id, so the host sees one gesture. Without
    // a component handler all three return kResultFalse.
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized);
    virtual tresult endEdit(ParamID id);

    // Null until the host sets a handler and after terminate(), so check it before use.
    IComponentHandler* getComponentHandler() const { return componentHandler_.get(); }
    // The knob mode the host asked for; shared by every controller of the module.
    static KnobMode getHostKnobMode() { return hostKnobMode_.load(); }
    // Static, so the last mode set through any one controller applies to all of them.
    static void setHostKnobMode(KnobMode mode) { hostKnobMode_.store(mode); }

    const char* className() const override { return "EditController"; }
    bool isTypeOf(const char* name) const override;
    bool queryObject(const TUID iid, void** obj) override;

protected:
    // Filled by derived classes. terminate() empties it, so a controller that is initialized again
    // has to add its parameters again.
    ParameterContainer parameters;

private:
    IPtr<IComponentHandler> componentHandler_;
    // Written by any controller thread of any instance; read as an atomic.
    static inline std::atomic<KnobMode> hostKnobMode_{kCircularMode};
};

class EditControllerEx1 : public EditController, public IUnitInfo {
public:
    VST3_FUNKNOWN_METHODS

    tresult terminate() override;

    // Takes ownership and returns a borrowed pointer, valid until terminate(), or null if given
    // null.
    Unit* addUnit(std::unique_ptr<Unit> unit);
    ProgramList* addProgramList(std::unique_ptr<ProgramList> list);
    // Null for an unknown id. Though the method is const, the list it returns can be modified;
    // setProgramName relies on that.
    ProgramList* getProgramList(ProgramListID id) const;
    tresult setProgramName(ProgramListID listId, int32 programIndex, const std::string& name);

    int32 getUnitCount() override;
    tresult getUnitInfo(int32 unitIndex, UnitInfo& info) override;
    int32 getProgramListCount() override;
    // Takes a position, while getProgramName takes a list id: a list with id 7 that was added
    // first is index 0 here but 7 there.
    tresult getProgramListInfo(int32 listIndex, ProgramListInfo& info) override;
    tresult getProgramName(ProgramListID listId, int32 programIndex, String128 name) override;
    // Program attributes, pitch names, lookup by bus and program data are not supported by this
    // class; these methods return kResultFalse unless overridden.
    tresult getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                           String128 attributeValue) override;
    tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) override;
    tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                String128 name) override;
    UnitID getSelectedUnit() override;
    tresult selectUnit(UnitID unitId) override;
    tresult getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                         UnitID& unitId) override;
    tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) override;

    const char* className() const override { return "EditControllerEx1"; }
    bool isTypeOf(const char* name) const override;
    bool queryObject(const TUID iid, void** obj) override;

private:
    // Held by pointer so that addresses handed out by addUnit stay valid as the vector grows;
    // programLists_ works the same way.
    std::vector<std::unique_ptr<Unit>> units_;
    std::vector<std::unique_ptr<ProgramList>> programLists_;
    // The root unit counts as selected until selectUnit is called.
    UnitID selectedUnit_ = kRootUnitId;
};

} // namespace vst3
