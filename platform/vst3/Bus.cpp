/*
 * Resolves bus indices and fills the record a host reads for each bus. BusList writes media type
 * and direction, the virtual getInfo adds name, type and flags, and the derived bus adds its
 * channel count.
 */
#include "platform/vst3/Bus.h"

#include "platform/vst3/Strings.h"

#include <bit>

namespace vst3 {

void Bus::getInfo(BusInfo& info) const
{
    toString128(info.name, name_);
    info.busType = busType_;
    info.flags = flags_;
}

void AudioBus::getInfo(BusInfo& info) const
{
    Bus::getInfo(info);
    info.channelCount = channelCount(arrangement_);
}

void EventBus::getInfo(BusInfo& info) const
{
    Bus::getInfo(info);
    info.channelCount = channelCount_;
}

Bus* BusList::at(int32 index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return buses_[static_cast<std::size_t>(index)].get();
}

bool BusList::getInfo(int32 index, BusInfo& info) const
{
    const Bus* bus = at(index);
    if (!bus)
        return false;
    info.mediaType = type_;
    info.direction = direction_;
    bus->getInfo(info);
    return true;
}

// One set bit counts as one channel: 0b11 gives 2, an empty arrangement 0.
int32 channelCount(SpeakerArrangement arrangement) { return std::popcount(arrangement); }

} // namespace vst3
