#include "Convert.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace platform {

int32_t ParseInt32(const char* text, const char** end)
{
    char* stop = nullptr;
    const int saved = errno;
    const long long value = std::strtoll(text, &stop, 10);
    errno = saved;
    if (end)
        *end = stop;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32_t(value);
}

int32_t AtoI(const char* text) { return text ? ParseInt32(text, nullptr) : 0; }

int32_t AtoL(const char* text) { return AtoI(text); }

int64_t AtoL64(const char* text)
{
    if (!text)
        return 0;
    const int saved = errno;
    const long long value = std::strtoll(text, nullptr, 10);
    errno = saved;
    return value;
}

namespace {

bool isSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r'; }
bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The end of the longest decimal number at text (after white space): a sign, digits with at
// most one point among them, and an exponent only when a digit follows its letter and sign.
// text itself when there is no digit.
const char* decimalNumberEnd(const char* text)
{
    const char* at = text;
    if (*at == '+' || *at == '-')
        ++at;
    int digits = 0;
    for (; isDigit(*at); ++at)
        ++digits;
    if (*at == '.')
        for (++at; isDigit(*at); ++at)
            ++digits;
    if (digits == 0)
        return text;
    const char* end = at;
    if (*at == 'e' || *at == 'E') {
        ++at;
        if (*at == '+' || *at == '-')
            ++at;
        if (isDigit(*at)) {
            while (isDigit(*at))
                ++at;
            end = at;
        }
    }
    return end;
}

} // namespace

// The C library would also read hexadecimal and the words inf and nan, and would take the
// decimal point of the process's locale; only the decimal prefix is handed to it, in the C locale.
double AtoF(const char* text)
{
    if (!text)
        return 0.0;
    while (isSpace(*text))
        ++text;
    const char* end = decimalNumberEnd(text);
    if (end == text)
        return 0.0;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::string number(text, end);
    const int saved = errno;
    const double value = strtod_l(number.c_str(), nullptr, cLocale);
    errno = saved;
    // A number too large for a double stops at the largest one, as the whole-number forms do.
    if (std::isinf(value))
        return value < 0 ? -DBL_MAX : DBL_MAX;
    return value;
}

} // namespace platform
