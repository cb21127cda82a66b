#include "DesktopScale.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// A whole number of device pixels a logical one; anything else is no scale of this variable.
std::optional<DeviceScale> wholeScale(const char* text)
{
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1)
        return std::nullopt;
    return DeviceScale::FromQuarters(int(std::min<long>(value, DeviceScale::kMost / DeviceScale::kOne)) * DeviceScale::kOne);
}

// The value of "Xft.dpi:" in resource text, one "name:\tvalue" a line; the last line wins.
std::optional<double> xftDpi(const char* resources)
{
    if (!resources)
        return std::nullopt;
    std::optional<double> dpi;
    std::string_view rest(resources);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        constexpr std::string_view name = "Xft.dpi:";
        if (line.substr(0, name.size()) != name)
            continue;
        const std::string value(line.substr(name.size()));
        char* stop = nullptr;
        const double number = std::strtod(value.c_str(), &stop);
        while (*stop == ' ' || *stop == '\t' || *stop == '\r')
            ++stop;
        if (stop != value.c_str() && *stop == '\0' && number > 0)
            dpi = number;
    }
    return dpi;
}

} // namespace

DeviceScale DesktopScaleOf(const char* gdkScale, const char* resources)
{
    if (const std::optional<DeviceScale> whole = wholeScale(gdkScale))
        return *whole;
    if (const std::optional<double> dpi = xftDpi(resources))
        return DeviceScale::FromFactor(*dpi / 96.0);
    return DeviceScale();
}

} // namespace platform
