// Action on the accessibility bus: what a node can be asked to do; the doing is queued as input.
#include "AccessBusInterface.h"

namespace platform::access::bus {

namespace {

// Every handler reads the action list afresh from ActionsOf for the node, so the count, names,
// descriptions and key bindings all come from the same list on each call.
struct ActionHandlers : HandlerBase {
    static int GetNActions(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return sd_bus_message_append(reply, "i", int32_t(ActionsOf(PathNode(path)).size()));
    }
    static std::string ActionText(sd_bus_message* m, bool description)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        const std::vector<ActionInfo> actions = ActionsOf(NodeOf(m));
        // A negative index, or one at or past the list's end, gives an empty string rather than an
        // error; with 2 actions, index 2 and index -1 both answer empty.
        if (index < 0 || std::size_t(index) >= actions.size())
            return {};
        // One reader serves both GetName and GetDescription, and the flag picks the field.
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
        // Checked the same way as in ActionText; an index out of range answers an empty binding.
        const bool valid = index >= 0 && std::size_t(index) < actions.size();
        return sd_bus_reply_method_return(m, "s", valid ? actions[std::size_t(index)].keys.c_str() : "");
    }
    static int GetActions(sd_bus_message* m, void*, sd_bus_error*)
    {
        const std::vector<ActionInfo> actions = ActionsOf(NodeOf(m));
        return Reply(m, [&](sd_bus_message* r) {
            // Each action is one (name, description, keys) struct in ActionsOf's order, so a
            // position in this array is the index the other methods take.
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
        // DoAction's result is passed as an int because sd-bus takes an int for a 'b' value.
        return sd_bus_reply_method_return(m, "b", int(DoAction(NodeOf(m), index)));
    }

};

} // namespace

// GetLocalizedName shares GetActionName, so the localized name is the same text.
const sd_bus_vtable kAction[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", ActionHandlers::GetNActions, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", ActionHandlers::GetActionDescription, 0),
    SD_BUS_METHOD("GetName", "i", "s", ActionHandlers::GetActionName, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", ActionHandlers::GetActionName, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", ActionHandlers::GetKeyBinding, 0),
    SD_BUS_METHOD("GetActions", "", "a(sss)", ActionHandlers::GetActions, 0),
    SD_BUS_METHOD("DoAction", "i", "b", ActionHandlers::DoActionMethod, 0),
    SD_BUS_VTABLE_END};

} // namespace platform::access::bus
