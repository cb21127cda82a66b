/*
 * The local time comes from one process-wide optional: while it holds a value, LocalTime returns
 * that value; otherwise it reads the real clock through localtime_r. FormatLocalTime formats
 * whichever time applies.
 */
#include "Clock.h"

namespace platform {

namespace {

std::optional<std::tm>& Fixed()
{
    static std::optional<std::tm> fixed;
    return fixed;
}

} // namespace

std::tm LocalTime()
{
    if (Fixed())
        return *Fixed();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void SetFixedLocalTime(std::optional<std::tm> time) { Fixed() = time; }

CString FormatLocalTime(const char* format)
{
    const std::tm time = LocalTime();
    char text[256];
    const std::size_t length = std::strftime(text, sizeof text, format, &time);
    return CString(text, int(length));
}

} // namespace platform
