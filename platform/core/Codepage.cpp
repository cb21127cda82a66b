/*
 * Converts between code page 1251 bytes and Unicode code points, and between 1251 text and UTF-8
 * or Latin-1. Bytes below 0x80 are the same both ways. 0xC0 to 0xFF map by arithmetic onto a run
 * of 64 code points, and only 0x80 to 0xBF go through kHighHalf. The way back searches a sorted
 * copy of that table, built once on first use. Each text conversion works one unit at a time and
 * puts "?" where the other side has no character.
 */
#include "Codepage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// 0x80 to 0xBF; 0xC0 to 0xFF are the Cyrillic capitals and small letters U+0410 to U+044F.
constexpr char16_t kHighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The high half again, sorted by code point, for the way back.
using Reverse = std::array<std::pair<char16_t, unsigned char>, 63>;
// The one U+FFFD entry is left out, so the 63 slots fill exactly. Sorting by code point makes the
// lower_bound search in UnicodeToCp1251 valid.
Reverse MakeReverse()
{
    Reverse reverse{};
    std::size_t n = 0;
    for (unsigned i = 0; i < 64; ++i)
        if (kHighHalf[i] != 0xFFFD)
            reverse[n++] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(reverse.begin(), reverse.end());
    return reverse;
}

} // namespace

// The range picks 1 to 4 bytes. For example, U+0416 is below 0x800 and gives 0xC0|0x10 = 0xD0,
// then 0x80|0x16 = 0x96. No range check is made here.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// at must be below text.size(), since the lead byte is read unchecked. at moves past the lead byte
// first, so on any failure the caller has skipped exactly one byte.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    int more = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, cp = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    std::size_t next = at;
    // Continuation bytes are read through next, and at is moved only once the whole sequence has
    // passed every check.
    for (int i = 0; i < more; ++i, ++next) {
        if (next >= text.size() || (static_cast<unsigned char>(text[next]) & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
    }
    // least rejects overlong forms. For example, C0 80 decodes to 0, which is below 0x80.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    at = next;
    return cp;
}

// For example, 0xC0 gives U+0410 and 0xFF gives U+044F.
char32_t Cp1251ToUnicode(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return char32_t(0x0410 + (byte - 0xC0));
    return kHighHalf[byte - 0x80];
}

std::string Cp1251ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char byte : text)
        AppendUtf8(out, Cp1251ToUnicode(byte));
    return out;
}

// The key (cp, 0) sorts no later than any entry with the same code point, so lower_bound lands on
// it if it exists. The check cp > 0xFFFF is needed because char16_t(cp) truncates: 0x12026 would
// otherwise look up 0x2026.
std::optional<unsigned char> UnicodeToCp1251(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<unsigned char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (cp - 0x0410));
    static const Reverse reverse = MakeReverse();
    const auto found = std::lower_bound(reverse.begin(), reverse.end(), std::pair<char16_t, unsigned char>(char16_t(cp), 0));
    if (cp > 0xFFFF || found == reverse.end() || found->first != cp)
        return std::nullopt;
    return found->second;
}

// A malformed sequence moves at by one byte, so each bad byte becomes one "?". A well-formed
// character that the code page lacks also becomes one "?".
std::string Utf8ToCp1251(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto cp = NextUtf8(text, at);
        const auto byte = cp ? UnicodeToCp1251(*cp) : std::nullopt;
        out += byte ? char(*byte) : '?';
    }
    return out;
}

// Each Latin-1 byte is its own code point from 0 to 255, so the code point lookup serves directly.
std::string Latin1ToCp1251(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char byte : text) {
        const auto mapped = UnicodeToCp1251(byte);
        out += mapped ? char(*mapped) : '?';
    }
    return out;
}

// A byte whose code point is 0x100 or above becomes "?". So does the unassigned byte, whose U+FFFD
// is above 0xFF.
std::string Cp1251ToLatin1(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char byte : text) {
        const char32_t cp = Cp1251ToUnicode(byte);
        out += cp < 0x100 ? char(cp) : '?';
    }
    return out;
}

} // namespace platform
