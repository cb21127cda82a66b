// Double clicks from a display's button presses: a second press of the same button soon after the
// first and close to it completes a double click, and a third press starts anew.
#pragma once

#include "../core/Geometry.h"
#include "../win/WinTypes.h"

namespace platform {

class PressHistory {
public:
    // A press of `button` at `at` (screen coordinates) at `milliseconds` on the display's clock;
    // TRUE when it completes a double click.
    BOOL Press(unsigned button, unsigned long milliseconds, CPoint at);

private:
    unsigned m_button = 0;
    unsigned long m_time = 0;
    CPoint m_at;
    bool m_completed = true;
};

} // namespace platform
