/*
 * Checks which installed family a font description resolves to and that text widths agree however
 * they are measured: through a CFontDesc, through a drawing context and through cairo called
 * directly. The expected family is checked against fontconfig's own choice, so these tests need
 * Liberation Sans on the system. Widths must be equal where both sides measure the same text at
 * the same size, and only near where the expected number is derived.
 */
#include "GuiTestSupport.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

using namespace vstgui;

namespace {

// Returns the family fontconfig picks for the name, or an empty string when it finds none.
std::string matchedFamily(const std::string& family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions have to run before FcFontMatch: the first applies the configured aliases,
    // the second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string out;
    FcChar8* name = nullptr;
    // The name belongs to the match pattern, so it is copied into out before that pattern is
    // destroyed.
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
    // For a missing family fontconfig offers another one, so getting the same name back shows that
    // the family is installed.
    EXPECT_EQ(matchedFamily(arial.getPlatformFamily()), "Liberation Sans");
    ASSERT_TRUE(arial.hasPlatformFont());
    CFontDesc liberation("Liberation Sans", 12);
    EXPECT_DOUBLE_EQ(arial.getStringWidth("Factory Sounds (1234)"), liberation.getStringWidth("Factory Sounds (1234)"));
}

TEST(Fonts, WidthsFollowThePointSizes) {
    // Arial's advance of a digit is 0.556 em, which Liberation Sans keeps.
    for (double size : {9.0, 12.0, 18.0, 24.0}) {
        CFontDesc font("Arial", size);
        // At 12 points ten digits should take 10 * 0.556 * 12 = 66.72, give or take 0.6.
        EXPECT_NEAR(font.getStringWidth("0000000000"), 10 * 0.556 * size, 0.05 * size) << size;
    }
    auto ctx = COffscreenContext::create(nullptr, 10, 10);
    ctx->setFont(kNormalFontVerySmall);
    EXPECT_DOUBLE_EQ(ctx->getStringWidth("Let's Rock!"), kNormalFontVerySmall->getStringWidth("Let's Rock!"));
    // The size given here overrides the font's own; the factor 2 below relies on kNormalFont being
    // 12 points.
    ctx->setFont(kNormalFont, 24);
    EXPECT_NEAR(ctx->getStringWidth("Let's Rock!"), 2 * kNormalFont->getStringWidth("Let's Rock!"), 0.01);
    EXPECT_EQ(ctx->getStringWidth(""), 0);
}

// Text measured with the kept scaled font gives what a fresh context gives, to the bit.
TEST(Fonts, MeasuringMatchesAFreshContext) {
    const char* texts[] = {"", "Patch 12 xxxxxxx", "Wide Pad  (9999+)", "\xC3\xA9t\xC3\xA9 \xE2\x9A\xA0", "iiiWWW"};
    for (double size : {12.0, 18.0, 24.0}) {
        CFontDesc font("Arial", size);
        for (const char* text : texts) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
            cairo_t* cr = cairo_create(surface);
            cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, size);
            cairo_font_options_t* options = cairo_font_options_create();
            // With metrics hinting on, cairo rounds advances to whole pixels, and the exact
            // comparison below would fail.
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            cairo_set_font_options(cr, options);
            cairo_font_options_destroy(options);
            cairo_text_extents_t extents{};
            cairo_text_extents(cr, text, &extents);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            EXPECT_EQ(font.getStringWidth(text), extents.x_advance) << text << " at " << size;
        }
    }
}

} // namespace
