#include "GuiTestSupport.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

using namespace vstgui;

namespace {

std::string matchedFamily(const std::string& family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string out;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        out = reinterpret_cast<const char*>(name);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return out;
}

// "Arial" is drawn as Liberation Sans, which the system has and which keeps Arial's widths.
TEST(Fonts, ArialIsLiberationSans) {
    CFontDesc arial("Arial", 12);
    EXPECT_EQ(arial.getPlatformFamily(), "Liberation Sans");
    EXPECT_EQ(matchedFamily(arial.getPlatformFamily()), "Liberation Sans");
    ASSERT_TRUE(arial.hasPlatformFont());
    CFontDesc liberation("Liberation Sans", 12);
    EXPECT_DOUBLE_EQ(arial.getStringWidth("Factory Sounds (1234)"), liberation.getStringWidth("Factory Sounds (1234)"));
}

TEST(Fonts, WidthsFollowThePointSizes) {
    // Arial's advance of a digit is 0.556 em, which Liberation Sans keeps.
    for (double size : {9.0, 12.0, 18.0, 24.0}) {
        CFontDesc font("Arial", size);
        EXPECT_NEAR(font.getStringWidth("0000000000"), 10 * 0.556 * size, 0.05 * size) << size;
    }
    auto ctx = COffscreenContext::create(nullptr, 10, 10);
    ctx->setFont(kNormalFontVerySmall);
    EXPECT_DOUBLE_EQ(ctx->getStringWidth("Let's Rock!"), kNormalFontVerySmall->getStringWidth("Let's Rock!"));
    ctx->setFont(kNormalFont, 24);
    EXPECT_NEAR(ctx->getStringWidth("Let's Rock!"), 2 * kNormalFont->getStringWidth("Let's Rock!"), 0.01);
    EXPECT_EQ(ctx->getStringWidth(""), 0);
}

} // namespace
