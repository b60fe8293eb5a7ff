#include "tools/skins/Labels.h"

#include "panels/CmnGUILayout.h"
#include "panels/WhlGUILayout.h"

// Captions of the common bar and the wheels.

namespace orvik::skins {

// The bar's buttons carry their own words and its two menus are named over them; the
// instrument's name fills the gap between the learn button (60 wide) and the meters' well.
std::vector<Label> commonBarLabels()
{
    using namespace cmnlayout;
    const double left = kLearnButton.x + 60 + 7;
    const double right = kMeterLeft - 8;
    return {{"ORVIK", {left, 9, right - left, 20}, Align::Centre, LabelStyle::Logo},
            {"VOICE MODE", labelAbove(705, kVoiceModeMenu.x, kVoiceModeMenu.y, 0, 10)},
            {"VOICES", labelAbove(709, kPolyphonyMenu.x, kPolyphonyMenu.y, 0, 10)}};
}

std::vector<Label> wheelsLabels()
{
    using namespace whllayout;
    return {{"TIME", labelBelow(303, kGlideKnob.x, kGlideKnob.y, 4)},
            {"BEND+", labelAbove(708, kBendUpMenu.x, kBendUpMenu.y, 6)},
            {"BEND-", labelAbove(708, kBendDownMenu.x, kBendDownMenu.y, 6)}};
}

} // namespace orvik::skins
