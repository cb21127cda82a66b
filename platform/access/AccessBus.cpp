// The accessibility bus over sd-bus. Sections: paths; the status on the session bus; what a node
// answers to; joining the bus; events. Each interface's handlers live in a file of their own
// (AccessBusText.cpp, AccessBusTable.cpp, ...), sharing AccessBusInterface.h.
//
// Every handler only reads the windows or queues input: a request never runs a command, opens a
// dialog or waits, so the loop that serves the bus is never entered twice.
#include "AccessBus.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "../win/EventLog.h"
#include "../win/WinApi.h"
#include "AccessBusInterface.h"

namespace platform::access {

namespace {

using namespace bus;

// How long a call of the program's own (the registry's Embed) may go unanswered.
constexpr uint64_t kCallTimeoutUs = 5'000'000;

} // namespace

// Paths.

std::string PathOf(const Node& node)
{
    char buffer[128];
    switch (node.kind) {
    case Node::Kind::Application: return kRootPath;
    case Node::Kind::Window: std::snprintf(buffer, sizeof buffer, "%s/w%jx", kPrefix, uintmax_t(uintptr_t(node.window))); break;
    case Node::Kind::Text: std::snprintf(buffer, sizeof buffer, "%s/w%jx/t", kPrefix, uintmax_t(uintptr_t(node.window))); break;
    case Node::Kind::Item:
        std::snprintf(buffer, sizeof buffer, "%s/w%jx/i%jx", kPrefix, uintmax_t(uintptr_t(node.window)), uintmax_t(node.item));
        break;
    case Node::Kind::Cell:
        std::snprintf(buffer, sizeof buffer, "%s/w%jx/c%d_%d", kPrefix, uintmax_t(uintptr_t(node.window)), node.Row(), node.col);
        break;
    case Node::Kind::MenuBar: std::snprintf(buffer, sizeof buffer, "%s/w%jx/b", kPrefix, uintmax_t(uintptr_t(node.window))); break;
    case Node::Kind::MenuItem:
        std::snprintf(buffer, sizeof buffer, "%s/w%jx/m%jx_%d", kPrefix, uintmax_t(uintptr_t(node.window)), uintmax_t(node.item),
                      node.col);
        break;
    }
    return buffer;
}

std::optional<Node> NodeOfPath(const std::string& path)
{
    if (path == kRootPath)
        return Node::Application();
    const std::string prefix = std::string(kPrefix) + "/w";
    if (path.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const char* at = path.c_str() + prefix.size();
    char* end = nullptr;
    const uintmax_t handle = std::strtoumax(at, &end, 16);
    if (end == at)
        return std::nullopt;
    const HWND hwnd = reinterpret_cast<HWND>(uintptr_t(handle));
    if (!IsWindow(hwnd))
        return std::nullopt;
    Node node = Node::Of(hwnd);
    if (*end == '\0')
        return node;
    if (std::strcmp(end, "/t") == 0)
        node = Node::TextOf(hwnd);
    else if (std::strcmp(end, "/b") == 0)
        node = Node::MenuBarOf(hwnd, GetMenu(hwnd));
    else if (std::strncmp(end, "/i", 2) == 0) {
        char* stop = nullptr;
        node = Node::ItemOf(hwnd, int64_t(std::strtoumax(end + 2, &stop, 16)));
        if (*stop)
            return std::nullopt;
    } else if (int row = 0, col = 0, used = 0; std::sscanf(end, "/c%d_%d%n", &row, &col, &used) == 2 && end[used] == '\0')
        node = Node::CellOf(hwnd, row, col);
    else if (uintmax_t menu = 0; std::sscanf(end, "/m%jx_%d%n", &menu, &col, &used) == 2 && end[used] == '\0')
        node = Node::MenuItemOf(hwnd, reinterpret_cast<HMENU>(uintptr_t(menu)), col);
    else
        return std::nullopt;
    return Exists(node) ? std::optional(node) : std::nullopt;
}

// The status on the session bus.

struct AccessStatus::Signals {
    static int Changed(sd_bus_message*, void* self, sd_bus_error*)
    {
        // A change is read again whole rather than from the signal, which may name one property.
        static_cast<AccessStatus*>(self)->ReadStatus();
        return 0;
    }
};

std::unique_ptr<AccessStatus> AccessStatus::Open()
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return nullptr;
    std::unique_ptr<AccessStatus> status(new AccessStatus());
    status->m_bus = bus;
    // The accessibility service may start later; it then tells its status as it appears.
    if (sd_bus_add_match(bus, nullptr,
                         "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',interface='org.freedesktop.DBus."
                         "Properties',member='PropertiesChanged'",
                         &AccessStatus::Signals::Changed, status.get()) < 0 ||
        sd_bus_add_match(bus, nullptr,
                         "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.a11y.Bus'",
                         &AccessStatus::Signals::Changed, status.get()) < 0)
        return nullptr;
    status->ReadStatus();
    status->m_changed = false;
    return status;
}

AccessStatus::~AccessStatus() { sd_bus_flush_close_unref(m_bus); }

int AccessStatus::Descriptor() const { return sd_bus_get_fd(m_bus); }

// Asking an absent service for its properties would start it; a program that only watches asks
// only a service that runs.
void AccessStatus::ReadStatus()
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int owned = 0;
    if (sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                           &error, &reply, "s", "org.a11y.Bus") >= 0)
        sd_bus_message_read(reply, "b", &owned);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    const bool was = Enabled();
    m_enabled = m_screenReader = false;
    if (owned) {
        int enabled = 0, reader = 0;
        if (sd_bus_get_property_trivial(m_bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status", "IsEnabled", &error, 'b',
                                        &enabled) >= 0)
            m_enabled = enabled;
        sd_bus_error_free(&error);
        if (sd_bus_get_property_trivial(m_bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status", "ScreenReaderEnabled",
                                        &error, 'b', &reader) >= 0)
            m_screenReader = reader;
        sd_bus_error_free(&error);
    }
    m_changed = m_changed || was != Enabled();
}

