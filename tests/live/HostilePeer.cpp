// Another program for the live check that breaks the rules of the clipboard and of XDND, written
// from the protocols alone. Each way of breaking them is a mode:
//
//   hostile_peer owner KIND [MB]
//     takes CLIPBOARD, lists its text types truly when asked for TARGETS, and answers a request
//     for text as KIND says: trickle (INCR, then a byte every 2.5 s), flood (INCR, then 64 KB
//     pieces for ever), dies (ends at once, the request unanswered), silent (never answers),
//     wrongtype (a 32-bit INTEGER), badutf8 (bytes that are no UTF-8), noproperty (names a
//     property it never sets), huge (a property of MB megabytes at once, 40 by default). Prints "ready" once it owns
//     CLIPBOARD and "asked TARGET" for each request; runs until it is ended.
//   hostile_peer ask COUNT keep|destroy
//     asks the owner of CLIPBOARD for its text as UTF-8 from COUNT windows of its own, then reads
//     nothing (keep) or destroys each window at once (destroy); with keep, prints "answers N:
//     whole W, pieces P, refused R" once every answer came, then waits until it is ended.
//   hostile_peer multiple PAIRS | garbage-multiple
//     asks for MULTIPLE with PAIRS pairs of UTF8_STRING and a property of its own, or with a
//     list that is no list of pairs (odd, of the wrong type, missing); prints "answered N of M"
//     or "refused" for each request.
//   hostile_peer forge WINDOW...
//     sends the owner of CLIPBOARD SelectionRequests of its own making that name each WINDOW (a
//     window id, "root", or "owner" for the owner's own window) as the requestor, for TARGETS,
//     text, MULTIPLE and TIMESTAMP; then asks for TARGETS from a window of its own, and once
//     that is answered (the owner has taken the forged requests before it), prints for each
//     WINDOW "written WINDOW" when the property the forged requests name is on it, else
//     "untouched WINDOW".
//   hostile_peer windows-of WINDOW
//     prints the id of every window the client that made WINDOW has in the window tree (its
//     range of ids, as the server gives each client one of the same size), one a line.
//   hostile_peer drag X,Y
//     starts a drag of text over the window that takes drops at the point (XdndEnter and
//     XdndPosition), prints "over WINDOW" (its id) and the answer, then reads lines from
//     standard input: "position X,Y",
//     "leave", "enter", "drop" send those messages to the same window and print the answer
//     ("status accept|refuse", "finished accept|refuse", "no answer" after 3 s, "sent" for
//     leave and enter); "end" ends.
//   hostile_peer positions COUNT X,Y [noenter]
//     sends COUNT XdndPositions at once to the window at the point (after an XdndEnter unless
//     noenter), then prints how many answers came, each within 2 s of the one before.
//   hostile_peer junk WINDOW
//     sends WINDOW window-manager messages of wrong sizes and contents and sets its and the
//     root's window-manager properties to values of wrong types and lengths; prints "sent".
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

Display* d = nullptr;

Atom A(const char* name) { return XInternAtom(d, name, False); }

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Waits for an event `match` picks, at most `milliseconds`; other events go to `other`.
bool Wait(XEvent& event, const std::function<bool(const XEvent&)>& match, int milliseconds,
          const std::function<void(XEvent&)>& other = nullptr)
{
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        while (XPending(d)) {
            XNextEvent(d, &event);
            if (match(event))
                return true;
            if (other)
                other(event);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd wait{ConnectionNumber(d), POLLIN, 0};
        poll(&wait, 1, int(left));
    }
}

Window MakeWindow()
{
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    return XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                         CWEventMask, &attributes);
}

Time ServerTime(Window window)
{
    XChangeProperty(d, window, A("HOSTILE_PEER_TIME"), XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    Wait(event, [&](const XEvent& e) { return e.type == PropertyNotify && e.xproperty.window == window; }, 5000);
    return event.xproperty.time;
}

void SendMessage(Window to, Window about, Atom type, const long data[5])
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    std::memcpy(event.xclient.data.l, data, sizeof(long) * 5);
    XSendEvent(d, to, False, NoEventMask, &event);
    XSync(d, False);
}

void Reply(const XSelectionRequestEvent& r, Atom property)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    reply.property = property;
    XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(d);
}

// ---- A clipboard owner ------------------------------------------------------------------------

