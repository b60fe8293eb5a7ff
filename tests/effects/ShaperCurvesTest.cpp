/*
 * Compares the waveshaper lookup tables with known points and with the shape each should have. A
 * list of cases pairs the curves with their anchors; one test checks the anchors themselves and
 * the next checks the entries between them, so together they cover those tables from end to end.
 * Further tests look at symmetry, extremes and closed formulas, and at the routine that draws a
 * table from anchors.
 */
#include "effects/ShaperCurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvik {
namespace {

struct Anchor {
    int index;
    float value;
};

// Holds a pointer to a shared table, so copying a case does not copy the curve.
struct CurveCase {
    const char* name;
    const ShaperCurve* curve;
    std::vector<Anchor> anchors;
};

// The drawn points of each curve: every 64th entry and the last, and the
// points where a curve bends sharply.
std::vector<Anchor> grid(std::initializer_list<float> values, std::initializer_list<Anchor> extras = {}) {
    std::vector<Anchor> out;
    // Counts the values seen so far. The callers pass 17 values, which places the last one on the
    // final entry.
    int k = 0;
    for (float v : values) {
        // Values 0 to 15 land on entries 0, 64 up to 960. The seventeenth would fall on 1024, one
        // past the end, so it goes to 1023 instead.
        out.push_back({k < 16 ? 64 * k : 1023, v});
        ++k;
    }
    // Extras are appended after entry 1023, so the result is not ordered by index.
    out.insert(out.end(), extras);
    return out;
}

// The centre of a table lies between entries 511 and 512, which is why the grid value at 512 is
// slightly off zero in the symmetric curves. Mirrored points add up to 1023: in the hard curve,
// 480 and 543 hold -0.4108 and 0.4108.
std::vector<CurveCase> curveCases() {
    return {
        {"soft", &shaperSoftCurve,
         grid({-1.0000f, -0.9882f, -0.9523f, -0.8871f, -0.7875f, -0.6473f, -0.4648f, -0.2436f, 0.0020f, 0.2473f, 0.4680f,
               0.6497f, 0.7895f, 0.8883f, 0.9530f, 0.9885f, 1.0000f})},
        {"warm", &shaperWarmCurve,
         grid({-0.8000f, -0.9040f, -0.9643f, -0.9722f, -0.9180f, -0.7907f, -0.5874f, -0.3144f, 0.0025f, 0.3190f, 0.5912f,
               0.7932f, 0.9195f, 0.9724f, 0.9637f, 0.9025f, 0.8000f},
              {{170, -0.9773f}})},
        {"hard", &shaperHardCurve,
         grid({-1.0000f, -0.9964f, -0.9847f, -0.9616f, -0.9242f, -0.8647f, -0.7674f, -0.5876f, 0.0096f, 0.5915f, 0.7694f,
               0.8659f, 0.9249f, 0.9621f, 0.9850f, 0.9965f, 1.0000f},
              {{480, -0.4108f}, {496, -0.2547f}, {504, -0.1388f}, {508, -0.0674f}, {510, -0.0289f}, {511, -0.0096f},
               {543, 0.4108f}, {527, 0.2547f}, {519, 0.1388f}, {515, 0.0674f}, {513, 0.0289f}})},
        {"tube1", &shaperTube1Curve,
         grid({-1.0000f, -0.9925f, -0.9692f, -0.9244f, -0.8519f, -0.7400f, -0.5733f, -0.3273f, -0.0043f, 0.2741f, 0.4099f,
               0.4400f, 0.4080f, 0.3381f, 0.2434f, 0.1308f, 0.0080f},
              {{697, 0.4412f}})},
        {"tube3", &shaperTube3Curve,
         grid({-1.0000f, -1.0714f, -1.1297f, -1.1757f, -1.2099f, -1.2324f, -1.2431f, -1.2418f, -1.2276f, -1.1996f,
               -1.1560f, -1.0945f, -1.0110f, -0.8979f, -0.7423f, -0.5092f, 0.0000f},
              {{404, -1.2444f}, {976, -0.4281f}, {992, -0.3305f}, {1000, -0.2697f}, {1008, -0.1984f}, {1016, -0.1090f},
               {1020, -0.0503f}, {1022, -0.0168f}})},
        {"fold sine", &shaperFoldSineCurve,
         grid({0.0000f, -0.3830f, -0.7070f, -0.9240f, -1.0000f, -0.9240f, -0.7070f, -0.3830f, 0.0060f, 0.3880f, 0.7110f,
               0.9260f, 1.0000f, 0.9220f, 0.7030f, 0.3770f, 0.0000f},
              {{511, -0.0060f}})},
    };
}

TEST(ShaperCurves, PassThroughTheirAnchors) {
    // The anchors are written to four decimals, hence the tolerance of 1e-4.
    for (const auto& c : curveCases())
        for (const Anchor& a : c.anchors)
            EXPECT_NEAR((*c.curve)[static_cast<std::size_t>(a.index)], a.value, 1e-4f) << c.name << " entry " << a.index;
}

TEST(ShaperCurves, BetweenAnchorsStayWithinTheDrawingTolerance) {
    // Between two neighbouring anchors a curve may bend by at most the drawing
    // tolerance away from the straight line, so it never leaves the band the
    // anchors span by more than that.
    for (const auto& c : curveCases()) {
        auto anchors = c.anchors;
        // Neighbours are only meaningful in index order. In the warm curve, for example, entry 170
        // comes after 1023 until this sort.
        std::sort(anchors.begin(), anchors.end(), [](const Anchor& a, const Anchor& b) { return a.index < b.index; });
        for (std::size_t k = 0; k + 1 < anchors.size(); ++k) {
            // For the soft curve between entries 0 and 64 the band runs from -1.02 to -0.9682.
            const float lo = std::min(anchors[k].value, anchors[k + 1].value) - 0.02f;
            const float hi = std::max(anchors[k].value, anchors[k + 1].value) + 0.02f;
            // Both anchors are included, so neighbouring spans share an entry and no gap is left
            // between them.
            for (int i = anchors[k].index; i <= anchors[k + 1].index; ++i) {
                const float v = (*c.curve)[static_cast<std::size_t>(i)];
                ASSERT_TRUE(v >= lo && v <= hi) << c.name << " entry " << i << " = " << v;
            }
        }
    }
}

TEST(ShaperCurves, ShapesHaveTheirCharacter) {
    const auto at = [](const ShaperCurve& c, int i) { return c[static_cast<std::size_t>(i)]; };
    // Soft and hard rise monotonically and are odd-symmetric; warm is odd-symmetric too.
    for (const ShaperCurve* c : {&shaperSoftCurve, &shaperHardCurve}) {
        // Equal neighbours are allowed, since a curve may flatten out near its ends.
        for (int i = 1; i < shaperCurveSize; ++i)
            ASSERT_GE(at(*c, i), at(*c, i - 1)) << i;
    }
    // The table has an even number of entries, so each entry i has a distinct partner at 1023 - i
    // and none sits on the centre.
    for (const ShaperCurve* c : {&shaperSoftCurve, &shaperHardCurve, &shaperWarmCurve, &shaperClipCurve})
        for (int i = 0; i < shaperCurveSize; ++i)
            ASSERT_NEAR(at(*c, 1023 - i), -at(*c, i), 0.02f) << i;

    // Warm overshoots: its lowest point near entry 170 lies below its end value.
    const auto warmMin = std::min_element(shaperWarmCurve.begin(), shaperWarmCurve.end());
    EXPECT_NEAR(*warmMin, -0.9773f, 1e-4f);
    // The curve is almost flat around its lowest point, so the position may be off by two entries
    // while the value is held to 1e-4.
    EXPECT_NEAR(warmMin - shaperWarmCurve.begin(), 170, 2);
    EXPECT_FLOAT_EQ(at(shaperWarmCurve, 0), -0.8f);
    EXPECT_FLOAT_EQ(at(shaperWarmCurve, 1023), 0.8f);

    // This curve is lopsided: it peaks at 0.4412 on the positive side but starts at -1.
    const auto tube1Max = std::max_element(shaperTube1Curve.begin(), shaperTube1Curve.end());
    EXPECT_NEAR(*tube1Max, 0.4412f, 1e-4f);
    EXPECT_NEAR(tube1Max - shaperTube1Curve.begin(), 697, 2);

    const auto tube3Min = std::min_element(shaperTube3Curve.begin(), shaperTube3Curve.end());
    EXPECT_NEAR(*tube3Min, -1.2444f, 1e-4f);
    EXPECT_NEAR(tube3Min - shaperTube3Curve.begin(), 404, 2);
    // The end must be exactly zero, not merely close to it.
    EXPECT_EQ(at(shaperTube3Curve, 1023), 0.0f);

    // The fold sine is one falling sine cycle.
    for (int i = 0; i < shaperCurveSize; ++i)
        ASSERT_NEAR(at(shaperFoldSineCurve, i), -std::sin(2.0 * std::numbers::pi * i / 1023.0), 0.025) << i;

    // The clip curve is a straight line from -0.9 to 0.9.
    for (int i = 0; i < shaperCurveSize; ++i)
        ASSERT_NEAR(at(shaperClipCurve, i), -0.9f + 1.8f * static_cast<float>(i) / 1023.0f, 1e-6f) << i;
}

TEST(ShaperCurves, DrawingHoldsTheEndsAndJoinsAnchorsWithStraightLines) {
    // The anchors start after entry 0 and stop before 1023, so both held ends can be seen. The
    // pair at 300 and 301 forms a sudden drop.
    const ShaperAnchor anchors[] = {{100, -0.5f}, {300, 0.5f}, {301, 0.0f}, {900, 1.0f}};
    // The count must match the array, as the function is given it separately.
    const ShaperCurve c = drawShaperCurve(anchors, 4);
    EXPECT_FLOAT_EQ(c[0], -0.5f);
    EXPECT_FLOAT_EQ(c[100], -0.5f);
    // Halfway from entry 100 to 300 the line from -0.5 to 0.5 crosses zero.
    EXPECT_FLOAT_EQ(c[200], 0.0f);
    EXPECT_FLOAT_EQ(c[300], 0.5f);
    EXPECT_FLOAT_EQ(c[301], 0.0f);
    // Entry 600 is 299 of 599 steps along the last line, about 0.4992, so it needs a wider
    // tolerance than the exact points.
    EXPECT_NEAR(c[600], 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(c[900], 1.0f);
    EXPECT_FLOAT_EQ(c[1023], 1.0f);
}

} // namespace
} // namespace orvik