bool AccessStatus::Process()
{
    while (sd_bus_process(m_bus, nullptr) > 0) {
    }
    return std::exchange(m_changed, false);
}

bool AccessStatus::Lost() const { return sd_bus_is_open(m_bus) <= 0; }

std::string AccessStatus::BusAddress()
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    std::string address;
    const char* text = nullptr;
    if (sd_bus_call_method(m_bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", &error, &reply, "") >= 0 &&
        sd_bus_message_read(reply, "s", &text) >= 0 && text)
        address = text;
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return address;
}

// What a node answers to.

bool bus::Implements(const Node& node, const char* interface)
{
    if (!interface)
        return true;
    const std::string name = interface;
    if (name == "org.a11y.atspi.Accessible")
        return true;
    if (name == "org.a11y.atspi.Application")
        return node.kind == Node::Kind::Application;
    if (name == "org.a11y.atspi.Component")
        return node.kind != Node::Kind::Application;
    if (name == "org.a11y.atspi.Action")
        return !ActionsOf(node).empty();
    if (name == "org.a11y.atspi.Text")
        return HasText(node);
    if (name == "org.a11y.atspi.EditableText")
        return IsEditableText(node);
    if (name == "org.a11y.atspi.Table")
        return TableOfNode(node) != nullptr;
    if (name == "org.a11y.atspi.TableCell")
        return node.kind == Node::Kind::Cell;
    if (name == "org.a11y.atspi.Selection")
        return HasSelection(node);
    if (name == "org.a11y.atspi.Value")
        return ValueOf(node).has_value();
    return false;
}

struct AccessBus::Handlers : HandlerBase {
    static int Find(sd_bus*, const char* path, const char* interface, void* self, void** found, sd_bus_error*)
    {
        const std::optional<Node> node = NodeOfPath(path);
        if (!node || !Implements(*node, interface))
            return 0;
        *found = self;
        return 1;
    }

    // The cache of objects that clients may fill at once: empty, so they ask for what they need.
    static int GetItems(sd_bus_message* m, void*, sd_bus_error*)
    {
        return Reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "a((so)(so)(so)iiassusau)", 0); });
    }

    static int Embedded(sd_bus_message* reply, void* self, sd_bus_error*)
    {
        AccessBus& bus = Bus(self);
        const char* name = nullptr;
        const char* path = nullptr;
        if (sd_bus_message_is_method_error(reply, nullptr)) {
            const sd_bus_error* error = sd_bus_message_get_error(reply);
            EventLog::Instance().Add(std::string("accessibility: the registry refused the application: ") +
                                     (error && error->message ? error->message : "no reason given"));
            return 0;
        }
        if (sd_bus_message_read(reply, "(so)", &name, &path) >= 0 && name && path) {
            bus.m_desktopName = name;
            bus.m_desktopPath = path;
        }
        return 0;
    }
};

