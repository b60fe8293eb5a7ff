#include "tools/skins/Labels.h"

// Captions of the filter, the lower page tabs and the matrix pages.

namespace orvik::skins {

std::vector<Label> filterLabels() { return {}; }

std::vector<Label> lowerTabsLabels() { return {}; }

std::vector<Label> matrixLabels() { return {}; }

} // namespace orvik::skins
