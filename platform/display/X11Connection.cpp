#include "../win/EventLog.h"

#include "ServerPlacement.h"
#include "X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Xlib reports a broken connection and protocol errors to process-wide handlers; they find the
// one connection through this.
X11Connection* g_connection = nullptr;

} // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const std::string& name, std::string* error,
                                                   const std::vector<const char*>& moreAtoms)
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
    xcb_connection_t* connection = XGetXCBConnection(display);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    c->m_idBase = setup->resource_id_base;
    c->m_idMask = setup->resource_id_mask;
    // The extensions the parts ask about go out with the atoms, and their answers come back
    // with them: no wait of their own.
    for (const char* extension : {"MIT-SHM", "XFIXES"})
        c->m_extensionAsked[extension] =
            xcb_query_extension(connection, uint16_t(std::strlen(extension)), extension).sequence;
    X11Atoms& a = c->atoms;
    const std::pair<const char*, Atom*> own[] = {
        {"WM_PROTOCOLS", &a.wmProtocols}, {"WM_DELETE_WINDOW", &a.wmDeleteWindow}, {"WM_TAKE_FOCUS", &a.wmTakeFocus},
        {"WM_CLIENT_LEADER", &a.wmClientLeader}, {"WM_STATE", &a.wmState}, {"_NET_WM_PING", &a.netWmPing},
        {"_NET_WM_PID", &a.netWmPid}, {"_NET_WM_NAME", &a.netWmName}, {"_NET_WM_ICON_NAME", &a.netWmIconName},
        {"UTF8_STRING", &a.utf8String}, {"_NET_WM_WINDOW_TYPE", &a.netWmWindowType},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &a.netWmWindowTypeNormal}, {"_NET_WM_WINDOW_TYPE_DIALOG", &a.netWmWindowTypeDialog},
        {"_NET_WM_WINDOW_TYPE_TOOLTIP", &a.netWmWindowTypeTooltip}, {"_NET_WM_WINDOW_TYPE_COMBO", &a.netWmWindowTypeCombo},
        {"_NET_WM_WINDOW_TYPE_POPUP_MENU", &a.netWmWindowTypePopupMenu}, {"_NET_WM_STATE", &a.netWmState},
        {"_NET_WM_STATE_MODAL", &a.netWmStateModal}, {"_NET_WM_STATE_SKIP_TASKBAR", &a.netWmStateSkipTaskbar},
        {"_NET_WM_MOVERESIZE", &a.netWmMoveResize}, {"_NET_ACTIVE_WINDOW", &a.netActiveWindow},
        {"_NET_CLOSE_WINDOW", &a.netCloseWindow}, {"_NET_SUPPORTING_WM_CHECK", &a.netSupportingWmCheck},
        {"_NET_SUPPORTED", &a.netSupported}, {"_NET_WORKAREA", &a.netWorkArea}, {"_NET_FRAME_EXTENTS", &a.netFrameExtents},
        {"_MOTIF_WM_HINTS", &a.motifWmHints},
        // Xlib asks for this one itself when a window's title is set.
        {"COMPOUND_TEXT", nullptr},
    };
    // Every atom in one request, through Xlib, which keeps them for its own asking too.
    std::vector<char*> names;
    for (const auto& [atomName, member] : own)
        names.push_back(const_cast<char*>(atomName));
    for (const char* atomName : moreAtoms)
        names.push_back(const_cast<char*>(atomName));
    std::vector<Atom> interned(names.size());
    XInternAtoms(display, names.data(), int(names.size()), False, interned.data());
    for (std::size_t i = 0; i < names.size(); ++i)
        c->m_interned[names[i]] = interned[i];
    for (const auto& [atomName, member] : own)
        if (member)
            *member = c->m_interned[atomName];
    // A window manager that starts or ends, and a work area that changes, show on the root.
    XSelectInput(display, c->root, PropertyChangeMask);
    c->ReadWindowManager();
    g_connection = c.get();
    XSetIOErrorHandler(&X11Connection::OnIoError);
    XSetIOErrorExitHandler(display, &X11Connection::OnIoErrorExit, c.get());
    XSetErrorHandler(&X11Connection::OnError);
    return c;
}

