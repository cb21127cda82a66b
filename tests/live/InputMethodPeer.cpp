// A small input method of the live check's own, on the compositor's input-method protocol: each
// time a program's text input is activated, it composes TEXT (a preedit, the cursor after it) and
// says "composing"; a line "commit" on standard input commits it, and it says "committed". It
// runs until it is ended.
//   input_method_peer TEXT
#include <wayland-client.h>

#include "input-method-unstable-v2-client-protocol.h"

#include <poll.h>
#include <unistd.h>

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

// A round of the compositor's ends: on a fresh activation the text is composed.
void OnDone(void* data, zwp_input_method_v2* method)
{
    auto* p = static_cast<Peer*>(data);
    ++p->done;
    if (!p->activated || p->active)
        return;
    p->active = true;
    const auto end = int32_t(p->text.size());
    zwp_input_method_v2_set_preedit_string(method, p->text.c_str(), end, end);
    zwp_input_method_v2_commit(method, p->done);
    std::cout << "composing" << std::endl;
}

void Commit(Peer& p)
{
    if (!p.active)
        return;
    zwp_input_method_v2_set_preedit_string(p.method, "", 0, 0);
    zwp_input_method_v2_commit_string(p.method, p.text.c_str());
    zwp_input_method_v2_commit(p.method, p.done);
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
    // The compositor's events and the lines on standard input, whichever comes.
    bool input = true;
    std::string line;
    while (!p.unavailable) {
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        wl_display_flush(display);
        pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {input ? 0 : -1, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            wl_display_cancel_read(display);
            break;
        }
        if (fds[0].revents & POLLIN) {
            if (wl_display_read_events(display) < 0)
                break;
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0 || (fds[0].revents & (POLLERR | POLLHUP)))
            break;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char chunk[256];
            const ssize_t n = read(0, chunk, sizeof chunk);
            if (n <= 0)
                input = false;
            for (ssize_t i = 0; i < n; ++i) {
                if (chunk[i] != '\n') {
                    line += chunk[i];
                    continue;
                }
                if (line == "commit")
                    Commit(p);
                line.clear();
            }
            wl_display_flush(display);
        }
    }
    wl_display_disconnect(display);
    return 0;
}
