// The accessibility bus over sd-bus. Sections: how the bus is served (first, with the bounds of
// a turn); paths; the status on the session bus; what a node answers to; joining the bus; events.
// Each interface's handlers live in a file of their own (AccessBusText.cpp, AccessBusTable.cpp,
// ...), sharing AccessBusInterface.h.
//
// Every handler only reads the windows or queues input: a request never runs a command, opens a
// dialog or waits, so the loop that serves the bus is never entered twice.
#include "AccessBus.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>

#include "../win/EventLog.h"
#include "../win/WinApi.h"
#include "AccessBusInterface.h"

namespace platform::access {

namespace {

using namespace bus;

// How long a call of the program's own (the registry's Embed) may go unanswered.
constexpr uint64_t kCallTimeoutUs = 5'000'000;

// Serving. The bus is served a turn at a time, one in each turn of the loop, so that the
// display's input, the prompt and painting have theirs between: a turn answers kTurnCalls calls
// at most and lasts kTurnTime at most. While the bus is busy (the last turn left calls waiting),
// a client is answered kClientShare calls in a turn; the calls it sends past its share are
// refused at once, as the bus itself refuses calls past its limits, and the calls of others
// behind them are reached at once. A flood of one client thus costs the others a turn at most.
// A call is refused with an answer rather than left unanswered, as the bus keeps a record of each
// call that waits for its answer and looks through them all for every message it passes on: a
// flood left unanswered would slow the bus itself for every client.
// Nor is more answered while kMostQueuedWrites messages wait for the bus to read them: the bus
// is served no faster than it reads, and what waits to be written stays bounded.
constexpr int kTurnCalls = 64;
constexpr int kClientShare = 16;
constexpr std::chrono::microseconds kTurnTime{4000};
constexpr uint64_t kMostQueuedWrites = 128;

uint64_t QueuedWrites(sd_bus* bus)
{
    uint64_t queued = 0;
    return sd_bus_get_n_queued_write(bus, &queued) >= 0 ? queued : 0;
}

// What a connection waits for besides reading: to write what is queued, and its next deadline
// (at once when messages it has read wait to be handled).
DisplayBackend::WatchWants WantsOf(sd_bus* bus)
{
    DisplayBackend::WatchWants wants;
    const int events = sd_bus_get_events(bus);
    wants.write = events > 0 && (events & POLLOUT);
    uint64_t until = 0;
    if (sd_bus_get_timeout(bus, &until) > 0 && until != UINT64_MAX) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t nowUs = uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
        wants.milliseconds = until <= nowUs ? 0 : int(std::min<uint64_t>((until - nowUs + 999) / 1000, INT32_MAX));
    }
    return wants;
}

// Runs what a connection has to do for one turn: at most `most` messages, and no longer than
// kTurnTime, stopping early when `stop` says so. TRUE when work was left.
template <class Stop>
bool ServeTurn(sd_bus* bus, int most, Stop&& stop)
{
    const auto start = std::chrono::steady_clock::now();
    for (int handled = 0; handled < most; ++handled) {
        if (stop() || std::chrono::steady_clock::now() - start >= kTurnTime)
            return true;
        if (sd_bus_process(bus, nullptr) <= 0)
            return false;
    }
    return true;
}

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

namespace {

// A number of a path at `at` in the given base, moving `at` past it: digits alone, no sign, no
// blanks, no value past what the type holds.
template <class Number>
std::optional<Number> PathNumber(const char*& at, const char* end, int base)
{
    Number value{};
    const auto [stop, error] = std::from_chars(at, end, value, base);
    if (error != std::errc() || *at == '-')
        return std::nullopt;
    at = stop;
    return value;
}

std::optional<Node> PartOfPath(HWND hwnd, const char* at, const char* end)
{
    const auto expect = [&](char c) { return at < end && *at == c ? (++at, true) : false; };
    if (at == end)
        return Node::Of(hwnd);
    if (!expect('/') || at == end)
        return std::nullopt;
    switch (*at++) {
    case 't': return Node::TextOf(hwnd);
    case 'b': return Node::MenuBarOf(hwnd, GetMenu(hwnd));
    case 'i':
        if (const auto item = PathNumber<uintmax_t>(at, end, 16))
            return Node::ItemOf(hwnd, int64_t(*item));
        return std::nullopt;
    case 'c': {
        const auto row = PathNumber<int>(at, end, 10);
        const bool joined = row && expect('_');
        const auto col = joined ? PathNumber<int>(at, end, 10) : std::nullopt;
        return col ? std::optional(Node::CellOf(hwnd, *row, *col)) : std::nullopt;
    }
    case 'm': {
        const auto menu = PathNumber<uintmax_t>(at, end, 16);
        const bool joined = menu && expect('_');
        const auto position = joined ? PathNumber<int>(at, end, 10) : std::nullopt;
        return position ? std::optional(Node::MenuItemOf(hwnd, reinterpret_cast<HMENU>(uintptr_t(*menu)), *position)) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace

// Each node has one path: a path spelt otherwise (a number with a leading zero, say) names no
// node, so that clients never hold two references to one object.
std::optional<Node> NodeOfPath(const std::string& path)
{
    if (path == kRootPath)
        return Node::Application();
    const std::string prefix = std::string(kPrefix) + "/w";
    if (path.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const char* at = path.c_str() + prefix.size();
    const char* const end = path.c_str() + path.size();
    const std::optional<uintmax_t> handle = PathNumber<uintmax_t>(at, end, 16);
    if (!handle)
        return std::nullopt;
    const HWND hwnd = reinterpret_cast<HWND>(uintptr_t(*handle));
    if (!IsWindow(hwnd))
        return std::nullopt;
    const std::optional<Node> node = PartOfPath(hwnd, at, end);
    if (!node || !Exists(*node) || PathOf(*node) != path)
        return std::nullopt;
    return node;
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

// Nothing is served on the session bus, but any program there may send to the connection.
bool AccessStatus::Process()
{
    ServeTurn(m_bus, kTurnCalls, [] { return false; });
    return std::exchange(m_changed, false);
}

DisplayBackend::WatchWants AccessStatus::Wants() const { return WantsOf(m_bus); }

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

    // Every message passes here before it is answered: a call that its client sent past its
    // share of a busy turn is refused.
    static int Filter(sd_bus_message* m, void* self, sd_bus_error*)
    {
        if (!sd_bus_message_is_method_call(m, nullptr, nullptr) || Bus(self).Admit(m))
            return 0;
        sd_bus_reply_method_errorf(m, SD_BUS_ERROR_LIMITS_EXCEEDED, "Too many calls at once: ask again");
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
    // Every client of the accessibility bus is answered alike: nothing offered there is kept from
    // anyone. The connection is told so, as otherwise it asks the bus for each caller's
    // credentials before each call, waiting for the answer inside the call and keeping what
    // arrives meanwhile: a flood of calls would hold the loop and fill the memory.
    if ((r = sd_bus_set_address(bus->m_bus, address.c_str())) < 0 || (r = sd_bus_set_bus_client(bus->m_bus, 1)) < 0 ||
        (r = sd_bus_set_trusted(bus->m_bus, 1)) < 0 || (r = sd_bus_start(bus->m_bus)) < 0)
        return fail("cannot join the accessibility bus at " + address, r);
    if ((r = sd_bus_add_filter(bus->m_bus, nullptr, &Handlers::Filter, bus.get())) < 0)
        return fail("cannot watch the calls", r);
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
    m_answered = 0;
    m_shares.clear();
    // Messages other than calls (the bus's own signals, errors) are handled too, and count
    // towards the turn's length alone.
    m_behind = ServeTurn(m_bus, std::numeric_limits<int>::max(),
                         [this] { return m_answered >= kTurnCalls || QueuedWrites(m_bus) >= kMostQueuedWrites; });
    if (!m_behind && m_refused > 0) {
        EventLog::Instance().Add("accessibility: " + std::to_string(std::exchange(m_refused, 0)) +
                                 " calls refused, sent past their clients' share while the bus was busy");
    }
    Embed();
}

bool AccessBus::Admit(sd_bus_message* call)
{
    const char* sender = sd_bus_message_get_sender(call);
    int& share = m_shares[sender ? sender : ""];
    if (m_behind && share >= kClientShare) {
        ++m_refused;
        return false;
    }
    ++share;
    ++m_answered;
    return true;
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
DisplayBackend::WatchWants AccessBus::Wants() const { return WantsOf(m_bus); }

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
//
// Events the bus cannot take while it has kMostQueuedWrites messages of the program's still to
// read are not sent: a bus that does not read costs the program nothing.
void AccessBus::Send(const std::vector<AccessEvent>& events)
{
    using Type = AccessEvent::Type;
    if (m_uniqueName.empty())
        return;
    for (const AccessEvent& event : events) {
        if (QueuedWrites(m_bus) >= kMostQueuedWrites)
            return;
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
