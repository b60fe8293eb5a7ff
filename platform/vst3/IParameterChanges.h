/*
 * Carries automation into and out of a block as one queue per changed parameter, each a series of
 * points with a sample offset and a normalized value. Offsets count from the start of the block.
 */
#pragma once

// Sample-accurate parameter changes of one processed block.

#include "platform/vst3/FUnknown.h"

namespace vst3 {

class IParamValueQueue : public FUnknown {
public:
    virtual ParamID getParameterId() = 0;
    virtual int32 getPointCount() = 0;
    virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    // index is an output: it receives the position at which the new point was placed.
    virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IParamValueQueue, 0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA)

class IParameterChanges : public FUnknown {
public:
    virtual int32 getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(int32 index) = 0;
    virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;
    static const FUID iid;
};
VST3_INTERFACE_IID(IParameterChanges, 0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D)

} // namespace vst3
