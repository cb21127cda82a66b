/*
 * Opens and owns the client side of a Wayland connection. Open connects, then binds the globals
 * the registry announces, at no more than the versions the code knows. The listeners keep each
 * output's current mode and scale, answer the shell's pings and record the seat's capabilities,
 * telling the callbacks the display set. Every failure goes through MarkLost, which logs once and
 * leaves the connection permanently lost, so Dispatch, Flush and Roundtrip turn into no-ops.
 * Dispatch never blocks: it follows the library's prepare/read/cancel sequence with a zero-timeout
 * poll.
 */
#include "../../win/EventLog.h"

#include "WaylandConnection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// A shell ping must be answered with a pong, or the compositor may treat the program as not
// responding.
void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kBaseListener = {OnPing};

void OnOutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}
// A mode event may list modes that are not in use; only the one flagged current is kept as the
// output's size.
void OnOutputMode(void* data, wl_output* output, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    auto* connection = static_cast<WaylandConnection*>(data);
    if (!(flags & WL_OUTPUT_MODE_CURRENT))
        return;
    // The event names the wl_output, not the registry name the map is keyed by, so outputs are
    // matched by pointer.
    for (auto& [name, o] : connection->outputs)
        if (o.output == output)
            o.size = CSize(width, height);
}
// Done closes a batch of output events, so `outputsChanged` is called once per batch rather than
// once per event.
void OnOutputDone(void* data, wl_output*)
{
    auto* connection = static_cast<WaylandConnection*>(data);
    if (connection->outputsChanged)
        connection->outputsChanged();
}
// A factor of zero or below is stored as 1.
void OnOutputScale(void* data, wl_output* output, int32_t factor)
{
    auto* connection = static_cast<WaylandConnection*>(data);
    for (auto& [name, o] : connection->outputs)
        if (o.output == output)
            o.scale = std::max(1, int(factor));
}
void OnOutputName(void*, wl_output*, const char*) {}
void OnOutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OnOutputGeometry, OnOutputMode, OnOutputDone, OnOutputScale, OnOutputName, OnOutputDescription};

void OnSeatCapabilities(void* data, wl_seat*, uint32_t capabilities)
{
    auto* connection = static_cast<WaylandConnection*>(data);
    // The capabilities are a bitmask of WL_SEAT_CAPABILITY_* values; whoever set `seatChanged` is
    // told so it can act on the new set.
    connection->seatCapabilities = capabilities;
    if (connection->seatChanged)
        connection->seatChanged();
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {OnSeatCapabilities, OnSeatName};

// Binds at the lower of the compositor's version and the one wanted. For example, a compositor
// offering version 6 of a global wanted at 4 is bound at 4, and one offering 3 is bound at 3.
template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted)
{
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

} // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::Open(const std::string& name, std::string* error)
{
    const char* environment = std::getenv("WAYLAND_DISPLAY");
    // The name is used only for messages and Name(): the argument, else a non-empty
    // WAYLAND_DISPLAY, else "wayland-0".
    const std::string shown = !name.empty() ? name : environment && *environment ? environment : "wayland-0";
    // A socket named relative to the runtime folder needs that folder; the library would say so
    // on standard error in words of its own.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A name starting with '/' is an absolute socket path and needs no runtime folder.
    if (shown.front() != '/' && (!runtime || !*runtime)) {
        if (error)
            *error = "cannot connect to the Wayland compositor \"" + shown + "\": XDG_RUNTIME_DIR is unset";
        return nullptr;
    }
    // An empty name passes null, so the library does its own lookup of the socket.
    wl_display* display = wl_display_connect(name.empty() ? nullptr : name.c_str());
    if (!display) {
        if (error)
            *error = "cannot connect to the Wayland compositor \"" + shown + "\": " + std::strerror(errno);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<WaylandConnection> c(new WaylandConnection);
    c->display = display;
    c->m_name = shown;
    c->registry = wl_display_get_registry(display);
    static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
    wl_registry_add_listener(c->registry, &listener, c.get());
    // The globals, then what the outputs and the shell say of themselves.
    if (!c->Roundtrip() || !c->Roundtrip()) {
        // Returning here destroys `c`, whose destructor disconnects the display.
        if (error)
            *error = "the Wayland compositor \"" + shown + "\" closed the connection";
        return nullptr;
    }
    // These three are required; every other global may stay null.
    if (!c->compositor || !c->shm || !c->wmBase) {
        if (error)
            *error = "the Wayland compositor \"" + shown + "\" offers no " +
                     (!c->wmBase ? "xdg-shell" : !c->shm ? "shared memory" : "compositor");
        return nullptr;
    }
    return c;
}

WaylandConnection::~WaylandConnection()
{
    if (!display)
        return;
    for (auto& [name, o] : outputs)
        wl_output_destroy(o.output);
    if (fractionalScale)
        wp_fractional_scale_manager_v1_destroy(fractionalScale);
    if (viewporter)
        wp_viewporter_destroy(viewporter);
    if (decorations)
        zxdg_decoration_manager_v1_destroy(decorations);
    if (textInputs)
        zwp_text_input_manager_v3_destroy(textInputs);
    if (primarySelections)
        zwp_primary_selection_device_manager_v1_destroy(primarySelections);
    if (dataDevices)
        wl_data_device_manager_destroy(dataDevices);
    if (seat)
        wl_seat_destroy(seat);
    if (wmBase)
        xdg_wm_base_destroy(wmBase);
    if (shm)
        wl_shm_destroy(shm);
    if (compositor)
        wl_compositor_destroy(compositor);
    wl_registry_destroy(registry);
    // A lost connection has nothing to send; disconnecting frees the library's memory either way.
    wl_display_disconnect(display);
}

// Called for each global the registry announces, during the roundtrips in Open and later whenever
// the compositor adds one.
void WaylandConnection::OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* c = static_cast<WaylandConnection*>(data);
    const std::string what(interface);
    if (what == wl_compositor_interface.name)
        c->compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    else if (what == wl_shm_interface.name)
        c->shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    else if (what == xdg_wm_base_interface.name) {
        // The listener is added right after binding, so no ping goes unanswered.
        c->wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(c->wmBase, &kBaseListener, c);
    } else if (what == wl_seat_interface.name && !c->seat) {
        c->seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 7);
        wl_seat_add_listener(c->seat, &kSeatListener, c);
    }
    else if (what == zxdg_decoration_manager_v1_interface.name)
        c->decorations = Bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    else if (what == wp_viewporter_interface.name)
        c->viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    else if (what == wp_fractional_scale_manager_v1_interface.name)
        c->fractionalScale = Bind<wp_fractional_scale_manager_v1>(registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    else if (what == zwp_text_input_manager_v3_interface.name)
        c->textInputs = Bind<zwp_text_input_manager_v3>(registry, name, &zwp_text_input_manager_v3_interface, version, 1);
    else if (what == zwp_primary_selection_device_manager_v1_interface.name)
        c->primarySelections = Bind<zwp_primary_selection_device_manager_v1>(
            registry, name, &zwp_primary_selection_device_manager_v1_interface, version, 1);
    else if (what == wl_data_device_manager_interface.name)
        c->dataDevices = Bind<wl_data_device_manager>(registry, name, &wl_data_device_manager_interface, version, 3);
    else if (what == wl_output_interface.name) {
        // Outputs are keyed by their registry name so that OnGlobalRemove, which gets only that
        // name, can find them.
        WaylandOutput& o = c->outputs[name];
        o.name = name;
        o.output = Bind<wl_output>(registry, name, &wl_output_interface, version, 2);
        wl_output_add_listener(o.output, &kOutputListener, c);
    }
}

