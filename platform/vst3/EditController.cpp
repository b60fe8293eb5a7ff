/*
 * Implements the default behaviour of controllers in three layers, each adding to the one below.
 * ComponentBase keeps the host context and one connected peer, EditController turns host calls by
 * parameter id into calls on parameter objects and passes edit gestures to the host's handler, and
 * EditControllerEx1 serves units and program lists. terminate runs from the most derived class
 * down, each layer dropping its own objects before calling its base. Type and interface queries
 * also try the derived class first and then its base.
 */
#include "platform/vst3/EditController.h"

#include "platform/vst3/Strings.h"

#include <cstring>

namespace vst3 {

namespace {

// A null name matches nothing, so isTypeOf(nullptr) gets past these comparisons without calling
// strcmp.
bool nameIs(const char* name, const char* mine) { return name && std::strcmp(name, mine) == 0; }

} // namespace

// ComponentBase

tresult ComponentBase::initialize(FUnknown* context)
{
    // A second call without terminate() in between is turned down and the first context stays.
    if (initialized_)
        return kResultFalse;
    hostContext_ = IPtr<FUnknown>::share(context);
    initialized_ = true;
    return kResultOk;
}

tresult ComponentBase::terminate()
{
    // The peer is told first, while peer_ still points to it. Otherwise two connected objects
    // would go on holding each other after one has terminated.
    if (peer_)
        peer_->disconnect(this);
    peer_.reset();
    hostContext_.reset();
    // Allows initialize() to be called again.
    initialized_ = false;
    return kResultOk;
}

tresult ComponentBase::connect(IConnectionPoint* other)
{
    if (!other)
        return kInvalidArgument;
    // One peer at a time: a second connect is refused until the first peer is disconnected, even
    // if it is the same object.
    if (peer_)
        return kResultFalse;
    peer_ = IPtr<IConnectionPoint>::share(other);
    return kResultOk;
}

tresult ComponentBase::disconnect(IConnectionPoint* other)
{
    // Only the current peer can be disconnected; for another object, or with none connected, the
    // connection is left as it is.
    if (peer_ && peer_.get() == other) {
        peer_.reset();
        return kResultOk;
    }
    return kResultFalse;
}

// The base handles no message, so a valid one gets kResultFalse; a derived class overrides this to
// receive messages.
tresult ComponentBase::notify(IMessage* message) { return message ? kResultFalse : kInvalidArgument; }

bool ComponentBase::isTypeOf(const char* name) const
{
    return nameIs(name, "ComponentBase") || FObject::isTypeOf(name);
}

bool ComponentBase::queryObject(const TUID iid, void** obj)
{
    return offerInterface<IConnectionPoint>(iid, this, obj) || FObject::queryObject(iid, obj);
}

// EditController

tresult EditController::initialize(FUnknown* context) { return ComponentBase::initialize(context); }

tresult EditController::terminate()
{
    // Parameters and handler go before the base contacts the peer, so a gesture made during that
    // disconnect finds no handler and returns kResultFalse.
    parameters.removeAll();
    componentHandler_.reset();
    return ComponentBase::terminate();
}

// Defaults for controllers without state; setState and getState end up in the load and save
// versions below.
tresult EditController::setComponentState(IBStream*) { return kNotImplemented; }
tresult EditController::loadControllerState(IBStream*) { return kNotImplemented; }
tresult EditController::saveControllerState(IBStream*) { return kNotImplemented; }

int32 EditController::getParameterCount() { return parameters.getParameterCount(); }

tresult EditController::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    const Parameter* p = parameters.getParameterByIndex(paramIndex);
    if (!p)
        return kResultFalse;
    info = p->getInfo();
    return kResultOk;
}

tresult EditController::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string)
{
    const Parameter* p = parameters.getParameter(id);
    if (!p || !string)
        return kResultFalse;
    p->toString(valueNormalized, string);
    return kResultOk;
}

tresult EditController::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized)
{
    const Parameter* p = parameters.getParameter(id);
    if (!p || !string)
        return kResultFalse;
    // Text the parameter cannot parse gives kResultFalse, as does an unknown id.
    return p->fromString(string, valueNormalized) ? kResultOk : kResultFalse;
}

ParamValue EditController::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
    const Parameter* p = parameters.getParameter(id);
    // An unknown id returns the input unchanged: 0.25 comes back as 0.25. plainParamToNormalized
    // does the same.
    return p ? p->toPlain(valueNormalized) : valueNormalized;
}

ParamValue EditController::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
    const Parameter* p = parameters.getParameter(id);
    return p ? p->toNormalized(plainValue) : plainValue;
}

ParamValue EditController::getParamNormalized(ParamID id)
{
    const Parameter* p = parameters.getParameter(id);
    // 0.0 also stands for an unknown id, so the result alone does not tell whether the parameter
    // exists.
    return p ? p->getNormalized() : 0.0;
}

tresult EditController::setParamNormalized(ParamID id, ParamValue value)
{
    Parameter* p = parameters.getParameter(id);
    if (!p)
        return kResultFalse;
    // Updates the parameter object without calling performEdit; reporting a change to the host is
    // a separate step.
    p->setNormalized(value);
    return kResultOk;
}

tresult EditController::setComponentHandler(IComponentHandler* handler)
{
    // Setting the same handler again changes nothing. A null handler drops the current one, after
    // which the gesture calls return kResultFalse.
    if (componentHandler_.get() == handler)
        return kResultTrue;
    componentHandler_ = IPtr<IComponentHandler>::share(handler);
    return kResultTrue;
}

