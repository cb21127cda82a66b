/*
 * Checks the C-style parsers. AtoI and AtoL skip leading blanks, read an optional sign and stop at
 * the first non-digit, clamping to the 32-bit range. AtoL64 reads values that need 64 bits. AtoF
 * reads only plain decimal text, and ParseInt32 also reports where it stopped.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

#include "platform/core/Convert.h"

TEST(Convert, IntegersFollowTheCRules)
{
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"42", 42},          {"  \t-17x", -17},          {"+5", 5},           {"", 0},
        {"abc", 0},          {"12.9", 12},               {"- 3", 0},          {"0x10", 0},
        {"2147483647", INT32_MAX}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
    };
    // Both parsers must give the same 32-bit result for every case, including the clamped ones:
    // "99999999999" gives INT32_MAX instead of wrapping.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::AtoI(c.text), c.expected) << c.text;
        EXPECT_EQ(platform::AtoL(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(platform::AtoI(nullptr), 0);
}

TEST(Convert, AddressesNeedSixtyFourBits)
{
    EXPECT_EQ(platform::AtoL64("140737488355328"), 140737488355328LL);
    EXPECT_EQ(platform::AtoL64("0"), 0);
    EXPECT_EQ(platform::AtoL64("junk"), 0);
}

// Parsing stops at the first character that cannot extend a decimal number. So "12,5" gives 12,
// "1e+" gives 1, overflow gives ±DBL_MAX and underflow gives 0.
TEST(Convert, FloatsTakeTheLongestDecimalPrefixOnly)
{
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"12.5", 12.5},    {"12,5", 12.0},   {"  -1e2xyz", -100.0}, {"x", 0.0},     {"\t+.5", 0.5},
        {"5.", 5.0},       {".", 0.0},       {"-", 0.0},            {"1e", 1.0},    {"1e+", 1.0},
        {"2E-2", 0.02},    {"1.2.3", 1.2},   {"1e9", 1e9},          {"1e999", DBL_MAX}, {"-1e999", -DBL_MAX},
        {"1e-999", 0.0},   {"99999999999999999999", 1e20},
        // Hexadecimal and the words for infinity and not-a-number are no numbers in decimal text.
        {"0x10", 0.0},     {"0x1p3", 0.0},   {"inf", 0.0},          {"-INFINITY", 0.0}, {"nan", 0.0},
        {"NAN(123)", 0.0}, {" nan", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::AtoF(c.text), c.expected) << c.text;
    EXPECT_EQ(platform::AtoF(nullptr), 0.0);
    // A run of 400 nines overflows and is clamped to DBL_MAX instead of becoming infinity.
    EXPECT_EQ(platform::AtoF(std::string(400, '9').c_str()), DBL_MAX);
}

TEST(Convert, ParseInt32ReportsWhereItStopped)
{
    const char* text = " 10;20";
    const char* end = nullptr;
    EXPECT_EQ(platform::ParseInt32(text, &end), 10);
    EXPECT_EQ(*end, ';');
    // When no digits are found, the end pointer stays at the start of the text.
    EXPECT_EQ(platform::ParseInt32("x", &end), 0);
    EXPECT_EQ(*end, 'x');
}
