// Value on the accessibility bus: the number of a field with arrows, and its range.
#include "AccessBusInterface.h"

namespace platform::access::bus {

namespace {

// The handlers the property table below points at. Each getter reads one field of the node's range
// through Part, and the setter hands the number to SetValue.
struct ValueHandlers : HandlerBase {
    // Reads the range of the node at the bus path and appends the chosen field as a double. A path
    // whose node has no value answers 0.0 rather than an error, so a getter fails only when the
    // append itself fails.
    static int Part(const char* path, sd_bus_message* reply, double ValueRange::*part)
    {
        const std::optional<ValueRange> value = ValueOf(PathNode(path));
        return sd_bus_message_append(reply, "d", value ? (*value).*part : 0.0);
    }
    static int GetMinimum(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return Part(path, reply, &ValueRange::minimum);
    }
    static int GetMaximum(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return Part(path, reply, &ValueRange::maximum);
    }
    static int GetIncrement(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return Part(path, reply, &ValueRange::step);
    }
    static int GetCurrent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
    {
        return Part(path, reply, &ValueRange::current);
    }
    // A failed read of the double passes its negative code back to the bus unchanged. A number
    // that SetValue turns down becomes an InvalidArgs error, and 0 means the write was accepted.
    static int SetCurrent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* value, void*, sd_bus_error* error)
    {
        double number = 0;
        const int r = sd_bus_message_read(value, "d", &number);
        if (r < 0)
            return r;
        if (!SetValue(PathNode(path), number))
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "the value lies outside the field's range");
        return 0;
    }
};

} // namespace

// The Value interface's properties: three read-only doubles and a writable CurrentValue. Their
// offsets are 0 because every entry has its own getter.
const sd_bus_vtable kValue[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("MinimumValue", "d", ValueHandlers::GetMinimum, 0, 0),
    SD_BUS_PROPERTY("MaximumValue", "d", ValueHandlers::GetMaximum, 0, 0),
    SD_BUS_PROPERTY("MinimumIncrement", "d", ValueHandlers::GetIncrement, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("CurrentValue", "d", ValueHandlers::GetCurrent, ValueHandlers::SetCurrent, 0, 0),
    SD_BUS_VTABLE_END};

} // namespace platform::access::bus
