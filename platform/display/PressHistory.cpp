/*
 * Detects double clicks by comparing each press with the one before it, which is held in the
 * class's fields.
 */
#include "PressHistory.h"

#include "../win/WinApi.h"

#include <cstdlib>

namespace platform {

BOOL PressHistory::Press(unsigned button, unsigned long milliseconds, CPoint at)
{
    const bool near = std::abs(at.x - m_at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                      std::abs(at.y - m_at.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
    // Starting m_completed at true keeps the very first press from completing anything. The
    // unsigned difference of times wraps to a huge value if the clock steps back, so such a press
    // is never second.
    const bool second = !m_completed && m_button == button && near && milliseconds - m_time <= GetDoubleClickTime();
    m_button = button;
    m_time = milliseconds;
    m_at = at;
    m_completed = second;
    return second ? TRUE : FALSE;
}

} // namespace platform
