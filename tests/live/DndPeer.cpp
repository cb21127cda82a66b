// Another program for the live check's drag and drop (XDND version 5), as small as the protocol
// allows, written from the protocol alone so that it checks refhost and not itself.
//
//   dnd_peer target X Y WIDTH HEIGHT [copy|move]
//     shows a window that takes drops of text, answers every move with the action given
//     (copy by default), prints "ready" once it is up, and after a drop prints
//     "dropped ACTION as TYPE, asked ACTION" (the action given, and the one the source asked
//     for last) and the text (UTF-8, as received) to standard output, then ends.
//   dnd_peer source TEXT X,Y [X,Y ...] [copy|move] [hold=SECONDS] [uri-list]
//     drags TEXT (UTF-8) over the points on the screen, asking for the action given, prints
//     "status X,Y accept|refuse" for each answer, waits over the last point as long as asked,
//     drops there when it was accepted and prints "finished accept|refuse ACTION" (or "left"
//     when it was not), then ends. With uri-list, TEXT is a list of URIs (one a line, as a file
//     manager drags files) offered as text/uri-list first, and as UTF-8 text too.
//
// Either ends with status 1 when the other side does not answer within 20 seconds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

Display* d = nullptr;
Window self = 0;
bool uriList = false; // the text dragged is a list of files (text/uri-list)

Atom A(const char* name) { return XInternAtom(d, name, False); }

std::string NameOf(Atom atom)
{
    if (!atom)
        return "none";
    char* name = XGetAtomName(d, atom);
    std::string text = name ? name : "?";
    if (name)
        XFree(name);
    return text;
}

// Waits for an event `match` picks, at most 20 seconds; other events are handed to `other`.
bool Wait(XEvent& event, const std::function<bool(const XEvent&)>& match,
          const std::function<void(XEvent&)>& other = nullptr)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        while (XPending(d)) {
            XNextEvent(d, &event);
            if (match(event))
                return true;
            if (other)
                other(event);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd wait{ConnectionNumber(d), POLLIN, 0};
        poll(&wait, 1, int(left));
    }
}

void Send(Window to, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    long data[5] = {l0, l1, l2, l3, l4};
    std::memcpy(event.xclient.data.l, data, sizeof data);
    XSendEvent(d, to, False, NoEventMask, &event);
    // The server is to have taken each message before the peer goes on (or ends, right after its
    // last one).
    XSync(d, False);
}

Window MakeWindow(int x, int y, int w, int h, bool shown)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0xC0E0C0;
    attributes.event_mask = PropertyChangeMask | StructureNotifyMask;
    const Window window = XCreateWindow(d, DefaultRootWindow(d), x, y, unsigned(w), unsigned(h), 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask,
                                        &attributes);
    if (shown) {
        XMapRaised(d, window);
        XEvent event;
        Wait(event, [&](const XEvent& e) { return e.type == MapNotify && e.xmap.window == window; });
    }
    return window;
}

int Target(int x, int y, int w, int h, const std::string& answer)
{
    self = MakeWindow(x, y, w, h, false);
    const long version = 5;
    XChangeProperty(d, self, A("XdndAware"), XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&version), 1);
    XMapRaised(d, self);
    XEvent event;
    Wait(event, [&](const XEvent& e) { return e.type == MapNotify && e.xmap.window == self; });
    std::cout << "ready" << std::endl;
    const Atom action = A(answer == "move" ? "XdndActionMove" : "XdndActionCopy");
    Window source = 0;
    std::string asked = "nothing";
    for (;;) {
        if (!Wait(event, [&](const XEvent& e) { return e.type == ClientMessage && e.xclient.window == self; })) {
            std::cout << "no drop came" << std::endl;
            return 1;
        }
        const XClientMessageEvent& m = event.xclient;
        const std::string type = NameOf(m.message_type);
        if (type == "XdndEnter") {
            source = Window(m.data.l[0]);
        } else if (type == "XdndPosition" && Window(m.data.l[0]) == source) {
            const std::string name = NameOf(Atom(m.data.l[4]));
            asked = name == "XdndActionMove" ? "move" : name == "XdndActionCopy" ? "copy" : name;
            Send(source, A("XdndStatus"), long(self), 1 | 2, 0, 0, long(action));
        } else if (type == "XdndDrop" && Window(m.data.l[0]) == source) {
            const Atom property = A("DND_PEER_TEXT");
            XConvertSelection(d, A("XdndSelection"), A("UTF8_STRING"), property, self, Time(m.data.l[2]));
            XEvent answerEvent;
            if (!Wait(answerEvent, [&](const XEvent& e) { return e.type == SelectionNotify; }) ||
                answerEvent.xselection.property == None) {
                std::cout << "no text came" << std::endl;
                Send(source, A("XdndFinished"), long(self), 0, 0, 0, 0);
                return 1;
            }
            Atom actual = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(d, self, property, 0, 0x1FFFFFFF, True, AnyPropertyType, &actual, &format, &count, &after, &data);
            std::cout << "dropped " << (answer == "move" ? "move" : "copy") << " as " << NameOf(actual) << ", asked "
                      << asked << "\n"
                      << std::string(reinterpret_cast<const char*>(data), count) << std::endl;
            if (data)
                XFree(data);
            Send(source, A("XdndFinished"), long(self), 1, long(action), 0, 0);
            return 0;
        } else if (type == "XdndLeave") {
            source = 0;
        }
    }
}