int Owner(const std::string& kind, int hugeMegabytes)
{
    const Window self = MakeWindow();
    XSetSelectionOwner(d, A("CLIPBOARD"), self, ServerTime(self));
    if (XGetSelectionOwner(d, A("CLIPBOARD")) != self) {
        std::cout << "did not get the clipboard" << std::endl;
        return 1;
    }
    std::cout << "ready" << std::endl;
    const Atom utf8 = A("UTF8_STRING");
    // An incremental transfer under way: the requestor's window and property, and when the
    // next piece may go.
    Window to = 0;
    Atom property = 0;
    bool pieceWanted = false;
    auto nextPiece = Clock::now();
    const std::string bigPiece(64 * 1024, 'x');
    for (;;) {
        XEvent event;
        const int wait = to && pieceWanted ? int(std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                            nextPiece - Clock::now()).count()))
                                           : 60000;
        if (!Wait(event, [](const XEvent&) { return true; }, wait)) {
            if (to && pieceWanted) {
                const std::string piece = kind == "flood" ? bigPiece : "y";
                XChangeProperty(d, to, property, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(piece.data()), int(piece.size()));
                XFlush(d);
                pieceWanted = false;
            }
            continue;
        }
        if (event.type == PropertyNotify && event.xproperty.window == to && event.xproperty.atom == property &&
            event.xproperty.state == PropertyDelete) {
            pieceWanted = true;
            nextPiece = Clock::now() + std::chrono::milliseconds(kind == "trickle" ? 2500 : 0);
            continue;
        }
        if (event.type != SelectionRequest)
            continue;
        const XSelectionRequestEvent r = event.xselectionrequest;
        char* name = XGetAtomName(d, r.target);
        std::cout << "asked " << (name ? name : "?") << std::endl;
        if (name)
            XFree(name);
        if (r.target == A("TARGETS")) {
            const Atom targets[] = {A("TARGETS"), utf8, XA_STRING};
            XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 3);
            Reply(r, r.property);
            continue;
        }
        if (kind == "dies") {
            XCloseDisplay(d);
            std::_Exit(0);
        }
        if (kind == "silent")
            continue;
        if (kind == "noproperty") {
            Reply(r, r.property);
        } else if (kind == "wrongtype") {
            const long numbers[] = {1, 2, 3};
            XChangeProperty(d, r.requestor, r.property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(numbers), 3);
            Reply(r, r.property);
        } else if (kind == "badutf8") {
            const char bytes[] = "ok \xff\xfe\xc3( \xe2\x82 \xf0\x9f\x98 end";
            XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes), int(sizeof bytes - 1));
            Reply(r, r.property);
        } else if (kind == "huge") {
            // In as few appends as the server takes (a request carries at most 16 MB).
            const std::string all(std::size_t(hugeMegabytes) << 20, 'h');
            XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace, nullptr, 0);
            for (std::size_t at = 0; at < all.size(); at += 14000000)
                XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeAppend,
                                reinterpret_cast<const unsigned char*>(all.data() + at),
                                int(std::min<std::size_t>(14000000, all.size() - at)));
            Reply(r, r.property);
        } else {
            // trickle and flood: INCR, the pieces as the requestor deletes each.
            to = r.requestor;
            property = r.property;
            pieceWanted = false;
            XSelectInput(d, to, PropertyChangeMask);
            const long size = 1000;
            XChangeProperty(d, to, property, A("INCR"), 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
            Reply(r, property);
        }
    }
}

// ---- Requestors -------------------------------------------------------------------------------

int Ask(int count, bool keep)
{
    std::vector<Window> windows;
    const Time time = ServerTime(windows.emplace_back(MakeWindow()));
    for (int i = 1; i < count; ++i)
        windows.push_back(MakeWindow());
    for (const Window window : windows) {
        XConvertSelection(d, A("CLIPBOARD"), A("UTF8_STRING"), A("HOSTILE_TEXT"), window, time);
        if (!keep)
            XDestroyWindow(d, window);
    }
    XSync(d, False);
    if (!keep) {
        std::cout << "asked " << count << std::endl;
        return 0;
    }
    int answers = 0, whole = 0, pieces = 0, refused = 0;
    XEvent event;
    while (answers < count && Wait(event, [](const XEvent& e) { return e.type == SelectionNotify; }, 20000)) {
        ++answers;
        if (event.xselection.property == None) {
            ++refused;
            continue;
        }
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Only the type: the text itself is never read.
        XGetWindowProperty(d, event.xselection.requestor, event.xselection.property, 0, 0, False, AnyPropertyType, &type,
                           &format, &items, &after, &data);
        if (data)
            XFree(data);
        ++(type == A("INCR") ? pieces : whole);
    }
    std::cout << "answers " << answers << ": whole " << whole << ", pieces " << pieces << ", refused " << refused << std::endl;
    // The transfers stay unread until the peer is ended.
    for (;;)
        pause();
}

