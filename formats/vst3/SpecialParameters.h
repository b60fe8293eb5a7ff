#pragma once

// The 13 host parameters beyond the 725 synthesis parameters: bypass, preset
// switching and the MIDI controllers a host routes to parameters.

#include "platform/vst3/IEditController.h"

#include <array>
#include <optional>

namespace orvik {

constexpr vst3::ParamID fourCC(const char (&id)[5])
{
    return (vst3::ParamID(static_cast<unsigned char>(id[0])) << 24) |
           (vst3::ParamID(static_cast<unsigned char>(id[1])) << 16) |
           (vst3::ParamID(static_cast<unsigned char>(id[2])) << 8) | vst3::ParamID(static_cast<unsigned char>(id[3]));
}

inline constexpr int kCoreParameterCount = 725;
inline constexpr int kSpecialParameterCount = 13;
inline constexpr int kHostParameterCount = kCoreParameterCount + kSpecialParameterCount;

// Indices into the special values, in the order of the component state.
enum SpecialIndex : int {
    kSpecialBypass,
    kSpecialNext,
    kSpecialPrev,
    kSpecialAftertouch,
    kSpecialAllNotesOff,
    kSpecialAllSoundOff,
    kSpecialBreath,
    kSpecialFoot,
    kSpecialExpression,
    kSpecialSustain,
    kSpecialPortamento,
    kSpecialSostenuto,
    kSpecialProgramChange,
};

inline constexpr vst3::ParamID kBypassId = fourCC("bpas");
inline constexpr vst3::ParamID kNextId = fourCC("next");
inline constexpr vst3::ParamID kPrevId = fourCC("prev");
inline constexpr vst3::ParamID kAftertouchId = fourCC("aftt");
inline constexpr vst3::ParamID kAllNotesOffId = fourCC("anof");
inline constexpr vst3::ParamID kAllSoundOffId = fourCC("asof");
inline constexpr vst3::ParamID kBreathId = fourCC("brth");
inline constexpr vst3::ParamID kFootId = fourCC("foot");
inline constexpr vst3::ParamID kExpressionId = fourCC("expr");
inline constexpr vst3::ParamID kSustainId = fourCC("sust");
inline constexpr vst3::ParamID kPortamentoId = fourCC("prta");
inline constexpr vst3::ParamID kSostenutoId = fourCC("stnt");
inline constexpr vst3::ParamID kProgramChangeId = fourCC("prch");

struct SpecialParameter {
    vst3::ParamID id;
    const char* title;
    vst3::int32 flags;
    vst3::int32 stepCount;
    float defaultValue;
    // Engine controller code for controller-type parameters, -1 for the others.
    int engineCode;
    // Whether the engine takes the bipolar form 2v - 1 as well.
    bool bipolar;
};

using PI = vst3::ParameterInfo;
inline constexpr int kHiddenReadOnly = PI::kIsReadOnly | PI::kIsHidden;

inline constexpr std::array<SpecialParameter, kSpecialParameterCount> kSpecialParameters{{
    {kBypassId, "Bypass", PI::kCanAutomate | PI::kIsBypass, 1, 0.0f, -1, false},
    {kNextId, "Next Preset", kHiddenReadOnly, 1, 0.0f, -1, false},
    {kPrevId, "Prev Preset", kHiddenReadOnly, 1, 0.0f, -1, false},
    {kAftertouchId, "aftertouch", kHiddenReadOnly, 0, 0.5f, 66, false},
    {kAllNotesOffId, "allnotesoff", kHiddenReadOnly, 0, 0.0f, 123, false},
    {kAllSoundOffId, "allsoundoff", kHiddenReadOnly, 0, 0.0f, 120, false},
    {kBreathId, "breath", kHiddenReadOnly, 0, 0.0f, 2, false},
    {kFootId, "foot", kHiddenReadOnly, 0, 0.0f, 4, false},
    {kExpressionId, "expr", kHiddenReadOnly, 0, 0.0f, 11, false},
    {kSustainId, "sust", kHiddenReadOnly, 0, 0.0f, 64, false},
    // The portamento controller drives the engine's pitch row, the sostenuto pedal its aftertouch row.
    {kPortamentoId, "port", kHiddenReadOnly, 0, 0.0f, 65, true},
    {kSostenutoId, "sustn", kHiddenReadOnly, 0, 0.0f, 66, false},
    {kProgramChangeId, "Program Change", PI::kCanAutomate | PI::kIsList | PI::kIsProgramChange, 127, 0.0f, -1,
     false},
}};

// Position of a special id in the table, or nothing for any other id.
constexpr std::optional<int> specialIndex(vst3::ParamID id)
{
    for (int i = 0; i < kSpecialParameterCount; ++i)
        if (kSpecialParameters[static_cast<std::size_t>(i)].id == id)
            return i;
    return std::nullopt;
}

} // namespace orvik
