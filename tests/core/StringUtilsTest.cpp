/*
 * Pins the text helpers and shared constants with tables of input and expected output. Conversions
 * have to give a defined result for broken input too: number parsing stops at the first unusable
 * character, and ill-formed Unicode becomes U+FFFD. The last test decodes the built-in icon step
 * by step, from base64 through the PNG chunks to the inflated pixel rows.
 */
#include "core/Constants.h"
#include "core/StringUtils.h"

#include "platform/CommaLocale.h"
#include "platform/kit/Codec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvik {
namespace {

TEST(StringUtils, TextToNumbers) {
    struct IntCase {
        const char* text;
        int fallback;
        int expected;
    };
    // The fallback is used for empty text only; " " and "abc" hold no digits and give 0, not 7.
    // Reading is decimal, so "0x10" stops at the x and gives 0. Numbers too large for an int stop
    // at its limits.
    const IntCase ints[] = {
        {"", 7, 7},         {"  42a", 7, 42},         {"abc", 7, 0},          {"-3", 0, -3},
        {"+5", 0, 5},       {"\t\n 12 34", 0, 12},    {"99999999999", 0, 2147483647},
        {"-99999999999", 0, -2147483647 - 1},          {" ", 7, 0},            {"0x10", 0, 0},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(stringToInt(c.text, c.fallback), c.expected) << '"' << c.text << '"';

    struct FloatCase {
        const char* text;
        float fallback;
        float expected;
    };
    const FloatCase floats[] = {
        {"", 0.5f, 0.5f}, {"1e2", 0, 100.0f}, {" 0.25x", 0, 0.25f}, {"-1.5", 0, -1.5f},
        {".5", 0, 0.5f},  {"abc", 3, 0.0f},   {"1e-50", 0, 0.0f},   {"+2", 0, 2.0f},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(stringToFloat(c.text, c.fallback), c.expected) << '"' << c.text << '"';
    // A float that overflows becomes infinity, whereas the "1e-50" above underflows to 0.
    EXPECT_TRUE(std::isinf(stringToFloat("1e999", 0)));
}

TEST(StringUtils, NumbersToText) {
    struct Case {
        double value;
        const char* text;
    };
    // Six significant digits are kept and trailing zeros dropped. 123456 still fits as it is,
    // while 1234567 is rounded and switches to the exponent form 1.23457e+06.
    const Case cases[] = {{100.0, "100"},        {0.5, "0.5"},       {0.00001, "1e-05"},     {1234567.0, "1.23457e+06"},
                          {50.0, "50"},          {0.1234567, "0.123457"}, {1.0, "1"},       {-2.5, "-2.5"},
                          {0.0, "0"},            {123456.0, "123456"}, {1e15, "1e+15"}};
    for (const Case& c : cases)
        EXPECT_EQ(doubleToString(c.value), c.text) << c.value;
    EXPECT_EQ(floatToString(0.1f), "0.1");
    EXPECT_EQ(floatToString(100.0f), "100");
    EXPECT_EQ(intToString(-3), "-3");
    EXPECT_EQ(intToString(0), "0");
    // The lowest 64-bit value is written as a subtraction because its positive counterpart does
    // not fit the type.
    EXPECT_EQ(int64ToString(-9223372036854775807LL - 1), "-9223372036854775808");
}

TEST(StringUtils, NumbersIgnoreACommaLocale) {
    // The locale stays in force until the end of the test. Where the system offers none with a
    // decimal comma the test is skipped, as it would prove nothing.
    test::ScopedCommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    EXPECT_EQ(floatToString(0.5f), "0.5");
    EXPECT_EQ(stringToFloat("0.5", 0), 0.5f);
    // The comma ends the number, so 1 is read even though the active locale would take it as a
    // decimal sign.
    EXPECT_EQ(stringToFloat("1,5", 0), 1.0f);
}

TEST(StringUtils, Utf8ToUtf16) {
    struct Case {
        std::string utf8;
        std::u16string utf16; // without the closing NUL unit
    };
    // How many replacements appear depends on where a sequence goes wrong. E2 82 is a correct
    // beginning that breaks off, so both bytes together become one U+FFFD. In E0 80 AF the 80 may
    // not follow E0, so no valid beginning exists and each of the three bytes is replaced by
    // itself.
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        // Ill-formed input: each bad sequence becomes one U+FFFD, the rest is kept.
        {"a\x80" "b", u"a\uFFFDb"},                    // stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                  // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},        // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},        // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE2\x82", u"\uFFFD"},                        // truncated at the end
        {"\xE2\x82" "x", u"\uFFFDx"},                   // truncated before an ASCII byte
        {"\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        std::u16string result = utf8ToUtf16(c.utf8);
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(result.back(), u'\0');
        // The result counts its closing NUL as a unit, so code that needs the text length must
        // subtract one.
        EXPECT_EQ(result.size(), c.utf16.size() + 1);
        EXPECT_EQ(result.substr(0, result.size() - 1), c.utf16) << c.utf8;
    }
    EXPECT_EQ(utf8ToUtf16FromCString("\xC3\xA9").size(), 2u);
    // A null pointer is treated like empty text and still gives the closing NUL unit.
    EXPECT_EQ(utf8ToUtf16FromCString(nullptr), std::u16string(1, u'\0'));
}

TEST(StringUtils, Utf16ToUtf8) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\u00E9x", "\xC3\xA9x"},
        {{0xD83D, u'a'}, "\xEF\xBF\xBD" "a"}, // high surrogate without its partner
        {{0xDE00}, "\xEF\xBF\xBD"},            // lone low surrogate
        {{u'a', 0, u'b'}, "a"},                // stops at the NUL
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
    // The cast gives the null a pointer type, so this calls the pointer form and not the string
    // one.
    EXPECT_EQ(utf16ToUtf8(static_cast<const char16_t*>(nullptr)), "");
    // Round trip through the extra NUL unit.
    std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x8E\xB9";
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
    EXPECT_EQ(toValidUtf8("ok\xC0" "k"), "ok\xEF\xBF\xBD" "k");
}

TEST(StringUtils, EndsWithAndTrim) {
    EXPECT_TRUE(endsWith("Pads.obf", bankFileExtension));
    // The suffix is longer than this text, which must give false and not read before its start.
    EXPECT_FALSE(endsWith("obf", bankFileExtension));
    EXPECT_TRUE(endsWith("anything", ""));
    EXPECT_TRUE(endsWith("", ""));
    EXPECT_FALSE(endsWith("Pads.OBF", bankFileExtension));
    EXPECT_TRUE(endsWith("x.voredav.zip", patchArchiveExtension));
    EXPECT_EQ(trim(" \tword\r\n"), "word");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim("\v\fa b\f"), "a b");
    EXPECT_EQ(trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0"); // non-ASCII bytes are never white space
}

TEST(StringUtils, VersionComparison) {
    struct Case {
        const char* a;
        const char* b;
        bool lower;
    };
    // Parts are compared as numbers, so 9 is lower than 11. An empty or non-numeric part counts as
    // 0: "1..2" is read as 1.0.2. Just the parts that both sides have are compared, so neither of
    // "1.5" and "1.5.1" is lower than the other.
    const Case cases[] = {
        {"1.5.21", "1.5.11", false}, {"1.4.30", "1.5.11", true}, {"1.6.0", "1.5.11", false},
        {"2.0", "1.5", false},       {"1.5", "1.5.1", false},    {"1.5.11", "1.5.11", false},
        {"1.5.9", "1.5.11", true},   {"", "1", true},            {"1..2", "1.0.3", true},
        {"x.5", "0.6", true},        {"1.5.1", "1.5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isVersionLower(c.a, c.b), c.lower) << c.a << " < " << c.b;
}

TEST(Constants, SharedValues) {
    EXPECT_EQ(std::string(pluginVersion) + "-" + buildNumber, "1.5.21-5399");
    EXPECT_NE(aboutText().find("Version: 1.5.21-x64 (build 5399)."), std::string::npos);
    EXPECT_EQ(std::string(defaultPresetIcon).size(), 216u);
    EXPECT_EQ(std::string(aiServiceTokenUrl), std::string(aiServiceBaseUrl) + "token/");
    EXPECT_TRUE(endsWith(aiServiceBaseUrl, "/api/v1/"));
}

TEST(Constants, DefaultPresetIconIsATransparentGreyAlphaPng) {
    auto png = kit::base64Decode(defaultPresetIcon);
    ASSERT_TRUE(png.has_value());
    const std::string bytes = kit::asText(*png);
    ASSERT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
    // IHDR: 100 x 100, bit depth 8, colour type 4 (grey with alpha), no interlace.
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    // The 13 header bytes follow the 8-byte signature, the chunk length and the chunk name. The
    // expected string needs its explicit length because it contains NUL bytes; 0x64 is 100.
    EXPECT_EQ(bytes.substr(16, 13), std::string("\0\0\0\x64\0\0\0\x64\x08\x04\0\0\0", 13));
    std::size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // A PNG chunk stores its length as four big-endian bytes just before its name. The data begins
    // four bytes after the start of the name.
    auto length = static_cast<std::size_t>((png->at(idat - 4) << 24) | (png->at(idat - 3) << 16)
                                           | (png->at(idat - 2) << 8) | png->at(idat - 1));
    // Skip the two-byte zlib header; the rest starts a raw deflate stream.
    auto pixels = kit::inflateRaw(std::span<const std::uint8_t>(png->data() + idat + 6, length - 2));
    ASSERT_TRUE(pixels.has_value());
    // Each of the 100 rows has one filter byte and 100 pixels of two bytes, grey and alpha, which
    // makes 201 bytes.
    ASSERT_EQ(pixels->size(), 100u * (1 + 200));
    for (std::size_t row = 0; row < 100; ++row) {
        EXPECT_EQ((*pixels)[row * 201], 1) << row; // filter type 1 on every row
        // Filter type 1 stores the difference from the pixel to the left, so a row of zeros
        // decodes to grey 0 and alpha 0 throughout.
        for (std::size_t i = 1; i < 201; ++i)
            ASSERT_EQ((*pixels)[row * 201 + i], 0);
    }
    EXPECT_NE(bytes.find("IEND"), std::string::npos);
}

} // namespace
} // namespace orvik