void AskMultiple(Window window, Time time, const std::vector<long>& list, Atom type, int format, const char* what)
{
    const Atom property = A("HOSTILE_PAIRS");
    if (format)
        XChangeProperty(d, window, property, type, format, PropModeReplace, reinterpret_cast<const unsigned char*>(list.data()),
                        int(list.size()));
    else
        XDeleteProperty(d, window, property);
    XConvertSelection(d, A("CLIPBOARD"), A("MULTIPLE"), property, window, time);
    XEvent event;
    if (!Wait(event, [](const XEvent& e) { return e.type == SelectionNotify; }, 20000)) {
        std::cout << what << ": no answer" << std::endl;
        return;
    }
    if (event.xselection.property == None) {
        std::cout << what << ": refused" << std::endl;
        return;
    }
    Atom actual = 0;
    int actualFormat = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, window, property, 0, 1 << 20, False, AnyPropertyType, &actual, &actualFormat, &items, &after, &data);
    int answered = 0;
    if (data && actualFormat == 32)
        for (unsigned long i = 1; i < items; i += 2)
            answered += reinterpret_cast<long*>(data)[i] != None;
    if (data)
        XFree(data);
    std::cout << what << ": answered " << answered << " of " << items / 2 << std::endl;
}

int Multiple(int pairs)
{
    const Window window = MakeWindow();
    const Time time = ServerTime(window);
    std::vector<long> list;
    for (int i = 0; i < pairs; ++i) {
        list.push_back(long(A("UTF8_STRING")));
        list.push_back(long(A(("HOSTILE_" + std::to_string(i)).c_str())));
    }
    AskMultiple(window, time, list, A("ATOM_PAIR"), 32, "multiple");
    return 0;
}

int GarbageMultiple()
{
    const Window window = MakeWindow();
    const Time time = ServerTime(window);
    const std::vector<long> odd{long(A("UTF8_STRING")), long(A("HOSTILE_A")), long(A("TARGETS"))};
    AskMultiple(window, time, odd, A("ATOM_PAIR"), 32, "odd list");
    const std::vector<long> junk{0x7fffffff, -1, 0, 12345};
    AskMultiple(window, time, junk, A("ATOM_PAIR"), 32, "junk atoms");
    AskMultiple(window, time, odd, XA_INTEGER, 32, "wrong type");
    const std::vector<long> bytes{0x41414141};
    AskMultiple(window, time, bytes, A("ATOM_PAIR"), 8, "wrong format");
    AskMultiple(window, time, {}, A("ATOM_PAIR"), 0, "no list");
    return 0;
}

int Forge(const std::vector<Window>& victims)
{
    const Window owner = XGetSelectionOwner(d, A("CLIPBOARD"));
    if (!owner) {
        std::cout << "nobody owns the clipboard" << std::endl;
        return 1;
    }
    for (const Window victim : victims)
        for (const char* target : {"TARGETS", "UTF8_STRING", "MULTIPLE", "TIMESTAMP"}) {
            XSelectionRequestEvent request{};
            request.type = SelectionRequest;
            request.owner = owner;
            request.requestor = victim;
            request.selection = A("CLIPBOARD");
            request.target = A(target);
            request.property = A("HOSTILE_FORGED");
            request.time = CurrentTime;
            XSendEvent(d, owner, False, NoEventMask, reinterpret_cast<XEvent*>(&request));
        }
    // The owner answers its requests in turn: what it did with the forged ones is on the server
    // before the answer to this one comes.
    const Window self = MakeWindow();
    XConvertSelection(d, A("CLIPBOARD"), A("TARGETS"), A("HOSTILE_CONTROL"), self, CurrentTime);
    XEvent event;
    if (!Wait(event, [&](const XEvent& e) { return e.type == SelectionNotify && e.xselection.requestor == self; }, 10000)) {
        std::cout << "the owner did not answer" << std::endl;
        return 1;
    }
    for (const Window victim : victims) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, victim, A("HOSTILE_FORGED"), 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                           &data);
        if (data)
            XFree(data);
        std::cout << (type != None ? "written 0x" : "untouched 0x") << std::hex << victim << std::dec << std::endl;
    }
    return 0;
}

int WindowsOf(Window window)
{
    const unsigned long mask = xcb_get_setup(XGetXCBConnection(d))->resource_id_mask;
    std::vector<Window> pending{DefaultRootWindow(d)};
    while (!pending.empty()) {
        const Window at = pending.back();
        pending.pop_back();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, at, &root, &parent, &children, &count))
            continue;
        for (unsigned int i = 0; i < count; ++i) {
            if ((children[i] & ~mask) == (window & ~mask))
                std::cout << "0x" << std::hex << children[i] << std::dec << '\n';
            pending.push_back(children[i]);
        }
        if (children)
            XFree(children);
    }
    std::cout << std::flush;
    return 0;
}

