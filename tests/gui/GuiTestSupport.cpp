#include "GuiTestSupport.h"

namespace guitest {

std::vector<unsigned char> makePNG(int w, int h, const std::vector<CColor>& bands) {
    auto ctx = COffscreenContext::create(nullptr, w, h);
    const int bandHeight = h / int(bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        ctx->setFillColor(bands[i]);
        ctx->drawRect(CRect(0, double(i) * bandHeight, w, double(i + 1) * bandHeight), kDrawFilled);
    }
    ctx->endDraw();
    return ctx->getBitmap()->encodePNG();
}

} // namespace guitest

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

// Empties the font caches of cairo and fontconfig when the tests end, so that a leak
// check sees only what the toolkit itself leaves behind.
class FontCacheRelease : public ::testing::Environment {
public:
    void TearDown() override {
        vstgui::releaseFontFaces();
        cairo_debug_reset_static_data();
        FcFini();
    }
};

const auto* const fontCacheRelease = ::testing::AddGlobalTestEnvironment(new FontCacheRelease);

} // namespace
