#include "tools/skins/Labels.h"

#include "panels/ArpGUILayout.h"
#include "panels/StpGUILayout.h"

// Captions of the step sequencer and arpeggiator pages, placed from the panels' own
// control positions.

namespace orvik::skins {

// A menu of the lower row is named under it: above it the caption would stand as near to
// the menu of the upper row.
std::vector<Label> stepSequencerLabels()
{
    namespace L = stp_layout;
    return {
        {"RATE", labelBelow(303, L::kRate.x, L::kRate.y)},
        {"TIME", labelAbove(710, L::kTimeMenu.x, L::kTimeMenu.y)},
        {"MODE", labelBelow(710, L::kModeMenu.x, L::kModeMenu.y)},
        {"START", labelAbove(708, L::kStartMenu.x, L::kStartMenu.y)},
        {"STOP", labelBelow(708, L::kStopMenu.x, L::kStopMenu.y)},
        {"CURVE", {L::kPad.x, L::kPad.y - 10, L::kPadWidth, 11}},
    };
}

std::vector<Label> arpeggiatorLabels()
{
    namespace L = arp_layout;
    return {
        {"GATE", labelBelow(303, L::kGate.x, L::kGate.y)},
        {"SWING", labelBelow(303, L::kSwing.x, L::kSwing.y)},
        {"ARP ON", labelAbove(409, L::kOn.x, L::kOn.y)},
        {"SPEED", labelAbove(710, L::kSpeedMenu.x, L::kSpeedMenu.y)},
        {"MODE", labelAbove(705, L::kModeMenu.x, L::kModeMenu.y)},
        {"VELOCITY", labelBelow(705, L::kVelocityMenu.x, L::kVelocityMenu.y)},
        // "RANGE" in octaves: a longer word would reach over the mode menu beside it.
        {"RANGE", labelAbove(708, L::kOctavesMenu.x, L::kOctavesMenu.y)},
        {"WRAP", labelBelow(708, L::kWrapMenu.x, L::kWrapMenu.y)},
    };
}

} // namespace orvik::skins
