// The accessibility bus over sd-bus. Sections: paths; the status on the session bus; joining the
// bus; replies (references, the interfaces of a node); the interfaces, one vtable each; events.
//
// Every handler only reads the windows or queues input: a request never runs a command, opens a
// dialog or waits, so the loop that serves the bus is never entered twice.
#include "AccessBus.h"

#include <poll.h>
#include <systemd/sd-bus.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "../core/Codepage.h"
#include "../framework/ControlConstants.h"
#include "../gdi/DeviceScale.h"
#include "../win/EventLog.h"
#include "../win/WinApi.h"

namespace platform::access {

namespace {

constexpr const char* kPrefix = "/org/a11y/atspi/accessible";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kNullPath = "/org/a11y/atspi/null";
constexpr const char* kAtspiVersion = "2.1";
// How long a call of the program's own (the registry's Embed) may go unanswered.
constexpr uint64_t kCallTimeoutUs = 5'000'000;

enum CoordType : uint32_t { kScreen = 0, kWindow = 1, kParent = 2 };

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

// Replies.

struct AccessBus::Handlers {
    static AccessBus& Bus(void* self) { return *static_cast<AccessBus*>(self); }
    static Node PathNode(const char* path) { return NodeOfPath(path ? path : "").value_or(Node::Application()); }
    static Node NodeOf(sd_bus_message* m) { return PathNode(sd_bus_message_get_path(m)); }

    static int AppendRef(sd_bus_message* m, AccessBus& bus, const std::optional<Node>& node)
    {
        if (!node)
            return sd_bus_message_append(m, "(so)", "", kNullPath);
        return sd_bus_message_append(m, "(so)", bus.m_uniqueName.c_str(), PathOf(*node).c_str());
    }
    static int AppendParentRef(sd_bus_message* m, AccessBus& bus, const Node& node)
    {
        if (node.kind == Node::Kind::Application)
            return bus.m_desktopPath.empty()
                       ? sd_bus_message_append(m, "(so)", "", kNullPath)
                       : sd_bus_message_append(m, "(so)", bus.m_desktopName.c_str(), bus.m_desktopPath.c_str());
        return AppendRef(m, bus, ParentOf(node));
    }
    // Sends a reply built by `fill`, which appends the out arguments.
    template <class Fill>
    static int Reply(sd_bus_message* call, Fill&& fill)
    {
        sd_bus_message* reply = nullptr;
        int r = sd_bus_message_new_method_return(call, &reply);
        if (r >= 0)
            r = fill(reply);
        if (r >= 0)
            r = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    }
    // A client's coordinates are the screen's device pixels; the model's are logical ones, which
    // differ on a screen drawn at a scale.
    static CRect DeviceExtentsOf(const Node& node) { return platform::DeviceScale::Screen().Map(ExtentsOf(node)); }
    static CPoint LogicalPoint(CPoint device) { return platform::DeviceScale::Screen().Unmap(device); }

    static CPoint Origin(const Node& node, uint32_t coordType)
    {
        if (coordType == kWindow) {
            const CRect top = DeviceExtentsOf(Node::Of(TopLevelOf(node)));
            return top.TopLeft();
        }
        if (coordType == kParent) {
            const CRect parent = DeviceExtentsOf(ParentOf(node));
            return parent.TopLeft();
        }
        return CPoint(0, 0);
    }

    // What a node answers to.
    static bool Implements(const Node& node, const char* interface)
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
        return false;
    }
    static int Find(sd_bus*, const char* path, const char* interface, void* self, void** found, sd_bus_error*)
    {
        const std::optional<Node> node = NodeOfPath(path);
        if (!node || !Implements(*node, interface))
            return 0;
        *found = self;
        return 1;
    }

