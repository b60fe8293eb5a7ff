/*
 * Lets control tests feed platform mouse, wheel and key events into a CFrame opened off screen,
 * then render it and read back single pixels. Film strips are coloured by stripColor, and
 * frameOfColor searches the same formula for a match, so one pixel tells which image a control
 * drew.
 */
#include "ControlTestSupport.h"

namespace controltest {

Frame::Frame(CCoord w, CCoord h) : frame(new CFrame(CRect(0, 0, w, h), &editor)) {
    frame->setBackgroundColor(kBlackCColor);
    frame->open(nullptr, PlatformType::kOffscreen);
}

Frame::~Frame() { frame->forget(); }

void Frame::drag(const std::vector<CPoint>& points, int32_t buttons) {
    // The list must not be empty; a single point gives a press and a release with no move between.
    press(points.front(), buttons);
    for (std::size_t i = 1; i < points.size(); ++i)
        move(points[i], buttons);
    release(points.back(), buttons);
}

int32_t Frame::key(unsigned char virt, unsigned char modifier) {
    VstKeyCode k;
    k.virt = virt;
    k.modifier = modifier;
    return frame->platformOnKeyDown(k);
}

int32_t Frame::keyUp(unsigned char virt, unsigned char modifier) {
    VstKeyCode k;
    k.virt = virt;
    k.modifier = modifier;
    return frame->platformOnKeyUp(k);
}

bool Frame::wheel(CPoint p, float distance, int32_t buttons) {
    return frame->platformOnMouseWheel(p, kMouseWheelAxisY, distance, buttons);
}

CColor Frame::pixel(int x, int y) {
    auto* target = getOffscreenPlatformFrame(frame);
    target->render(true);
    return target->getPixel(x, y);
}

CColor stripColor(int frame) {
    // Image 0 is (20, 250, 40) and image 1 is (23, 248, 81). Red fits its byte up to image 78;
    // past that the cast wraps.
    return CColor(uint8_t(20 + frame * 3), uint8_t(250 - frame * 2), uint8_t((frame * 41) % 200 + 40), 255);
}

SharedPointer<CBitmap> makeStrip(int w, int h, int frames) {
    std::vector<CColor> bands;
    for (int i = 0; i < frames; ++i)
        bands.push_back(stripColor(i));
    const auto png = guitest::makePNG(w, h * frames, bands);
    return CBitmap::fromPNG(png.data(), png.size());
}

int frameOfColor(const CColor& c, int frames) {
    for (int i = 0; i < frames; ++i)
        if (stripColor(i) == c)
            return i;
    return -1;
}

} // namespace controltest
