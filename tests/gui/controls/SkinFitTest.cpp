#include "ControlTestSupport.h"

#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CCheckBox.h"
#include "platform/gui/controls/CRockerSwitch.h"
#include "platform/gui/controls/CSlider.h"
#include "platform/gui/controls/CVuMeter.h"
#include "resources/SkinRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace vstgui;
using namespace controltest;

namespace {

// The editor's own pictures (the first theme's: the others differ only in colour) at
// every scale, drawn by the controls the way the editor places them.
SharedPointer<CBitmap> skin(int32_t base, int32_t theme, int32_t scale) {
    const auto picture = orvik::resources::findSkin(base, theme, scale);
    if (!picture)
        return {};
    return CBitmap::fromPNG(picture.data, picture.size);
}

// How much two areas of the frame's image differ (sum over the colour channels).
long difference(Frame& f, const CRect& a, const CRect& b) {
    long sum = 0;
    auto* target = getOffscreenPlatformFrame(f.frame);
    for (int y = 0; y < int(a.getHeight()); ++y)
        for (int x = 0; x < int(a.getWidth()); ++x) {
            const CColor p = target->getPixel(int(a.left) + x, int(a.top) + y);
            const CColor q = target->getPixel(int(b.left) + x, int(b.top) + y);
            sum += std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
        }
    return sum;
}

struct ThemeScale {
    int32_t theme;
    int32_t scale;
};
constexpr ThemeScale kEvery[] = {{0, 1}, {0, 2}, {0, 3}}; // GUI scales 100, 150 and 200 %

// Pressing a rocker's right half shows the picture pressed on the right, and the left
// half on the left: the rocker's images match the skins' order.
TEST(SkinFit, RockersPressTheHalfTheyReport) {
    for (const auto& ts : kEvery)
        for (int32_t base : {401, 413}) {
            auto bitmap = skin(base, ts.theme, ts.scale);
            ASSERT_TRUE(bitmap) << base;
            const CCoord w = bitmap->getWidth(), h = bitmap->getHeight() / 3;
            Frame f(2 * w + 10, h);
            // One rocker stays at rest as the reference for the pressed one.
            f.add(new CRockerSwitch(CRect(0, 0, w, h), nullptr, 1, -1, bitmap.get()));
            auto* pressed = f.add(new CRockerSwitch(CRect(w + 10, 0, 2 * w + 10, h), nullptr, 1, -1, bitmap.get()));
            const CRect leftHalf(0, 0, w / 2, h), rightHalf(w / 2, 0, w, h);
            const auto shifted = [&](CRect r) { return r.offset(w + 10, 0); };
            for (const bool right : {true, false}) {
                f.press(CPoint(w + 10 + (right ? w - 3 : 3), h / 2));
                EXPECT_EQ(pressed->getValue(), right ? 1.f : -1.f);
                f.pixel(0, 0);
                const long leftChange = difference(f, leftHalf, shifted(leftHalf));
                const long rightChange = difference(f, rightHalf, shifted(rightHalf));
                EXPECT_GT(right ? rightChange : leftChange, 3 * (right ? leftChange : rightChange))
                    << base << " scale " << ts.scale << (right ? " right" : " left");
                f.release(CPoint(w + 10, h / 2));
            }
        }
}

// The settings' check boxes: 16 x 16 boxes (two images) centred on 18-pixel rows; on
// and off look different.
TEST(SkinFit, CheckBoxBoxFitsItsRow) {
    for (const auto& ts : kEvery) {
        auto bitmap = skin(907, ts.theme, ts.scale);
        ASSERT_TRUE(bitmap);
        const double z = (ts.scale - 1) * 0.5 + 1;
        Frame f(600, 40);
        auto* box = f.add(new CCheckBox(CRect(0, 0, 206 * z, 18 * z), nullptr, 5, -1, bitmap.get(), "Confirm"));
        const CRect r = box->getBoxRect();
        EXPECT_EQ(r.getWidth(), 16 * z);
        EXPECT_EQ(r.getHeight(), 16 * z);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.bottom, 18 * z);
        Frame g(600, 40);
        auto* on = g.add(new CCheckBox(CRect(0, 0, 206 * z, 18 * z), nullptr, 5, -1, bitmap.get(), "Confirm"));
        on->setValue(1.f);
        f.pixel(0, 0);
        g.pixel(0, 0);
        long differs = 0;
        for (int y = int(r.top); y < int(r.bottom); ++y)
            for (int x = int(r.left); x < int(r.right); ++x)
                differs += !(getOffscreenPlatformFrame(f.frame)->getPixel(x, y) ==
                             getOffscreenPlatformFrame(g.frame)->getPixel(x, y));
        EXPECT_GT(differs, long(r.getWidth() * r.getHeight() / 20)) << "scale " << ts.scale;
    }
}

