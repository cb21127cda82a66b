/*
 * Checks conversions between the single-byte code page and UTF-8, Unicode and Latin-1. Each
 * direction is checked byte by byte, and characters that cannot be carried are checked separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Codepage.h"

using namespace platform;

TEST(Codepage, EveryAssignedByteGoesToUtf8AndBackUnchanged)
{
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == 0x98)
            continue;
        const std::string one(1, char(byte));
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << "byte " << byte;
        // The single-character pair is checked too. The cast to unsigned char keeps bytes above
        // 127 from turning negative where char is signed.
        EXPECT_EQ(UnicodeToCp1251(Cp1251ToUnicode(static_cast<unsigned char>(byte))), static_cast<unsigned char>(byte));
    }
}

TEST(Codepage, Utf8IntoTheCodePageMarksWhatItCannotCarry)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"ascii", "42\tRace\n", "42\tRace\n"},
        {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD1\x91\xD0\xBC", "\xCF\xF0\xE8\xB8\xEC"}, // Приём
        {"punctuation of the high half", "\xE2\x82\xAC \xE2\x84\x96 \xC2\xA7", "\x88 \xB9 \xA7"}, // € № §
        {"a letter the code page lacks", "caf\xC3\xA9", "caf?"},
        {"a character past the basic plane", "a\xF0\x9F\x98\x80z", "a?z"},
        {"a cut-off sequence at the end", "ab\xD0", "ab?"},
        {"a lone continuation byte", "a\x80z", "a?z"},
        {"an overlong form", "\xC0\xAF", "??"},
        {"a surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"the replacement character", "\xEF\xBF\xBD", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.expected) << c.name;
}

TEST(Codepage, Latin1BothWays)
{
    // Latin-1 and the code page share bytes such as A9 and B0, which pass unchanged. A letter only
    // one side has becomes "?".
    EXPECT_EQ(Latin1ToCp1251("caf\xE9 \xA9 \xB0"), "caf? \xA9 \xB0"); // é lacks, © and ° are there
    EXPECT_EQ(Cp1251ToLatin1("\xC6 \xA9 \xB0"), "? \xA9 \xB0");       // Ж lacks
}
