// Selection on the accessibility bus: the selected children of lists, combo boxes and trees.
#include "AccessBusInterface.h"

namespace platform::access::bus {

namespace {

struct SelectionHandlers : HandlerBase {
    static int GetNSelectedChildren(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        // Counts the selected children of the node the path names; a path that names no node is
        // read as the application node, through PathNode.
        return sd_bus_message_append(reply, "i", int32_t(SelectedChildCount(PathNode(path))));
    }
    static int GetSelectedChild(sd_bus_message* m, void* self, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        // SelectedChildren is passed index + 1, so the list need reach no further than the child
        // asked for: index 2 passes 3 and takes selected[2]. A negative index asks for nothing.
        // The size check on the next line still covers a list shorter than asked, which gives the
        // null reference.
        const std::vector<Node> selected = index < 0 ? std::vector<Node>() : SelectedChildren(NodeOf(m), std::size_t(index) + 1);
        const std::optional<Node> child =
            index >= 0 && std::size_t(index) < selected.size() ? std::optional(selected[std::size_t(index)]) : std::nullopt;
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), child); });
    }
    static int SelectChildMethod(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        // The client's index goes to SelectChild as sent; any range check on it lies there, and
        // its result is the reply.
        return sd_bus_reply_method_return(m, "b", int(SelectChild(NodeOf(m), index)));
    }
    static int IsChildSelected(sd_bus_message* m, void*, sd_bus_error*)
    {
        int32_t index = 0;
        sd_bus_message_read(m, "i", &index);
        // The child's own Selected state answers the question; an index with no child there
        // answers false.
        const std::optional<Node> child = ChildAt(NodeOf(m), index);
        return sd_bus_reply_method_return(m, "b", int(child && StatesOf(*child).Has(State::Selected)));
    }

};

} // namespace

// DeselectSelectedChild, SelectAll, ClearSelection and DeselectChild go to Refuse, which answers
// false and changes nothing.
const sd_bus_vtable kSelection[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NSelectedChildren", "i", SelectionHandlers::GetNSelectedChildren, 0, 0),
    SD_BUS_METHOD("GetSelectedChild", "i", "(so)", SelectionHandlers::GetSelectedChild, 0),
    SD_BUS_METHOD("SelectChild", "i", "b", SelectionHandlers::SelectChildMethod, 0),
    SD_BUS_METHOD("DeselectSelectedChild", "i", "b", SelectionHandlers::Refuse, 0),
    SD_BUS_METHOD("IsChildSelected", "i", "b", SelectionHandlers::IsChildSelected, 0),
    SD_BUS_METHOD("SelectAll", "", "b", SelectionHandlers::Refuse, 0),
    SD_BUS_METHOD("ClearSelection", "", "b", SelectionHandlers::Refuse, 0),
    SD_BUS_METHOD("DeselectChild", "i", "b", SelectionHandlers::Refuse, 0),
    SD_BUS_VTABLE_END};

} // namespace platform::access::bus
