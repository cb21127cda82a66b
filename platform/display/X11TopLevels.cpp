// Index: making and describing X windows; Sync; the server's news (configure, focus, client
// messages, the root's properties); activation; frame drags; cursors.
#include "../core/Codepage.h"
#include "../core/ScreenArea.h"
#include "../win/Compose.h"
#include "../win/Cursor.h"
#include "../win/EventLog.h"
#include "../win/Focus.h"
#include "../win/InputEvent.h"
#include "../win/InputState.h"
#include "../win/MessageQueue.h"
#include "../win/WinApi.h"
#include "../win/WindowTable.h"

#include "ServerPlacement.h"
#include "WindowRequests.h"
#include "X11TopLevels.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

namespace platform {

namespace {

// Popups without a caption (the title tip, a combo box's list) are placed as they are, over
// everything, outside the window manager's hands.
bool PlacedByUs(const WindowRecord& record)
{
    return (record.style & WS_POPUP) && (record.style & WS_CAPTION) != WS_CAPTION;
}

// The direction _NET_WM_MOVERESIZE gives a border or the caption.
std::optional<long> MoveResizeDirection(int hit)
{
    switch (hit) {
    case HTTOPLEFT: return 0;
    case HTTOP: return 1;
    case HTTOPRIGHT: return 2;
    case HTRIGHT: return 3;
    case HTBOTTOMRIGHT: return 4;
    case HTBOTTOM: return 5;
    case HTBOTTOMLEFT: return 6;
    case HTLEFT: return 7;
    case HTCAPTION: return 8;
    default: return std::nullopt;
    }
}

unsigned FontCursorOf(const std::string& name)
{
    static const std::map<std::string, unsigned> shapes = {
        {"IDC_ARROW", XC_left_ptr},        {"IDC_IBEAM", XC_xterm},          {"IDC_WAIT", XC_watch},
        {"IDC_CROSS", XC_crosshair},       {"IDC_UPARROW", XC_sb_up_arrow},  {"IDC_SIZE", XC_fleur},
        {"IDC_SIZEALL", XC_fleur},         {"IDC_SIZENWSE", XC_bottom_right_corner},
        {"IDC_SIZENESW", XC_bottom_left_corner}, {"IDC_SIZEWE", XC_sb_h_double_arrow},
        {"IDC_SIZENS", XC_sb_v_double_arrow},    {"IDC_NO", XC_X_cursor},  {"IDC_HAND", XC_hand2},
        {"IDC_APPSTARTING", XC_watch},     {"IDC_HELP", XC_question_arrow}, {"IDC_ICON", XC_icon},
        {"drag-move", XC_fleur},           {"drag-copy", XC_plus},
    };
    const auto found = shapes.find(name);
    return found == shapes.end() ? XC_left_ptr : found->second;
}

// The program's name for WM_CLASS: its instance name, and the class as the name capitalised.
std::pair<std::string, std::string> ClassNames()
{
    std::string name = program_invocation_short_name ? program_invocation_short_name : "platform";
    std::string className = name;
    if (!className.empty())
        className[0] = char(std::toupper(static_cast<unsigned char>(className[0])));
    return {name, className};
}

} // namespace

X11TopLevels::X11TopLevels(X11Connection& connection, X11Images& images) : m_x(connection), m_images(images)
{
    ReadScreen();
}

X11TopLevels::~X11TopLevels()
{
    if (m_x.Lost())
        return;
    for (const auto& [hwnd, s] : m_shown)
        XDestroyWindow(m_x.display, s.window);
    for (const auto& [handle, cursor] : m_cursors)
        XFreeCursor(m_x.display, cursor);
    XFlush(m_x.display);
}

HWND X11TopLevels::WindowOf(Window window) const
{
    for (const auto& [hwnd, s] : m_shown)
        if (s.window == window)
            return hwnd;
    return nullptr;
}

Window X11TopLevels::XWindowOf(HWND hwnd) const
{
    const auto found = m_shown.find(hwnd);
    return found == m_shown.end() ? 0 : found->second.window;
}

namespace {

// A window's place on the server: its logical place mapped by the screen's scale, its size its
// surface's size.
CRect OnServer(const CRect& logical)
{
    const DeviceScale scale = DeviceScale::Screen();
    return CRect(scale.Map(logical.TopLeft()), CSize(scale.Length(logical.Width()), scale.Length(logical.Height())));
}

// A place the server gives, in logical pixels: sizes to the nearest logical pixel.
CRect FromServer(CPoint at, CSize size)
{
    const DeviceScale scale = DeviceScale::Screen();
    const auto length = [&](int device) { return int((int64_t(device) * DeviceScale::kOne + scale.Quarters() / 2) / scale.Quarters()); };
    return CRect(scale.Unmap(at), CSize(length(size.cx), length(size.cy)));
}

} // namespace

void X11TopLevels::ReadScreen()
{
    ScreenArea& area = ScreenArea::Current();
    const CSize screen = m_x.ScreenSize();
    const CRect work = m_x.WorkArea();
    area.screen = FromServer(CPoint(0, 0), screen).Size();
    area.work = FromServer(work.TopLeft(), work.Size());
}

void X11TopLevels::Create(HWND hwnd, Shown& s)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    XSetWindowAttributes attributes;
    attributes.background_pixel = WhitePixel(m_x.display, m_x.screen);
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
    s.managed = !PlacedByUs(*record);
    attributes.override_redirect = !s.managed;
    // A window made larger keeps its pixels where they were; only the new part is sent.
    attributes.bit_gravity = NorthWestGravity;
    attributes.cursor = CursorOf(m_cursor);
    s.rect = s.told = record->rect;
    const CRect device = OnServer(s.rect);
    s.window = XCreateWindow(m_x.display, m_x.root, device.left, device.top, unsigned(std::max(1, device.Width())),
                             unsigned(std::max(1, device.Height())), 0, m_x.depth, InputOutput, m_x.visual,
                             CWBackPixel | CWEventMask | CWOverrideRedirect | CWBitGravity | CWCursor, &attributes);
    s.parent = m_x.root;
    s.fresh = true;
    s.awaitingExpose = s.managed && m_x.HasWindowManager();
    if (s.managed)
        Describe(hwnd, s);
    else
        DescribePopup(hwnd, s);
    XMapWindow(m_x.display, s.window);
}

