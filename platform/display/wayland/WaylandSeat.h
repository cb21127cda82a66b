// The person's pointer and keyboard on the compositor's seat. Pointer events come relative to a
// surface and go on in screen coordinates: the window system's place of the surface's window
// plus the offset; the wheel in notches (the compositor's discrete steps, or every ten units of a
// smooth scroll); keys through the compositor's keymap, with its modifier state and its repeat
// rate; the keyboard's focus as the desktop gives it. The cursor follows the toolkit's.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "../../win/WinTypes.h"
#include "../PressHistory.h"
#include "WaylandConnection.h"
#include "WaylandCursors.h"
#include "WaylandKeymap.h"

namespace platform {

class WaylandWindows;

class WaylandSeat {
public:
    WaylandSeat(WaylandConnection& connection, WaylandWindows& windows);
    ~WaylandSeat();
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

    // How long until a held key repeats; -1 when none is held.
    int MillisecondsToRepeat() const;
    // Queues the repeats of a held key that came due; TRUE when any did.
    bool Repeat();
    void CursorChanged(HCURSOR cursor);
    // The modifiers in force, as the window system's pointer events carry them.
    UINT PointerModifiers() const;

private:
    using Clock = std::chrono::steady_clock;

    // Takes a device that came (a keyboard plugged in, a virtual one made), lets one go that went.
    void FollowCapabilities();
    static void OnPointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    static void OnPointerLeave(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface);
    static void OnPointerMotion(void* data, wl_pointer* pointer, uint32_t time, wl_fixed_t x, wl_fixed_t y);
    static void OnPointerButton(void* data, wl_pointer* pointer, uint32_t serial, uint32_t time, uint32_t button, uint32_t state);
    static void OnPointerAxis(void* data, wl_pointer* pointer, uint32_t time, uint32_t axis, wl_fixed_t value);
    static void OnPointerFrame(void* data, wl_pointer* pointer);
    static void OnPointerAxisSource(void*, wl_pointer*, uint32_t) {}
    static void OnPointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void OnPointerAxisDiscrete(void* data, wl_pointer* pointer, uint32_t axis, int32_t discrete);
    static void OnKeymap(void* data, wl_keyboard* keyboard, uint32_t format, int32_t fd, uint32_t size);
    static void OnKeyboardEnter(void* data, wl_keyboard* keyboard, uint32_t serial, wl_surface* surface, wl_array* keys);
    static void OnKeyboardLeave(void* data, wl_keyboard* keyboard, uint32_t serial, wl_surface* surface);
    static void OnKey(void* data, wl_keyboard* keyboard, uint32_t serial, uint32_t time, uint32_t key, uint32_t state);
    static void OnModifiers(void* data, wl_keyboard* keyboard, uint32_t serial, uint32_t depressed, uint32_t latched,
                            uint32_t locked, uint32_t group);
    static void OnRepeatInfo(void* data, wl_keyboard* keyboard, int32_t rate, int32_t delay);

    // The point on the screen of a position on the surface the pointer is over.
    std::optional<CPoint> ScreenPoint(wl_fixed_t x, wl_fixed_t y) const;
    void QueuePointerMove();
    void QueueWheel(int notches);
    void KeyPressed(uint32_t keycode, uint32_t time);
    void FollowModifiers(const WaylandKeymap::Modifiers& now);

    WaylandConnection& m_x;
    WaylandWindows& m_windows;
    WaylandCursors m_cursors;
    wl_pointer* m_pointer = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    std::unique_ptr<WaylandKeymap> m_keymap;

    // The pointer: the surface it is over, where, and the serial it entered with.
    wl_surface* m_pointerSurface = nullptr;
    uint32_t m_enterSerial = 0;
    wl_fixed_t m_pointerX = 0, m_pointerY = 0;
    HCURSOR m_cursor = nullptr;
    PressHistory m_presses;
    // A frame's wheel: the discrete steps when the compositor gave them, else smooth units.
    int m_discrete = 0;
    bool m_discreteSeen = false;
    double m_smooth = 0;

    // The modifiers the window system was last told of.
    WaylandKeymap::Modifiers m_told;
    // The held key that repeats, and when it next does (on the clock and in the compositor's
    // milliseconds, which listeners to keys are told).
    int m_repeatRate = 25, m_repeatDelay = 600;
    uint32_t m_repeatKey = 0;
    Clock::time_point m_repeatAt;
    uint32_t m_repeatTime = 0;
};

} // namespace platform
