#pragma once

// Where a matrix page's controls sit: pixels at 100 % relative to the section. Three
// columns, one user slot each; the skin generator captions them from the same figures.

namespace orvik::mtxlayout {

constexpr int kColumns = 3;
constexpr int kAmounts = 4;
// Column m starts kColumnStep x m to the right of column 0.
constexpr double kColumnStep = 218;

constexpr double kSliderX = 1;
constexpr double kSliderY[kAmounts] = {46, 82, 118, 154};
constexpr double kSliderTravel = 113;

constexpr double kSource1X = 6;
constexpr double kSource2X = 113;
constexpr double kSourceY = 16;
constexpr double kTargetX = 113;
constexpr double kTargetY[kAmounts] = {51, 87, 123, 159};

// A menu's text sits this far right of and below the menu.
constexpr double kTextDx = 3;
constexpr double kTextDy = 4;
// The drop marker around a menu: the menu picture's width, from a pixel above it to its
// bottom edge.
constexpr double kMarkerWidth = 102;
constexpr double kMarkerTop = -1;
constexpr double kMarkerBottom = 18;

} // namespace orvik::mtxlayout
