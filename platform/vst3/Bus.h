/*
 * Models a component's inputs and outputs as lists that own their buses. A list holds what its
 * buses share, media type and direction, while each bus holds its own name, type, flags and
 * activation state. A host query goes to the list by index and ends in the bus's virtual getInfo.
 */
#pragma once

// The buses a component declares, grouped by media type and direction.

#include "platform/vst3/IComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace vst3 {

class Bus {
public:
    Bus(std::string name, BusType busType, uint32 flags) : name_(std::move(name)), busType_(busType), flags_(flags) {}
    // Virtual because BusList deletes derived buses through a Bus pointer.
    virtual ~Bus() = default;

    const std::string& name() const { return name_; }
    bool isActive() const { return active_; }
    void setActive(bool state) { active_ = state; }
    // Fills the record the host reads; the media type and direction come from the list.
    virtual void getInfo(BusInfo& info) const;

private:
    std::string name_;
    BusType busType_;
    uint32 flags_;
    // Off until setActive(true); getInfo does not report it.
    bool active_ = false;
};

class AudioBus : public Bus {
public:
    AudioBus(std::string name, BusType busType, uint32 flags, SpeakerArrangement arrangement)
        : Bus(std::move(name), busType, flags), arrangement_(arrangement)
    {
    }
    SpeakerArrangement arrangement() const { return arrangement_; }
    // The channel count is worked out from the arrangement on each getInfo, so a change here shows
    // in the next query.
    void setArrangement(SpeakerArrangement arrangement) { arrangement_ = arrangement; }
    void getInfo(BusInfo& info) const override;

private:
    SpeakerArrangement arrangement_;
};

class EventBus : public Bus {
public:
    EventBus(std::string name, BusType busType, uint32 flags, int32 channelCount)
        : Bus(std::move(name), busType, flags), channelCount_(channelCount)
    {
    }
    void getInfo(BusInfo& info) const override;

private:
    int32 channelCount_;
};

class BusList {
public:
    BusList(MediaType type, BusDirection direction) : type_(type), direction_(direction) {}
    MediaType type() const { return type_; }
    BusDirection direction() const { return direction_; }
    int32 count() const { return static_cast<int32>(buses_.size()); }
    // The list keeps ownership. The pointer survives later add() calls, since only the unique_ptrs
    // move when the vector grows, but not clear().
    Bus* at(int32 index) const;
    void add(std::unique_ptr<Bus> bus) { buses_.push_back(std::move(bus)); }
    void clear() { buses_.clear(); }
    bool getInfo(int32 index, BusInfo& info) const;

private:
    MediaType type_;
    BusDirection direction_;
    std::vector<std::unique_ptr<Bus>> buses_;
};

// Channels of a speaker arrangement (one bit per speaker).
int32 channelCount(SpeakerArrangement arrangement);

} // namespace vst3