// ---- XDND -------------------------------------------------------------------------------------

Window AwareAt(int x, int y)
{
    Window window = DefaultRootWindow(d);
    for (int depth = 0; depth < 16; ++depth) {
        int cx = 0, cy = 0;
        Window child = None;
        if (!XTranslateCoordinates(d, DefaultRootWindow(d), window, x, y, &cx, &cy, &child) || child == None)
            return 0;
        window = child;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, window, A("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data);
        if (data)
            XFree(data);
        if (type == XA_ATOM && count == 1)
            return window;
    }
    return 0;
}

struct Drag {
    Window self = 0, target = 0;
    Time time = 0;

    void Enter()
    {
        const long data[5] = {long(self), 5L << 24, long(A("UTF8_STRING")), 0, 0};
        SendMessage(target, target, A("XdndEnter"), data);
    }
    void Position(int x, int y)
    {
        const long data[5] = {long(self), 0, long(x) << 16 | y, long(time), long(A("XdndActionCopy"))};
        SendMessage(target, target, A("XdndPosition"), data);
    }
    // Prints the answer to the last message of type `answer`, serving the text meanwhile.
    void Answer(const char* answer)
    {
        XEvent event;
        const bool came = Wait(
            event, [&](const XEvent& e) { return e.type == ClientMessage && e.xclient.message_type == A(answer); }, 3000,
            [](XEvent& e) {
                if (e.type == SelectionRequest) {
                    const char text[] = "77";
                    XChangeProperty(d, e.xselectionrequest.requestor, e.xselectionrequest.property, e.xselectionrequest.target,
                                    8, PropModeReplace, reinterpret_cast<const unsigned char*>(text), 2);
                    Reply(e.xselectionrequest, e.xselectionrequest.property);
                }
            });
        if (!came)
            std::cout << "no answer" << std::endl;
        else
            std::cout << (std::string(answer) == "XdndStatus" ? "status " : "finished ")
                      << ((event.xclient.data.l[1] & 1) ? "accept" : "refuse") << std::endl;
    }
};

int DragOver(int x, int y)
{
    Drag drag;
    drag.self = MakeWindow();
    drag.time = ServerTime(drag.self);
    XSetSelectionOwner(d, A("XdndSelection"), drag.self, drag.time);
    drag.target = AwareAt(x, y);
    if (!drag.target) {
        std::cout << "nobody takes drops there" << std::endl;
        return 1;
    }
    std::cout << "over " << drag.target << std::endl;
    drag.Enter();
    drag.Position(x, y);
    drag.Answer("XdndStatus");
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("position ", 0) == 0) {
            drag.Position(std::atoi(line.c_str() + 9), std::atoi(line.c_str() + line.find(',') + 1));
            drag.Answer("XdndStatus");
        } else if (line == "leave" || line == "enter") {
            const long data[5] = {long(drag.self), line == "enter" ? 5L << 24 : 0, line == "enter" ? long(A("UTF8_STRING")) : 0,
                                  0, 0};
            SendMessage(drag.target, drag.target, A(line == "enter" ? "XdndEnter" : "XdndLeave"), data);
            std::cout << "sent" << std::endl;
        } else if (line == "drop") {
            const long data[5] = {long(drag.self), 0, long(drag.time), 0, 0};
            SendMessage(drag.target, drag.target, A("XdndDrop"), data);
            drag.Answer("XdndFinished");
        } else if (line == "end") {
            break;
        }
    }
    return 0;
}

int Positions(int count, int x, int y, bool enter)
{
    Drag drag;
    drag.self = MakeWindow();
    drag.time = ServerTime(drag.self);
    drag.target = AwareAt(x, y);
    if (!drag.target) {
        std::cout << "nobody takes drops there" << std::endl;
        return 1;
    }
    if (enter)
        drag.Enter();
    for (int i = 0; i < count; ++i) {
        const long data[5] = {long(drag.self), 0, long(x + i % 7) << 16 | y, long(drag.time), long(A("XdndActionCopy"))};
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = drag.target;
        event.xclient.message_type = A("XdndPosition");
        event.xclient.format = 32;
        std::memcpy(event.xclient.data.l, data, sizeof data);
        XSendEvent(d, drag.target, False, NoEventMask, &event);
    }
    XSync(d, False);
    int answers = 0;
    XEvent event;
    while (Wait(event, [](const XEvent& e) { return e.type == ClientMessage; }, 2000))
        ++answers;
    const long leave[5] = {long(drag.self), 0, 0, 0, 0};
    SendMessage(drag.target, drag.target, A("XdndLeave"), leave);
    std::cout << "answers " << answers << std::endl;
    return 0;
}