    // Accessible.
    static int GetName(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", NameOf(PathNode(path)).c_str());
    }
    static int GetDescription(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", DescriptionOf(PathNode(path)).c_str());
    }
    static int GetParent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* self, sd_bus_error*)
    {
        return AppendParentRef(reply, Bus(self), PathNode(path));
    }
    static int GetChildCount(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(ChildCount(PathNode(path))));
    }
    static int GetEmpty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", "");
    }
    static int GetLocale(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", "C");
    }
    static int GetChildAtIndex(sd_bus_message* m, void* self, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), ChildAt(NodeOf(m), index)); });
    }
    static int GetChildren(sd_bus_message* m, void* self, sd_bus_error*)
    {
        const Node node = NodeOf(m);
        // A table's cells are asked for one by one; listing a million of them helps nobody.
        const std::vector<Node> children = TableOfNode(node) ? std::vector<Node>() : Children(node);
        return Reply(m, [&](sd_bus_message* r) {
            int e = sd_bus_message_open_container(r, 'a', "(so)");
            for (const Node& child : children)
                if (e >= 0)
                    e = AppendRef(r, Bus(self), child);
            return e >= 0 ? sd_bus_message_close_container(r) : e;
        });
    }
    static int GetIndexInParent(sd_bus_message* m, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(m, "i", int32_t(IndexInParent(NodeOf(m))));
    }
    static int GetRelationSet(sd_bus_message* m, void* self, sd_bus_error*)
    {
        const std::vector<RelationEntry> relations = RelationsOf(NodeOf(m));
        return Reply(m, [&](sd_bus_message* r) {
            int e = sd_bus_message_open_container(r, 'a', "(ua(so))");
            for (const RelationEntry& relation : relations) {
                if (e >= 0)
                    e = sd_bus_message_open_container(r, 'r', "ua(so)");
                if (e >= 0)
                    e = sd_bus_message_append(r, "u", uint32_t(relation.type));
                if (e >= 0)
                    e = sd_bus_message_open_container(r, 'a', "(so)");
                if (e >= 0)
                    e = AppendRef(r, Bus(self), relation.target);
                if (e >= 0)
                    e = sd_bus_message_close_container(r);
                if (e >= 0)
                    e = sd_bus_message_close_container(r);
            }
            return e >= 0 ? sd_bus_message_close_container(r) : e;
        });
    }
    static int GetRole(sd_bus_message* m, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(m, "u", uint32_t(RoleOf(NodeOf(m))));
    }
    static int GetRoleName(sd_bus_message* m, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(m, "s", RoleName(RoleOf(NodeOf(m))));
    }
    static int GetState(sd_bus_message* m, void*, sd_bus_error*)
    {
        const StateSet states = StatesOf(NodeOf(m));
        return Reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "au", 2, states.Low(), states.High()); });
    }
    static int GetAttributes(sd_bus_message* m, void*, sd_bus_error*)
    {
        return Reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "a{ss}", 1, "toolkit", "refhost"); });
    }
    static int GetApplication(sd_bus_message* m, void* self, sd_bus_error*)
    {
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), Node::Application()); });
    }
    static int GetInterfaces(sd_bus_message* m, void*, sd_bus_error*)
    {
        const Node node = NodeOf(m);
        static const char* const all[] = {"org.a11y.atspi.Accessible", "org.a11y.atspi.Application",
                                          "org.a11y.atspi.Component",  "org.a11y.atspi.Action",
                                          "org.a11y.atspi.Text",       "org.a11y.atspi.EditableText",
                                          "org.a11y.atspi.Table",      "org.a11y.atspi.TableCell",
                                          "org.a11y.atspi.Selection"};
        return Reply(m, [&](sd_bus_message* r) {
            int e = sd_bus_message_open_container(r, 'a', "s");
            for (const char* name : all)
                if (e >= 0 && Implements(node, name))
                    e = sd_bus_message_append(r, "s", name);
            return e >= 0 ? sd_bus_message_close_container(r) : e;
        });
    }

    // Application.
    static int GetToolkit(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", "refhost");
    }
    static int GetAtspiVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", kAtspiVersion);
    }
    static int GetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* self, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(Bus(self).m_applicationId));
    }
    static int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* self, sd_bus_error*)
    {
        int32_t id = 0;
        const int r = sd_bus_message_read(value, "i", &id);
        if (r >= 0)
            Bus(self).m_applicationId = id;
        return r;
    }
    static int GetLocaleMethod(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "s", "C"); }

    // Component.
    static int Contains(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t x = 0, y = 0;
        uint32_t type = 0;
        sd_bus_message_read(m, "iiu", &x, &y, &type);
        const Node node = NodeOf(m);
        const CPoint origin = Origin(node, type);
        return sd_bus_reply_method_return(m, "b", int(DeviceExtentsOf(node).PtInRect(CPoint(x + origin.x, y + origin.y)) != 0));
    }
    static int GetAccessibleAtPoint(sd_bus_message* m, void* self, sd_bus_error*)
    {
        int32_t x = 0, y = 0;
        uint32_t type = 0;
        sd_bus_message_read(m, "iiu", &x, &y, &type);
        const Node node = NodeOf(m);
        const CPoint origin = Origin(node, type);
        std::optional<Node> found = NodeAt(node, LogicalPoint(CPoint(x + origin.x, y + origin.y)));
        if (found && *found == node)
            found.reset();
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), found); });
    }
    static int GetExtents(sd_bus_message* m, void*, sd_bus_error*)
    {
        uint32_t type = 0;
        sd_bus_message_read(m, "u", &type);
        const Node node = NodeOf(m);
        const CRect rect = DeviceExtentsOf(node);
        const CPoint origin = Origin(node, type);
        return Reply(m, [&](sd_bus_message* r) {
            return sd_bus_message_append(r, "(iiii)", int32_t(rect.left - origin.x), int32_t(rect.top - origin.y),
                                         int32_t(rect.Width()), int32_t(rect.Height()));
        });
    }
    static int GetPosition(sd_bus_message* m, void*, sd_bus_error*)
    {
        uint32_t type = 0;
        sd_bus_message_read(m, "u", &type);
        const Node node = NodeOf(m);
        const CRect rect = DeviceExtentsOf(node);
        const CPoint origin = Origin(node, type);
        return sd_bus_reply_method_return(m, "ii", int32_t(rect.left - origin.x), int32_t(rect.top - origin.y));
    }
    static int GetSize(sd_bus_message* m, void*, sd_bus_error*)
    {
        const CRect rect = DeviceExtentsOf(NodeOf(m));
        return sd_bus_reply_method_return(m, "ii", int32_t(rect.Width()), int32_t(rect.Height()));
    }
    static int GetLayer(sd_bus_message* m, void*, sd_bus_error*)
    {
        // Windows are the window layer; everything inside them the widget layer.
        const Node node = NodeOf(m);
        const bool window = node.kind == Node::Kind::Window && TopLevelOf(node) == node.window;
        return sd_bus_reply_method_return(m, "u", uint32_t(window ? 7 : 3));
    }
    static int GetMDIZOrder(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "n", int16_t(-1)); }
    static int GrabFocusMethod(sd_bus_message* m, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(m, "b", int(GrabFocus(NodeOf(m))));
    }
    static int GetAlpha(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "d", 1.0); }
    static int Refuse(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "b", 0); }

    // Action.
    static int GetNActions(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(ActionsOf(PathNode(path)).size()));
    }
    static std::string ActionText(sd_bus_message* m, bool description)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const std::vector<ActionInfo> actions = ActionsOf(NodeOf(m));
        if (index < 0 || std::size_t(index) >= actions.size())
            return {};
        return description ? actions[std::size_t(index)].description : actions[std::size_t(index)].name;
    }
    static int GetActionName(sd_bus_message* m, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(m, "s", ActionText(m, false).c_str());
    }
    static int GetActionDescription(sd_bus_message* m, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(m, "s", ActionText(m, true).c_str());
    }
    static int GetKeyBinding(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const std::vector<ActionInfo> actions = ActionsOf(NodeOf(m));
        const bool valid = index >= 0 && std::size_t(index) < actions.size();
        return sd_bus_reply_method_return(m, "s", valid ? actions[std::size_t(index)].keys.c_str() : "");
    }
    static int GetActions(sd_bus_message* m, void*, sd_bus_error*)
    {
        const std::vector<ActionInfo> actions = ActionsOf(NodeOf(m));
        return Reply(m, [&](sd_bus_message* r) {
            int e = sd_bus_message_open_container(r, 'a', "(sss)");
            for (const ActionInfo& action : actions)
                if (e >= 0)
                    e = sd_bus_message_append(r, "(sss)", action.name.c_str(), action.description.c_str(), action.keys.c_str());
            return e >= 0 ? sd_bus_message_close_container(r) : e;
        });
    }
    static int DoActionMethod(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        return sd_bus_reply_method_return(m, "b", int(DoAction(NodeOf(m), index)));
    }

    // Text.
    static int GetCharacterCount(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(CharacterCount(TextOf(PathNode(path)))));
    }
    static int GetCaretOffset(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(CaretOf(PathNode(path))));
    }
    static int GetText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        return sd_bus_reply_method_return(m, "s", CharacterRange(TextOf(NodeOf(m)), start, end).c_str());
    }
    // The units of GetStringAtOffset (character, word, sentence, line, paragraph) and the
    // boundaries of the older calls (character; word, sentence and line starts and ends).
    static TextUnit UnitOfGranularity(uint32_t granularity)
    {
        static const TextUnit units[] = {TextUnit::Character, TextUnit::Word, TextUnit::Sentence, TextUnit::Line, TextUnit::Line};
        return units[std::min<uint32_t>(granularity, 4)];
    }
    static TextUnit UnitOfBoundary(uint32_t boundary)
    {
        return boundary == 0 ? TextUnit::Character : boundary <= 2 ? TextUnit::Word : boundary <= 4 ? TextUnit::Sentence : TextUnit::Line;
    }
    static int ReplyPiece(sd_bus_message* m, const std::string& text, std::pair<int, int> piece)
    {
        return sd_bus_reply_method_return(m, "sii", CharacterRange(text, piece.first, piece.second).c_str(), int32_t(piece.first),
                                          int32_t(piece.second));
    }
    static int GetStringAtOffset(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        uint32_t granularity = 0;
        sd_bus_message_read(m, "iu", &offset, &granularity);
        const std::string text = TextOf(NodeOf(m));
        return ReplyPiece(m, text, TextPieceAt(text, offset, UnitOfGranularity(granularity)));
    }
    // The piece at an offset, or the one before or after it.
    static int GetTextPiece(sd_bus_message* m, int step)
    {
        int32_t offset = 0;
        uint32_t boundary = 0;
        sd_bus_message_read(m, "iu", &offset, &boundary);
        const std::string text = TextOf(NodeOf(m));
        const TextUnit unit = UnitOfBoundary(boundary);
        std::pair<int, int> piece = TextPieceAt(text, offset, unit);
        if (step < 0)
            piece = piece.first > 0 ? TextPieceAt(text, piece.first - 1, unit) : std::pair(0, 0);
        else if (step > 0)
            piece = piece.second < CharacterCount(text) ? TextPieceAt(text, piece.second, unit) : std::pair(piece.second, piece.second);
        return ReplyPiece(m, text, piece);
    }
    static int GetTextAtOffset(sd_bus_message* m, void*, sd_bus_error*) { return GetTextPiece(m, 0); }
    static int GetTextBeforeOffset(sd_bus_message* m, void*, sd_bus_error*) { return GetTextPiece(m, -1); }
    static int GetTextAfterOffset(sd_bus_message* m, void*, sd_bus_error*) { return GetTextPiece(m, 1); }
    static int GetCharacterAtOffset(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        sd_bus_message_read(m, "i", &offset);
        const std::string piece = CharacterRange(TextOf(NodeOf(m)), offset, offset + 1);
        std::size_t at = 0;
        const std::optional<char32_t> code = piece.empty() ? std::nullopt : NextUtf8(piece, at);
        return sd_bus_reply_method_return(m, "i", int32_t(code.value_or(0)));
    }
    static int GetNoAttributes(sd_bus_message* m, void*, sd_bus_error*)
    {
        return Reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "a{ss}ii", 0, int32_t(0), int32_t(0)); });
    }
    static int GetDefaultAttributes(sd_bus_message* m, void*, sd_bus_error*)
    {
        return Reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "a{ss}", 0); });
    }
    static int GetAttributeValue(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "s", ""); }
    static int ReplyRect(sd_bus_message* m, CRect rect, uint32_t coordType, const Node& node)
    {
        rect = platform::DeviceScale::Screen().Map(rect);
        if (!rect.IsRectEmpty())
            rect.OffsetRect(-Origin(node, coordType).x, -Origin(node, coordType).y);
        return sd_bus_reply_method_return(m, "iiii", int32_t(rect.left), int32_t(rect.top), int32_t(rect.Width()),
                                          int32_t(rect.Height()));
    }
    static int GetCharacterExtents(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        uint32_t coordType = kScreen;
        sd_bus_message_read(m, "iu", &offset, &coordType);
        const Node node = NodeOf(m);
        return ReplyRect(m, CharacterExtentsOf(node, offset), coordType, node);
    }
    static int GetRangeExtents(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        uint32_t coordType = kScreen;
        sd_bus_message_read(m, "iiu", &start, &end, &coordType);
        const Node node = NodeOf(m);
        CRect range;
        for (int offset = std::max(0, int(start)); offset < end && offset < CharacterCount(TextOf(node)); ++offset)
            range.UnionRect(range, CharacterExtentsOf(node, offset));
        return ReplyRect(m, range, coordType, node);
    }
    static int GetOffsetAtPoint(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t x = 0, y = 0;
        uint32_t coordType = kScreen;
        sd_bus_message_read(m, "iiu", &x, &y, &coordType);
        const Node node = NodeOf(m);
        const CPoint origin = Origin(node, coordType);
        return sd_bus_reply_method_return(m, "i", int32_t(OffsetAtPoint(node, LogicalPoint(CPoint(x + origin.x, y + origin.y)))));
    }
    static int GetNSelections(sd_bus_message* m, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(m, "i", int32_t(TextSelectionOf(NodeOf(m)) ? 1 : 0));
    }
    static int GetSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        const auto range = TextSelectionOf(NodeOf(m)).value_or(std::pair(0, 0));
        return sd_bus_reply_method_return(m, "ii", int32_t(range.first), int32_t(range.second));
    }
    static int SetCaretOffset(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t offset = 0;
        sd_bus_message_read(m, "i", &offset);
        return sd_bus_reply_method_return(m, "b", int(SelectText(NodeOf(m), offset, offset)));
    }
    // A field holds one selection at most: the first is added, set and removed.
    static int AddSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        const Node node = NodeOf(m);
        return sd_bus_reply_method_return(m, "b", int(!TextSelectionOf(node) && SelectText(node, start, end)));
    }
    static int SetSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0, start = 0, end = 0;
        sd_bus_message_read(m, "iii", &index, &start, &end);
        return sd_bus_reply_method_return(m, "b", int(index == 0 && SelectText(NodeOf(m), start, end)));
    }
    static int RemoveSelection(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const Node node = NodeOf(m);
        const int caret = CaretOf(node);
        return sd_bus_reply_method_return(m, "b", int(index == 0 && TextSelectionOf(node) && SelectText(node, caret, caret)));
    }

    // EditableText.
    static int SetTextContents(sd_bus_message* m, void*, sd_bus_error*)
    {
        const char* text = "";
        sd_bus_message_read(m, "s", &text);
        return sd_bus_reply_method_return(m, "b", int(SetText(NodeOf(m), text)));
    }
    static int InsertText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t position = 0, length = 0;
        const char* text = "";
        sd_bus_message_read(m, "isi", &position, &text, &length);
        const Node node = NodeOf(m);
        const std::string now = TextOf(node);
        const std::string added = CharacterRange(text, 0, length < 0 ? -1 : length);
        const bool done = SetText(node, CharacterRange(now, 0, position) + added + CharacterRange(now, position, -1));
        return sd_bus_reply_method_return(m, "b", int(done));
    }
    static int DeleteText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        const Node node = NodeOf(m);
        const std::string now = TextOf(node);
        return sd_bus_reply_method_return(m, "b", int(SetText(node, CharacterRange(now, 0, start) + CharacterRange(now, end, -1))));
    }
    static int CopyText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        EditThroughClipboard(NodeOf(m), ClipboardEdit::Copy, start, end);
        return sd_bus_reply_method_return(m, "");
    }
    static int CutText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t start = 0, end = 0;
        sd_bus_message_read(m, "ii", &start, &end);
        return sd_bus_reply_method_return(m, "b", int(EditThroughClipboard(NodeOf(m), ClipboardEdit::Cut, start, end)));
    }
    static int PasteText(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t position = 0;
        sd_bus_message_read(m, "i", &position);
        return sd_bus_reply_method_return(m, "b", int(EditThroughClipboard(NodeOf(m), ClipboardEdit::Paste, position, position)));
    }

    // Table.
    static int TableInt(const char* path, sd_bus_message* reply, int (*part)(const AccessibleTable&))
    {
        const AccessibleTable* table = TableOfNode(PathNode(path));
        return sd_bus_message_append(reply, "i", int32_t(table ? part(*table) : 0));
    }
    static int GetNRows(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return TableInt(path, reply, [](const AccessibleTable& t) { return t.RowCount() - t.HeaderRowCount(); });
    }
    static int GetNColumns(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return TableInt(path, reply, [](const AccessibleTable& t) { return t.ColumnCount() - t.HeaderColumnCount(); });
    }
    static int GetNoObject(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "(so)", "", kNullPath);
    }
    static int GetAccessibleAt(sd_bus_message* m, void* self, sd_bus_error*)
    {
        int32_t row = 0, col = 0;
        sd_bus_message_read(m, "ii", &row, &col);
        const std::optional<Node> cell = TableCellNode(NodeOf(m).window, row, col);
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), cell); });
    }
    static int GetIndexAt(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t row = 0, col = 0;
        sd_bus_message_read(m, "ii", &row, &col);
        const std::optional<Node> cell = TableCellNode(NodeOf(m).window, row, col);
        return sd_bus_reply_method_return(m, "i", int32_t(cell ? IndexInParent(*cell) : -1));
    }
    // Table coordinates of a child index: the cell's, less the header rows and columns.
    static std::optional<std::pair<int, int>> PlaceOfIndex(const Node& table, int index)
    {
        const std::optional<Node> cell = ChildAt(table, index);
        const AccessibleTable* t = TableOfNode(table);
        if (!cell || cell->kind != Node::Kind::Cell || !t)
            return std::nullopt;
        return std::pair(cell->Row() - t->HeaderRowCount(), cell->col - t->HeaderColumnCount());
    }
    static int GetRowAtIndex(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const auto place = PlaceOfIndex(NodeOf(m), index);
        return sd_bus_reply_method_return(m, "i", int32_t(place && place->first >= 0 ? place->first : -1));
    }
    static int GetColumnAtIndex(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const auto place = PlaceOfIndex(NodeOf(m), index);
        return sd_bus_reply_method_return(m, "i", int32_t(place && place->second >= 0 ? place->second : -1));
    }
    static std::optional<Node> HeaderOf(const Node& tableNode, int index, bool column)
    {
        const AccessibleTable* table = TableOfNode(tableNode);
        if (!table)
            return std::nullopt;
        if (column && table->HeaderRowCount() > 0 && index >= 0 && index + table->HeaderColumnCount() < table->ColumnCount())
            return Node::CellOf(tableNode.window, table->HeaderRowCount() - 1, index + table->HeaderColumnCount());
        if (!column && table->HeaderColumnCount() > 0 && index >= 0 && index + table->HeaderRowCount() < table->RowCount())
            return Node::CellOf(tableNode.window, index + table->HeaderRowCount(), table->HeaderColumnCount() - 1);
        return std::nullopt;
    }
    static int GetHeaderDescription(sd_bus_message* m, bool column)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const std::optional<Node> header = HeaderOf(NodeOf(m), index, column);
        return sd_bus_reply_method_return(m, "s", header ? NameOf(*header).c_str() : "");
    }
    static int GetRowDescription(sd_bus_message* m, void*, sd_bus_error*) { return GetHeaderDescription(m, false); }
    static int GetColumnDescription(sd_bus_message* m, void*, sd_bus_error*) { return GetHeaderDescription(m, true); }
    static int GetHeader(sd_bus_message* m, void* self, bool column)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const std::optional<Node> header = HeaderOf(NodeOf(m), index, column);
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), header); });
    }
    static int GetRowHeader(sd_bus_message* m, void* self, sd_bus_error*) { return GetHeader(m, self, false); }
    static int GetColumnHeader(sd_bus_message* m, void* self, sd_bus_error*) { return GetHeader(m, self, true); }
    static int GetExtentOne(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "i", int32_t(1)); }
    // Whole selected rows or columns, in table coordinates.
    static std::vector<int> SelectedLines(const Node& node, bool rows)
    {
        const AccessibleTable* table = TableOfNode(node);
        if (!table)
            return {};
        constexpr std::size_t kLimit = 1u << 16;
        std::vector<int> lines = rows ? table->SelectedRows(kLimit) : table->SelectedColumns(kLimit);
        const int header = rows ? table->HeaderRowCount() : table->HeaderColumnCount();
        for (int& line : lines)
            line -= header;
        return lines;
    }
    static int GetNSelectedLines(const char* path, sd_bus_message* reply, bool rows)
    {
        return sd_bus_message_append(reply, "i", int32_t(SelectedLines(PathNode(path), rows).size()));
    }
    static int GetNSelectedRows(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return GetNSelectedLines(path, reply, true);
    }
    static int GetNSelectedColumns(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return GetNSelectedLines(path, reply, false);
    }
    static int GetSelectedLines(sd_bus_message* m, bool rows)
    {
        const std::vector<int> lines = SelectedLines(NodeOf(m), rows);
        return Reply(m, [&](sd_bus_message* r) { return sd_bus_message_append_array(r, 'i', lines.data(), lines.size() * sizeof(int)); });
    }
    static int GetSelectedRows(sd_bus_message* m, void*, sd_bus_error*) { return GetSelectedLines(m, true); }
    static int GetSelectedColumns(sd_bus_message* m, void*, sd_bus_error*) { return GetSelectedLines(m, false); }
    static int IsLineSelected(sd_bus_message* m, bool rows)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const std::vector<int> lines = SelectedLines(NodeOf(m), rows);
        return sd_bus_reply_method_return(m, "b", int(std::binary_search(lines.begin(), lines.end(), int(index))));
    }
    static int IsRowSelected(sd_bus_message* m, void*, sd_bus_error*) { return IsLineSelected(m, true); }
    static int IsColumnSelected(sd_bus_message* m, void*, sd_bus_error*) { return IsLineSelected(m, false); }
    static int IsCellSelected(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t row = 0, col = 0;
        sd_bus_message_read(m, "ii", &row, &col);
        const AccessibleTable* table = TableOfNode(NodeOf(m));
        const bool selected = table && table->IsSelected(row + table->HeaderRowCount(), col + table->HeaderColumnCount());
        return sd_bus_reply_method_return(m, "b", int(selected));
    }
    static int GetRowColumnExtentsAtIndex(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const Node node = NodeOf(m);
        const auto place = PlaceOfIndex(node, index);
        const AccessibleTable* table = TableOfNode(node);
        const bool selected = place && table->IsSelected(place->first + table->HeaderRowCount(), place->second + table->HeaderColumnCount());
        return sd_bus_reply_method_return(m, "biiiib", int(place.has_value()), int32_t(place ? place->first : -1),
                                          int32_t(place ? place->second : -1), int32_t(1), int32_t(1), int(selected));
    }

    // TableCell.
    static int GetOne(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(1));
    }
    static std::pair<int, int> CellPlace(const Node& cell)
    {
        const AccessibleTable* table = AccessibleTableOf(cell.window);
        return table ? std::pair(cell.Row() - table->HeaderRowCount(), cell.col - table->HeaderColumnCount()) : std::pair(-1, -1);
    }
    static int GetCellPosition(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        const auto [row, col] = CellPlace(PathNode(path));
        return sd_bus_message_append(reply, "(ii)", int32_t(row), int32_t(col));
    }
    static int GetCellTable(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* self, sd_bus_error*)
    {
        return AppendRef(reply, Bus(self), Node::Of(PathNode(path).window));
    }
    static int GetRowColumnSpan(sd_bus_message* m, void*, sd_bus_error*)
    {
        const auto [row, col] = CellPlace(NodeOf(m));
        return sd_bus_reply_method_return(m, "biiii", 1, int32_t(row), int32_t(col), int32_t(1), int32_t(1));
    }
    static int GetHeaderCells(sd_bus_message* m, void* self, bool column)
    {
        const Node cell = NodeOf(m);
        const auto [row, col] = CellPlace(cell);
        const std::optional<Node> header = HeaderOf(Node::Of(cell.window), column ? col : row, column);
        return Reply(m, [&](sd_bus_message* r) {
            int e = sd_bus_message_open_container(r, 'a', "(so)");
            if (e >= 0 && header && !(*header == cell))
                e = AppendRef(r, Bus(self), header);
            return e >= 0 ? sd_bus_message_close_container(r) : e;
        });
    }
    static int GetColumnHeaderCells(sd_bus_message* m, void* self, sd_bus_error*) { return GetHeaderCells(m, self, true); }
    static int GetRowHeaderCells(sd_bus_message* m, void* self, sd_bus_error*) { return GetHeaderCells(m, self, false); }

    // Selection.
    static int GetNSelectedChildren(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(SelectedChildCount(PathNode(path))));
    }
    static int GetSelectedChild(sd_bus_message* m, void* self, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const std::vector<Node> selected = index < 0 ? std::vector<Node>() : SelectedChildren(NodeOf(m), std::size_t(index) + 1);
        const std::optional<Node> child =
            index >= 0 && std::size_t(index) < selected.size() ? std::optional(selected[std::size_t(index)]) : std::nullopt;
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), child); });
    }
    static int SelectChildMethod(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        return sd_bus_reply_method_return(m, "b", int(SelectChild(NodeOf(m), index)));
    }
    static int IsChildSelected(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const std::optional<Node> child = ChildAt(NodeOf(m), index);
        return sd_bus_reply_method_return(m, "b", int(child && StatesOf(*child).Has(State::Selected)));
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

const sd_bus_vtable kAccessible[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", H::GetName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", H::GetDescription, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", H::GetParent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", H::GetChildCount, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", H::GetLocale, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", H::GetEmpty, 0, 0),
    SD_BUS_PROPERTY("HelpText", "s", H::GetEmpty, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", H::GetChildAtIndex, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", H::GetChildren, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", H::GetIndexInParent, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", H::GetRelationSet, 0),
    SD_BUS_METHOD("GetRole", "", "u", H::GetRole, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", H::GetRoleName, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", H::GetRoleName, 0),
    SD_BUS_METHOD("GetState", "", "au", H::GetState, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", H::GetAttributes, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", H::GetApplication, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", H::GetInterfaces, 0),
    SD_BUS_VTABLE_END};

const sd_bus_vtable kApplication[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", H::GetToolkit, 0, 0),
    SD_BUS_PROPERTY("Version", "s", H::GetAtspiVersion, 0, 0),
    SD_BUS_PROPERTY("AtspiVersion", "s", H::GetAtspiVersion, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", H::GetId, H::SetId, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", H::GetLocaleMethod, 0),
    SD_BUS_VTABLE_END};

const sd_bus_vtable kComponent[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", H::Contains, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", H::GetAccessibleAtPoint, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", H::GetExtents, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", H::GetPosition, 0),
    SD_BUS_METHOD("GetSize", "", "ii", H::GetSize, 0),
    SD_BUS_METHOD("GetLayer", "", "u", H::GetLayer, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", H::GetMDIZOrder, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", H::GrabFocusMethod, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", H::GetAlpha, 0),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", H::Refuse, 0),
    SD_BUS_METHOD("SetPosition", "iiu", "b", H::Refuse, 0),
    SD_BUS_METHOD("SetSize", "ii", "b", H::Refuse, 0),
    SD_BUS_METHOD("ScrollTo", "u", "b", H::Refuse, 0),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", H::Refuse, 0),
    SD_BUS_VTABLE_END};

