#pragma once

#include <array>
#include <cstdint>

namespace orvik {

// Where each of the window's 40 sections sits and how it comes into the frame. Positions
// and sizes are pixels at 100 %; a size of 0 takes the background picture's own size.
struct SectionPlace {
    // How the section comes into the frame during a build.
    enum class Placement : uint8_t {
        AtCreation,   // added on top when it is made
        OscPages,     // added by the oscillator page wiring
        LowerPages,   // added by the lower page wiring
        EffectPages,  // added by the effect page wiring
        AfterOscPages // the oscillator selector and mixer, after the pages
    };
    int32_t slot;
    int32_t baseTag;      // first parameter index shown; -1: no parameters
    double x;
    double y;
    double width;
    double height;
    int32_t background;   // base bitmap id; -1: none
    bool fixedPlace;      // the performance panel and the dialogs: never shifted
    Placement placement;
};

inline constexpr int32_t kPerformancePanelSlot = 33;
inline constexpr int32_t kBrowserSlot = 34;
inline constexpr int32_t kTextDialogSlot = 35;
inline constexpr int32_t kMessageDialogSlot = 36;
inline constexpr int32_t kPresetInfoDialogSlot = 37;
inline constexpr int32_t kConfigDialogSlot = 38;
inline constexpr int32_t kStepSequencer1Slot = 13;
inline constexpr int32_t kStepSequencer2Slot = 18;
inline constexpr int32_t kArpeggiatorSlot = 19;
// With the performance panel every section but the panel and the dialogs moves right by this.
inline constexpr double kPerformancePanelShift = 112.0;

// Indexed by slot.
const std::array<SectionPlace, 40>& sectionPlaces();
// The slot of the section that shows a parameter; -1 outside 0-724.
int32_t sectionSlotForParameter(int32_t index);
// The slots in the order a build makes them.
const std::array<int32_t, 40>& sectionBuildOrder();

} // namespace orvik