// The window that takes drops under a point: from the root down, the first that says so.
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

// Answers the target's requests for the dragged text.
void Serve(XEvent& event, const std::string& text)
{
    if (event.type != SelectionRequest)
        return;
    const XSelectionRequestEvent& r = event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    reply.property = None;
    if (r.target == A("TARGETS")) {
        const Atom targets[] = {A("TARGETS"), A("UTF8_STRING"), A("text/uri-list")};
        XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(targets),
                        uriList ? 3 : 2);
        reply.property = r.property;
    } else if (r.target == A("UTF8_STRING") || r.target == A("text/plain;charset=utf-8") ||
               (uriList && r.target == A("text/uri-list"))) {
        XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
        reply.property = r.property;
    }
    XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(d);
}

int Source(const std::string& text, const std::vector<std::pair<int, int>>& points, const std::string& asked, int hold)
{
    self = MakeWindow(-10, -10, 1, 1, false);
    // The server's time, from a change of a property of our own.
    XChangeProperty(d, self, A("DND_PEER_TIME"), XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    Wait(event, [&](const XEvent& e) { return e.type == PropertyNotify && e.xproperty.window == self; });
    const Time time = event.xproperty.time;
    XSetSelectionOwner(d, A("XdndSelection"), self, time);
    const Atom action = A(asked == "move" ? "XdndActionMove" : "XdndActionCopy");
    const auto serve = [&](XEvent& e) { Serve(e, text); };
    Window target = 0;
    bool accepted = false;
    for (const auto& [x, y] : points) {
        const Window under = AwareAt(x, y);
        if (under != target) {
            if (target)
                Send(target, A("XdndLeave"), long(self), 0, 0, 0, 0);
            target = under;
            if (target && uriList)
                Send(target, A("XdndEnter"), long(self), 5L << 24, long(A("text/uri-list")), long(A("UTF8_STRING")), 0);
            else if (target)
                Send(target, A("XdndEnter"), long(self), 5L << 24, long(A("UTF8_STRING")), long(A("text/plain;charset=utf-8")), 0);
        }
        if (!target) {
            std::cout << "status " << x << "," << y << " nobody" << std::endl;
            accepted = false;
            continue;
        }
        Send(target, A("XdndPosition"), long(self), 0, long(x) << 16 | y, long(time), long(action));
        if (!Wait(event, [&](const XEvent& e) {
                return e.type == ClientMessage && e.xclient.message_type == A("XdndStatus");
            }, serve)) {
            std::cout << "no status came" << std::endl;
            return 1;
        }
        accepted = event.xclient.data.l[1] & 1;
        std::cout << "status " << x << "," << y << " " << (accepted ? "accept " + NameOf(Atom(event.xclient.data.l[4])) : "refuse")
                  << std::endl;
    }
    if (hold > 0) {
        // Over the last point for a while, still answering whatever the target asks.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(hold);
        while (std::chrono::steady_clock::now() < until) {
            while (XPending(d)) {
                XNextEvent(d, &event);
                Serve(event, text);
            }
            pollfd wait{ConnectionNumber(d), POLLIN, 0};
            poll(&wait, 1, 50);
        }
    }
    if (!target || !accepted) {
        if (target)
            Send(target, A("XdndLeave"), long(self), 0, 0, 0, 0);
        std::cout << "left" << std::endl;
        return 0;
    }
    Send(target, A("XdndDrop"), long(self), 0, long(time), 0, 0);
    if (!Wait(event, [&](const XEvent& e) {
            return e.type == ClientMessage && e.xclient.message_type == A("XdndFinished");
        }, serve)) {
        std::cout << "no finish came" << std::endl;
        return 1;
    }
    const bool done = event.xclient.data.l[1] & 1;
    std::cout << "finished " << (done ? "accept " + NameOf(Atom(event.xclient.data.l[2])) : "refuse") << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    d = XOpenDisplay(nullptr);
    if (!d) {
        std::cerr << "dnd_peer: no X display\n";
        return 2;
    }
    if (args.size() >= 5 && args[0] == "target")
        return Target(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()), std::atoi(args[3].c_str()),
                      std::atoi(args[4].c_str()), args.size() > 5 ? args[5] : "copy");
    if (args.size() >= 3 && args[0] == "source") {
        std::vector<std::pair<int, int>> points;
        std::string asked = "copy";
        int hold = 0;
        for (std::size_t i = 2; i < args.size(); ++i) {
            const auto comma = args[i].find(',');
            if (args[i].rfind("hold=", 0) == 0)
                hold = std::atoi(args[i].c_str() + 5);
            else if (args[i] == "uri-list")
                uriList = true;
            else if (comma == std::string::npos)
                asked = args[i];
            else
                points.emplace_back(std::atoi(args[i].c_str()), std::atoi(args[i].c_str() + comma + 1));
        }
        return Source(args[1], points, asked, hold);
    }
    std::cerr << "usage: dnd_peer target X Y WIDTH HEIGHT [copy|move] | dnd_peer source TEXT X,Y... [copy|move] [hold=SECONDS] "
                 "[uri-list]\n";
    return 2;
}