const sd_bus_vtable kAction[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", H::GetNActions, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", H::GetActionDescription, 0),
    SD_BUS_METHOD("GetName", "i", "s", H::GetActionName, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", H::GetActionName, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", H::GetKeyBinding, 0),
    SD_BUS_METHOD("GetActions", "", "a(sss)", H::GetActions, 0),
    SD_BUS_METHOD("DoAction", "i", "b", H::DoActionMethod, 0),
    SD_BUS_VTABLE_END};

const sd_bus_vtable kText[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", H::GetCharacterCount, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", H::GetCaretOffset, 0, 0),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", H::GetStringAtOffset, 0),
    SD_BUS_METHOD("GetText", "ii", "s", H::GetText, 0),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", H::SetCaretOffset, 0),
    SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", H::GetTextBeforeOffset, 0),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", H::GetTextAtOffset, 0),
    SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", H::GetTextAfterOffset, 0),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", H::GetCharacterAtOffset, 0),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", H::GetAttributeValue, 0),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", H::GetNoAttributes, 0),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", H::GetDefaultAttributes, 0),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", H::GetCharacterExtents, 0),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", H::GetOffsetAtPoint, 0),
    SD_BUS_METHOD("GetNSelections", "", "i", H::GetNSelections, 0),
    SD_BUS_METHOD("GetSelection", "i", "ii", H::GetSelection, 0),
    SD_BUS_METHOD("AddSelection", "ii", "b", H::AddSelection, 0),
    SD_BUS_METHOD("RemoveSelection", "i", "b", H::RemoveSelection, 0),
    SD_BUS_METHOD("SetSelection", "iii", "b", H::SetSelection, 0),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", H::GetRangeExtents, 0),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", H::GetNoAttributes, 0),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", H::GetDefaultAttributes, 0),
    SD_BUS_VTABLE_END};

