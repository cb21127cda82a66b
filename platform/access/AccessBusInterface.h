// What the handlers of every interface on the accessibility bus share: the node a call names,
// references to nodes, replies, and the coordinates a client speaks in; and the tables of the
// interfaces, one file each. Only the bus's own files include this.
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <optional>

#include "../gdi/DeviceScale.h"
#include "AccessBus.h"
#include "AccessModel.h"
#include "AccessText.h"

namespace platform::access::bus {

constexpr const char* kPrefix = "/org/a11y/atspi/accessible";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kNullPath = "/org/a11y/atspi/null";

enum CoordType : uint32_t { kScreen = 0, kWindow = 1, kParent = 2 };

// A client's numbers are checked in 64-bit arithmetic before they are used, so that no sum of
// them can overflow, and a range is used only where it lies within what it counts.
inline bool Within(int64_t value, int64_t first, int64_t last) { return value >= first && value <= last; }
// Whether [start, end) lies within [0, count].
inline bool RangeWithin(int64_t start, int64_t end, int64_t count) { return 0 <= start && start <= end && end <= count; }

// Whether a node answers to an interface (null: to any).
bool Implements(const Node& node, const char* interface);

struct HandlerBase {
    static AccessBus& Bus(void* self) { return *static_cast<AccessBus*>(self); }
    static Node PathNode(const char* path) { return NodeOfPath(path ? path : "").value_or(Node::Application()); }
    static Node NodeOf(sd_bus_message* m) { return PathNode(sd_bus_message_get_path(m)); }

    static int AppendRef(sd_bus_message* m, AccessBus& bus, const std::optional<Node>& node)
    {
        if (!node)
            return sd_bus_message_append(m, "(so)", "", kNullPath);
        return sd_bus_message_append(m, "(so)", bus.UniqueName().c_str(), PathOf(*node).c_str());
    }
    static int AppendParentRef(sd_bus_message* m, AccessBus& bus, const Node& node)
    {
        if (node.kind == Node::Kind::Application)
            return bus.DesktopPath().empty()
                       ? sd_bus_message_append(m, "(so)", "", kNullPath)
                       : sd_bus_message_append(m, "(so)", bus.DesktopName().c_str(), bus.DesktopPath().c_str());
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

    // A coordinate type the bus does not define is refused, rather than read as the screen's.
    static bool KnownCoordType(uint32_t coordType) { return coordType <= kParent; }
    static int RefuseCoordType(sd_bus_error* error)
    {
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "Unknown coordinate type");
    }
    // The screen point, in device pixels, of a client's point in its coordinate type; none for
    // a point that lies beyond the coordinates of any screen.
    static std::optional<CPoint> DevicePoint(const Node& node, int32_t x, int32_t y, uint32_t coordType)
    {
        const CPoint origin = Origin(node, coordType);
        const int64_t screenX = int64_t(x) + origin.x, screenY = int64_t(y) + origin.y;
        if (!Within(screenX, INT32_MIN, INT32_MAX) || !Within(screenY, INT32_MIN, INT32_MAX))
            return std::nullopt;
        return CPoint(int(screenX), int(screenY));
    }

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

    static int Refuse(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "b", 0); }
};

extern const sd_bus_vtable kAccessible[];
extern const sd_bus_vtable kApplication[];
extern const sd_bus_vtable kComponent[];
extern const sd_bus_vtable kAction[];
extern const sd_bus_vtable kText[];
extern const sd_bus_vtable kEditableText[];
extern const sd_bus_vtable kTable[];
extern const sd_bus_vtable kTableCell[];
extern const sd_bus_vtable kSelection[];
extern const sd_bus_vtable kValue[];

} // namespace platform::access::bus
