#include "tools/skins/Labels.h"

// Captions of the effect selector and pages and the output page.

namespace orvik::skins {

std::vector<Label> effectSelectorLabels() { return {}; }

std::vector<Label> effectLabels() { return {}; }

std::vector<Label> outputLabels() { return {}; }

} // namespace orvik::skins
