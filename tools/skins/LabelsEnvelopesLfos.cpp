#include "tools/skins/Labels.h"

// Captions of the envelope and LFO pages.

namespace orvik::skins {

std::vector<Label> envelopeLabels() { return {}; }

std::vector<Label> lfoLabels() { return {}; }

} // namespace orvik::skins
