#include "tools/skins/Labels.h"

// Captions of the performance panel.

namespace orvik::skins {

std::vector<Label> performanceLabels() { return {}; }

} // namespace orvik::skins
