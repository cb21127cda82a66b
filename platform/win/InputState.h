// Where input goes and what it has left behind: the focus, active and capture windows, the
// pointer and its confinement, the current cursor, and the state of every key and button.
#pragma once

#include <array>
#include <optional>

#include "WinTypes.h"

namespace platform {

class InputState {
public:
    static InputState& Instance();
    void Reset();

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    CPoint pointer;
    std::optional<CRect> confinement;
    // Counts the times a window was brought to the front (activated, or asked to come forward
    // while active): a display that sees it change brings the active window forward on its
    // screen too.
    unsigned fronted = 0;

    BOOL IsKeyDown(int virtualKey) const;
    BOOL IsKeyToggled(int virtualKey) const;
    void SetKey(int virtualKey, BOOL down);
    // Modifiers given with a pointer event count as held while that event is delivered.
    void SetTransientModifiers(UINT mkFlags) { m_transient = mkFlags; }
    UINT TransientModifiers() const { return m_transient; }
    // Shift, Ctrl and Alt held or released as MK_SHIFT, MK_CONTROL and MK_ALT say (a display's
    // word, see HeldModifiers.h); keys that agree already are left as they are.
    void HoldModifiers(UINT mkFlags);
    // The MK_ flags of the buttons and modifiers held now.
    UINT MouseKeyFlags() const;
    CPoint Confine(CPoint point) const;

private:
    std::array<BYTE, 256> m_keys{};
    UINT m_transient = 0;
};

} // namespace platform
