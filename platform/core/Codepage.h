// Code page 1251, the 8-bit code page of the texts this system stores and exchanges, and the
// conversions to and from the encodings other programs use (UTF-8 above all, and Latin-1, the
// encoding of the X STRING type).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Types.h"

namespace platform {

// The Unicode code point of a code page 1251 byte (U+FFFD for the one unassigned byte, 0x98).
PLATFORM_API char32_t Cp1251ToUnicode(unsigned char byte);
PLATFORM_API std::string Cp1251ToUtf8(std::string_view text);

// The code page 1251 byte of a code point, or nothing when the code page lacks the character.
PLATFORM_API std::optional<unsigned char> UnicodeToCp1251(char32_t codePoint);
// UTF-8 into the code page: a character the code page lacks, and a byte that is no part of a
// well-formed UTF-8 sequence, each become one "?", so no text is shortened or broken silently.
PLATFORM_API std::string Utf8ToCp1251(std::string_view text);
// Latin-1 (ISO 8859-1) into the code page, and back; "?" stands for what the other side lacks.
PLATFORM_API std::string Latin1ToCp1251(std::string_view text);
PLATFORM_API std::string Cp1251ToLatin1(std::string_view text);

// One code point of UTF-8 text at `at`, which moves past it; nothing for a malformed sequence
// (an overlong form, a surrogate, a value past U+10FFFF, a cut-off end), past which `at` moves
// by one byte.
PLATFORM_API std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at);
PLATFORM_API void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace platform
