// Accessible and Application on the accessibility bus: what every node is (name, role, states,
// parent and children, relations), and the application itself.
#include "AccessBusInterface.h"

namespace platform::access::bus {

namespace {

// Reported for both the Version and the AtspiVersion property of the Application table.
constexpr const char* kAtspiVersion = "2.1";

// Every handler decodes the node from the object path on each call, so nothing is kept per node:
// property getters are given the path and a reply to fill, and method handlers read both from the
// call message through NodeOf.
struct AccessibleHandlers : HandlerBase {
    static int GetName(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", NameOf(PathNode(path)).c_str());
    }
    static int GetDescription(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", DescriptionOf(PathNode(path)).c_str());
    }
    // Gets the bus because the application's parent is the desktop reference the bus holds, which
    // stays empty until the registry has embedded the application.
    static int GetParent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* self, sd_bus_error*)
    {
        return AppendParentRef(reply, Bus(self), PathNode(path));
    }
    static int GetChildCount(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(ChildCount(PathNode(path))));
    }
    // Serves AccessibleId and HelpText alike: no node gives either, so both read as an empty
    // string.
    static int GetEmpty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", "");
    }
    // Every node reports the C locale; the Application table's GetLocale method answers the same.
    static int GetLocale(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "s", "C");
    }
    static int GetChildAtIndex(sd_bus_message* m, void* self, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        // The reply is built inside Reply's callback, which appends the child's reference; what an
        // index outside the children yields is left to ChildAt.
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), ChildAt(NodeOf(m), index)); });
    }
    static int GetChildren(sd_bus_message* m, void* self, sd_bus_error*)
    {
        const Node node = NodeOf(m);
        // A table's cells are asked for one by one; listing a million of them helps nobody.
        const std::vector<Node> children = TableOfNode(node) ? std::vector<Node>() : Children(node);
        // Each append runs only while every earlier step succeeded; the first negative sd-bus code
        // skips the rest, the container stays open, and that code is handed back through Reply.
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
            // Each relation goes out as a struct of its type and an array of exactly one target
            // reference, closed inner array first and struct second; two relations give two such
            // structs inside the outer array.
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
        // The role goes out as its number; GetRoleName turns the same role into its name.
        return sd_bus_reply_method_return(m, "u", uint32_t(RoleOf(NodeOf(m))));
    }
    static int GetRoleName(sd_bus_message* m, void*, sd_bus_error*)
    {
        // Also answers GetLocalizedRoleName, so the localized name is the same text as this one.
        return sd_bus_reply_method_return(m, "s", RoleName(RoleOf(NodeOf(m))));
    }
    static int GetState(sd_bus_message* m, void*, sd_bus_error*)
    {
        const StateSet states = StatesOf(NodeOf(m));
        // The array is given its count, 2, then the two 32-bit words of the state set, Low first,
        // which is how AT-SPI carries its 64 state bits.
        return Reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "au", 2, states.Low(), states.High()); });
    }
    static int GetAttributes(sd_bus_message* m, void*, sd_bus_error*)
    {
        // One attribute pair, the count 1 followed by key and value; every node reports the same
        // toolkit name that the ToolkitName property gives.
        return Reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "a{ss}", 1, "toolkit", "refhost"); });
    }
    static int GetApplication(sd_bus_message* m, void* self, sd_bus_error*)
    {
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), Node::Application()); });
    }
    static int GetInterfaces(sd_bus_message* m, void*, sd_bus_error*)
    {
        const Node node = NodeOf(m);
        // The reply keeps this table's order and lists only the names Implements accepts for the
        // node.
        static const char* const all[] = {"org.a11y.atspi.Accessible", "org.a11y.atspi.Application",
                                          "org.a11y.atspi.Component",  "org.a11y.atspi.Action",
                                          "org.a11y.atspi.Text",       "org.a11y.atspi.EditableText",
                                          "org.a11y.atspi.Table",      "org.a11y.atspi.TableCell",
                                          "org.a11y.atspi.Selection", "org.a11y.atspi.Value"};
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
        // Reads through ApplicationIdRef, the same field SetId writes, so the value is 0 until a
        // client has set it.
        return sd_bus_message_append(reply, "i", int32_t(Bus(self).ApplicationIdRef()));
    }
    static int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* self, sd_bus_error*)
    {
        int32_t id = 0;
        const int r = sd_bus_message_read(value, "i", &id);
        // The id is stored only when the value read as an int32; otherwise the field keeps its old
        // value and the negative code goes back to sd-bus, which then fails the property write.
        if (r >= 0)
            Bus(self).ApplicationIdRef() = id;
        return r;
    }
    // The 'u' argument is never read; every call gets C, like the Locale property.
    static int GetLocaleMethod(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "s", "C"); }
    // Clients may talk to an application directly rather than through the bus; this one has no
    // address of its own, and says so with an empty one.
    static int GetApplicationBusAddress(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "s", ""); }

};

} // namespace

// GetLocalizedRoleName reuses GetRoleName, and AccessibleId and HelpText reuse GetEmpty, so each
// of these pairs always answers alike.
const sd_bus_vtable kAccessible[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", AccessibleHandlers::GetName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", AccessibleHandlers::GetDescription, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", AccessibleHandlers::GetParent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", AccessibleHandlers::GetChildCount, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", AccessibleHandlers::GetLocale, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", AccessibleHandlers::GetEmpty, 0, 0),
    SD_BUS_PROPERTY("HelpText", "s", AccessibleHandlers::GetEmpty, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", AccessibleHandlers::GetChildAtIndex, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", AccessibleHandlers::GetChildren, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", AccessibleHandlers::GetIndexInParent, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", AccessibleHandlers::GetRelationSet, 0),
    SD_BUS_METHOD("GetRole", "", "u", AccessibleHandlers::GetRole, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", AccessibleHandlers::GetRoleName, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", AccessibleHandlers::GetRoleName, 0),
    SD_BUS_METHOD("GetState", "", "au", AccessibleHandlers::GetState, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", AccessibleHandlers::GetAttributes, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", AccessibleHandlers::GetApplication, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", AccessibleHandlers::GetInterfaces, 0),
    SD_BUS_VTABLE_END};

// Id is the one writable property in these tables; a client's write of it lands in SetId, after
// which both GetId and ApplicationId return it.
const sd_bus_vtable kApplication[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", AccessibleHandlers::GetToolkit, 0, 0),
    SD_BUS_PROPERTY("Version", "s", AccessibleHandlers::GetAtspiVersion, 0, 0),
    SD_BUS_PROPERTY("AtspiVersion", "s", AccessibleHandlers::GetAtspiVersion, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", AccessibleHandlers::GetId, AccessibleHandlers::SetId, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", AccessibleHandlers::GetLocaleMethod, 0),
    SD_BUS_METHOD("GetApplicationBusAddress", "", "s", AccessibleHandlers::GetApplicationBusAddress, 0),
    SD_BUS_VTABLE_END};

} // namespace platform::access::bus