// A popup of our own still tells a desktop (a compositor, say) what it is: the title tip a
// tooltip, a combo box's list the list of a combo box, a menu's popup a menu.
void X11TopLevels::DescribePopup(HWND hwnd, const Shown& s)
{
    char className[64] = {};
    GetClassName(hwnd, className, sizeof className);
    const std::string windowClass(className);
    const Atom type = windowClass == "ComboLBox" ? m_x.atoms.netWmWindowTypeCombo
                      : windowClass == "#32768"  ? m_x.atoms.netWmWindowTypePopupMenu
                                                 : m_x.atoms.netWmWindowTypeTooltip;
    XChangeProperty(m_x.display, s.window, m_x.atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    auto [name, classHintName] = ClassNames();
    XClassHint classHint{name.data(), classHintName.data()};
    XSetClassHint(m_x.display, s.window, &classHint);
}

// What a window manager and a desktop read of a window, set before it is mapped.
void X11TopLevels::Describe(HWND hwnd, const Shown& s)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    ::Display* d = m_x.display;
    const X11Atoms& a = m_x.atoms;
    SetSizeHints(hwnd, s);

    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(d, s.window, &hints);

    auto [name, className] = ClassNames();
    XClassHint classHint{name.data(), className.data()};
    XSetClassHint(d, s.window, &classHint);

    Atom protocols[] = {a.wmDeleteWindow, a.netWmPing};
    XSetWMProtocols(d, s.window, protocols, 2);

    const long pid = long(getpid());
    XChangeProperty(d, s.window, a.netWmPid, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        char* list[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(list, 1, &machine)) {
            XSetWMClientMachine(d, s.window, &machine);
            XFree(machine.value);
        }
    }

    // A window with an owner is a dialog that stays above it; while the owner waits for it, it is
    // modal.
    const WindowRecord* owner = record->owner ? FindWindowRecord(WindowTable::Instance().Root(record->owner)) : nullptr;
    const Atom type = owner ? a.netWmWindowTypeDialog : a.netWmWindowTypeNormal;
    XChangeProperty(d, s.window, a.netWmWindowType, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    if (owner) {
        if (const Window ownerWindow = XWindowOf(owner->handle))
            XSetTransientForHint(d, s.window, ownerWindow);
        if (owner->style & WS_DISABLED)
            XChangeProperty(d, s.window, a.netWmState, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&a.netWmStateModal), 1);
    }

    // Windows draw their own frames and captions: the window manager is asked for none.
    struct {
        unsigned long flags, functions, decorations;
        long inputMode;
        unsigned long status;
    } motif = {2, 0, 0, 0, 0};
    XChangeProperty(d, s.window, a.motifWmHints, a.motifWmHints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&motif), 5);
}

