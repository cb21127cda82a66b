// Another program to drag text to and from on a Wayland compositor: a small window of its own
// (app id "dnd-peer"), drawn in one colour, on the compositor's data device.
//   wayland_dnd_peer target copy|move
//     takes one drop, preferring the action named, and says
//     "dropped ACTION as TYPE, offered ACTIONS" and the text, then ends;
//   wayland_dnd_peer source TEXT copy|move|both
//     at the first press of a button on its window drags TEXT with those actions allowed, and says
//     what the compositor tells its source: "action A", "dropped", "finished" or "cancelled";
//     it ends when the drag has; it says "pointer in" when the pointer first comes into its window.
// Both say "ready" once the window is shown.
#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

namespace {

constexpr int kWidth = 200, kHeight = 150;
const char* const kType = "text/plain;charset=utf-8";

struct Peer {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_data_device_manager* manager = nullptr;
    wl_data_device* device = nullptr;
    wl_pointer* pointer = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    bool configured = false;
    bool source = false;
    std::string text;
    uint32_t actions = 0; // what the source allows, or what the target prefers
    // The target's drop: the offer over the window, its types and actions.
    wl_data_offer* offer = nullptr;
    std::string offeredTypes;
    uint32_t offeredActions = 0, chosen = 0;
    bool ended = false;
    bool dragging = false;
    bool dropped = false;
    bool pointerIn = false;
    wl_data_source* dragSource = nullptr;
};

std::string NameOf(uint32_t actions)
{
    std::string names;
    if (actions & WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY)
        names += "copy";
    if (actions & WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE)
        names += names.empty() ? "move" : "+move";
    return names.empty() ? "none" : names;
}

uint32_t ActionsOf(const std::string& name)
{
    if (name == "copy")
        return WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY;
    if (name == "move")
        return WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE;
    return WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY | WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE;
}

wl_buffer* Picture(wl_shm* shm)
{
    const int stride = kWidth * 4, size = stride * kHeight;
    const int fd = memfd_create("dnd-peer", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        return nullptr;
    void* pixels = mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return nullptr;
    auto* p = static_cast<uint32_t*>(pixels);
    for (int i = 0; i < kWidth * kHeight; ++i)
        p[i] = 0xff3366aa;
    munmap(pixels, size_t(size));
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// ---- Source ----

void OnSend(void* data, wl_data_source*, const char*, int32_t fd)
{
    const std::string& text = static_cast<Peer*>(data)->text;
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = write(fd, text.data() + sent, text.size() - sent);
        if (n <= 0)
            break;
        sent += std::size_t(n);
    }
    close(fd);
}

// Only the drag's own end is told: the compositor may cancel a source it has finished with.
void Say(Peer* p, const std::string& word)
{
    if (p->ended)
        return;
    std::cout << word << std::endl;
    if (word == "finished" || word == "cancelled")
        p->ended = true;
}

const wl_data_source_listener kSourceListener = {
    [](void*, wl_data_source*, const char*) {},
    OnSend,
    [](void* data, wl_data_source*) { Say(static_cast<Peer*>(data), "cancelled"); },
    [](void* data, wl_data_source*) { Say(static_cast<Peer*>(data), "dropped"); },
    [](void* data, wl_data_source*) { Say(static_cast<Peer*>(data), "finished"); },
    [](void* data, wl_data_source*, uint32_t action) { Say(static_cast<Peer*>(data), "action " + NameOf(action)); },
};

void OnButton(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t, uint32_t state)
{
    auto* p = static_cast<Peer*>(data);
    if (!p->source || p->dragging || state != WL_POINTER_BUTTON_STATE_PRESSED)
        return;
    p->dragging = true;
    wl_data_source* source = p->dragSource = wl_data_device_manager_create_data_source(p->manager);
    wl_data_source_add_listener(source, &kSourceListener, p);
    wl_data_source_offer(source, kType);
    wl_data_source_offer(source, "text/plain");
    wl_data_source_set_actions(source, p->actions);
    wl_data_device_start_drag(p->device, source, p->surface, nullptr, serial);
    std::cout << "dragging" << std::endl;
}

// ---- Target ----

void OnOfferType(void* data, wl_data_offer*, const char* type)
{
    auto* p = static_cast<Peer*>(data);
    p->offeredTypes += p->offeredTypes.empty() ? type : std::string(" ") + type;
}

const wl_data_offer_listener kOfferListener = {
    OnOfferType,
    [](void* data, wl_data_offer*, uint32_t actions) { static_cast<Peer*>(data)->offeredActions = actions; },
    [](void* data, wl_data_offer*, uint32_t action) { static_cast<Peer*>(data)->chosen = action; },
};

void OnDataOffer(void* data, wl_data_device*, wl_data_offer* offer)
{
    auto* p = static_cast<Peer*>(data);
    p->offeredTypes.clear();
    wl_data_offer_add_listener(offer, &kOfferListener, p);
}

void OnEnter(void* data, wl_data_device*, uint32_t serial, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer* offer)
{
    auto* p = static_cast<Peer*>(data);
    p->offer = offer;
    if (p->source || !offer)
        return;
    wl_data_offer_accept(offer, serial, kType);
    wl_data_offer_set_actions(offer, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY | WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE, p->actions);
}

void OnDrop(void* data, wl_data_device*)
{
    auto* p = static_cast<Peer*>(data);
    if (!p->source && p->offer)
        p->dropped = true;
}

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* p = static_cast<Peer*>(data);
    const std::string what(interface);
    const auto bind = [&](const wl_interface* i, uint32_t most) { return wl_registry_bind(registry, name, i, std::min(version, most)); };
    if (what == wl_compositor_interface.name)
        p->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    else if (what == wl_shm_interface.name)
        p->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    else if (what == wl_seat_interface.name && !p->seat)
        p->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
    else if (what == xdg_wm_base_interface.name)
        p->wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
    else if (what == wl_data_device_manager_interface.name)
        p->manager = static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
}

// The text dropped, read to its end from the pipe the source writes into.
std::string ReadDrop(wl_display* display, Peer& p)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    wl_data_offer_receive(p.offer, kType, fds[1]);
    close(fds[1]);
    wl_display_flush(display);
    std::string text;
    char chunk[65536];
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, std::size_t(n));
    close(fds[0]);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    Peer p;
    p.source = mode == "source";
    if (!((mode == "target" && argc == 3) || (mode == "source" && argc == 4))) {
        std::cerr << "usage: wayland_dnd_peer target copy|move | source TEXT copy|move|both\n";
        return 2;
    }
    p.text = p.source ? argv[2] : "";
    p.actions = ActionsOf(argv[argc - 1]);
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "wayland_dnd_peer: no compositor\n";
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener registryListener = {OnGlobal, [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &registryListener, &p);
    wl_display_roundtrip(display);
    if (!p.compositor || !p.shm || !p.seat || !p.wmBase || !p.manager) {
        std::cerr << "wayland_dnd_peer: the compositor lacks what a window with drag and drop needs\n";
        return 1;
    }
    static const xdg_wm_base_listener baseListener = {[](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }};
    xdg_wm_base_add_listener(p.wmBase, &baseListener, &p);
    p.device = wl_data_device_manager_get_data_device(p.manager, p.seat);
    static const wl_data_device_listener deviceListener = {
        // The compositor says the drag left right after its drop: the dropped offer stays.
        OnDataOffer, OnEnter,
        [](void* data, wl_data_device*) {
            auto* p = static_cast<Peer*>(data);
            if (!p->dropped && p->offer)
                wl_data_offer_destroy(std::exchange(p->offer, nullptr));
        },
        [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}, OnDrop,
        [](void*, wl_data_device*, wl_data_offer* offer) {
            if (offer)
                wl_data_offer_destroy(offer);
        }};
    wl_data_device_add_listener(p.device, &deviceListener, &p);
    p.pointer = wl_seat_get_pointer(p.seat);
    static const wl_pointer_listener pointerListener = [] {
        wl_pointer_listener l{};
        l.enter = [](void* data, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {
            auto* p = static_cast<Peer*>(data);
            if (p->source && !std::exchange(p->pointerIn, true))
                std::cout << "pointer in" << std::endl;
        };
        l.leave = [](void*, wl_pointer*, uint32_t, wl_surface*) {};
        l.motion = [](void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {};
        l.button = OnButton;
        l.axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {};
        l.frame = [](void*, wl_pointer*) {};
        l.axis_source = [](void*, wl_pointer*, uint32_t) {};
        l.axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {};
        l.axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {};
        return l;
    }();
    wl_pointer_add_listener(p.pointer, &pointerListener, &p);

    p.surface = wl_compositor_create_surface(p.compositor);
    xdg_surface* shell = xdg_wm_base_get_xdg_surface(p.wmBase, p.surface);
    // Each configure is answered by a commit, for which the compositor waits before it places
    // the window.
    static const xdg_surface_listener shellListener = {[](void* data, xdg_surface* s, uint32_t serial) {
        auto* p = static_cast<Peer*>(data);
        xdg_surface_ack_configure(s, serial);
        p->configured = true;
        if (p->buffer) {
            wl_surface_attach(p->surface, p->buffer, 0, 0);
            wl_surface_damage(p->surface, 0, 0, kWidth, kHeight);
            wl_surface_commit(p->surface);
        }
    }};
    xdg_surface_add_listener(shell, &shellListener, &p);
    xdg_toplevel* top = xdg_surface_get_toplevel(shell);
    static const xdg_toplevel_listener topListener = [] {
        xdg_toplevel_listener l{};
        l.configure = [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {};
        l.close = [](void*, xdg_toplevel*) {};
        return l;
    }();
    xdg_toplevel_add_listener(top, &topListener, &p);
    xdg_toplevel_set_app_id(top, "dnd-peer");
    xdg_toplevel_set_title(top, p.source ? "dnd source" : "dnd target");
    xdg_toplevel_set_min_size(top, kWidth, kHeight);
    xdg_toplevel_set_max_size(top, kWidth, kHeight);
    wl_surface_commit(p.surface);
    while (!p.configured && wl_display_dispatch(display) >= 0) {
    }
    p.buffer = Picture(p.shm);
    wl_surface_attach(p.surface, p.buffer, 0, 0);
    wl_surface_damage(p.surface, 0, 0, kWidth, kHeight);
    wl_surface_commit(p.surface);
    wl_display_roundtrip(display);
    std::cout << "ready" << std::endl;

    while (!p.ended && wl_display_dispatch(display) >= 0) {
        if (!p.dropped)
            continue;
        const std::string text = ReadDrop(display, p);
        std::cout << "dropped " << NameOf(p.chosen) << " as " << kType << ", offered " << NameOf(p.offeredActions) << "\n"
                  << text << std::endl;
        wl_data_offer_finish(p.offer);
        wl_data_offer_destroy(std::exchange(p.offer, nullptr));
        wl_display_roundtrip(display);
        p.ended = true;
    }
    // Everything it made goes before it leaves, so that the leak checker of a sanitizer build
    // finds nothing left.
    if (p.offer)
        wl_data_offer_destroy(p.offer);
    if (p.dragSource)
        wl_data_source_destroy(p.dragSource);
    wl_pointer_destroy(p.pointer);
    wl_data_device_destroy(p.device);
    xdg_toplevel_destroy(top);
    xdg_surface_destroy(shell);
    wl_surface_destroy(p.surface);
    if (p.buffer)
        wl_buffer_destroy(p.buffer);
    xdg_wm_base_destroy(p.wmBase);
    wl_data_device_manager_destroy(p.manager);
    wl_seat_destroy(p.seat);
    wl_shm_destroy(p.shm);
    wl_compositor_destroy(p.compositor);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
