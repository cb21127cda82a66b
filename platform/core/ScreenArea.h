// The screen the windows live on, which a display backend may replace.
#pragma once

#include "Geometry.h"
#include "Types.h"

namespace platform {

// The screen the windows live on: headless, a fixed 1024 x 768 with no panels; a live display
// reports its own screen and the work area its window manager leaves free. The screen metrics,
// the full-screen and maximised sizes and the work area follow from it.
struct PLATFORM_API ScreenArea {
    CSize screen = CSize(1024, 768);
    CRect work = CRect(0, 0, 1024, 768);

    static ScreenArea& Current();
    // Back to the fixed headless screen.
    void Reset() { *this = ScreenArea(); }
};

} // namespace platform