// Where the window asked to be, and the sizes the person may give it: a window with a sizing
// frame no smaller than the smallest tracking size, any other the size it has.
void X11TopLevels::SetSizeHints(HWND hwnd, const Shown& s)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PMinSize | PWinGravity;
    const CRect device = OnServer(s.rect);
    hints.x = device.left;
    hints.y = device.top;
    hints.width = device.Width();
    hints.height = device.Height();
    hints.win_gravity = NorthWestGravity;
    if (record->style & WS_THICKFRAME) {
        const DeviceScale scale = DeviceScale::Screen();
        hints.min_width = scale.Length(GetSystemMetrics(SM_CXMINTRACK));
        hints.min_height = scale.Length(GetSystemMetrics(SM_CYMINTRACK));
    } else {
        hints.flags |= PMaxSize;
        hints.min_width = hints.max_width = std::max(1, device.Width());
        hints.min_height = hints.max_height = std::max(1, device.Height());
    }
    XSetWMNormalHints(m_x.display, s.window, &hints);
}

// The title in the legacy property as the standard encoding allows (Latin-1 or compound text)
// and in UTF-8 for desktops that read that, both from the plug-ins' code page.
void X11TopLevels::SetTitle(Shown& s, const std::string& title)
{
    s.title = title;
    if (!s.managed)
        return;
    std::string utf8 = Cp1251ToUtf8(title);
    char* list[] = {utf8.data()};
    XTextProperty legacy{};
    if (Xutf8TextListToTextProperty(m_x.display, list, 1, XStdICCTextStyle, &legacy) >= Success) {
        XSetWMName(m_x.display, s.window, &legacy);
        XSetWMIconName(m_x.display, s.window, &legacy);
        XFree(legacy.value);
    }
    for (Atom property : {m_x.atoms.netWmName, m_x.atoms.netWmIconName})
        XChangeProperty(m_x.display, s.window, property, m_x.atoms.utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
}

void X11TopLevels::Sync()
{
    if (m_x.Lost())
        return;
    PaintPendingWindows();
    std::vector<HWND> visible;
    for (HWND hwnd : WindowTable::Instance().TopLevel())
        if (const WindowRecord* record = FindWindowRecord(hwnd); record && (record->style & WS_VISIBLE))
            visible.push_back(hwnd);

    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (std::find(visible.begin(), visible.end(), it->first) == visible.end()) {
            XDestroyWindow(m_x.display, it->second.window);
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    // Owners first, so that a dialog made with its owner names the owner's X window.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        const HWND hwnd = *it;
        const WindowRecord* record = FindWindowRecord(hwnd);
        Shown& s = m_shown[hwnd];
        if (!s.window)
            Create(hwnd, s);
        // The window system moved or resized the window since the last look; a change that came
        // from the server itself is already where the server has it.
        if (CRect(record->rect) != s.told) {
            s.told = record->rect;
            if (s.told != s.rect) {
                s.rect = s.told;
                if (s.managed)
                    SetSizeHints(hwnd, s);
                s.asked = NextRequest(m_x.display);
                const CRect device = OnServer(s.rect);
                XMoveResizeWindow(m_x.display, s.window, device.left, device.top, unsigned(std::max(1, device.Width())),
                                  unsigned(std::max(1, device.Height())));
            }
        }
        if (record->text != s.title)
            SetTitle(s, record->text);
        if (s.awaitingExpose)
            continue;
        m_images.Refresh(hwnd, s.window, OnServer(s.rect).Size(), s.fresh ? X11Images::Picture::Whole : X11Images::Picture::Changes);
        s.fresh = false;
    }
    // Stacked as the window system stacks them, topmost last raised.
    if (visible != m_stacking) {
        for (auto it = visible.rbegin(); it != visible.rend(); ++it)
            XRaiseWindow(m_x.display, m_shown[*it].window);
        m_stacking = visible;
    }
    if (const InputState& input = InputState::Instance(); input.fronted != m_fronted) {
        m_fronted = input.fronted;
        Activate(input.active);
    }
    XFlush(m_x.display);
}

// Brings a window forward with the keyboard focus: the window manager's way when one runs, so
// that its rules (focus stealing, transients above their owners) apply.
void X11TopLevels::Activate(HWND hwnd)
{
    const auto found = m_shown.find(hwnd);
    if (found == m_shown.end() || !found->second.managed)
        return;
    const Window window = found->second.window;
    if (m_x.HasWindowManager() && m_x.ManagerSupports(m_x.atoms.netActiveWindow)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = m_x.atoms.netActiveWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1; // asked by the application
        event.xclient.data.l[1] = long(m_x.lastTime);
        XSendEvent(m_x.display, m_x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        return;
    }
    XRaiseWindow(m_x.display, window);
    XSetInputFocus(m_x.display, window, RevertToParent, CurrentTime);
}

std::optional<bool> X11TopLevels::Handle(XEvent& event)
{
    if (event.xany.window == m_x.root) {
        if (event.type == PropertyNotify) {
            const Atom changed = event.xproperty.atom;
            if (changed == m_x.atoms.netSupportingWmCheck || changed == m_x.atoms.netSupported)
                m_x.ReadWindowManager();
            else if (changed == m_x.atoms.netWorkArea)
                m_x.ReadWorkArea();
            if (changed == m_x.atoms.netWorkArea || changed == m_x.atoms.netSupportingWmCheck)
                ReadScreen();
        } else if (event.type == ConfigureNotify) {
            ReadScreen();
        }
        return false;
    }
    const HWND hwnd = WindowOf(event.xany.window);
    if (!hwnd)
        return std::nullopt;
    Shown& s = m_shown[hwnd];
    switch (event.type) {
    case Expose:
        if (s.awaitingExpose) {
            s.awaitingExpose = false;
            s.fresh = false;
            m_images.Refresh(hwnd, s.window, OnServer(s.rect).Size(), X11Images::Picture::Whole);
            return false;
        }
        m_images.Exposed(hwnd, s.window, OnServer(s.rect).Size(), event.xexpose);
        return false;
    case ReparentNotify:
        s.parent = event.xreparent.parent;
        return false;
    case ConfigureNotify: return FollowServer(hwnd, event.xconfigure);
    case FocusIn: return OnFocusIn(hwnd, event.xfocus);
    case ClientMessage: return OnClientMessage(hwnd, event.xclient);
    default: return std::nullopt;
    }
}

// Where the server says the window is now. A window manager that reparents the window tells
// of moves with a synthetic event in root coordinates; the server's own event is relative to the
// frame, so the position on the root is asked for.
bool X11TopLevels::FollowServer(HWND hwnd, const XConfigureEvent& event)
{
    Shown& s = m_shown[hwnd];
    const CSize size(event.width, event.height);
    const ConfigureNews news{event.serial, event.send_event != 0, FromServer(CPoint(event.x, event.y), size)};
    const auto placed = PlacementAfterConfigure(news, s.parent != m_x.root, s.rect, s.asked, [&]() -> std::optional<CPoint> {
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(m_x.display, s.window, m_x.root, 0, 0, &x, &y, &child))
            return std::nullopt;
        return FromServer(CPoint(x, y), size).TopLeft();
    });
    if (!placed)
        return false;
    const CRect now = placed->rect;
    s.rect = now;
    QueuePlaced(hwnd, now);
    return true;
}

// The server gave a window the keyboard focus (the window manager did, for a click or a key of
// its own). A window that waits for a dialog is never activated: the dialog comes forward.
bool X11TopLevels::OnFocusIn(HWND hwnd, const XFocusChangeEvent& event)
{
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab || event.detail == NotifyPointer ||
        event.detail == NotifyInferior)
        return false;
    return QueueFocusGiven(hwnd);
}

