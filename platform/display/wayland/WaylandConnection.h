// The connection to a Wayland compositor that the parts of the Wayland display share: the
// wl_display, the globals they bind (compositor, shared memory, the shell, the seat, the outputs
// and the optional protocols), the newest input serial, and what happens when the compositor goes
// away. Only this folder includes the protocol headers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <wayland-client.h>

#include "../../core/Geometry.h"
#include "ServedConnection.h"

#include "fractional-scale-v1-client-protocol.h"
#include "primary-selection-unstable-v1-client-protocol.h"
#include "text-input-unstable-v3-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform {

struct WaylandOutput {
    wl_output* output = nullptr;
    uint32_t name = 0;
    int scale = 1;
    CSize size; // its current mode, in device pixels
};

class WaylandConnection : public ServedConnection {
public:
    // Connects to the compositor named (WAYLAND_DISPLAY when empty) and binds what the display
    // needs; null with a reason when it cannot, or when the compositor lacks the shell.
    static std::unique_ptr<WaylandConnection> Open(const std::string& name, std::string* error);
    ~WaylandConnection() override;
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_seat* seat = nullptr;
    zxdg_decoration_manager_v1* decorations = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalScale = nullptr;
    wl_data_device_manager* dataDevices = nullptr;
    zwp_text_input_manager_v3* textInputs = nullptr;
    zwp_primary_selection_device_manager_v1* primarySelections = nullptr;
    std::map<uint32_t, WaylandOutput> outputs;
    // Told when an output comes, goes or changes its scale.
    std::function<void()> outputsChanged;
    // What the seat offers (WL_SEAT_CAPABILITY_*), as it said last, and who is told when it changes.
    uint32_t seatCapabilities = 0;
    std::function<void()> seatChanged;
    // The serial of the newest press or key, for requests that need one (a popup's grab, a move).
    uint32_t inputSerial = 0;
    // The newest press of a pointer button, and the surface the pointer is over (or, while a
    // button is held, took it): where a drag that leaves the program's windows starts from.
    uint32_t pressSerial = 0;
    wl_surface* pointerSurface = nullptr;

    bool Lost() const override { return m_lost; }
    int Descriptor() const override { return wl_display_get_fd(display); }
    bool Dispatch() override;
    void Flush() override;
    // Waits for the compositor to have handled every request so far.
    bool Roundtrip();
    // The name of the compositor's socket ("wayland-1").
    const std::string& Name() const { return m_name; }
    const WaylandOutput* OutputOf(wl_output* output) const;

private:
    WaylandConnection() = default;
    bool MarkLost();
    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, uint32_t name);

    bool m_lost = false;
    std::string m_name;
};

} // namespace platform
