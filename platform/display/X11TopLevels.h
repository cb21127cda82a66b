// The top-level windows on an X display and the window manager around them. Each shown
// top-level window of the window system has an X window, made, moved, resized, retitled, stacked
// and destroyed with it, and described to the window manager as a desktop expects (class, names,
// process, size hints, protocols, dialogs transient for their owner and modal while it waits).
// The server's word on where a window is wins: a move by the window manager moves the window's
// rectangle, so that clicks land where the person sees the window.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "../win/WinTypes.h"

#include "X11Connection.h"
#include "X11Images.h"

namespace platform {

class X11TopLevels {
public:
    X11TopLevels(X11Connection& connection, X11Images& images);
    ~X11TopLevels();
    X11TopLevels(const X11TopLevels&) = delete;
    X11TopLevels& operator=(const X11TopLevels&) = delete;

    // Brings the X windows in line with the window system's shown top-level windows and sends
    // the pixels that changed.
    void Sync();
    // Handles an event of a top-level window or of the root; nullopt when it is not one of
    // theirs, else whether anything was queued.
    std::optional<bool> Handle(XEvent& event);

    HWND WindowOf(Window window) const;
    Window XWindowOf(HWND hwnd) const;
    // Hands a caption or border drag to the window manager; FALSE when none can take it.
    BOOL BeginFrameDrag(HWND hwnd, int hit, CPoint screenPoint);
    void CursorChanged(HCURSOR cursor);
    // While a menu's popup is shown the pointer is grabbed for it; null lets it go.
    void MenuShown(HWND popup);
    // The screen's size and work area, from the server and the window manager.
    void ReadScreen();

private:
    struct Shown {
        Window window = 0;
        Window parent = 0;         // the window manager's frame around it, or the root
        CRect rect;                // where the server has it (or was last asked to put it)
        CRect told;                // the window system's rectangle at the last look
        unsigned long asked = 0;   // the request that last moved or resized it; older news is stale
        std::string title;
        bool fresh = true;         // its whole picture is to be sent
        // Made while a window manager runs, which maps it in its own time: its picture goes
        // once the server shows the window (its first Expose), not into a window not yet shown.
        bool awaitingExpose = false;
        bool managed = true;       // the window manager places it (not a popup of our own)
    };

    void Create(HWND hwnd, Shown& s);
    void Describe(HWND hwnd, const Shown& s);
    void DescribePopup(HWND hwnd, const Shown& s);
    void SetSizeHints(HWND hwnd, const Shown& s);
    void SetTitle(Shown& s, const std::string& title);
    bool FollowServer(HWND hwnd, const XConfigureEvent& event);
    bool OnFocusIn(HWND hwnd, const XFocusChangeEvent& event);
    bool OnClientMessage(HWND hwnd, XClientMessageEvent& event);
    void Activate(HWND hwnd);
    Cursor CursorOf(HCURSOR cursor);

    X11Connection& m_x;
    X11Images& m_images;
    std::map<HWND, Shown> m_shown;
    std::vector<HWND> m_stacking;
    unsigned m_fronted = 0;
    HCURSOR m_cursor = nullptr;
    std::map<HCURSOR, Cursor> m_cursors;
};

} // namespace platform
