#include "presets/SafeFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace orvik {
namespace {

TEST(SafeFileName, NamesNeverLeaveTheirFolder) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"A/B?*", "A_B__"},
        {" \t \t", "init"},
        {"", "init"},
        {"..", "init"},
        {".", "init"},
        {" .. ", "init"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"C:\\Windows\\x", "C:_Windows_x"},
        {"\x01\x02Pad\x1f", "Pad"},
        {"\x01 Pad", " Pad"}, // controls go after the blanks are trimmed
        {std::string("Soft\0Pad\nB\x7f", 11), "Soft_Pad_B_"},
        {"  Soft Pad \r\n", "Soft Pad"},
        {"...", "..."},
        {"Lead.v2", "Lead.v2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeSafeFileName(c.in), c.out) << "input: " << c.in;
}

TEST(SafeFileName, Utf8PrefixCutsAtAWholeCharacter) {
    const std::string twoByte = "\xC3\xA4";       // a-umlaut
    const std::string fourByte = "\xF0\x9F\x8E\xB9"; // a keyboard symbol
    EXPECT_EQ(utf8Prefix(std::string(30, 'x'), 24), std::string(24, 'x'));
    EXPECT_EQ(utf8Prefix("short", 24), "short");
    // 23 ASCII bytes and a two-byte character: the character would straddle the limit.
    EXPECT_EQ(utf8Prefix(std::string(23, 'x') + twoByte, 24), std::string(23, 'x'));
    EXPECT_EQ(utf8Prefix(std::string(22, 'x') + twoByte + "y", 24), std::string(22, 'x') + twoByte);
    EXPECT_EQ(utf8Prefix(std::string(21, 'x') + fourByte, 24), std::string(21, 'x'));
    EXPECT_EQ(utf8Prefix(std::string(20, 'x') + fourByte + "z", 24), std::string(20, 'x') + fourByte);
    // Twelve two-byte characters fill 24 bytes exactly; the thirteenth is dropped.
    std::string umlauts;
    for (int i = 0; i < 13; ++i)
        umlauts += twoByte;
    EXPECT_EQ(utf8Prefix(umlauts, 24), umlauts.substr(0, 24));
}

} // namespace
} // namespace orvik
