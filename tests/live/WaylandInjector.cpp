// The live checks' pointer (and a keyboard that stays) on a wlroots compositor, through its
// virtual pointer and virtual keyboard protocols. It stays connected for the whole check: a
// device that comes and goes per call loses its first events and makes clients take their
// pointer and keyboard anew. Commands on standard input, one a line, each answered "ok" once the
// compositor has handled it:
//   move X Y          the pointer to X,Y of the output layout (logical pixels)
//   press BUTTON      BUTTON: left, right or middle
//   release BUTTON
//   click BUTTON      a press and a release
//   wheel N           N notches down (up when negative)
//   wait              nothing but the round trip
// Usage: wayland_injector WIDTH HEIGHT (the layout's logical size, for absolute moves).
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* g = static_cast<Globals*>(data);
    const std::string what(interface);
    if (what == wl_seat_interface.name && !g->seat)
        g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (what == zwlr_virtual_pointer_manager_v1_interface.name)
        g->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, std::min(version, 2u)));
    else if (what == zwp_virtual_keyboard_manager_v1_interface.name)
        g->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

uint32_t Now()
{
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// A keyboard with the US layout, so that the seat always has one.
bool GiveKeymap(zwp_virtual_keyboard_v1* keyboard)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{};
    names.layout = "us";
    xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    bool given = false;
    if (text) {
        const std::size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("injector-keymap", MFD_CLOEXEC);
        if (fd >= 0 && write(fd, text, size) == ssize_t(size)) {
            zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
            given = true;
        }
        if (fd >= 0)
            close(fd);
        std::free(text);
    }
    if (keymap)
        xkb_keymap_unref(keymap);
    if (context)
        xkb_context_unref(context);
    return given;
}

int ButtonOf(const std::string& name)
{
    return name == "right" ? BTN_RIGHT : name == "middle" ? BTN_MIDDLE : name == "left" ? BTN_LEFT : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: wayland_injector WIDTH HEIGHT\n";
        return 2;
    }
    const uint32_t width = uint32_t(std::atoi(argv[1])), height = uint32_t(std::atoi(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "wayland_injector: no compositor\n";
        return 1;
    }
    Globals g;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
    wl_registry_add_listener(registry, &listener, &g);
    wl_display_roundtrip(display);
    if (!g.seat || !g.pointers || !g.keyboards) {
        std::cerr << "wayland_injector: the compositor offers no virtual pointer or keyboard\n";
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.pointers, g.seat);
    zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g.keyboards, g.seat);
    if (!GiveKeymap(keyboard)) {
        std::cerr << "wayland_injector: no keymap\n";
        return 1;
    }
    if (wl_display_roundtrip(display) < 0)
        return 1;
    std::cout << "ready" << std::endl;

    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string command, argument;
        words >> command;
        bool known = true;
        if (command == "move") {
            uint32_t x = 0, y = 0;
            words >> x >> y;
            zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, width, height);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "press" || command == "release" || command == "click") {
            words >> argument;
            const int button = ButtonOf(argument);
            known = button != 0;
            if (known && command != "release") {
                zwlr_virtual_pointer_v1_button(pointer, Now(), uint32_t(button), WL_POINTER_BUTTON_STATE_PRESSED);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
            if (known && command != "press") {
                zwlr_virtual_pointer_v1_button(pointer, Now(), uint32_t(button), WL_POINTER_BUTTON_STATE_RELEASED);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
        } else if (command == "wheel") {
            int notches = 0;
            words >> notches;
            zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
            zwlr_virtual_pointer_v1_axis_discrete(pointer, Now(), WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(15 * notches),
                                                  notches);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command != "wait") {
            known = false;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "wayland_injector: the compositor went away\n";
            return 1;
        }
        std::cout << (known ? "ok" : "unknown: " + line) << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
