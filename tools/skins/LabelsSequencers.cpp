#include "tools/skins/Labels.h"

// Captions of the step sequencer and arpeggiator pages.

namespace orvik::skins {

std::vector<Label> stepSequencerLabels() { return {}; }

std::vector<Label> arpeggiatorLabels() { return {}; }

} // namespace orvik::skins