bool X11TopLevels::OnClientMessage(HWND hwnd, XClientMessageEvent& event)
{
    if (event.message_type != m_x.atoms.wmProtocols)
        return false;
    const Atom protocol = Atom(event.data.l[0]);
    if (protocol == m_x.atoms.netWmPing) {
        event.window = m_x.root;
        XSendEvent(m_x.display, m_x.root, False, SubstructureNotifyMask | SubstructureRedirectMask,
                   reinterpret_cast<XEvent*>(&event));
        return false;
    }
    if (protocol != m_x.atoms.wmDeleteWindow)
        return false;
    // A close box of the window manager's: a window that waits for a dialog brings the dialog
    // forward instead, as a click on it would.
    QueueCloseRequest(hwnd);
    return true;
}

BOOL X11TopLevels::BeginFrameDrag(HWND hwnd, int hit, CPoint screenPoint)
{
    const auto direction = MoveResizeDirection(hit);
    const auto found = m_shown.find(hwnd);
    if (m_x.Lost() || !direction || found == m_shown.end() || !found->second.managed || !m_x.HasWindowManager() ||
        !m_x.ManagerSupports(m_x.atoms.netWmMoveResize))
        return FALSE;
    // A button let go already made a click, not a drag: a move begun now would follow the
    // pointer with no button held.
    Window rootReturn = 0, childReturn = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned buttons = 0;
    if (!XQueryPointer(m_x.display, found->second.window, &rootReturn, &childReturn, &rootX, &rootY, &x, &y, &buttons) ||
        !(buttons & Button1Mask)) {
        InputState::Instance().SetKey(VK_LBUTTON, FALSE);
        return TRUE;
    }
    // The press that began the drag holds the pointer; the window manager takes it over from here
    // and keeps the release for itself.
    XUngrabPointer(m_x.display, m_x.lastTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = found->second.window;
    event.xclient.message_type = m_x.atoms.netWmMoveResize;
    event.xclient.format = 32;
    const CPoint device = DeviceScale::Screen().Map(screenPoint);
    event.xclient.data.l[0] = device.x;
    event.xclient.data.l[1] = device.y;
    event.xclient.data.l[2] = *direction;
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = 1;
    XSendEvent(m_x.display, m_x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(m_x.display);
    InputState::Instance().SetKey(VK_LBUTTON, FALSE);
    EventLog::Instance().Add("display: the window manager moves " + WindowTable::Describe(hwnd));
    return TRUE;
}

Cursor X11TopLevels::CursorOf(HCURSOR cursor)
{
    if (!cursor)
        return 0;
    auto& made = m_cursors[cursor];
    if (!made)
        made = XCreateFontCursor(m_x.display, FontCursorOf(CursorName(cursor)));
    return made;
}

void X11TopLevels::MenuShown(HWND popup)
{
    if (m_x.Lost())
        return;
    if (!popup) {
        XUngrabPointer(m_x.display, CurrentTime);
        XFlush(m_x.display);
        return;
    }
    // The popup is put on the server first; the pointer is then the menu's, events over our own
    // windows still reported as theirs, and a press anywhere else reported to the window that
    // owns the menu, which closes it. The owner holds the grab, as submenus come and go.
    Sync();
    Window window = XWindowOf(GetParent(popup));
    if (!window)
        window = XWindowOf(popup);
    if (!window)
        return;
    const int grabbed = XGrabPointer(m_x.display, window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                     GrabModeAsync, GrabModeAsync, None, CursorOf(m_cursor), CurrentTime);
    if (grabbed != GrabSuccess)
        EventLog::Instance().Add("display: the menu could not take the pointer (" + std::to_string(grabbed) + ")");
    XFlush(m_x.display);
}

void X11TopLevels::CursorChanged(HCURSOR cursor)
{
    m_cursor = cursor;
    if (m_x.Lost())
        return;
    const Cursor shape = CursorOf(cursor);
    for (const auto& [hwnd, s] : m_shown)
        XDefineCursor(m_x.display, s.window, shape);
    XFlush(m_x.display);
}

} // namespace platform
