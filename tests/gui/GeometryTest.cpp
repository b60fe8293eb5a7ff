/*
 * Checks rectangle arithmetic, edge rules and the conversion between a view's coordinates and the
 * frame's. The first two tests work through tables of values without any view. The last one builds
 * real containers in an offscreen frame and follows the same few points through conversion, hit
 * testing and a mouse press, so that all three have to agree on the origins.
 */
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vstgui;
using namespace guitest;

namespace {

// One row of the table below: op changes a copy of input in place, and name tells in a failure
// which row it was.
struct RectCase {
    const char* name;
    CRect input;
    std::function<void(CRect&)> op;
    CRect expected;
};

TEST(Geometry, RectOperations) {
    // Values run left, top, right, bottom: inset(2, 3) moves the left edge from 10 to 12 and the
    // right from 30 to 28. Bounding by a rectangle that lies apart collapses to a point at that
    // rectangle's top left, here 20, 20, instead of giving a negative size.
    const RectCase cases[] = {
        {"offset", {10, 20, 30, 40}, [](CRect& r) { r.offset(5, -5); }, {15, 15, 35, 35}},
        {"inset", {10, 20, 30, 40}, [](CRect& r) { r.inset(2, 3); }, {12, 23, 28, 37}},
        {"extend", {10, 20, 30, 40}, [](CRect& r) { r.extend(2, 3); }, {8, 17, 32, 43}},
        {"moveTo keeps size", {10, 20, 30, 40}, [](CRect& r) { r.moveTo(0, 0); }, {0, 0, 20, 20}},
        {"normalize negative width and height", {30, 40, 10, 20}, [](CRect& r) { r.normalize(); }, {10, 20, 30, 40}},
        {"normalize negative height only", {10, 40, 30, 20}, [](CRect& r) { r.normalize(); }, {10, 20, 30, 40}},
        {"bound overlapping", {0, 0, 20, 20}, [](CRect& r) { r.bound({10, 5, 30, 15}); }, {10, 5, 20, 15}},
        {"bound apart is empty", {0, 0, 10, 10}, [](CRect& r) { r.bound({20, 20, 30, 30}); }, {20, 20, 20, 20}},
        {"unite", {0, 0, 10, 10}, [](CRect& r) { r.unite({20, 5, 30, 30}); }, {0, 0, 30, 30}},
        {"unite with empty adds nothing", {0, 0, 10, 10}, [](CRect& r) { r.unite({50, 50, 50, 50}); }, {0, 0, 10, 10}},
        {"scale by the 150 % zoom", {208, 41, 240, 73}, [](CRect& r) { r.scale(1.5); }, {312, 61.5, 360, 109.5}},
        {"makeIntegral rounds", {0.4, 0.6, 10.5, 802.5}, [](CRect& r) { r.makeIntegral(); }, {0, 1, 11, 803}},
        {"centerInside", {0, 0, 10, 10}, [](CRect& r) { r.centerInside({0, 0, 100, 50}); }, {45, 20, 55, 30}},
    };
    for (const auto& c : cases) {
        CRect r = c.input;
        c.op(r);
        EXPECT_EQ(r, c.expected) << c.name;
    }
}

// Left and top edges belong to a rectangle, right and bottom do not, so a point on the border
// between two neighbours is inside just one of them.
TEST(Geometry, PointInsideExcludesRightAndBottomEdges) {
    const CRect r(10, 10, 20, 20);
    const struct {
        CPoint p;
        bool inside;
    } cases[] = {
        {{10, 10}, true}, {{19.999, 19.999}, true}, {{20, 15}, false}, {{15, 20}, false},
        {{9.999, 15}, false}, {{15, 9.999}, false}, {{15, 15}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.pointInside(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(CRect(0, 0, 10, 10).rectOverlap(CRect(10, 0, 20, 10))) << "touching rectangles do not overlap";
    EXPECT_TRUE(CRect(0, 0, 10, 10).rectOverlap(CRect(9, 9, 20, 20)));
    EXPECT_TRUE(CRect(5, 5, 5, 9).isEmpty());
}

// Containers nested three deep: a point converts to and from frame coordinates through
// every origin, and hit testing finds the view at the converted point.
TEST(Geometry, CoordinateConversionThroughNestedContainers) {
    EventLog log; // outlives the frame, whose teardown still reports to the views
    OffscreenFrame f(400, 300);
    // Each child is placed relative to its container, so the origins add up: the inner container
    // starts at 6 + 10 = 16 and 45 + 20 = 65 in the frame.
    auto* outer = new CViewContainer(CRect(6, 45, 306, 245)); // like a section
    auto* inner = new CViewContainer(CRect(10, 20, 110, 120));
    auto* leaf = new ProbeView(CRect(5, 7, 25, 27), "leaf", &log);
    inner->addView(leaf);
    outer->addView(inner);
    f.frame->addView(outer);

    const struct {
        const CView* space; // whose coordinate space the local point is in
        CPoint local;
        CPoint frame;
    } cases[] = {
        {leaf, {5, 7}, {21, 72}},       // a leaf's own top-left, in its parent's space
        {inner, {5, 7}, {21, 72}},      // the same point seen from the container
        {outer, {0, 0}, {6, 45}},       // a container's local origin
        {f.frame, {100, 50}, {100, 50}} // the frame's space is the frame's
    };
    for (const auto& c : cases) {
        CPoint p = c.local;
        // Both conversions change p in place, so the second starts from the frame point and has to
        // lead back to the local one.
        c.space->localToFrame(p);
        EXPECT_EQ(p, c.frame);
        c.space->frameToLocal(p);
        EXPECT_EQ(p, c.local);
    }
    // Both corners shift by the containers' origins (16, 65), while the leaf's own origin is
    // already part of its rectangle: 5 + 16 = 21 and 27 + 65 = 92.
    CRect r = leaf->getViewSize();
    leaf->localToFrame(r);
    EXPECT_EQ(r, CRect(21, 72, 41, 92));

    EXPECT_EQ(f.frame->getViewAt(CPoint(21, 72), GetViewOptions().deep()), leaf);
    // Both containers cover this point, so null also shows that a deep search does not fall back
    // to a container.
    EXPECT_EQ(f.frame->getViewAt(CPoint(41, 92), GetViewOptions().deep()), nullptr) << "right edge is outside";
    EXPECT_EQ(f.frame->getViewAt(CPoint(21, 72)), outer) << "without deep, the frame's own child";

    // The leaf should get 30 - 16 = 14 and 80 - 65 = 15.
    f.frame->platformOnMouseDown(CPoint(30, 80), CButtonState(kLButton));
    EXPECT_EQ(leaf->lastWhere, CPoint(14, 15)) << "events arrive in the parent's coordinates";
}

} // namespace
