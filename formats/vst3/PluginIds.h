#pragma once

// What the module tells a host about itself: the factory's vendor record and the
// one instrument class.

#include "core/Constants.h"
#include "platform/vst3/FUnknown.h"

namespace orvik {

// The instrument's class id; stored projects refer to the instrument by it.
inline const vst3::FUID kPlugProcessorUID{0x6A3F1C27, 0x94B04E1D, 0x8C5D2F70, 0xB1E94A63};

inline constexpr const char* kFactoryVendor = makerName;
inline constexpr const char* kFactoryUrl = "https://tolvar.example";
inline constexpr const char* kFactoryEmail = "mailto:support@tolvar.example";
inline constexpr const char* kClassName = productName;
inline constexpr const char* kClassSubCategories = "Instrument";
inline constexpr const char* kSdkVersionText = "VST 3.7.3";

} // namespace orvik
