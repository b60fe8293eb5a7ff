/*
 * Builds the lookup tables that the shaper reads. Six 1024-entry shapes are computed at program
 * start, and the smaller control and fold tables are literal data. For five of the six,
 * drawFromGrid pairs a row of 17 values with the grid positions, merges in extra points where
 * given, and has drawShaperCurve join them with straight lines. The sixth is a plain ramp. Other
 * static initialisers must not read the computed shapes, since the order of initialisation between
 * source files is not fixed.
 */
#include "effects/ShaperCurves.h"

#include <algorithm>
#include <iterator>

namespace orvik {

namespace {

// Every drawn curve is pinned at each 64th entry and at the last one; rows below
// give the values at these points, extras add points where a curve bends sharply.
constexpr int kGridCount = 17;
// The last gap is 63 entries, not 64, because the final point has to be the last valid index,
// 1023.
constexpr int kGrid[kGridCount] = {0, 64, 128, 192, 256, 320, 384, 448, 512, 576, 640, 704, 768, 832, 896, 960, 1023};

using GridRow = float[kGridCount];

constexpr GridRow kSoftRow = {-1.0000f, -0.9882f, -0.9523f, -0.8871f, -0.7875f, -0.6473f, -0.4648f, -0.2436f, 0.0020f,
                              0.2473f,  0.4680f,  0.6497f,  0.7895f,  0.8883f,  0.9530f,  0.9885f,  1.0000f};
constexpr GridRow kWarmRow = {-0.8000f, -0.9040f, -0.9643f, -0.9722f, -0.9180f, -0.7907f, -0.5874f, -0.3144f, 0.0025f,
                              0.3190f,  0.5912f,  0.7932f,  0.9195f,  0.9724f,  0.9637f,  0.9025f,  0.8000f};
// The grid alone is too coarse near the middle: the line from entry 448 to 512 would put entry 480
// at -0.2890, where kHardExtras puts it at -0.4108.
constexpr GridRow kHardRow = {-1.0000f, -0.9964f, -0.9847f, -0.9616f, -0.9242f, -0.8647f, -0.7674f, -0.5876f, 0.0096f,
                              0.5915f,  0.7694f,  0.8659f,  0.9249f,  0.9621f,  0.9850f,  0.9965f,  1.0000f};
constexpr GridRow kTube1Row = {-1.0000f, -0.9925f, -0.9692f, -0.9244f, -0.8519f, -0.7400f, -0.5733f, -0.3273f, -0.0043f,
                               0.2741f,  0.4099f,  0.4400f,  0.4080f,  0.3381f,  0.2434f,  0.1308f,  0.0080f};
constexpr GridRow kTube3Row = {-1.0000f, -1.0714f, -1.1297f, -1.1757f, -1.2099f, -1.2324f, -1.2431f, -1.2418f, -1.2276f,
                               -1.1996f, -1.1560f, -1.0945f, -1.0110f, -0.8979f, -0.7423f, -0.5092f, 0.0000f};
constexpr GridRow kFoldSineRow = {0.0000f, -0.3830f, -0.7070f, -0.9240f, -1.0000f, -0.9240f, -0.7070f, -0.3830f, 0.0060f,
                                  0.3880f, 0.7110f,  0.9260f,  1.0000f,  0.9220f,  0.7030f,  0.3770f,  0.0000f};

// The hard knee around the middle, mirrored with the sign changed above it.
constexpr ShaperAnchor kHardExtras[] = {{480, -0.4108f}, {496, -0.2547f}, {504, -0.1388f}, {508, -0.0674f},
                                        {510, -0.0289f}, {511, -0.0096f}, {513, 0.0289f},  {515, 0.0674f},
                                        {519, 0.1388f},  {527, 0.2547f},  {543, 0.4108f}};
// The overshoot's lowest and highest points.
constexpr ShaperAnchor kWarmExtras[] = {{170, -0.9773f}, {853, 0.9773f}};
// The hump's top.
constexpr ShaperAnchor kTube1Extras[] = {{697, 0.4412f}};
// The lowest point and the steep rise to 0 at the top.
constexpr ShaperAnchor kTube3Extras[] = {{404, -1.2444f}, {976, -0.4281f},  {992, -0.3305f},  {1000, -0.2697f},
                                         {1008, -0.1984f}, {1016, -0.1090f}, {1020, -0.0503f}, {1022, -0.0168f}};
// The zero crossing in the middle sits slightly off centre.
constexpr ShaperAnchor kFoldSineExtras[] = {{511, -0.0060f}};

// Capacity for the grid plus up to 16 extras. The longest list, kHardExtras, uses 11 of them.
constexpr int kMaxAnchors = kGridCount + 16;

// ExtraCount is deduced from the array, so a list that is too long stops the build instead of
// overrunning anchors.
template <std::size_t ExtraCount>
ShaperCurve drawFromGrid(const GridRow& row, const ShaperAnchor (&extras)[ExtraCount]) {
    static_assert(kGridCount + ExtraCount <= kMaxAnchors);
    ShaperAnchor anchors[kMaxAnchors];
    int count = 0;
    for (int i = 0; i < kGridCount; ++i)
        anchors[count++] = {kGrid[i], row[i]};
    for (const ShaperAnchor& a : extras)
        anchors[count++] = a;
    // Extras are appended after the grid points, and drawShaperCurve needs ascending indexes. The
    // stable sort keeps a grid point ahead of an extra at the same index, so below entry 1023 the
    // extra is written later and wins.
    std::stable_sort(anchors, anchors + count,
                     [](const ShaperAnchor& a, const ShaperAnchor& b) { return a.index < b.index; });
    return drawShaperCurve(anchors, count);
}

ShaperCurve drawFromGrid(const GridRow& row) {
    ShaperAnchor anchors[kGridCount];
    for (int i = 0; i < kGridCount; ++i)
        anchors[i] = {kGrid[i], row[i]};
    return drawShaperCurve(anchors, kGridCount);
}

// Steps by 1.8 / 1023 per entry: entry 0 is -0.9, entry 1023 is 0.9, and zero falls between
// entries 511 and 512.
ShaperCurve makeClipCurve() {
    ShaperCurve c{};
    for (int i = 0; i < shaperCurveSize; ++i)
        c[static_cast<std::size_t>(i)] = -0.9f + 1.8f * static_cast<float>(i) / 1023.0f;
    return c;
}

} // namespace

// Null or empty anchors give a curve of zeros. Otherwise each pair of neighbours fills its own
// span. With the warm anchors 128 (-0.9643) and 170 (-0.9773), entry 149 has t = 21 / 42 = 0.5 and
// becomes -0.9708.
ShaperCurve drawShaperCurve(const ShaperAnchor* anchors, int count) {
    ShaperCurve c{};
    if (!anchors || count <= 0)
        return c;
    // Entries before the first anchor or after the last take that anchor's value.
    c.fill(anchors[count - 1].value);
    for (int i = 0; i <= std::min(anchors[0].index, shaperCurveSize - 1); ++i)
        c[static_cast<std::size_t>(i)] = anchors[0].value;
    for (int k = 0; k + 1 < count; ++k) {
        const ShaperAnchor& a = anchors[k];
        const ShaperAnchor& b = anchors[k + 1];
        // Only the range written is clamped. t still uses the anchors' own indexes, so a segment
        // reaching past the table keeps its slope.
        const int from = std::max(a.index, 0);
        const int to = std::min(b.index, shaperCurveSize - 1);
        for (int i = from; i <= to; ++i) {
            // Two anchors at one index would divide by zero, so t is 0 there. An inner anchor is
            // written twice, last as the start of the next segment, which stores its exact value.
            const float t = b.index > a.index ? static_cast<float>(i - a.index) / static_cast<float>(b.index - a.index)
                                              : 0.0f;
            c[static_cast<std::size_t>(i)] = a.value + (b.value - a.value) * t;
        }
    }
    return c;
}

const ShaperCurve shaperSoftCurve = drawFromGrid(kSoftRow);
const ShaperCurve shaperWarmCurve = drawFromGrid(kWarmRow, kWarmExtras);
const ShaperCurve shaperHardCurve = drawFromGrid(kHardRow, kHardExtras);
const ShaperCurve shaperTube1Curve = drawFromGrid(kTube1Row, kTube1Extras);
const ShaperCurve shaperTube3Curve = drawFromGrid(kTube3Row, kTube3Extras);
const ShaperCurve shaperFoldSineCurve = drawFromGrid(kFoldSineRow, kFoldSineExtras);
const ShaperCurve shaperClipCurve = makeClipCurve();

// Strongly bent: the first sixteen entries stay below 0.14, while the last reaches 1.4, so the
// result is not limited to 0..1.
const std::array<float, 32> shaperDriveCurve = {
    0.0000f, 0.0053f, 0.0105f, 0.0166f, 0.0227f, 0.0297f, 0.0369f, 0.0450f, 0.0535f, 0.0627f, 0.0728f,
    0.0836f, 0.0955f, 0.1085f, 0.1226f, 0.1379f, 0.1551f, 0.1742f, 0.1952f, 0.2188f, 0.2454f, 0.2756f,
    0.3101f, 0.3512f, 0.3993f, 0.4582f, 0.5316f, 0.6265f, 0.7557f, 0.9349f, 1.1633f, 1.4000f};

// The last step is by far the largest: halfway between the final two entries, linear interpolation
// gives about 32896 levels.
const std::array<float, 32> shaperBitCurve = {
    4.0000f,  4.6441f,  5.3411f,  6.1023f,  6.9396f,  7.8657f,  8.8939f,   10.0390f,  11.3168f,  12.7613f, 14.3795f,
    16.1895f, 18.2141f, 20.4790f, 23.0133f, 25.8497f, 29.0257f, 32.5844f,  36.5754f,  41.0567f,  46.0959f, 51.7965f,
    58.3251f, 65.7518f, 74.2311f, 84.1073f, 95.7564f, 109.6956f, 126.8414f, 149.2447f, 256.0000f, 65535.0000f};

const std::array<float, 32> shaperRateCurve = {
    1.0000f, 0.8843f, 0.7774f, 0.6810f, 0.5936f, 0.5162f, 0.4478f, 0.3880f, 0.3367f, 0.2924f, 0.2555f,
    0.2240f, 0.1983f, 0.1767f, 0.1589f, 0.1443f, 0.1320f, 0.1218f, 0.1130f, 0.1053f, 0.0981f, 0.0914f,
    0.0847f, 0.0778f, 0.0706f, 0.0629f, 0.0545f, 0.0454f, 0.0354f, 0.0246f, 0.0128f, 0.0000f};

// Entry i is the negative of entry 31 - i. The two zeros in the middle make a flat gap, with a
// jump to 0.6226 in size within one entry on either side.
const std::array<float, 32> shaperTube2Curve = {
    -1.0000f, -0.8809f, -0.7685f, -0.6638f, -0.5677f, -0.4814f, -0.4072f, -0.3467f, -0.3009f, -0.2763f, -0.2758f,
    -0.3075f, -0.3856f, -0.5296f, -0.6226f, 0.0000f,  0.0000f,  0.6226f,  0.5296f,  0.3856f,  0.3075f,  0.2758f,
    0.2763f,  0.3009f,  0.3467f,  0.4072f,  0.4814f,  0.5677f,  0.6638f,  0.7685f,  0.8809f,  1.0000f};

// Both ends are 0, so a position that wraps from the top to the bottom meets no jump.
const std::array<float, 5> shaperFoldTriangleCurve = {0.0f, -1.0f, 0.0f, 1.0f, 0.0f};

// The slope halves at the middle: two full dips to -1 in the lower four segments, then one slower
// hump to 1 in the upper four.
const std::array<float, 9> shaperFoldSteps9Curve = {0.0f, -1.0f, 0.0f, -1.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f};

// Same idea with one more halving: steps of 1 up to entry 4, of 0.5 up to entry 8 and of 0.25 from
// there to the end.
const std::array<float, 17> shaperFoldSteps17Curve = {0.0f,  -1.0f, 0.0f, -1.0f, 0.0f,  -0.5f, -1.0f, -0.5f, 0.0f,
                                                      0.25f, 0.5f,  0.75f, 1.0f, 0.75f, 0.5f,  0.25f, 0.0f};

} // namespace orvik
