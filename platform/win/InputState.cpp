/*
 * Keeps the process-wide input state. Keys live in a 256-byte table where the high bit means down
 * and the low bit means toggled, beside the transient modifiers of the pointer event being routed.
 * IsKeyDown folds the left and right keys and the transient flags into VK_SHIFT and VK_CONTROL.
 * HoldModifiers brings the table in line with a display's modifier word, and Confine clamps the
 * pointer to the screen and the confinement.
 */
#include "InputState.h"

#include <algorithm>

#include "WinApi.h"

namespace platform {

InputState& InputState::Instance()
{
    // The object is made on the heap and never freed, so it stays usable during static
    // destruction.
    static InputState& state = *new InputState;
    return state;
}

// The same object is kept, with every field set back to its default.
void InputState::Reset() { *this = InputState(); }

BOOL InputState::IsKeyDown(int virtualKey) const
{
    if (virtualKey < 0 || virtualKey > 255)
        return FALSE;
    // Transient modifiers cover only Shift and Ctrl, never Alt.
    if ((virtualKey == VK_SHIFT && (m_transient & MK_SHIFT)) || (virtualKey == VK_CONTROL && (m_transient & MK_CONTROL)))
        return TRUE;
    if (virtualKey == VK_SHIFT)
        return IsKeyDown(VK_LSHIFT) || IsKeyDown(VK_RSHIFT) || (m_keys[VK_SHIFT] & 0x80);
    if (virtualKey == VK_CONTROL)
        return IsKeyDown(VK_LCONTROL) || IsKeyDown(VK_RCONTROL) || (m_keys[VK_CONTROL] & 0x80);
    return (m_keys[std::size_t(virtualKey)] & 0x80) != 0;
}

BOOL InputState::IsKeyToggled(int virtualKey) const
{
    return virtualKey >= 0 && virtualKey <= 255 && (m_keys[std::size_t(virtualKey)] & 0x01);
}

void InputState::SetKey(int virtualKey, BOOL down)
{
    if (virtualKey < 0 || virtualKey > 255)
        return;
    BYTE& key = m_keys[std::size_t(virtualKey)];
    // The toggle bit flips only on a fresh press. Caps Lock pressed, released, pressed again:
    // 0x81, 0x01, 0x80.
    if (down && !(key & 0x80))
        key ^= 0x01;
    key = BYTE(down ? (key | 0x80) : (key & ~0x80));
}

void InputState::HoldModifiers(UINT mkFlags)
{
    struct Modifier {
        UINT flag;
        int key, left, right;
    };
    static constexpr Modifier modifiers[] = {
        {MK_SHIFT, VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
        {MK_CONTROL, VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
        {MK_ALT, VK_MENU, VK_LMENU, VK_RMENU},
    };
    for (const Modifier& m : modifiers) {
        // A modifier counts as held when its generic key or either side key is down. A held one is
        // left alone, so its side key stays recorded, and a released one clears all three keys.
        const bool down = ((m_keys[std::size_t(m.key)] | m_keys[std::size_t(m.left)] | m_keys[std::size_t(m.right)]) & 0x80) != 0;
        if ((mkFlags & m.flag) && !down)
            SetKey(m.key, TRUE);
        if (!(mkFlags & m.flag))
            for (const int key : {m.key, m.left, m.right})
                SetKey(key, FALSE);
    }
}

UINT InputState::MouseKeyFlags() const
{
    UINT flags = 0;
    if (IsKeyDown(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (IsKeyDown(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (IsKeyDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (IsKeyDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (IsKeyDown(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

CPoint InputState::Confine(CPoint point) const
{
    const CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    CRect area = screen;
    if (confinement)
        area.IntersectRect(*confinement, screen);
    // An empty area (no overlap with the screen) leaves the point unclamped.
    if (area.IsRectEmpty())
        return point;
    // Right and bottom are exclusive: on a screen 1920 wide, x is at most 1919.
    point.x = std::clamp<LONG>(point.x, area.left, area.right - 1);
    point.y = std::clamp<LONG>(point.y, area.top, area.bottom - 1);
    return point;
}

} // namespace platform
