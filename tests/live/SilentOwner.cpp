// Another program that breaks the rules of the Wayland clipboard: it takes the clipboard with an
// offer of text and never writes it, keeping every pipe it is given open, so that a reader waits
// for it until its own deadline. Says "ready" once it holds the clipboard and "asked" for each
// request; runs until it is ended.
#include <wayland-client.h>

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

struct Owner {
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    std::vector<int> pipes; // kept open, never written
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* o = static_cast<Owner*>(data);
    const std::string what(interface);
    if (what == wl_seat_interface.name && !o->seat)
        o->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (what == zwlr_data_control_manager_v1_interface.name)
        o->manager = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}

// Asked for its text: it says so, and keeps the pipe without a word into it.
void OnSend(void* data, zwlr_data_control_source_v1*, const char*, int32_t fd)
{
    static_cast<Owner*>(data)->pipes.push_back(fd);
    std::cout << "asked" << std::endl;
}
void OnCancelled(void*, zwlr_data_control_source_v1*) {}

} // namespace

int main()
{
    Owner o;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "silent_owner: no compositor\n";
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener registryListener = {OnGlobal, [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &registryListener, &o);
    wl_display_roundtrip(display);
    if (!o.seat || !o.manager) {
        std::cerr << "silent_owner: the compositor offers no clipboard for programs without windows\n";
        return 1;
    }
    zwlr_data_control_device_v1* device = zwlr_data_control_manager_v1_get_data_device(o.manager, o.seat);
    // The device's events (the offers of the clipboard as it is) are of no interest here.
    static const zwlr_data_control_device_v1_listener deviceListener = [] {
        zwlr_data_control_device_v1_listener l{};
        l.data_offer = [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
            zwlr_data_control_offer_v1_destroy(offer);
        };
        l.selection = [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {};
        l.finished = [](void*, zwlr_data_control_device_v1*) {};
        l.primary_selection = [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {};
        return l;
    }();
    zwlr_data_control_device_v1_add_listener(device, &deviceListener, &o);
    zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(o.manager);
    static const zwlr_data_control_source_v1_listener sourceListener = {OnSend, OnCancelled};
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, &o);
    zwlr_data_control_source_v1_offer(source, "text/plain;charset=utf-8");
    zwlr_data_control_source_v1_offer(source, "text/plain");
    zwlr_data_control_device_v1_set_selection(device, source);
    wl_display_roundtrip(display);
    std::cout << "ready" << std::endl;
    while (wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
