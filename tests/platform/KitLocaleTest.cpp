/*
 * Runs one set of number checks under two kinds of comma locale: the C locale used by printf and
 * the global C++ locale used by streams. Formatting, parsing and JSON numbers must keep the
 * decimal point in both.
 */
#include "CommaLocale.h"

#include "platform/kit/CkJsonObject.h"
#include "platform/kit/NumberText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <locale>

namespace orvik::kit {
namespace {

// What every number path of the kit must give whatever the locale says.
void expectLocaleFreeNumbers() {
    EXPECT_EQ(formatGeneral(0.5), "0.5");
    EXPECT_EQ(formatGeneral(1234567.0), "1.23457e+06");
    // Parsing stops at the comma, so the result is 2.5; a parser that obeyed the locale would stop
    // at the point and give 2.
    EXPECT_EQ(parseLeadingDouble("2.5,7").value_or(0), 2.5);
    CkJsonObject json;
    ASSERT_TRUE(json.Load(R"({"w":0.125,"list":[1.5]})"));
    EXPECT_EQ(json.StringOf("w"), "0.125");
    EXPECT_EQ(json.StringOf("list[0]"), "1.5");
    ASSERT_TRUE(json.UpdateNumber("x", "0.75"));
    EXPECT_FALSE(json.UpdateNumber("y", "0,75"));
    EXPECT_EQ(json.Emit(), R"({"w":0.125,"list":[1.5],"x":0.75})");
}

TEST(KitLocale, NumbersIgnoreACommaCLocale) {
    test::ScopedCommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5"); // the locale really is in force
    expectLocaleFreeNumbers();
}

TEST(KitLocale, NumbersIgnoreACommaGlobalStreamLocale) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale object owns the facet and deletes it. The previous global locale is kept so that
    // later tests do not inherit the comma.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    expectLocaleFreeNumbers();
    // A fatal assertion in the helper returns only from the helper, so this line still runs.
    std::locale::global(previous);
}

} // namespace
} // namespace orvik::kit
