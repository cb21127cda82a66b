// A small input method of the live check's own, on the compositor's input-method protocol: each
// time a program's text input is activated, it composes TEXT (a preedit) and then commits it, and
// says "committed" on standard output. It runs until it is ended.
//   input_method_peer TEXT
#include <wayland-client.h>

#include "input-method-unstable-v2-client-protocol.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct Peer {
    wl_seat* seat = nullptr;
    zwp_input_method_manager_v2* manager = nullptr;
    zwp_input_method_v2* method = nullptr;
    std::string text;
    uint32_t done = 0;       // the done events so far: the serial of a commit
    bool activated = false;  // since the last done
    bool active = false;
    bool unavailable = false;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* p = static_cast<Peer*>(data);
    const std::string what(interface);
    if (what == wl_seat_interface.name && !p->seat)
        p->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (what == zwp_input_method_manager_v2_interface.name)
        p->manager = static_cast<zwp_input_method_manager_v2*>(wl_registry_bind(registry, name, &zwp_input_method_manager_v2_interface, 1));
}

void OnActivate(void* data, zwp_input_method_v2*) { static_cast<Peer*>(data)->activated = true; }
void OnDeactivate(void* data, zwp_input_method_v2*)
{
    auto* p = static_cast<Peer*>(data);
    p->activated = false;
    p->active = false;
}
void OnSurrounding(void*, zwp_input_method_v2*, const char*, uint32_t, uint32_t) {}
void OnCause(void*, zwp_input_method_v2*, uint32_t) {}
void OnContentType(void*, zwp_input_method_v2*, uint32_t, uint32_t) {}
void OnUnavailable(void* data, zwp_input_method_v2*) { static_cast<Peer*>(data)->unavailable = true; }

// A round of the compositor's ends: on a fresh activation the text is composed, then committed.
void OnDone(void* data, zwp_input_method_v2* method)
{
    auto* p = static_cast<Peer*>(data);
    ++p->done;
    if (!p->activated || p->active)
        return;
    p->active = true;
    zwp_input_method_v2_set_preedit_string(method, p->text.c_str(), 0, int32_t(p->text.size()));
    zwp_input_method_v2_commit(method, p->done);
    zwp_input_method_v2_set_preedit_string(method, "", 0, 0);
    zwp_input_method_v2_commit_string(method, p->text.c_str());
    zwp_input_method_v2_commit(method, p->done);
    std::cout << "committed" << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: input_method_peer TEXT\n";
        return 2;
    }
    Peer p;
    p.text = argv[1];
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "input_method_peer: no compositor\n";
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener registryListener = {OnGlobal, [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &registryListener, &p);
    wl_display_roundtrip(display);
    if (!p.seat || !p.manager) {
        std::cerr << "input_method_peer: the compositor offers no input methods\n";
        return 1;
    }
    p.method = zwp_input_method_manager_v2_get_input_method(p.manager, p.seat);
    static const zwp_input_method_v2_listener listener = {OnActivate, OnDeactivate, OnSurrounding, OnCause,
                                                          OnContentType, OnDone, OnUnavailable};
    zwp_input_method_v2_add_listener(p.method, &listener, &p);
    wl_display_roundtrip(display);
    if (p.unavailable) {
        std::cerr << "input_method_peer: another input method runs\n";
        return 1;
    }
    std::cout << "ready" << std::endl;
    while (wl_display_dispatch(display) >= 0 && !p.unavailable) {
    }
    wl_display_disconnect(display);
    return 0;
}
