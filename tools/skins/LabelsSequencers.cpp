#include "tools/skins/Labels.h"

#include "panels/ArpGUILayout.h"
#include "panels/StpGUILayout.h"

// Captions of the step sequencer and arpeggiator pages, placed from the panels' own
// control positions.

namespace orvik::skins {

std::vector<Label> stepSequencerLabels()
{
    namespace L = stp_layout;
    return {
        {"RATE", labelBelow(303, L::kRate.x, L::kRate.y)},
        {"TIME", labelAbove(710, L::kTimeMenu.x, L::kTimeMenu.y)},
        {"MODE", labelAbove(710, L::kModeMenu.x, L::kModeMenu.y)},
        {"START", labelAbove(708, L::kStartMenu.x, L::kStartMenu.y)},
        {"STOP", labelAbove(708, L::kStopMenu.x, L::kStopMenu.y)},
        {"REP", labelAbove(107, L::kRepeats.x, L::kRepeats.y, 4)},
        {"CURVE", {L::kPad.x, L::kPad.y - 12, L::kPadWidth, 11}},
    };
}

std::vector<Label> arpeggiatorLabels()
{
    namespace L = arp_layout;
    return {
        {"GATE", labelBelow(303, L::kGate.x, L::kGate.y)},
        {"SWING", labelBelow(303, L::kSwing.x, L::kSwing.y)},
        {"ON", labelAbove(409, L::kOn.x, L::kOn.y)},
        {"SPEED", labelAbove(710, L::kSpeedMenu.x, L::kSpeedMenu.y)},
        {"MODE", labelAbove(705, L::kModeMenu.x, L::kModeMenu.y)},
        {"VELOCITY", labelAbove(705, L::kVelocityMenu.x, L::kVelocityMenu.y)},
        {"OCTAVES", labelAbove(708, L::kOctavesMenu.x, L::kOctavesMenu.y)},
        {"WRAP", labelAbove(708, L::kWrapMenu.x, L::kWrapMenu.y)},
    };
}

} // namespace orvik::skins