// Only outputs are tracked on removal; other globals going away are ignored here.
void WaylandConnection::OnGlobalRemove(void* data, wl_registry*, uint32_t name)
{
    auto* c = static_cast<WaylandConnection*>(data);
    const auto found = c->outputs.find(name);
    if (found == c->outputs.end())
        return;
    wl_output_destroy(found->second.output);
    c->outputs.erase(found);
    if (c->outputsChanged)
        c->outputsChanged();
}

// A linear search by pointer; null for an output not (or no longer) in the map.
const WaylandOutput* WaylandConnection::OutputOf(wl_output* output) const
{
    for (const auto& [name, o] : outputs)
        if (o.output == output)
            return &o;
    return nullptr;
}

// Logs only on the first loss. It always returns FALSE so callers can write `return MarkLost();`.
bool WaylandConnection::MarkLost()
{
    if (!m_lost) {
        m_lost = true;
        // A protocol error is the compositor refusing a request of ours: named, for whoever reads
        // the log.
        const wl_interface* interface = nullptr;
        uint32_t id = 0;
        // Only an EPROTO error carries a protocol error; otherwise `interface` stays null and the
        // plainer message is logged.
        const uint32_t code = wl_display_get_error(display) == EPROTO ? wl_display_get_protocol_error(display, &interface, &id) : 0;
        EventLog::Instance().Add(interface ? "display: the Wayland compositor refused a request of " + std::string(interface->name) +
                                                 " (error " + std::to_string(code) + ") and closed the connection"
                                           : "display: the connection to the Wayland compositor was lost");
    }
    return false;
}

bool WaylandConnection::Dispatch()
{
    if (m_lost)
        return false;
    // Events read before (by a roundtrip) are handed out first; the queue must be empty to read.
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0)
            return MarkLost();
    // Requests are flushed between preparing and reading, as the library's read sequence requires.
    Flush();
    // A zero timeout checks the socket without waiting.
    pollfd ready{Descriptor(), POLLIN, 0};
    // A hang-up or error also goes to the read, so a broken socket shows up as a failed read.
    if (poll(&ready, 1, 0) > 0 && (ready.revents & (POLLIN | POLLHUP | POLLERR))) {
        if (wl_display_read_events(display) < 0)
            return MarkLost();
    } else {
        // Nothing to read: the prepared read must be cancelled, or later reads would not proceed.
        wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0 || wl_display_get_error(display) != 0)
        return MarkLost();
    return true;
}

void WaylandConnection::Flush()
{
    if (m_lost)
        return;
    // A full socket (EAGAIN) keeps the rest for the next flush; anything else is a broken one.
    if (wl_display_flush(display) < 0 && errno != EAGAIN)
        MarkLost();
}

bool WaylandConnection::Roundtrip()
{
    if (m_lost)
        return false;
    // This blocks until the compositor answers, unlike Dispatch.
    if (wl_display_roundtrip(display) < 0)
        return MarkLost();
    return true;
}

} // namespace platform