const sd_bus_vtable kEditableText[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("SetTextContents", "s", "b", H::SetTextContents, 0),
    SD_BUS_METHOD("InsertText", "isi", "b", H::InsertText, 0),
    SD_BUS_METHOD("CopyText", "ii", "", H::CopyText, 0),
    SD_BUS_METHOD("CutText", "ii", "b", H::CutText, 0),
    SD_BUS_METHOD("DeleteText", "ii", "b", H::DeleteText, 0),
    SD_BUS_METHOD("PasteText", "i", "b", H::PasteText, 0),
    SD_BUS_VTABLE_END};

const sd_bus_vtable kTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NRows", "i", H::GetNRows, 0, 0),
    SD_BUS_PROPERTY("NColumns", "i", H::GetNColumns, 0, 0),
    SD_BUS_PROPERTY("Caption", "(so)", H::GetNoObject, 0, 0),
    SD_BUS_PROPERTY("Summary", "(so)", H::GetNoObject, 0, 0),
    SD_BUS_PROPERTY("NSelectedRows", "i", H::GetNSelectedRows, 0, 0),
    SD_BUS_PROPERTY("NSelectedColumns", "i", H::GetNSelectedColumns, 0, 0),
    SD_BUS_METHOD("GetAccessibleAt", "ii", "(so)", H::GetAccessibleAt, 0),
    SD_BUS_METHOD("GetIndexAt", "ii", "i", H::GetIndexAt, 0),
    SD_BUS_METHOD("GetRowAtIndex", "i", "i", H::GetRowAtIndex, 0),
    SD_BUS_METHOD("GetColumnAtIndex", "i", "i", H::GetColumnAtIndex, 0),
    SD_BUS_METHOD("GetRowDescription", "i", "s", H::GetRowDescription, 0),
    SD_BUS_METHOD("GetColumnDescription", "i", "s", H::GetColumnDescription, 0),
    SD_BUS_METHOD("GetRowExtentAt", "ii", "i", H::GetExtentOne, 0),
    SD_BUS_METHOD("GetColumnExtentAt", "ii", "i", H::GetExtentOne, 0),
    SD_BUS_METHOD("GetRowHeader", "i", "(so)", H::GetRowHeader, 0),
    SD_BUS_METHOD("GetColumnHeader", "i", "(so)", H::GetColumnHeader, 0),
    SD_BUS_METHOD("GetSelectedRows", "", "ai", H::GetSelectedRows, 0),
    SD_BUS_METHOD("GetSelectedColumns", "", "ai", H::GetSelectedColumns, 0),
    SD_BUS_METHOD("IsRowSelected", "i", "b", H::IsRowSelected, 0),
    SD_BUS_METHOD("IsColumnSelected", "i", "b", H::IsColumnSelected, 0),
    SD_BUS_METHOD("IsSelected", "ii", "b", H::IsCellSelected, 0),
    SD_BUS_METHOD("AddRowSelection", "i", "b", H::Refuse, 0),
    SD_BUS_METHOD("AddColumnSelection", "i", "b", H::Refuse, 0),
    SD_BUS_METHOD("RemoveRowSelection", "i", "b", H::Refuse, 0),
    SD_BUS_METHOD("RemoveColumnSelection", "i", "b", H::Refuse, 0),
    SD_BUS_METHOD("GetRowColumnExtentsAtIndex", "i", "biiiib", H::GetRowColumnExtentsAtIndex, 0),
    SD_BUS_VTABLE_END};

