/*
 * Implements the objects a host passes to a plug-in. Parameter changes are grouped into one queue
 * per parameter id and events into a flat list; both are filled by appending and read back by
 * index. HostApplication answers the plug-in's calls and records its edits and restart requests
 * for the host to inspect.
 */
#include "platform/vst3/HostObjects.h"

#include "platform/vst3/Strings.h"

namespace vst3 {

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    // A bad index leaves both outputs untouched.
    if (index < 0 || index >= getPointCount())
        return kInvalidArgument;
    sampleOffset = points_[static_cast<std::size_t>(index)].first;
    value = points_[static_cast<std::size_t>(index)].second;
    return kResultOk;
}

// Appends without sorting or merging: offsets 64 then 0 are read back in that order, so the caller
// must add points by rising offset if the reader expects it.
tresult ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    points_.emplace_back(sampleOffset, value);
    index = getPointCount() - 1;
    return kResultOk;
}

bool ParamValueQueue::queryObject(const TUID iid, void** obj)
{
    return offerInterface<IParamValueQueue>(iid, this, obj) || offerInterface<FUnknown>(iid, this, obj);
}

ParameterChanges::~ParameterChanges() { clear(); }

IParamValueQueue* ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= getParameterCount())
        return nullptr;
    return queues_[static_cast<std::size_t>(index)];
}

// Keeps ids unique: after ids 7 and 9, asking for 7 again returns the first queue with index 0.
// The pointer is borrowed, since no reference is added for the caller.
IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    for (std::size_t i = 0; i < queues_.size(); ++i) {
        if (queues_[i]->getParameterId() == id) {
            index = static_cast<int32>(i);
            return queues_[i];
        }
    }
    // The new queue's initial reference belongs to queues_ until clear() releases it.
    queues_.push_back(new ParamValueQueue(id));
    index = getParameterCount() - 1;
    return queues_.back();
}

void ParameterChanges::add(ParamID id, int32 sampleOffset, ParamValue value)
{
    int32 index = 0;
    int32 point = 0;
    addParameterData(id, index)->addPoint(sampleOffset, value, point);
}

// Releases rather than deletes, so a queue on which someone else holds a reference survives.
// Borrowed pointers must not be used after this.
void ParameterChanges::clear()
{
    for (ParamValueQueue* q : queues_)
        q->release();
    queues_.clear();
}

bool ParameterChanges::queryObject(const TUID iid, void** obj)
{
    return offerInterface<IParameterChanges>(iid, this, obj) || offerInterface<FUnknown>(iid, this, obj);
}

tresult EventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= getEventCount())
        return kInvalidArgument;
    e = events_[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult EventList::addEvent(Event& e)
{
    events_.push_back(e);
    return kResultOk;
}

Event EventList::noteOn(int32 sampleOffset, int16 pitch, float velocity, int16 channel)
{
    Event e{};
    e.sampleOffset = sampleOffset;
    e.type = Event::kNoteOnEvent;
    e.noteOn.channel = channel;
    e.noteOn.pitch = pitch;
    e.noteOn.velocity = velocity;
    // noteOff() sets the same id, so pitch and channel are what tie a note's two events together.
    e.noteOn.noteId = -1;
    return e;
}

Event EventList::noteOff(int32 sampleOffset, int16 pitch, float velocity, int16 channel)
{
    Event e{};
    e.sampleOffset = sampleOffset;
    e.type = Event::kNoteOffEvent;
    e.noteOff.channel = channel;
    e.noteOff.pitch = pitch;
    e.noteOff.velocity = velocity;
    e.noteOff.noteId = -1;
    return e;
}

bool EventList::queryObject(const TUID iid, void** obj)
{
    return offerInterface<IEventList>(iid, this, obj) || offerInterface<FUnknown>(iid, this, obj);
}

tresult HostApplication::getName(String128 name)
{
    if (!name)
        return kInvalidArgument;
    toString128(name, name_);
    return kResultOk;
}

// Creates nothing for any class id; the output is nulled so that the caller cannot pick up a stale
// pointer.
tresult HostApplication::createInstance(TUID, TUID, void** obj)
{
    if (obj)
        *obj = nullptr;
    return kResultFalse;
}

tresult HostApplication::beginEdit(ParamID) { return kResultOk; }

// Every call is kept in order, repeated ids included.
tresult HostApplication::performEdit(ParamID id, ParamValue valueNormalized)
{
    edits_.emplace_back(id, valueNormalized);
    return kResultOk;
}

tresult HostApplication::endEdit(ParamID) { return kResultOk; }

tresult HostApplication::restartComponent(int32 flags)
{
    // Flags accumulate while the count tells calls apart: flags 2 then 8 leave 10 with a count of
    // 2.
    restartFlags_ |= flags;
    ++restartCount_;
    return kResultOk;
}

// Both interfaces lead to FUnknown, so it is answered through IHostApplication each time. Callers
// may compare FUnknown pointers to tell whether two interfaces belong to one object.
bool HostApplication::queryObject(const TUID iid, void** obj)
{
    return offerInterface<IHostApplication>(iid, this, obj) || offerInterface<IComponentHandler>(iid, this, obj) ||
           offerInterface<FUnknown>(iid, static_cast<IHostApplication*>(this), obj);
}

} // namespace vst3
