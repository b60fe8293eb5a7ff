/*
 * Joins the core to a VST 3 host as one object that is both processor and controller. Parameter
 * ids below kCoreParameterCount go to the core; the special ones live in specialValues, and some
 * of them also ask the core for a preset switch. In the other direction, bus events become program
 * names or a request that the host read the controller map again. Restart flags collect in
 * pendingRestart until a controller call sends them out. initialize has to run before program
 * names can be shown.
 */
#include "formats/vst3/PlugProcessor.h"

#include "core/events/EditorEvents.h"
#include "core/events/PresetEvents.h"
#include "platform/vst3/Strings.h"
#include "workspace/WorkspaceRecords.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace orvik {

namespace {

constexpr int kProgramCount = 127;
constexpr const char* kEmptyProgramName = "<empty>";

bool isCoreId(vst3::ParamID id) { return id < static_cast<vst3::ParamID>(kCoreParameterCount); }

// The controllers a fresh instance maps, over what the learned-assignments file holds.
std::map<int32_t, int32_t> defaultControllerMap()
{
    // On the left is the controller number, on the right the id of the parameter it drives, either
    // a plain core index such as 721 or a special id. kAfterTouch and kPitchBend are VST 3's own
    // numbers 128 and 129, just past the MIDI controllers 0 to 127.
    return {
        {1, 721},                                     // modulation wheel -> "mod_wheel"
        {2, static_cast<int32_t>(kBreathId)},         // breath
        {4, static_cast<int32_t>(kFootId)},           // foot
        {7, 9},                                       // volume -> "volume"
        {11, static_cast<int32_t>(kExpressionId)},    // expression
        {64, static_cast<int32_t>(kSustainId)},       // sustain pedal
        {65, static_cast<int32_t>(kPortamentoId)},    // portamento switch
        {66, static_cast<int32_t>(kSostenutoId)},     // sostenuto pedal
        {120, static_cast<int32_t>(kAllSoundOffId)},  // all sound off
        {123, static_cast<int32_t>(kAllNotesOffId)},  // all notes off
        {vst3::kAfterTouch, static_cast<int32_t>(kAftertouchId)},
        {vst3::kPitchBend, 720},                      // -> "bend_wheel"
    };
}

} // namespace

PlugProcessor::PlugProcessor()
{
    for (int i = 0; i < kSpecialParameterCount; ++i)
        specialValues[static_cast<std::size_t>(i)].store(kSpecialParameters[static_cast<std::size_t>(i)].defaultValue);
    setProcessContextRequirements(vst3::IProcessContextRequirements::kNeedTempo |
                                  vst3::IProcessContextRequirements::kNeedTransportState);
    setHostKnobMode(vst3::kLinearMode);
}

// The bus must forget this object before it is gone, or a later event would reach a dead listener.
PlugProcessor::~PlugProcessor() { core.getEventBus()->unsubscribeAll(this); }

vst3::tresult PlugProcessor::initialize(vst3::FUnknown* context)
{
    // A second initialize without terminate changes nothing.
    if (isInitialized())
        return vst3::kResultFalse;
    addEventInput("MIDI in", 1);
    addAudioOutput("Stereo Out", vst3::kStereo);
    const vst3::tresult result = SingleComponentEffect::initialize(context);
    // The busses were added before the base was asked, so a failure takes them off again;
    // otherwise a retry would add a second pair.
    if (result != vst3::kResultOk) {
        removeAllBusses();
        return result;
    }
    // The root unit refers to its program list by id, and that id is also the program change
    // parameter's. The list made below must carry the same number, or the host finds no programs
    // for the unit.
    addUnit(std::make_unique<vst3::Unit>("Root", vst3::kRootUnitId, vst3::kNoParentUnitId,
                                         static_cast<vst3::ProgramListID>(kProgramChangeId)));
    // The core keeps its registry, workspace and browser model across a terminate
    // and a new initialize; it is set up once per instance.
    if (!coreInitialised) {
        core.init();
        coreInitialised = true;
    }
    previousLatched = 0;
    nextLatched = 0;
    auto list = std::make_unique<vst3::ProgramList>("Bank", static_cast<vst3::ProgramListID>(kProgramChangeId),
                                                    vst3::kRootUnitId);
    // The list is filled to its full length now because setProgramNames only renames entries and
    // never adds one.
    for (int i = 0; i < kProgramCount; ++i)
        list->addProgram(kEmptyProgramName);
    programList = addProgramList(std::move(list));
    core.getMidiLearnTable()->setDefaultAssignments(defaultControllerMap());
    IEventBus* bus = core.getEventBus();
    bus->subscribe(PresetsToBrowseListChangedEvent::kId, this);
    bus->subscribe(OnResetMidiMapEvent::kId, this);
    return vst3::kResultOk;
}

