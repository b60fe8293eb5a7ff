#pragma once

namespace orvik::osc_layout {

// A control's top-left corner: pixels at 100 % relative to its section.
struct Spot {
    double x;
    double y;
};

} // namespace orvik::osc_layout