namespace {

using H = AccessBus::Handlers;

const sd_bus_vtable kCache[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", H::GetItems, 0),
    SD_BUS_VTABLE_END};

struct Interface {
    const char* name;
    const sd_bus_vtable* vtable;
};
const Interface kInterfaces[] = {
    {"org.a11y.atspi.Accessible", kAccessible}, {"org.a11y.atspi.Application", kApplication},
    {"org.a11y.atspi.Component", kComponent},   {"org.a11y.atspi.Action", kAction},
    {"org.a11y.atspi.Text", kText},             {"org.a11y.atspi.EditableText", kEditableText},
    {"org.a11y.atspi.Table", kTable},           {"org.a11y.atspi.TableCell", kTableCell},
    {"org.a11y.atspi.Selection", kSelection},     {"org.a11y.atspi.Value", kValue},
};

} // namespace

// Joining the bus.

std::unique_ptr<AccessBus> AccessBus::Connect(const std::string& address, std::string* problem)
{
    auto fail = [problem](const std::string& what, int r) {
        if (problem)
            *problem = what + ": " + std::strerror(-r);
        return nullptr;
    };
    std::unique_ptr<AccessBus> bus(new AccessBus());
    int r = sd_bus_new(&bus->m_bus);
    if (r < 0)
        return fail("cannot make a bus connection", r);
    if ((r = sd_bus_set_address(bus->m_bus, address.c_str())) < 0 || (r = sd_bus_set_bus_client(bus->m_bus, 1)) < 0 ||
        (r = sd_bus_start(bus->m_bus)) < 0)
        return fail("cannot join the accessibility bus at " + address, r);
    for (const Interface& interface : kInterfaces)
        if ((r = sd_bus_add_fallback_vtable(bus->m_bus, nullptr, kPrefix, interface.name, interface.vtable, &Handlers::Find,
                                            bus.get())) < 0)
            return fail(std::string("cannot offer ") + interface.name, r);
    if ((r = sd_bus_add_object_vtable(bus->m_bus, nullptr, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", kCache,
                                      bus.get())) < 0)
        return fail("cannot offer the cache", r);
    // The connection is made, and the application embedded, as the loop finds the bus ready to
    // take them: a bus that never answers keeps nothing waiting here.
    sd_bus_set_method_call_timeout(bus->m_bus, kCallTimeoutUs);
    bus->Embed();
    return bus;
}

// Nothing is flushed on the way out: a bus that does not read would hold the program here.
AccessBus::~AccessBus() { sd_bus_close_unref(m_bus); }

int AccessBus::Descriptor() const { return sd_bus_get_fd(m_bus); }

void AccessBus::Process()
{
    while (sd_bus_process(m_bus, nullptr) > 0) {
    }
    Embed();
}

// Once the bus has said who the program is, the registry is asked to embed it in the desktop;
// the registry may ask about the application before it answers, and the answer is awaited by
// the loop.
void AccessBus::Embed()
{
    if (!m_uniqueName.empty() || sd_bus_is_ready(m_bus) <= 0)
        return;
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(m_bus, &unique) < 0 || !unique)
        return;
    m_uniqueName = unique;
    const int r = sd_bus_call_method_async(m_bus, nullptr, "org.a11y.atspi.Registry", kRootPath, "org.a11y.atspi.Socket", "Embed",
                                           &Handlers::Embedded, this, "(so)", unique, kRootPath);
    if (r < 0)
        EventLog::Instance().Add(std::string("accessibility: cannot reach the accessibility registry: ") + std::strerror(-r));
    WatchKeyListeners();
}

