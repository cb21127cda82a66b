/*
 * Every caller shares the same process-wide area, made on first use.
 */
#include "ScreenArea.h"

namespace platform {

ScreenArea& ScreenArea::Current()
{
    static ScreenArea area;
    return area;
}

} // namespace platform
