// The local date and time as programs print them. Tests and hosts may fix it, so that what is
// printed with it comes out the same on every run.
#pragma once

#include <ctime>
#include <optional>

#include "String.h"

namespace platform {

PLATFORM_API std::tm LocalTime();
// A fixed time from now on, or the real clock again with none.
PLATFORM_API void SetFixedLocalTime(std::optional<std::tm> time);
// The local time in a strftime format, with the C library's default ("C") conventions.
PLATFORM_API CString FormatLocalTime(const char* format);

} // namespace platform
