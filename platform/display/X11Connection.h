// The connection to an X server that the parts of the X11 display share: the Display, the
// screen and its visual, the atoms they use (interned once, all in one request), the extensions
// the server offers, what the window manager offers, and what happens when the server goes away.
// A start over a slow link waits for as few answers as it can: what is asked at connect is asked
// together, and an answer that is not needed yet is read when it is. Only the display folder
// includes Xlib.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <X11/Xlib.h>

#include "../core/Geometry.h"

namespace platform {

struct X11Atoms {
    Atom wmProtocols, wmDeleteWindow, wmTakeFocus, wmClientLeader, wmState;
    Atom netWmPing, netWmPid, netWmName, netWmIconName, utf8String;
    Atom netWmWindowType, netWmWindowTypeNormal, netWmWindowTypeDialog, netWmWindowTypeTooltip, netWmWindowTypeCombo,
        netWmWindowTypePopupMenu;
    Atom netWmState, netWmStateModal, netWmStateSkipTaskbar;
    Atom netWmMoveResize, netActiveWindow, netCloseWindow, netSupportingWmCheck, netSupported;
    Atom netWorkArea, netFrameExtents, motifWmHints;
};

class X11Connection {
public:
    // Connects to the X server named (DISPLAY when empty); null with a reason when it cannot, or
    // when its screen has no 24-bit true-colour visual. `moreAtoms` are the names the other
    // parts use, interned with the connection's own.
    static std::unique_ptr<X11Connection> Open(const std::string& name, std::string* error,
                                               const std::vector<const char*>& moreAtoms = {});
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    ::Display* display = nullptr;
    int screen = 0;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    bool nativeOrder = true; // the server takes pixels in this machine's byte order
    X11Atoms atoms{};
    // The newest server time an event carried, for requests that want one.
    Time lastTime = CurrentTime;

    // The connection broke: nothing may be sent to the server any more. Xlib is told not to
    // end the process, so that the program can end in order.
    bool Lost() const { return m_lost; }

    // Whether a window manager that follows the desktop conventions runs, and whether it offers
    // a feature (_NET_WM_MOVERESIZE, say). Read again when the manager changes.
    bool HasWindowManager() const { return m_manager != 0; }
    bool ManagerSupports(Atom feature) const;
    // Reads the window manager's properties on the root again (and the work area with them).
    void ReadWindowManager();
    void ReadWorkArea();
    // An atom by name: one interned at connect, else interned now (a round trip).
    Atom Intern(const char* name);
    // Whether the server offers an extension; those asked for at connect cost no wait.
    bool HasExtension(const char* name);
    // Whether a window is one the program made on this connection (the server gives each client
    // a range of ids of its own), whichever part made it.
    bool IsOwnWindow(Window window) const { return (window & ~m_idMask) == m_idBase; }
    // A window property of 32-bit items (Xlib hands them over as longs): at most `most` of them,
    // deleted from the window once read when `remove` is set. `items` is null when the window has
    // no such property of that type.
    struct Longs {
        std::unique_ptr<long[], int (*)(void*)> items{nullptr, XFree};
        unsigned long count = 0;
        long* begin() const { return items.get(); }
        long* end() const { return items.get() + count; }
    };
    Longs ReadLongs(Window window, Atom property, Atom type, long most = 1024, bool remove = false) const;
    // The size of the screen, and the part of it the window manager leaves to windows.
    CSize ScreenSize() const;
    CRect WorkArea() const;

private:
    X11Connection() = default;
    static int OnIoError(::Display* display);
    static void OnIoErrorExit(::Display* display, void* connection);
    static int OnError(::Display* display, XErrorEvent* error);

    bool m_lost = false;
    unsigned long m_idBase = 0, m_idMask = 0;
    Window m_manager = 0;
    std::vector<Atom> m_supported;
    std::vector<long> m_workArea;
    std::unordered_map<std::string, Atom> m_interned;
    // Extensions asked for at connect whose answer is not read yet, by name (the request's
    // sequence number), and those whose answer is known.
    std::map<std::string, unsigned int> m_extensionAsked;
    std::map<std::string, bool> m_extensionKnown;
};

} // namespace platform
