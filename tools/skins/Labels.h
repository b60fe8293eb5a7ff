#pragma once

#include "tools/skins/Layout.h"

#include <vector>

namespace orvik::skins {

// One caption table per section, positions relative to the section at 100 %. A panel
// adds its captions here from the same control positions it places its controls at
// (labelBelow and labelAbove give the usual boxes), so a caption stays under its
// control at every scale. Titles come from the section layout, not from here.
std::vector<Label> commonBarLabels();
std::vector<Label> oscillatorSelectorLabels();
std::vector<Label> mixerLabels();
std::vector<Label> oscillatorLabels();
std::vector<Label> filterLabels();
// Where the second filter's heading stands; a rule runs on from it.
Rect filter2Heading();
std::vector<Label> lowerTabsLabels();
std::vector<Label> envelopeLabels();
std::vector<Label> lfoLabels();
std::vector<Label> stepSequencerLabels();
std::vector<Label> arpeggiatorLabels();
// Page 0 to 4: slots 1-3 to 13-15.
std::vector<Label> matrixLabels(int32_t page);
std::vector<Label> effectSelectorLabels();
// Page 0 to 4: shaper, phaser, chorus, delay, reverb.
std::vector<Label> effectLabels(int32_t page);
std::vector<Label> outputLabels();
std::vector<Label> wheelsLabels();
std::vector<Label> performanceLabels();

} // namespace orvik::skins