// Nothing here blocks: what the daemon cannot take at once waits in the connection's queue until
// the loop finds the socket writable.
DisplayBackend::WatchWants AccessBus::Wants() const
{
    DisplayBackend::WatchWants wants;
    const int events = sd_bus_get_events(m_bus);
    wants.write = events > 0 && (events & POLLOUT);
    uint64_t until = 0;
    if (sd_bus_get_timeout(m_bus, &until) > 0 && until != UINT64_MAX) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t nowUs = uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
        wants.milliseconds = until <= nowUs ? 0 : int(std::min<uint64_t>((until - nowUs + 999) / 1000, INT32_MAX));
    }
    return wants;
}

bool AccessBus::Lost() const { return sd_bus_is_open(m_bus) <= 0; }


// Events.

namespace {

struct SignalName {
    const char* interface;
    const char* member;
    const char* detail;
};

SignalName SignalOf(const AccessEvent& event)
{
    using Type = AccessEvent::Type;
    constexpr const char* object = "org.a11y.atspi.Event.Object";
    constexpr const char* window = "org.a11y.atspi.Event.Window";
    switch (event.type) {
    case Type::Focus: return {"org.a11y.atspi.Event.Focus", "Focus", ""};
    case Type::StateChanged: return {object, "StateChanged", nullptr};
    case Type::ActiveDescendantChanged: return {object, "ActiveDescendantChanged", ""};
    case Type::WindowCreated: return {window, "Create", ""};
    case Type::WindowDestroyed: return {window, "Destroy", ""};
    case Type::WindowActivated: return {window, "Activate", ""};
    case Type::WindowDeactivated: return {window, "Deactivate", ""};
    case Type::ChildAdded: return {object, "ChildrenChanged", "add"};
    case Type::ChildRemoved: return {object, "ChildrenChanged", "remove"};
    case Type::TextInserted: return {object, "TextChanged", "insert"};
    case Type::TextDeleted: return {object, "TextChanged", "delete"};
    case Type::CaretMoved: return {object, "TextCaretMoved", ""};
    case Type::NameChanged: return {object, "PropertyChange", "accessible-name"};
    case Type::SelectionChanged: return {object, "SelectionChanged", ""};
    }
    return {object, "PropertyChange", ""};
}

} // namespace

// Until the bus has told the program its name, no reference can be made: a client takes an
// empty name for a bus name and fails on it. What happened before that is not lost to anyone:
// clients read the whole tree once the application is embedded.
void AccessBus::Send(const std::vector<AccessEvent>& events)
{
    using Type = AccessEvent::Type;
    if (m_uniqueName.empty())
        return;
    for (const AccessEvent& event : events) {
        const SignalName signal = SignalOf(event);
        sd_bus_message* m = nullptr;
        int r = sd_bus_message_new_signal(m_bus, &m, PathOf(event.source).c_str(), signal.interface, signal.member);
        const std::string detail = signal.detail ? signal.detail : event.name;
        int detail1 = 0, detail2 = 0;
        switch (event.type) {
        case Type::StateChanged: detail1 = event.detail; break;
        case Type::ChildAdded:
        case Type::ChildRemoved:
        case Type::CaretMoved: detail1 = event.detail; break;
        case Type::TextInserted:
        case Type::TextDeleted:
            detail1 = event.detail;
            detail2 = CharacterCount(event.text);
            break;
        default: break;
        }
        if (r >= 0)
            r = sd_bus_message_append(m, "sii", detail.c_str(), int32_t(detail1), int32_t(detail2));
        const bool carriesChild = event.type == Type::ChildAdded || event.type == Type::ChildRemoved ||
                                  event.type == Type::ActiveDescendantChanged;
        const bool carriesText = event.type == Type::TextInserted || event.type == Type::TextDeleted ||
                                 event.type == Type::NameChanged;
        if (r >= 0 && carriesChild) {
            r = sd_bus_message_open_container(m, 'v', "(so)");
            if (r >= 0)
                r = Handlers::AppendRef(m, *this, event.other);
            if (r >= 0)
                r = sd_bus_message_close_container(m);
        } else if (r >= 0 && carriesText) {
            r = sd_bus_message_append(m, "v", "s", event.text.c_str());
        } else if (r >= 0) {
            r = sd_bus_message_append(m, "v", "i", int32_t(0));
        }
        if (r >= 0)
            r = sd_bus_message_append(m, "a{sv}", 0);
        if (r >= 0)
            sd_bus_send(m_bus, m, nullptr);
        sd_bus_message_unref(m);
    }
}

} // namespace platform::access
