// The keyboard as the compositor describes it: its keymap (xkbcommon text), the modifier state it
// sends, and what each key pressed means to the window system (a virtual key, or characters in
// the code page). The modifiers come from the compositor's modifier events alone, never from
// keys seen: a virtual keyboard may set Alt without a key of its own. No protocol here, so that
// it can be tested from keymap text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "../../win/KeyNotice.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform {

class WaylandKeymap {
public:
    // The keymap in xkbcommon's text form; null when it cannot be read.
    static std::unique_ptr<WaylandKeymap> FromText(const std::string& text);
    ~WaylandKeymap();
    WaylandKeymap(const WaylandKeymap&) = delete;
    WaylandKeymap& operator=(const WaylandKeymap&) = delete;

    struct Modifiers {
        bool shift = false, control = false, alt = false;
        bool operator==(const Modifiers& other) const
        {
            return shift == other.shift && control == other.control && alt == other.alt;
        }
        bool operator!=(const Modifiers& other) const { return !(*this == other); }
    };
    // The compositor's modifier event; gives the modifiers now in force.
    Modifiers SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    const Modifiers& Current() const { return m_modifiers; }

    // What pressing a key (its xkb keycode: the evdev code + 8) means with the modifiers in force.
    struct Press {
        int virtualKey = 0;      // the key as a virtual key (0: none), when it goes as one
        std::u32string text;     // else the characters it typed (empty: nothing)
    };
    Press Pressed(uint32_t keycode);
    // The virtual key whose release a key's release is; 0 when its press went as characters.
    int Released(uint32_t keycode);
    // The key as listeners beside the program hear it (see KeyNotice), with the modifiers in
    // force; asked before Pressed or Released.
    KeyNotice Notice(uint32_t keycode, bool press, uint32_t time) const;
    // Whether the key repeats while held.
    bool Repeats(uint32_t keycode) const;

private:
    WaylandKeymap() = default;
    int VirtualKeyOf(uint32_t keycode) const;

    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    Modifiers m_modifiers;
    std::set<uint32_t> m_down;
};

} // namespace platform
