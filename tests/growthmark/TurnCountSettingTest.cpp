/*
 * Tests the turn-count setting's helpers: checking text typed into the field, choosing the page
 * language from locale variables, and reading a stored count within the page's range.
 */
#include <gtest/gtest.h>

#include "growthmark/TurnCountSetting.h"

using namespace growthmark;

// Only 5 to 50 inclusive are accepted, with surrounding spaces allowed. 0, 4 and 51 parse but are
// out of range. A sign, empty text, trailing letters or too many digits give NotUnsigned, and then
// the value is not checked.
TEST(TurnCountField, AcceptsUnsignedNumbersFromFiveToFifty)
{
    struct Case {
        const char* text;
        FieldCheck check;
        unsigned value;
    } cases[] = {
        {"7", FieldCheck::Accepted, 7},       {"5", FieldCheck::Accepted, 5},
        {"50", FieldCheck::Accepted, 50},     {" 25 ", FieldCheck::Accepted, 25},
        {"4", FieldCheck::OutOfRange, 4},     {"51", FieldCheck::OutOfRange, 51},
        {"0", FieldCheck::OutOfRange, 0},     {"-7", FieldCheck::NotUnsigned, 0},
        {"+7", FieldCheck::NotUnsigned, 0},   {"", FieldCheck::NotUnsigned, 0},
        {"7x", FieldCheck::NotUnsigned, 0},   {"ten", FieldCheck::NotUnsigned, 0},
        {"99999999999", FieldCheck::NotUnsigned, 0},
    };
    for (const auto& c : cases) {
        const FieldResult result = CheckTurnCountField(c.text);
        EXPECT_EQ(result.check, c.check) << '"' << c.text << '"';
        if (c.check != FieldCheck::NotUnsigned) {
            EXPECT_EQ(result.value, c.value) << '"' << c.text << '"';
        }
    }
}

// The first non-empty of the three variables decides, in the order all, messages, lang. "C" in the
// first gives English, as does no variable at all; "rus" counts as Russian.
TEST(TurnCountField, PageLanguageFollowsTheMessagesLocale)
{
    struct Case {
        const char *all, *messages, *lang;
        PageLanguage language;
    } cases[] = {
        {nullptr, nullptr, nullptr, PageLanguage::English},
        {nullptr, nullptr, "ru_RU.CP1251", PageLanguage::Russian},
        {nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", PageLanguage::English},
        {"", "ru_RU", "en_US", PageLanguage::Russian},
        {"C", "ru_RU", "ru_RU", PageLanguage::English},
        {nullptr, nullptr, "rus", PageLanguage::Russian},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageLanguageFromEnvironment(c.all, c.messages, c.lang), c.language);
}

// The settings file is anyone's to edit: a stored count the page would refuse is held to the
// nearest one it accepts, so no table is ever sized by an unchecked number.
TEST(TurnCountField, AStoredCountIsHeldWithinThePagesRange)
{
    // Empty text gives 10. Below 5, negatives and non-numbers give 5; above 50, however large,
    // gives 50. The int and unsigned forms must agree.
    struct Case {
        const char* stored;
        int turns;
    } cases[] = {
        {"", 10},          {"25", 25},  {"7", 7},   {"5", 5},   {"50", 50},        {"4", 5},
        {"51", 50},        {"3000000", 50}, {"99999999999999", 50}, {"-20", 5}, {"abc", 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TurnCountFromStored(c.stored), c.turns) << '"' << c.stored << '"';
        EXPECT_EQ(PageValueFromStored(c.stored), unsigned(c.turns)) << '"' << c.stored << '"';
    }
}
