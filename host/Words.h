// Reading the words of a command line or of a game data line, and the numbers among them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace refhost {

// The words of a line; a word in double quotes may hold blanks. `ends` holds where each word
// ends in the line, so that the text after a word can be taken as it was typed.
struct Words {
    std::vector<std::string> words;
    std::vector<std::size_t> ends;
    std::string problem;  // not empty when the line cannot be split (an unclosed quote)
};

Words SplitWords(std::string_view line);

// A whole decimal number: an optional sign and digits, nothing else. `what` names the number in
// the error, for example "a turn".
struct WholeNumber {
    long long value = 0;
    std::string problem;  // not empty when the word is no such number or is out of range
};

WholeNumber ParseWholeNumber(std::string_view word, const char* what, long long min, long long max);

// Whether a word is a plain decimal number: an optional sign, digits, and a fraction after a
// point. No exponent, no words such as "inf".
bool IsDecimalNumber(std::string_view word);

// A text file may begin with the UTF-8 byte-order mark; it belongs to no line.
void DropByteOrderMark(std::string& firstLine);

} // namespace refhost

namespace refhost {

// Text typed on a command line with \t, \n, \r and \\ for a tab, a line feed, a carriage return
// and a backslash, and back.
std::string Unescaped(std::string_view text);
std::string Escaped(std::string_view text);

} // namespace refhost