vst3::tresult PlugProcessor::terminate()
{
    // The bus subscriptions last until the destructor, so a new browse list can still arrive after
    // this; setProgramNames tests the pointer and then leaves the list alone.
    programList = nullptr;
    return SingleComponentEffect::terminate();
}

vst3::int32 PlugProcessor::getParameterCount() { return kHostParameterCount; }

vst3::tresult PlugProcessor::getParameterInfo(vst3::int32 paramIndex, vst3::ParameterInfo& info)
{
    reportPendingRestart();
    if (paramIndex < 0 || paramIndex >= kHostParameterCount)
        return vst3::kResultFalse;
    // Host indexes run through the core parameters first, where index and id are the same number,
    // and then through the special table, whose rows bring their own ids.
    if (paramIndex >= kCoreParameterCount) {
        const SpecialParameter& p = kSpecialParameters[static_cast<std::size_t>(paramIndex - kCoreParameterCount)];
        info.id = p.id;
        vst3::toString128(info.title, p.title);
        vst3::toString128(info.shortTitle, "");
        vst3::toString128(info.units, "");
        info.stepCount = p.stepCount;
        info.defaultNormalizedValue = p.defaultValue;
        info.unitId = vst3::kRootUnitId;
        info.flags = p.flags;
        return vst3::kResultOk;
    }
    Bank* bank = core.getBank();
    const ParameterInfo* descriptor = bank->parameterDescriptor(paramIndex);
    info.id = static_cast<vst3::ParamID>(paramIndex);
    // A key may fill all kKeySize bytes without a terminator, so its length is bounded here and
    // not searched for beyond the array.
    vst3::toString128(info.title,
                      std::string_view(descriptor->key, strnlen(descriptor->key, ParameterInfo::kKeySize)));
    vst3::toString128(info.shortTitle, "");
    vst3::toString128(info.units, "");
    // Hosts see every synthesis parameter as continuous, whatever its item count.
    info.stepCount = 0;
    info.defaultNormalizedValue = bank->currentValue(paramIndex);
    info.unitId = vst3::kRootUnitId;
    info.flags = core.isParameterAutomatable(paramIndex) ? vst3::ParameterInfo::kCanAutomate : 0;
    return vst3::kResultOk;
}

vst3::tresult PlugProcessor::getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                                   vst3::String128 string)
{
    if (!string)
        return vst3::kInvalidArgument;
    if (isCoreId(id)) {
        // The text belongs to the value passed in, which need not be the parameter's current one.
        vst3::toString128(string, core.parameterValueText(static_cast<int>(id), static_cast<float>(valueNormalized)));
        return vst3::kResultOk;
    }
    if (id == kBypassId) {
        vst3::toString128(string, valueNormalized != 0.0 ? "ON" : "OFF");
        return vst3::kResultOk;
    }
    // Every other id has no text of its own; the host still gets a defined one.
    vst3::toString128(string, "");
    return vst3::kResultOk;
}

vst3::ParamValue PlugProcessor::getParamNormalized(vst3::ParamID id)
{
    reportPendingRestart();
    if (const auto special = specialIndex(id))
        return specialValues[static_cast<std::size_t>(*special)].load();
    if (isCoreId(id))
        return core.getBank()->parameterDescriptor(static_cast<int>(id))->currentValue();
    // An id in neither group reads as 0, since this call cannot report an error.
    return 0.0;
}

void PlugProcessor::postSwitchPreset(int mode, int index)
{
    core.requestPresetSwitch(mode, index, true, true);
}

