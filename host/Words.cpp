/*
 * Splits a line into words, where double quotes keep blanks inside a word, and reads whole and
 * decimal numbers from single words. It also converts the escapes for tab, line feed, carriage
 * return and backslash to their characters and back. SplitWords records each word's end offset
 * beside the word. The other functions each take one word or text.
 */
#include "Words.h"

#include <charconv>
#include <limits>

namespace refhost {

namespace {

// A '\r' counts as a blank, so a line that ends in CR LF leaves no stray character on its last
// word.
bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }
bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

std::string quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

} // namespace

Words SplitWords(std::string_view line)
{
    Words result;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        std::string word;
        bool inQuotes = false;
        // A quote toggles quoting anywhere in a word and is dropped: a"b c"d is the one word "ab
        // cd". The recorded end is the index just past the word, closing quote included, so in x
        // "a b" the ends are 1 and 7.
        for (; i < line.size() && (inQuotes || !isBlank(line[i])); ++i) {
            if (line[i] == '"')
                inQuotes = !inQuotes;
            else
                word += line[i];
        }
        // The words before the unclosed quote stay in the result, beside the problem.
        if (inQuotes) {
            result.problem = "a quote is not closed";
            return result;
        }
        result.words.push_back(std::move(word));
        result.ends.push_back(i);
    }
    return result;
}

WholeNumber ParseWholeNumber(std::string_view word, const char* what, long long min, long long max)
{
    WholeNumber number;
    std::string_view digits = word;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
        digits.remove_prefix(1);
    // A lone sign leaves no digits and is refused.
    bool allDigits = !digits.empty();
    for (char ch : digits)
        allDigits = allDigits && isDigit(ch);
    if (!allDigits) {
        number.problem = quoted(word) + " is not " + what + " (a whole number)";
        return number;
    }
    // from_chars reads a minus sign but not a plus.
    long long value = 0;
    const char* first = word.data() + (word[0] == '+' ? 1 : 0);
    // A word of twenty digits passes the digit check, but from_chars cannot hold it, so it is
    // reported as out of range.
    const auto [end, error] = std::from_chars(first, word.data() + word.size(), value);
    const bool representable = error == std::errc() && end == word.data() + word.size();
    if (!representable || value < min || value > max) {
        number.problem = quoted(word) + " is out of range for " + what + " (" + std::to_string(min) + " to " +
                         std::to_string(max) + ")";
        return number;
    }
    number.value = value;
    return number;
}

bool IsDecimalNumber(std::string_view word)
{
    if (!word.empty() && (word[0] == '-' || word[0] == '+'))
        word.remove_prefix(1);
    std::size_t digits = 0;
    bool point = false;
    for (char ch : word) {
        if (isDigit(ch))
            ++digits;
        else if (ch == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

void DropByteOrderMark(std::string& firstLine)
{
    // rfind from position 0 matches only at the start of the string.
    if (firstLine.rfind("\xEF\xBB\xBF", 0) == 0)
        firstLine.erase(0, 3);
}

} // namespace refhost

namespace refhost {

std::string Unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // Any other escape keeps its backslash, so \q stays \q.
        default:
            out += '\\';
            out += text[i];
            break;
        }
    }
    return out;
}

std::string Escaped(std::string_view text)
{
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += ch; break;
        }
    }
    return out;
}

} // namespace refhost