// ---- The window manager's messages and properties -------------------------------------------

int Junk(Window victim)
{
    const Window root = DefaultRootWindow(d);
    const long junk[5] = {0x7fffffff, -1, 0, long(victim), 12345};
    for (const char* type : {"WM_PROTOCOLS", "_NET_WM_PING", "_NET_WM_STATE", "_NET_ACTIVE_WINDOW", "_NET_CLOSE_WINDOW",
                             "_NET_WM_MOVERESIZE", "XdndStatus", "XdndFinished", "WM_CHANGE_STATE"}) {
        SendMessage(victim, victim, A(type), junk);
        long ping[5] = {long(A("_NET_WM_PING")), 0, long(root), 0, 0};
        SendMessage(victim, victim, A(type), ping);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = victim;
        event.xclient.message_type = A(type);
        event.xclient.format = 8;
        std::memset(event.xclient.data.b, 0xff, sizeof event.xclient.data.b);
        XSendEvent(d, victim, False, NoEventMask, &event);
    }
    const unsigned char bytes[] = {0xff, 0xfe, 0x00, 0x41};
    const long one = 1;
    for (const char* name : {"WM_STATE", "_NET_FRAME_EXTENTS", "_NET_WM_STATE", "XdndAware", "XdndProxy", "WM_PROTOCOLS"}) {
        XChangeProperty(d, victim, A(name), XA_STRING, 8, PropModeReplace, bytes, sizeof bytes);
        XChangeProperty(d, victim, A(name), XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&one), 1);
    }
    for (const char* name : {"_NET_WORKAREA", "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK"}) {
        XChangeProperty(d, root, A(name), XA_STRING, 8, PropModeReplace, bytes, sizeof bytes);
        XChangeProperty(d, root, A(name), name[5] == 'W' ? XA_CARDINAL : XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&one), 1);
        XDeleteProperty(d, root, A(name));
    }
    XSync(d, False);
    std::cout << "sent" << std::endl;
    return 0;
}

std::pair<int, int> PointOf(const std::string& text)
{
    return {std::atoi(text.c_str()), std::atoi(text.c_str() + text.find(',') + 1)};
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    d = XOpenDisplay(nullptr);
    if (!d) {
        std::cerr << "hostile_peer: no X display\n";
        return 2;
    }
    // Its own rudeness may meet windows that are gone; that is no reason to stop.
    XSetErrorHandler(&IgnoreErrors);
    const std::string mode = args.empty() ? "" : args[0];
    if (mode == "owner" && (args.size() == 2 || args.size() == 3))
        return Owner(args[1], args.size() == 3 ? std::atoi(args[2].c_str()) : 40);
    if (mode == "ask" && args.size() == 3)
        return Ask(std::atoi(args[1].c_str()), args[2] == "keep");
    if (mode == "multiple" && args.size() == 2)
        return Multiple(std::atoi(args[1].c_str()));
    if (mode == "garbage-multiple")
        return GarbageMultiple();
    if (mode == "forge" && args.size() >= 2) {
        std::vector<Window> victims;
        for (std::size_t i = 1; i < args.size(); ++i)
            victims.push_back(args[i] == "root"    ? DefaultRootWindow(d)
                              : args[i] == "owner" ? XGetSelectionOwner(d, A("CLIPBOARD"))
                                                   : Window(std::strtoul(args[i].c_str(), nullptr, 0)));
        return Forge(victims);
    }
    if (mode == "windows-of" && args.size() == 2)
        return WindowsOf(Window(std::strtoul(args[1].c_str(), nullptr, 0)));
    if (mode == "drag" && args.size() == 2) {
        const auto [x, y] = PointOf(args[1]);
        return DragOver(x, y);
    }
    if (mode == "positions" && args.size() >= 3) {
        const auto [x, y] = PointOf(args[2]);
        return Positions(std::atoi(args[1].c_str()), x, y, !(args.size() > 3 && args[3] == "noenter"));
    }
    if (mode == "junk" && args.size() == 2)
        return Junk(Window(std::strtoul(args[1].c_str(), nullptr, 0)));
    std::cerr << "usage: hostile_peer owner KIND [MB] | ask COUNT keep|destroy | multiple PAIRS | garbage-multiple | forge WINDOW..."
                 " | windows-of WINDOW | drag X,Y | positions COUNT X,Y [noenter] | junk WINDOW\n";
    return 2;
}