Atom X11Connection::Intern(const char* name)
{
    const auto found = m_interned.find(name);
    if (found != m_interned.end())
        return found->second;
    return m_interned[name] = XInternAtom(display, name, False);
}

bool X11Connection::HasExtension(const char* name)
{
    if (const auto known = m_extensionKnown.find(name); known != m_extensionKnown.end())
        return known->second;
    bool present = false;
    if (const auto asked = m_extensionAsked.find(name); asked != m_extensionAsked.end()) {
        xcb_query_extension_cookie_t cookie{asked->second};
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(XGetXCBConnection(display), cookie, nullptr);
        present = reply && reply->present;
        std::free(reply);
        m_extensionAsked.erase(asked);
    } else {
        int major = 0, event = 0, error = 0;
        present = XQueryExtension(display, name, &major, &event, &error);
    }
    return m_extensionKnown[name] = present;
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

namespace {

// A property of 32-bit items on the way, asked for through XCB so that several go at once.
class PropertyAsked {
public:
    PropertyAsked(::Display* display, Window window, Atom property, Atom type)
        : m_connection(XGetXCBConnection(display)),
          m_cookie(xcb_get_property(m_connection, 0, xcb_window_t(window), xcb_atom_t(property), xcb_atom_t(type), 0, 1024)),
          m_type(type)
    {
    }
    PropertyAsked(const PropertyAsked&) = delete;
    PropertyAsked& operator=(const PropertyAsked&) = delete;
    ~PropertyAsked()
    {
        // An answer never read would stay with the connection.
        if (!m_read)
            xcb_discard_reply(m_connection, m_cookie.sequence);
    }

    // Its items; none when the window has no such property (or is gone).
    std::vector<long> Items()
    {
        m_read = true;
        xcb_generic_error_t* error = nullptr;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, m_cookie, &error);
        std::vector<long> items;
        if (reply && reply->type == m_type && reply->format == 32) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            items.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        std::free(error);
        return items;
    }

private:
    xcb_connection_t* m_connection;
    xcb_get_property_cookie_t m_cookie;
    Atom m_type;
    bool m_read = false;
};

} // namespace

void X11Connection::ReadWindowManager()
{
    m_manager = 0;
    m_supported.clear();
    // The root's properties are asked for together; the manager's own window only once its
    // name is known. The manager names a window of its own on the root, and the same window on
    // itself; a stale name left by a manager that died names a window without it.
    PropertyAsked check(display, root, atoms.netSupportingWmCheck, XA_WINDOW);
    PropertyAsked supported(display, root, atoms.netSupported, XA_ATOM);
    PropertyAsked work(display, root, atoms.netWorkArea, XA_CARDINAL);
    const std::vector<long> named = check.Items();
    if (!named.empty()) {
        const Window candidate = Window(named[0]);
        const std::vector<long> again = PropertyAsked(display, candidate, atoms.netSupportingWmCheck, XA_WINDOW).Items();
        if (!again.empty() && Window(again[0]) == candidate) {
            m_manager = candidate;
            for (const long atom : supported.Items())
                m_supported.push_back(Atom(atom));
        }
    }
    m_workArea = work.Items();
}

void X11Connection::ReadWorkArea() { m_workArea = PropertyAsked(display, root, atoms.netWorkArea, XA_CARDINAL).Items(); }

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
    return std::find(m_supported.begin(), m_supported.end(), feature) != m_supported.end();
}

CSize X11Connection::ScreenSize() const { return CSize(DisplayWidth(display, screen), DisplayHeight(display, screen)); }

CRect X11Connection::WorkArea() const
{
    return WorkAreaOf(m_workArea.data(), m_workArea.size(), ScreenSize(), HasWindowManager());
}

} // namespace platform
