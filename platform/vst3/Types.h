/*
 * Names the fixed-width types, result codes and constants that pass between host and plug-in. The
 * host is built separately, so a changed width or number would still compile here and fail only
 * when the two meet. The aliases add no checking: a ParamID is accepted wherever a uint32 is. TUID
 * and String128 are arrays, which turn into plain pointers as function parameters and carry no
 * length there.
 */
#pragma once

// Basic types of the VST 3 binary interface as hosts on Linux x86-64 expect them:
// natural alignment, the default calling convention, and results in the non-COM
// numbering.

#include <cstdint>

namespace vst3 {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using char8 = char;
using char16 = char16_t;
using TChar = char16;
using TBool = uint8;
using tresult = int32;
using FIDString = const char8*;
using CString = const char8*;
using TUID = char[16];

using String128 = TChar[128];
using ParamID = uint32;
using ParamValue = double;
using Sample32 = float;
using Sample64 = double;
using SampleRate = double;
using TSamples = int64;
using TQuarterNotes = double;
using SpeakerArrangement = uint64;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;
using CtrlNumber = int16;
using KnobMode = int32;
using AttrID = const char*;

// Results (the non-COM values used on Linux).
enum : tresult {
    kNoInterface = -1,
    // Success is zero, so a tresult used as a condition reads backwards; compare it with a named
    // code. kResultOk and kResultTrue can't be told apart.
    kResultOk = 0,
    kResultTrue = 0,
    kResultFalse = 1,
    kInvalidArgument = 2,
    kNotImplemented = 3,
    kInternalError = 4,
    kNotInitialized = 5,
    kOutOfMemory = 6,
};

enum : MediaType { kAudio = 0, kEvent = 1 };
enum : BusDirection { kInput = 0, kOutput = 1 };
enum : BusType { kMain = 0, kAux = 1 };
enum : uint32 { kDefaultActive = 1 };

enum : SpeakerArrangement {
    // Each speaker is one bit, so an arrangement is a set: kStereo is 1 | 2 = 3. A bit from 31
    // upwards would need a 64-bit literal, as 1 is an int.
    kSpeakerL = 1 << 0,
    kSpeakerR = 1 << 1,
    kMono = 1 << 19, // the centre speaker
    kStereo = kSpeakerL | kSpeakerR,
    kEmptyArrangement = 0,
};

// These are selectors, not sizes in bits or bytes.
enum : int32 { kSample32 = 0, kSample64 = 1 };
enum : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };

enum : UnitID { kRootUnitId = 0, kNoParentUnitId = -1 };
enum : ProgramListID { kNoProgramListId = -1 };

enum : KnobMode { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

// Controller numbers beyond the 128 MIDI controllers.
enum : CtrlNumber { kAfterTouch = 128, kPitchBend = 129, kCtrlProgramChange = 130 };

// Flags of IComponentHandler::restartComponent.
enum : int32 {
    // One bit each, so several changes fit in one value: kIoChanged | kLatencyChanged is 2 | 8 =
    // 10.
    kReloadComponent = 1 << 0,
    kIoChanged = 1 << 1,
    kParamValuesChanged = 1 << 2,
    kLatencyChanged = 1 << 3,
    kParamTitlesChanged = 1 << 4,
    kMidiCCAssignmentChanged = 1 << 5,
    kNoteExpressionChanged = 1 << 6,
    kIoTitlesChanged = 1 << 7,
    kPrefetchableSupportChanged = 1 << 8,
    kRoutingInfoChanged = 1 << 9,
};

// IBStream seek modes.
enum : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

// The spelling of these texts is part of the interface; compare them by content, since a host's
// pointer will differ.
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";

} // namespace vst3
