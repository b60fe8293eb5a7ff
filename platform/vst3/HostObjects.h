#pragma once

// What a host hands to a plug-in: parameter change queues, an event list, the
// application context and a component handler. Used by our own command-line host
// and by tests that drive a plug-in as a host would.

#include "platform/vst3/FObject.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IEvents.h"
#include "platform/vst3/IParameterChanges.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vst3 {

class ParamValueQueue final : public FObject, public IParamValueQueue {
public:
    explicit ParamValueQueue(ParamID id) : id_(id) {}
    VST3_FUNKNOWN_METHODS
    ParamID getParameterId() override { return id_; }
    int32 getPointCount() override { return static_cast<int32>(points_.size()); }
    tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
    tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) override;
    bool queryObject(const TUID iid, void** obj) override;

private:
    ParamID id_;
    std::vector<std::pair<int32, ParamValue>> points_;
};

// Owned by the host for one block at a time; the plug-in only borrows the queues.
class ParameterChanges final : public FObject, public IParameterChanges {
public:
    ~ParameterChanges() override;
    VST3_FUNKNOWN_METHODS
    int32 getParameterCount() override { return static_cast<int32>(queues_.size()); }
    IParamValueQueue* getParameterData(int32 index) override;
    IParamValueQueue* addParameterData(const ParamID& id, int32& index) override;
    bool queryObject(const TUID iid, void** obj) override;

    // Adds a point to the queue of `id` (creating it).
    void add(ParamID id, int32 sampleOffset, ParamValue value);
    void clear();

private:
    std::vector<ParamValueQueue*> queues_;
};

class EventList final : public FObject, public IEventList {
public:
    VST3_FUNKNOWN_METHODS
    int32 getEventCount() override { return static_cast<int32>(events_.size()); }
    tresult getEvent(int32 index, Event& e) override;
    tresult addEvent(Event& e) override;
    bool queryObject(const TUID iid, void** obj) override;

    void clear() { events_.clear(); }
    static Event noteOn(int32 sampleOffset, int16 pitch, float velocity, int16 channel = 0);
    static Event noteOff(int32 sampleOffset, int16 pitch, float velocity = 0.0f, int16 channel = 0);

private:
    std::vector<Event> events_;
};

// The host's application context and its component handler in one object; it
// records what the plug-in reports, for tests and for the command line.
class HostApplication final : public FObject, public IHostApplication, public IComponentHandler {
public:
    explicit HostApplication(std::string name = "orvik-host") : name_(std::move(name)) {}
    VST3_FUNKNOWN_METHODS
    tresult getName(String128 name) override;
    tresult createInstance(TUID cid, TUID iid, void** obj) override;
    tresult beginEdit(ParamID id) override;
    tresult performEdit(ParamID id, ParamValue valueNormalized) override;
    tresult endEdit(ParamID id) override;
    tresult restartComponent(int32 flags) override;
    bool queryObject(const TUID iid, void** obj) override;

    int32 restartFlags() const { return restartFlags_; }
    int32 restartCount() const { return restartCount_; }
    const std::vector<std::pair<ParamID, ParamValue>>& edits() const { return edits_; }

private:
    std::string name_;
    int32 restartFlags_ = 0;
    int32 restartCount_ = 0;
    std::vector<std::pair<ParamID, ParamValue>> edits_;
};

} // namespace vst3
