#include "../win/EventLog.h"

#include "ServerPlacement.h"
#include "X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>

#include <algorithm>
#include <string>

namespace platform {

namespace {

// Xlib reports a broken connection and protocol errors to process-wide handlers; they find the
// one connection through this.
X11Connection* g_connection = nullptr;

} // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const std::string& name, std::string* error)
{
    ::Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!display) {
        if (error)
            *error = "cannot open the X display \"" + (name.empty() ? std::string(XDisplayName(nullptr)) : name) + "\"";
        return nullptr;
    }
    std::unique_ptr<X11Connection> c(new X11Connection);
    c->display = display;
    c->screen = DefaultScreen(display);
    c->root = RootWindow(display, c->screen);
    c->visual = DefaultVisual(display, c->screen);
    c->depth = DefaultDepth(display, c->screen);
    if (c->depth < 24 || c->visual->red_mask != 0xFF0000 || c->visual->green_mask != 0xFF00 ||
        c->visual->blue_mask != 0xFF) {
        if (error)
            *error = "the X display has no 24-bit true-colour visual";
        return nullptr;
    }
    c->nativeOrder = ImageByteOrder(display) == LSBFirst;
    c->gc = DefaultGC(display, c->screen);
    const xcb_setup_t* setup = xcb_get_setup(XGetXCBConnection(display));
    c->m_idBase = setup->resource_id_base;
    c->m_idMask = setup->resource_id_mask;
    const auto intern = [display](const char* atomName) { return XInternAtom(display, atomName, False); };
    X11Atoms& a = c->atoms;
    a.wmProtocols = intern("WM_PROTOCOLS");
    a.wmDeleteWindow = intern("WM_DELETE_WINDOW");
    a.wmTakeFocus = intern("WM_TAKE_FOCUS");
    a.wmClientLeader = intern("WM_CLIENT_LEADER");
    a.wmState = intern("WM_STATE");
    a.netWmPing = intern("_NET_WM_PING");
    a.netWmPid = intern("_NET_WM_PID");
    a.netWmName = intern("_NET_WM_NAME");
    a.netWmIconName = intern("_NET_WM_ICON_NAME");
    a.utf8String = intern("UTF8_STRING");
    a.netWmWindowType = intern("_NET_WM_WINDOW_TYPE");
    a.netWmWindowTypeNormal = intern("_NET_WM_WINDOW_TYPE_NORMAL");
    a.netWmWindowTypeDialog = intern("_NET_WM_WINDOW_TYPE_DIALOG");
    a.netWmWindowTypeTooltip = intern("_NET_WM_WINDOW_TYPE_TOOLTIP");
    a.netWmWindowTypeCombo = intern("_NET_WM_WINDOW_TYPE_COMBO");
    a.netWmWindowTypePopupMenu = intern("_NET_WM_WINDOW_TYPE_POPUP_MENU");
    a.netWmState = intern("_NET_WM_STATE");
    a.netWmStateModal = intern("_NET_WM_STATE_MODAL");
    a.netWmStateSkipTaskbar = intern("_NET_WM_STATE_SKIP_TASKBAR");
    a.netWmMoveResize = intern("_NET_WM_MOVERESIZE");
    a.netActiveWindow = intern("_NET_ACTIVE_WINDOW");
    a.netCloseWindow = intern("_NET_CLOSE_WINDOW");
    a.netSupportingWmCheck = intern("_NET_SUPPORTING_WM_CHECK");
    a.netSupported = intern("_NET_SUPPORTED");
    a.netWorkArea = intern("_NET_WORKAREA");
    a.netFrameExtents = intern("_NET_FRAME_EXTENTS");
    a.motifWmHints = intern("_MOTIF_WM_HINTS");
    // A window manager that starts or ends, and a work area that changes, show on the root.
    XSelectInput(display, c->root, PropertyChangeMask);
    c->ReadWindowManager();
    g_connection = c.get();
    XSetIOErrorHandler(&X11Connection::OnIoError);
    XSetIOErrorExitHandler(display, &X11Connection::OnIoErrorExit, c.get());
    XSetErrorHandler(&X11Connection::OnError);
    return c;
}

X11Connection::~X11Connection()
{
    if (g_connection == this) {
        g_connection = nullptr;
        XSetIOErrorHandler(nullptr);
        XSetErrorHandler(nullptr);
    }
    // A lost connection is Xlib's to tidy up as the process ends; closing it would only write to
    // a socket that is gone.
    if (display && !m_lost)
        XCloseDisplay(display);
}

int X11Connection::OnIoError(::Display*)
{
    if (X11Connection* c = g_connection; c && !c->m_lost) {
        c->m_lost = true;
        EventLog::Instance().Add("display: the connection to the X server was lost");
    }
    return 0;
}

// Xlib would end the process here; returning leaves the connection marked dead instead, and
// every later request a quiet no-op.
void X11Connection::OnIoErrorExit(::Display*, void* connection) { static_cast<X11Connection*>(connection)->m_lost = true; }

// A request that fails (a window the window manager destroyed a moment before, a property too
// large) is logged; it never ends the program, as Xlib's own handler would.
int X11Connection::OnError(::Display* display, XErrorEvent* error)
{
    char text[160] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    EventLog::Instance().Add("display: X error \"" + std::string(text) + "\" on request " +
                             std::to_string(int(error->request_code)) + "." + std::to_string(int(error->minor_code)));
    return 0;
}

void X11Connection::ReadWindowManager()
{
    m_manager = 0;
    m_supported.reset();
    m_supportedCount = 0;
    // The manager names a window of its own on the root, and the same window on itself; a stale
    // name left by a manager that died names a window without it.
    const Longs check = ReadLongs(root, atoms.netSupportingWmCheck, XA_WINDOW);
    if (check.count == 0)
        return;
    const Window candidate = Window(check.items[0]);
    const Longs again = ReadLongs(candidate, atoms.netSupportingWmCheck, XA_WINDOW);
    if (again.count == 0 || Window(again.items[0]) != candidate)
        return;
    m_manager = candidate;
    const Longs supported = ReadLongs(root, atoms.netSupported, XA_ATOM);
    m_supported.reset(new Atom[supported.count]);
    std::copy(supported.begin(), supported.end(), m_supported.get());
    m_supportedCount = supported.count;
}

X11Connection::Longs X11Connection::ReadLongs(Window window, Atom property, Atom type, long most, bool remove) const
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Longs read;
    if (XGetWindowProperty(display, window, property, 0, most, remove ? True : False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        actualType == type && format == 32) {
        read.items.reset(reinterpret_cast<long*>(data));
        read.count = count;
    } else if (data) {
        XFree(data);
    }
    return read;
}

bool X11Connection::ManagerSupports(Atom feature) const
{
    for (unsigned long i = 0; i < m_supportedCount; ++i)
        if (m_supported[i] == feature)
            return true;
    return false;
}

CSize X11Connection::ScreenSize() const { return CSize(DisplayWidth(display, screen), DisplayHeight(display, screen)); }

CRect X11Connection::WorkArea() const
{
    const Longs area = HasWindowManager() ? ReadLongs(root, atoms.netWorkArea, XA_CARDINAL) : Longs();
    return WorkAreaOf(area.begin(), area.count, ScreenSize(), HasWindowManager());
}

} // namespace platform
