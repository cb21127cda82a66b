#include "WaylandKeymap.h"

#include "../KeyMeaning.h"

#include <xkbcommon/xkbcommon.h>

namespace platform {

std::unique_ptr<WaylandKeymap> WaylandKeymap::FromText(const std::string& text)
{
    std::unique_ptr<WaylandKeymap> k(new WaylandKeymap);
    k->m_context = xkb_context_new(xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!k->m_context)
        return nullptr;
    k->m_keymap = xkb_keymap_new_from_buffer(k->m_context, text.data(), text.size(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                             XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!k->m_keymap)
        return nullptr;
    k->m_state = xkb_state_new(k->m_keymap);
    if (!k->m_state)
        return nullptr;
    return k;
}

WaylandKeymap::~WaylandKeymap()
{
    if (m_state)
        xkb_state_unref(m_state);
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    if (m_context)
        xkb_context_unref(m_context);
}

WaylandKeymap::Modifiers WaylandKeymap::SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group)
{
    xkb_state_update_mask(m_state, depressed, latched, locked, 0, 0, group);
    const auto active = [this](const char* name) {
        return xkb_state_mod_name_is_active(m_state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    m_modifiers.shift = active(XKB_MOD_NAME_SHIFT);
    m_modifiers.control = active(XKB_MOD_NAME_CTRL);
    m_modifiers.alt = active(XKB_MOD_NAME_ALT);
    return m_modifiers;
}

// The virtual key is the key's symbol at the first level of the layout in use, as a key cap
// shows it: Shift+A is still the A key. A layout whose first level is not Latin (Cyrillic, say)
// still has its keys' places: the first layout's symbol at that place names the key, as
// shortcuts need.
int WaylandKeymap::VirtualKeyOf(uint32_t keycode) const
{
    const xkb_layout_index_t layout = xkb_state_key_get_layout(m_state, keycode);
    if (layout == XKB_LAYOUT_INVALID)
        return 0;
    const xkb_keysym_t* symbols = nullptr;
    int key = xkb_keymap_key_get_syms_by_level(m_keymap, keycode, layout, 0, &symbols) > 0 ? VirtualKeyOfSymbol(symbols[0]) : 0;
    if (!key && layout != 0 && xkb_keymap_key_get_syms_by_level(m_keymap, keycode, 0, 0, &symbols) > 0)
        key = VirtualKeyOfSymbol(symbols[0]);
    return key;
}

WaylandKeymap::Press WaylandKeymap::Pressed(uint32_t keycode)
{
    const int key = VirtualKeyOf(keycode);
    std::u32string typed;
    if (const uint32_t c = xkb_state_key_get_utf32(m_state, keycode))
        typed += char32_t(c);
    const bool command = m_modifiers.control || m_modifiers.alt;
    Press press;
    switch (MeaningOfPress(key, typed, command, m_modifiers.shift)) {
    case PressMeaning::Key:
        press.virtualKey = key;
        m_down.insert(keycode);
        break;
    case PressMeaning::Characters: press.text = typed; break;
    case PressMeaning::Nothing: break;
    }
    return press;
}

int WaylandKeymap::Released(uint32_t keycode) { return m_down.erase(keycode) ? VirtualKeyOf(keycode) : 0; }

KeyNotice WaylandKeymap::Notice(uint32_t keycode, bool press, uint32_t time) const
{
    KeyNotice notice;
    notice.press = press;
    notice.keysym = xkb_state_key_get_one_sym(m_state, keycode);
    notice.keycode = keycode;
    // xkbcommon numbers the core modifiers as X does, so the effective mask is the X state.
    notice.modifiers = xkb_state_serialize_mods(m_state, XKB_STATE_MODS_EFFECTIVE);
    notice.time = time;
    std::string typed;
    if (press) {
        char utf8[64];
        if (xkb_state_key_get_utf8(m_state, keycode, utf8, sizeof utf8) > 0)
            typed = utf8;
    }
    char name[64];
    TellKeyText(notice, typed, xkb_keysym_get_name(notice.keysym, name, sizeof name) > 0 ? name : nullptr);
    return notice;
}

bool WaylandKeymap::Repeats(uint32_t keycode) const { return xkb_keymap_key_repeats(m_keymap, keycode) != 0; }

} // namespace platform
