#include "tools/skins/Labels.h"

// Captions of the oscillator selector, mixer and pages.

namespace orvik::skins {

std::vector<Label> oscillatorSelectorLabels() { return {}; }

std::vector<Label> mixerLabels() { return {}; }

std::vector<Label> oscillatorLabels() { return {}; }

} // namespace orvik::skins