vst3::tresult PlugProcessor::setParamNormalized(vst3::ParamID id, vst3::ParamValue value)
{
    reportPendingRestart();
    // NaN and infinity become 0 here, before they can be stored or cast to int, which would be
    // undefined.
    if (!std::isfinite(value))
        value = 0.0;
    const float v = static_cast<float>(value);
    if (const auto special = specialIndex(id)) {
        specialValues[static_cast<std::size_t>(*special)].store(v);
        if (id == kNextId || id == kPrevId) {
            if (v > 0.0f) {
                // Each of the two parameters works as a button or as a selector. On a fresh
                // instance 1.0 is a press and steps to the neighbouring preset. A value between 0
                // and 1 sets the latch and selects by index: 0.5 gives 63.5, cut to 63. From then
                // on 1.0 selects index 127 instead of stepping, until initialize clears the latch.
                // A 0 is stored but switches nothing.
                vst3::int32& latch = id == kNextId ? nextLatched : previousLatched;
                if (v < 1.0f)
                    latch = 1;
                if (latch)
                    postSwitchPreset(SwitchPresetEvent::SelectIndex, static_cast<int>(v * 127.0f));
                else
                    postSwitchPreset(id == kNextId ? SwitchPresetEvent::Next : SwitchPresetEvent::Previous, -1);
            }
        } else if (id == kProgramChangeId) {
            postSwitchPreset(SwitchPresetEvent::SelectIndex, static_cast<int>(v * 127.0f));
        }
        return vst3::kResultOk;
    }
    if (isCoreId(id))
        core.setParameter(static_cast<int>(id), v, true, true);
    return vst3::kResultOk;
}

vst3::tresult PlugProcessor::beginEdit(vst3::ParamID id)
{
    // The event carries a pointer to this local, so a listener must read the index during post and
    // not keep the pointer.
    int index = static_cast<int>(id);
    BeginEditEvent event(&index);
    core.getEventBus()->post(&event);
    return SingleComponentEffect::beginEdit(id);
}

vst3::tresult PlugProcessor::getUnitByBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 busIndex,
                                          vst3::int32 channel, vst3::UnitID& unitId)
{
    // Only channel 0 of the single event input belongs to a unit; for everything else unitId is
    // left unwritten.
    if (type == vst3::kEvent && dir == vst3::kInput && busIndex == 0 && channel == 0) {
        unitId = vst3::kRootUnitId;
        return vst3::kResultOk;
    }
    return vst3::kResultFalse;
}

int PlugProcessor::process(IEvent* event)
{
    if (!event)
        return 0;
    if (event->getType() == OnResetMidiMapEvent::kId) {
        if (vst3::IComponentHandler* handler = getComponentHandler())
            handler->restartComponent(vst3::kMidiCCAssignmentChanged);
    } else if (event->getType() == PresetsToBrowseListChangedEvent::kId) {
        std::vector<std::string> names;
        // A null list leaves names empty, which turns every program back into the placeholder.
        if (const auto* list = static_cast<PresetsToBrowseListChangedEvent*>(event)->param()) {
            for (std::size_t i = 0; i < list->size() && i < static_cast<std::size_t>(kProgramCount); ++i)
                names.push_back((*list)[i].name);
        }
        setProgramNames(names);
    }
    return core.process(event);
}

void PlugProcessor::setProgramNames(const std::vector<std::string>& names)
{
    if (!programList)
        return;
    // Every slot is written each time, so a shorter list leaves no old names behind: with 3 names,
    // slots 3 to 126 return to the placeholder.
    for (int i = 0; i < kProgramCount; ++i)
        programList->setProgramName(i, static_cast<int>(names.size()) > i ? names[static_cast<std::size_t>(i)]
                                                                          : std::string(kEmptyProgramName));
}

void PlugProcessor::reportPendingRestart()
{
    // A VST 3 instance gets no idle call without its editor: the controller's own
    // calls carry out what the processing thread left to other threads.
    core.runDeferredWork();
    // Reading and clearing are one atomic step, so a flag set meanwhile by another thread is
    // either in this batch or kept for the next. The flags are also gone before the host is
    // called: if restartComponent makes it ask for parameters at once, the nested call does not
    // report them again.
    const vst3::int32 flags = pendingRestart.exchange(0);
    if (flags == 0)
        return;
    if (vst3::IComponentHandler* handler = getComponentHandler())
        handler->restartComponent(flags);
}

bool PlugProcessor::isTypeOf(const char* name) const
{
    return (name && std::strcmp(name, "PlugProcessor") == 0) || SingleComponentEffect::isTypeOf(name);
}

bool PlugProcessor::queryObject(const vst3::TUID iid, void** obj)
{
    return vst3::offerInterface<vst3::IMidiMapping>(iid, this, obj) ||
           vst3::offerInterface<vst3::IMidiLearn>(iid, this, obj) || SingleComponentEffect::queryObject(iid, obj);
}

} // namespace orvik
