#pragma once

#include <array>

namespace orvik {

// Transfer curves and control curves of the shaper effect. The six 1024-point
// shapes are drawn through hand-placed anchor points with straight lines
// between them; the control curves are small tables read with interpolation.

constexpr int shaperCurveSize = 1024;
using ShaperCurve = std::array<float, shaperCurveSize>;

// Odd-symmetric, rising from -1 to 1.
extern const ShaperCurve shaperSoftCurve;
extern const ShaperCurve shaperHardCurve;
// Odd-symmetric; overshoots and falls back to +-0.8 at the ends.
extern const ShaperCurve shaperWarmCurve;
// Asymmetric: -1 at the bottom, a hump of about 0.44 above the middle, near 0 at the top.
extern const ShaperCurve shaperTube1Curve;
// The negative half of the third tube shape: -1 down to about -1.24, up to 0 at the top.
extern const ShaperCurve shaperTube3Curve;
// One sine cycle, falling first.
extern const ShaperCurve shaperFoldSineCurve;
// A straight line from -0.9 to 0.9; clipping comes from the clamped read.
extern const ShaperCurve shaperClipCurve;

// Drive control to drive amount D.
extern const std::array<float, 32> shaperDriveCurve;
// Bit control to quantisation levels.
extern const std::array<float, 32> shaperBitCurve;
// Rate control to hold factor (1 = hold the longest, 0 = every sample).
extern const std::array<float, 32> shaperRateCurve;
extern const std::array<float, 32> shaperTube2Curve;
extern const std::array<float, 5> shaperFoldTriangleCurve;
extern const std::array<float, 9> shaperFoldSteps9Curve;
extern const std::array<float, 17> shaperFoldSteps17Curve;

// One anchor of a drawn curve: the curve passes through value at entry index.
struct ShaperAnchor {
    int index;
    float value;
};

// A curve of shaperCurveSize entries through the anchors (sorted by index, the
// first at 0 and the last at shaperCurveSize - 1), straight between them.
ShaperCurve drawShaperCurve(const ShaperAnchor* anchors, int count);

} // namespace orvik
