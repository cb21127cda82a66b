// Component on the accessibility bus: where a node is on the screen, and what lies at a point.
#include "AccessBusInterface.h"

#include <optional>

namespace platform::access::bus {

namespace {

// Every method that takes a coordinate type checks it with KnownCoordType first and answers an
// unknown type through RefuseCoordType, before the node is looked up.
struct ComponentHandlers : HandlerBase {
    static int Contains(sd_bus_message* m, void*, sd_bus_error* error)
    {
        int32_t x = 0, y = 0;
        uint32_t type = 0;
        sd_bus_message_read(m, "iiu", &x, &y, &type);
        if (!KnownCoordType(type))
            return RefuseCoordType(error);
        const Node node = NodeOf(m);
        // The call's point is turned into device pixels for the node; with no point the answer is
        // false, and otherwise it is whether the point lies inside the node's device extents.
        const std::optional<CPoint> point = DevicePoint(node, x, y, type);
        return sd_bus_reply_method_return(m, "b", int(point && DeviceExtentsOf(node).PtInRect(*point) != 0));
    }
    static int GetAccessibleAtPoint(sd_bus_message* m, void* self, sd_bus_error* error)
    {
        int32_t x = 0, y = 0;
        uint32_t type = 0;
        sd_bus_message_read(m, "iiu", &x, &y, &type);
        if (!KnownCoordType(type))
            return RefuseCoordType(error);
        const Node node = NodeOf(m);
        const std::optional<CPoint> point = DevicePoint(node, x, y, type);
        // The lookup runs in logical coordinates, so the device point is converted back before
        // NodeAt is asked.
        std::optional<Node> found = point ? NodeAt(node, LogicalPoint(*point)) : std::nullopt;
        // When NodeAt answers with the node that was asked about, the hit is dropped, so the reply
        // carries a reference only for some other node.
        if (found && *found == node)
            found.reset();
        return Reply(m, [&](sd_bus_message* r) { return AppendRef(r, Bus(self), found); });
    }
    // The node's extents in device pixels from the origin of the coordinate type the call names;
    // none for a type it does not know.
    static std::optional<CRect> ExtentsIn(sd_bus_message* m)
    {
        uint32_t type = 0;
        sd_bus_message_read(m, "u", &type);
        if (!KnownCoordType(type))
            return std::nullopt;
        const Node node = NodeOf(m);
        CRect rect = DeviceExtentsOf(node);
        const CPoint origin = Origin(node, type);
        // Shifting by the origin moves the extents from the device origin to the type's origin: a
        // left edge at 500 with an origin at x 200 gives 300.
        rect.OffsetRect(-origin.x, -origin.y);
        return rect;
    }
    static int GetExtents(sd_bus_message* m, void*, sd_bus_error* error)
    {
        const std::optional<CRect> rect = ExtentsIn(m);
        if (!rect)
            return RefuseCoordType(error);
        return Reply(m, [&](sd_bus_message* r) {
            // Sent as left, top, width, height; width and height do not change with the origin.
            return sd_bus_message_append(r, "(iiii)", int32_t(rect->left), int32_t(rect->top), int32_t(rect->Width()),
                                         int32_t(rect->Height()));
        });
    }
    static int GetPosition(sd_bus_message* m, void*, sd_bus_error* error)
    {
        const std::optional<CRect> rect = ExtentsIn(m);
        if (!rect)
            return RefuseCoordType(error);
        return sd_bus_reply_method_return(m, "ii", int32_t(rect->left), int32_t(rect->top));
    }
    static int GetSize(sd_bus_message* m, void*, sd_bus_error*)
    {
        // Size needs no coordinate type, since moving the origin leaves width and height
        // unchanged.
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
    // A fixed -1 for every node, sent as int16 to match the 'n' signature.
    static int GetMDIZOrder(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "n", int16_t(-1)); }
    static int GrabFocusMethod(sd_bus_message* m, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(m, "b", int(GrabFocus(NodeOf(m))));
    }
    // Every node reports itself fully opaque.
    static int GetAlpha(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "d", 1.0); }

};

} // namespace

// Moving, resizing and scrolling are not done: those methods all go to Refuse, and only the
// reading methods and GrabFocus have handlers of their own.
const sd_bus_vtable kComponent[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", ComponentHandlers::Contains, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", ComponentHandlers::GetAccessibleAtPoint, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", ComponentHandlers::GetExtents, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", ComponentHandlers::GetPosition, 0),
    SD_BUS_METHOD("GetSize", "", "ii", ComponentHandlers::GetSize, 0),
    SD_BUS_METHOD("GetLayer", "", "u", ComponentHandlers::GetLayer, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", ComponentHandlers::GetMDIZOrder, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", ComponentHandlers::GrabFocusMethod, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", ComponentHandlers::GetAlpha, 0),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", ComponentHandlers::Refuse, 0),
    SD_BUS_METHOD("SetPosition", "iiu", "b", ComponentHandlers::Refuse, 0),
    SD_BUS_METHOD("SetSize", "ii", "b", ComponentHandlers::Refuse, 0),
    SD_BUS_METHOD("ScrollTo", "u", "b", ComponentHandlers::Refuse, 0),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", ComponentHandlers::Refuse, 0),
    SD_BUS_VTABLE_END};

} // namespace platform::access::bus
