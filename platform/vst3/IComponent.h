/*
 * Defines what a host calls on the processing half of a plug-in: it asks for the buses by media
 * type and direction, switches them and the whole component on or off, and saves or restores its
 * state through a stream.
 */
#pragma once

// The audio component: buses, activation and its own state.

#include "platform/vst3/IBStream.h"
#include "platform/vst3/IPluginFactory.h"

namespace vst3 {

struct BusInfo {
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    String128 name;
    BusType busType;
    uint32 flags;
};
static_assert(sizeof(BusInfo) == 276);

struct RoutingInfo {
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};

class IComponent : public IPluginBase {
public:
    // Fills in the class id that the host then passes to the factory to create the matching
    // controller.
    virtual tresult getControllerClassId(TUID classId) = 0;
    virtual tresult setIoMode(IoMode mode) = 0;
    virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
    // index counts within one media type and direction, from 0 to getBusCount of the same pair
    // less one.
    virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IComponent, 0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802)

} // namespace vst3