IPlugView* EditController::createView(FIDString) { return nullptr; }

tresult EditController::setKnobMode(KnobMode mode)
{
    // Both ends are accepted; a value outside the range leaves the shared mode untouched.
    if (mode < kCircularMode || mode > kLinearMode)
        return kResultFalse;
    setHostKnobMode(mode);
    return kResultTrue;
}

tresult EditController::openHelp(TBool) { return kResultFalse; }
tresult EditController::openAboutBox(TBool) { return kResultFalse; }

tresult EditController::beginEdit(ParamID id)
{
    return componentHandler_ ? componentHandler_->beginEdit(id) : kResultFalse;
}

// Only forwards the value. The parameter object is not changed here, so a caller that wants both
// also calls setParamNormalized.
tresult EditController::performEdit(ParamID id, ParamValue valueNormalized)
{
    return componentHandler_ ? componentHandler_->performEdit(id, valueNormalized) : kResultFalse;
}

tresult EditController::endEdit(ParamID id)
{
    return componentHandler_ ? componentHandler_->endEdit(id) : kResultFalse;
}

bool EditController::isTypeOf(const char* name) const
{
    return nameIs(name, "EditController") || ComponentBase::isTypeOf(name);
}

bool EditController::queryObject(const TUID iid, void** obj)
{
    // Several bases bring in their own FUnknown, so the cast picks the one under IEditController.
    // Taking the same route each time gives callers one stable identity pointer, and it must come
    // before the base class gets to answer.
    return offerInterface<IEditController>(iid, this, obj) || offerInterface<IEditController2>(iid, this, obj) ||
           offerInterface<IPluginBase>(iid, static_cast<IEditController*>(this), obj) ||
           offerInterface<FUnknown>(iid, static_cast<IEditController*>(this), obj) ||
           ComponentBase::queryObject(iid, obj);
}

// EditControllerEx1

tresult EditControllerEx1::terminate()
{
    // Destroys the objects, so pointers returned by addUnit, addProgramList and getProgramList are
    // invalid from here on.
    units_.clear();
    programLists_.clear();
    return EditController::terminate();
}

Unit* EditControllerEx1::addUnit(std::unique_ptr<Unit> unit)
{
    if (!unit)
        return nullptr;
    units_.push_back(std::move(unit));
    return units_.back().get();
}

ProgramList* EditControllerEx1::addProgramList(std::unique_ptr<ProgramList> list)
{
    // List ids must be unique because lookups stop at the first match. A refused list is destroyed
    // with the argument, and the caller gets null.
    if (!list || getProgramList(list->id()))
        return nullptr;
    programLists_.push_back(std::move(list));
    return programLists_.back().get();
}

ProgramList* EditControllerEx1::getProgramList(ProgramListID id) const
{
    for (const auto& list : programLists_)
        if (list->id() == id)
            return list.get();
    return nullptr;
}

tresult EditControllerEx1::setProgramName(ProgramListID listId, int32 programIndex, const std::string& name)
{
    ProgramList* list = getProgramList(listId);
    return list && list->setProgramName(programIndex, name) ? kResultOk : kResultFalse;
}

int32 EditControllerEx1::getUnitCount() { return static_cast<int32>(units_.size()); }

tresult EditControllerEx1::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    if (unitIndex < 0 || unitIndex >= getUnitCount())
        return kResultFalse;
    // The index is the order of addUnit calls, not the unit's id.
    units_[static_cast<std::size_t>(unitIndex)]->getInfo(info);
    return kResultOk;
}

int32 EditControllerEx1::getProgramListCount() { return static_cast<int32>(programLists_.size()); }

tresult EditControllerEx1::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    if (listIndex < 0 || listIndex >= getProgramListCount())
        return kResultFalse;
    programLists_[static_cast<std::size_t>(listIndex)]->getInfo(info);
    return kResultOk;
}

tresult EditControllerEx1::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    const ProgramList* list = getProgramList(listId);
    // Fails alike for an unknown list and for a program index the list rejects.
    return list && list->getProgramName(programIndex, name) ? kResultOk : kResultFalse;
}

tresult EditControllerEx1::getProgramInfo(ProgramListID, int32, CString, String128) { return kResultFalse; }
tresult EditControllerEx1::hasProgramPitchNames(ProgramListID, int32) { return kResultFalse; }
tresult EditControllerEx1::getProgramPitchName(ProgramListID, int32, int16, String128) { return kResultFalse; }

UnitID EditControllerEx1::getSelectedUnit() { return selectedUnit_; }

tresult EditControllerEx1::selectUnit(UnitID unitId)
{
    // Only remembered for getSelectedUnit; nothing else in this class reads it.
    selectedUnit_ = unitId;
    return kResultTrue;
}

// Reports no unit for any bus and leaves the output id unwritten.
tresult EditControllerEx1::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&) { return kResultFalse; }
tresult EditControllerEx1::setUnitProgramData(int32, int32, IBStream*) { return kResultFalse; }

bool EditControllerEx1::isTypeOf(const char* name) const
{
    return nameIs(name, "EditControllerEx1") || EditController::isTypeOf(name);
}

bool EditControllerEx1::queryObject(const TUID iid, void** obj)
{
    // Adds IUnitInfo only; FUnknown is still answered by EditController, so the identity pointer
    // stays the same.
    return offerInterface<IUnitInfo>(iid, this, obj) || EditController::queryObject(iid, obj);
}

} // namespace vst3
