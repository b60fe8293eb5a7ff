#include "ControlTestSupport.h"

#include "platform/gui/controls/CCheckBox.h"
#include "platform/gui/controls/CVuMeter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vstgui;
using namespace controltest;

namespace {

using Values = std::vector<float>;

// A check box row of 18 pixels with a 16 x 16 box of two images (off, on).
struct BoxFixture {
    BoxFixture() {
        box = f.add(new CCheckBox(CRect(10, 10, 190, 28), &rec, 5, -1, strip.get(), "Confirm saving changes"));
        f.frame->setFocusView(box);
    }
    int shownImage() { return frameOfColor(f.pixel(18, 19), 2); }
    Frame f;
    Recorder rec;
    SharedPointer<CBitmap> strip = makeStrip(16, 16, 2);
    CCheckBox* box;
};

TEST(CheckBox, ClickOnBoxOrTitleToggles) {
    const struct {
        const char* name;
        std::function<void(Frame&)> act;
        Values reported;
    } scripts[] = {
        {"on the box", [](Frame& f) { f.drag({{15, 19}, {15, 19}}); }, {1.f}},
        {"on the title", [](Frame& f) { f.drag({{120, 19}, {120, 19}}); }, {1.f}},
        {"twice", [](Frame& f) { f.drag({{15, 19}}), f.drag({{15, 19}}); }, {1.f, 0.f}},
        {"dragged away", [](Frame& f) { f.drag({{15, 19}, {15, 60}}); }, {}},
        {"away and back", [](Frame& f) { f.drag({{15, 19}, {15, 60}, {16, 20}}); }, {1.f}},
        {"right button", [](Frame& f) { f.drag({{15, 19}}, kRButton); }, {}},
        {"Return", [](Frame& f) { f.key(VKEY_RETURN); }, {1.f}},
    };
    for (const auto& s : scripts) {
        BoxFixture b;
        s.act(b.f);
        EXPECT_EQ(b.rec.values, s.reported) << s.name;
        EXPECT_EQ(b.shownImage(), b.box->isChecked() ? 1 : 0) << s.name;
        EXPECT_FALSE(b.box->isEditing()) << s.name;
    }
}

TEST(CheckBox, BoxCentredAtTheLeftAndTitleBeside) {
    BoxFixture b;
    EXPECT_EQ(b.box->getBoxRect(), CRect(10, 11, 26, 27));
    b.box->setValue(1.f);
    EXPECT_EQ(b.shownImage(), 1);
    // The title is drawn in the font colour to the right of the box and its gap.
    bool titleDrawn = false;
    for (int x = 34; x < 120 && !titleDrawn; ++x)
        for (int y = 12; y < 27 && !titleDrawn; ++y)
            titleDrawn = b.f.pixel(x, y).red > 128;
    EXPECT_TRUE(titleDrawn);
    for (int y = 10; y < 28; ++y)
        EXPECT_EQ(b.f.pixel(28, y), kBlackCColor) << "the gap stays clear";
    // Size to fit: box, gap and title.
    EXPECT_TRUE(b.box->sizeToFit());
    const CCoord title = kNormalFont->getStringWidth("Confirm saving changes");
    EXPECT_NEAR(b.box->getWidth(), 16 + 8 + title, 1.0);
}

TEST(CheckBox, WithoutBitmapDrawsAFrameAndATick) {
    Frame f;
    auto* box = f.add(new CCheckBox(CRect(10, 10, 30, 30), nullptr, 0, -1, nullptr));
    const CRect r = box->getBoxRect();
    EXPECT_EQ(r.getWidth(), 16);
    EXPECT_EQ(f.pixel(int(r.left), int(r.top + 8)), kWhiteCColor) << "frame";
    const CColor centreOff = f.pixel(int(r.left + 6), int(r.top + 11));
    box->setValue(1.f);
    const CColor centreOn = f.pixel(int(r.left + 6), int(r.top + 11));
    EXPECT_EQ(centreOff, kBlackCColor);
    EXPECT_GT(centreOn.red, 100) << "tick";
}

// The peak meters: 70 LEDs across a 70 x 5 meter, a 70 x 6 picture, no off picture.
struct MeterFixture {
    MeterFixture() {
        lit = makeStrip(70, 6, 1);
        meter = f.add(new CVuMeter(CRect(10, 8, 80, 13), lit.get(), nullptr, 70, kHorizontal));
        meter->setDecreaseStepValue(0.1f);
    }
    // How many pixels of the meter's middle row are lit.
    int litPixels() {
        f.pixel(0, 0);
        int n = 0;
        for (int x = 10; x < 80; ++x)
            n += frameOfColor(getOffscreenPlatformFrame(f.frame)->getPixel(x, 10), 1) == 0;
        return n;
    }
    Frame f;
    SharedPointer<CBitmap> lit;
    CVuMeter* meter;
};

TEST(VuMeter, LightsLedsFromTheLeft) {
    const struct {
        float value;
        int lit;
    } cases[] = {{0.f, 0}, {0.9f, 63}, {1.f, 70}, {0.5f, 35}, {0.0071f, 0}, {0.0072f, 1}};
    for (const auto& c : cases) {
        MeterFixture m;
        m.meter->setValue(c.value);
        EXPECT_EQ(m.litPixels(), c.lit) << c.value;
        EXPECT_EQ(m.meter->getLitLeds(), c.lit) << c.value;
    }
}

// The level rises at once and falls 0.1 per redraw; the frame's idle keeps redrawing
// while it falls, so the meter empties even when no new value comes.
TEST(VuMeter, FallsByTheDecreaseStepPerRedraw) {
    MeterFixture m;
    m.meter->setValue(0.9f);
    m.f.frame->idle();
    EXPECT_EQ(m.litPixels(), 63);
    m.meter->setValue(0.f);
    std::vector<int> falling;
    for (int tick = 0; tick < 12; ++tick) {
        m.f.frame->idle();
        getOffscreenPlatformFrame(m.f.frame)->render();
        falling.push_back(m.meter->getLitLeds());
    }
    EXPECT_EQ(falling, (std::vector<int>{56, 49, 42, 35, 28, 21, 14, 7, 0, 0, 0, 0}));
    EXPECT_FALSE(m.meter->isDirty());
    EXPECT_EQ(m.litPixels(), 0);
    // A rise shows at once.
    m.meter->setValue(0.5f);
    EXPECT_EQ(m.litPixels(), 35);

    // A vertical meter lights from the bottom; the off picture fills the rest.
    Frame f;
    auto on = makeStrip(6, 40, 1);
    auto off = makeStrip(6, 20, 2); // its second image is the off colour below
    auto* vertical = f.add(new CVuMeter(CRect(0, 0, 6, 40), on.get(), nullptr, 10, kVertical));
    vertical->setOffBitmap(off.get());
    vertical->setValue(0.3f);
    EXPECT_EQ(frameOfColor(f.pixel(3, 39), 1), 0);
    EXPECT_EQ(frameOfColor(f.pixel(3, 28), 1), 0);
    EXPECT_EQ(frameOfColor(f.pixel(3, 27), 2), 1);
    EXPECT_EQ(frameOfColor(f.pixel(3, 5), 2), 0);
}

} // namespace
