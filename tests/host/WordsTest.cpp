/*
 * Checks ParseWholeNumber, which reads a signed whole number within an inclusive range or gives a
 * problem naming the word and what it was meant to be. It also checks IsDecimalNumber, which
 * accepts only a plain signed decimal with at most one point.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "host/Words.h"

namespace {

// Both limits of long long are accepted. A value past them, like "9223372036854775808" or twenty
// nines, counts as out of range, not as something that is not a number. A sign alone, trailing
// letters and the empty word are reported as not a whole number.
TEST(Words, WholeNumbersInTheirRangeOrAReason)
{
    const struct {
        const char* word;
        long long min, max;
        std::optional<long long> value;
        const char* problem;
    } cases[] = {
        {"12", 0, 100, 12, ""},
        {"+5", 0, 100, 5, ""},
        {"-7", -10, 10, -7, ""},
        {"-9223372036854775808", LLONG_MIN, LLONG_MAX, LLONG_MIN, ""},
        {"9223372036854775807", 0, LLONG_MAX, LLONG_MAX, ""},
        {"9223372036854775808", 0, LLONG_MAX, std::nullopt, "'9223372036854775808' is out of range for a row (0 to 9223372036854775807)"},
        {"99999999999999999999", 0, 10, std::nullopt, "'99999999999999999999' is out of range for a row (0 to 10)"},
        {"11", 0, 10, std::nullopt, "'11' is out of range for a row (0 to 10)"},
        {"-", 0, 10, std::nullopt, "'-' is not a row (a whole number)"},
        {"+", 0, 10, std::nullopt, "'+' is not a row (a whole number)"},
        {"1x", 0, 10, std::nullopt, "'1x' is not a row (a whole number)"},
        {"", 0, 10, std::nullopt, "'' is not a row (a whole number)"},
    };
    for (const auto& c : cases) {
        const refhost::WholeNumber number = refhost::ParseWholeNumber(c.word, "a row", c.min, c.max);
        EXPECT_EQ(number.problem, c.problem) << c.word;
        // The value is checked only where one is expected, since nothing is promised about it when
        // there is a problem.
        if (c.value) {
            EXPECT_EQ(number.value, *c.value) << c.word;
        }
    }
}

} // namespace

namespace {

// A sign may come first, and a single point needs a digit on at least one side: "7." and "-.5"
// pass, while "." and "+." fail. Exponents, hex, inf, nan, commas and surrounding spaces are all
// refused.
TEST(Words, DecimalNumbersOfGameDataAreWholeWords)
{
    const struct {
        const char* word;
        bool number;
    } cases[] = {
        {"12", true},
        {"-3", true},
        {"+4", true},
        {"0.25", true},
        {"-.5", true},
        {"7.", true},
        {"12abc", false},
        {"abc12", false},
        {"1.2.3", false},
        {"1e5", false},
        {"0x1A", false},
        {"inf", false},
        {"nan", false},
        {"12 ", false},
        {" 12", false},
        {"1,5", false},
        {"--1", false},
        {"+-1", false},
        {"-", false},
        {".", false},
        {"+.", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refhost::IsDecimalNumber(c.word), c.number) << "'" << c.word << "'";
}

} // namespace
