#include "tools/skins/Labels.h"

// Captions of the common bar and the wheels.

namespace orvik::skins {

// The bar carries the instrument's name between the learn button and the meters.
std::vector<Label> commonBarLabels()
{
    return {{"ORVIK", {730, 9, 84, 20}, Align::Centre, LabelStyle::Logo}};
}

std::vector<Label> wheelsLabels() { return {}; }

} // namespace orvik::skins
