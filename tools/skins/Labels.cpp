/*
 * Builds the caption tables by value with no shared state: one fixed logo label for the bar, and
 * an empty vector for each other section.
 */
#include "tools/skins/Labels.h"

namespace orvik::skins {

// The bar carries the instrument's name between the learn button and the meters.
std::vector<Label> commonBarLabels()
{
    // The box is literal, spanning x 730 to 814 and y 9 to 29, so it doesn't follow if a
    // neighbouring control moves.
    return {{"ORVIK", {730, 9, 84, 20}, Align::Centre, LabelStyle::Logo}};
}

std::vector<Label> oscillatorSelectorLabels() { return {}; }
std::vector<Label> mixerLabels() { return {}; }
std::vector<Label> oscillatorLabels() { return {}; }
std::vector<Label> filterLabels() { return {}; }
std::vector<Label> lowerTabsLabels() { return {}; }
std::vector<Label> envelopeLabels() { return {}; }
std::vector<Label> lfoLabels() { return {}; }
std::vector<Label> stepSequencerLabels() { return {}; }
std::vector<Label> arpeggiatorLabels() { return {}; }
std::vector<Label> matrixLabels() { return {}; }
std::vector<Label> effectSelectorLabels() { return {}; }
std::vector<Label> effectLabels() { return {}; }
std::vector<Label> outputLabels() { return {}; }
std::vector<Label> wheelsLabels() { return {}; }
std::vector<Label> performanceLabels() { return {}; }

} // namespace orvik::skins