// The peak meters light the whole picture's width at full level and nothing at zero.
TEST(SkinFit, PeakMeterCoversItsPicture) {
    for (const auto& ts : kEvery) {
        auto bitmap = skin(603, ts.theme, ts.scale);
        ASSERT_TRUE(bitmap);
        const double z = (ts.scale - 1) * 0.5 + 1;
        const CRect size = CRect(822, 8, 892, 13).scale(z);
        EXPECT_EQ(bitmap->getWidth(), size.getWidth());
        EXPECT_GE(bitmap->getHeight(), size.getHeight());
        Frame f(size.right + 10, size.bottom + 10);
        auto* meter = f.add(new CVuMeter(size, bitmap.get(), nullptr, 70, kHorizontal));
        meter->setValue(1.f);
        const int y = int(size.top + size.getHeight() / 2);
        // The picture's LEDs have clear gaps between them: the last LED lies within the
        // last three columns at every scale.
        bool lastLit = false;
        for (int x = int(size.right) - 3; x < int(size.right); ++x)
            lastLit = lastLit || !(f.pixel(x, y) == kBlackCColor);
        EXPECT_TRUE(lastLit) << "scale " << ts.scale;
        meter->setDecreaseStepValue(0);
        meter->setValue(0.f);
        EXPECT_EQ(f.pixel(int(size.left) + 1, y), kBlackCColor) << "scale " << ts.scale;
    }
}

// Knob strips of 63 images and slider handles placed by the editor's rule: the last
// image is the maximum, and the handle's travel ends at the slider's far edge.
TEST(SkinFit, KnobStripsAndSliderTravel) {
    for (const auto& ts : kEvery) {
        const double z = (ts.scale - 1) * 0.5 + 1;
        auto knob = skin(301, ts.theme, ts.scale);
        ASSERT_TRUE(knob);
        CAnimKnob k(CRect(0, 0, knob->getWidth(), knob->getHeight() / 63), nullptr, 0, -1, knob.get(), 63);
        EXPECT_EQ(k.getHeightOfOneImage(), 40 * z);
        auto handle = skin(502, ts.theme, ts.scale);
        ASSERT_TRUE(handle);
        const CCoord left = std::trunc(1 * z), length = 113 * z;
        CHorizontalSlider s(CRect(left, 0, left + length, handle->getHeight()), nullptr, 0, -1, nullptr, handle.get(),
                            left, std::trunc(left - handle->getWidth() + length), kLeft);
        s.setValue(1.f);
        EXPECT_NEAR(s.getHandleRect().right, left + length, 1.0) << "scale " << ts.scale;
        auto vhandle = skin(501, ts.theme, ts.scale);
        ASSERT_TRUE(vhandle);
        const CCoord top = std::trunc(78 * z), vlength = 114 * z;
        CVerticalSlider v(CRect(0, top, vhandle->getWidth(), top + vlength), nullptr, 0, -1, nullptr, vhandle.get(),
                          top, std::trunc(top - vhandle->getHeight() + vlength), kBottom);
        v.setValue(0.f);
        EXPECT_NEAR(v.getHandleRect().bottom, top + vlength, 1.0) << "scale " << ts.scale;
    }
}

} // namespace