const sd_bus_vtable kTableCell[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ColumnSpan", "i", H::GetOne, 0, 0),
    SD_BUS_PROPERTY("Position", "(ii)", H::GetCellPosition, 0, 0),
    SD_BUS_PROPERTY("RowSpan", "i", H::GetOne, 0, 0),
    SD_BUS_PROPERTY("Table", "(so)", H::GetCellTable, 0, 0),
    SD_BUS_METHOD("GetRowColumnSpan", "", "biiii", H::GetRowColumnSpan, 0),
    SD_BUS_METHOD("GetColumnHeaderCells", "", "a(so)", H::GetColumnHeaderCells, 0),
    SD_BUS_METHOD("GetRowHeaderCells", "", "a(so)", H::GetRowHeaderCells, 0),
    SD_BUS_VTABLE_END};

const sd_bus_vtable kSelection[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NSelectedChildren", "i", H::GetNSelectedChildren, 0, 0),
    SD_BUS_METHOD("GetSelectedChild", "i", "(so)", H::GetSelectedChild, 0),
    SD_BUS_METHOD("SelectChild", "i", "b", H::SelectChildMethod, 0),
    SD_BUS_METHOD("DeselectSelectedChild", "i", "b", H::Refuse, 0),
    SD_BUS_METHOD("IsChildSelected", "i", "b", H::IsChildSelected, 0),
    SD_BUS_METHOD("SelectAll", "", "b", H::Refuse, 0),
    SD_BUS_METHOD("ClearSelection", "", "b", H::Refuse, 0),
    SD_BUS_METHOD("DeselectChild", "i", "b", H::Refuse, 0),
    SD_BUS_VTABLE_END};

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
    {"org.a11y.atspi.Selection", kSelection},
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

void AccessBus::Send(const std::vector<AccessEvent>& events)
{
    using Type = AccessEvent::Type;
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
