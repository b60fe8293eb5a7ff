#pragma once

// Where the lower page selector's controls sit: pixels at 100 % relative to the section.

namespace orvik::modllayout {

struct Spot {
    double x;
    double y;
};

constexpr Spot kPagesA{0, 0};
constexpr Spot kCopyA{181, 1};
constexpr Spot kPasteA{224, 1};
constexpr Spot kPagesB{327, 0};
constexpr Spot kCopyB{542, 1};
constexpr Spot kPasteB{585, 1};
constexpr Spot kMatrixMode{276, 0};
constexpr Spot kMatrixPages{0, 0};

} // namespace orvik::modllayout
