// The Wayland keyboard from a compositor's keymap text: keys that go as virtual keys, text that
// goes as code-page characters, and modifiers taken from the compositor's modifier state alone
// (a virtual keyboard may hold Alt without a key of its own).
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/display/wayland/WaylandKeymap.h"
#include "platform/win/WinApi.h"

using platform::WaylandKeymap;

namespace {

// A compositor's keymap for a layout list ("us", "us,ru"), and the masks of its modifiers.
struct Compositor {
    std::string text;
    uint32_t shift = 0, control = 0, alt = 0;

    explicit Compositor(const char* layouts)
    {
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        xkb_rule_names names{};
        names.layout = layouts;
        xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (keymap) {
            char* written = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
            text = written;
            std::free(written);
            shift = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
            control = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
            alt = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_ALT);
            xkb_keymap_unref(keymap);
        }
        xkb_context_unref(context);
    }
};

constexpr uint32_t Code(int evdev) { return uint32_t(evdev + 8); }

} // namespace

TEST(WaylandKeymap, KeysAndTextWithTheCompositorsModifiers)
{
    const Compositor compositor("us,ru");
    ASSERT_FALSE(compositor.text.empty()) << "no keymap of the us and ru layouts (xkb-data)";
    const struct {
        const char* what;
        uint32_t modifiers;
        uint32_t group;
        int evdev;
        int virtualKey;
        std::u32string text;
    } cases[] = {
        {"a plain letter goes as its key", 0, 0, KEY_A, 'A', U""},
        {"with Shift too", compositor.shift, 0, KEY_A, 'A', U""},
        {"a digit", 0, 0, KEY_5, '5', U""},
        {"Enter", 0, 0, KEY_ENTER, VK_RETURN, U""},
        {"Escape", 0, 0, KEY_ESC, VK_ESCAPE, U""},
        {"Alt from the modifier state alone makes a shortcut", compositor.alt, 0, KEY_V, 'V', U""},
        {"Ctrl as well", compositor.control, 0, KEY_C, 'C', U""},
        {"Shift+1 is the key, whose character the window system makes", compositor.shift, 0, KEY_1, '1', U""},
        {"a key without a virtual key types its character", compositor.shift, 0, KEY_APOSTROPHE, 0, U"\""},
        {"a Cyrillic letter is text", 0, 1, KEY_A, 0, U"\u0444"},
        {"a capital one", compositor.shift, 1, KEY_A, 0, U"\u0424"},
        {"a shortcut in the Cyrillic layout is still the Latin key", compositor.control, 1, KEY_V, 'V', U""},
        {"Shift alone goes as its key", 0, 0, KEY_LEFTSHIFT, VK_SHIFT, U""},
    };
    for (const auto& c : cases) {
        auto keymap = WaylandKeymap::FromText(compositor.text);
        ASSERT_TRUE(keymap);
        keymap->SetModifiers(c.modifiers, 0, 0, c.group);
        const WaylandKeymap::Press press = keymap->Pressed(Code(c.evdev));
        EXPECT_EQ(press.virtualKey, c.virtualKey) << c.what;
        EXPECT_EQ(press.text, c.text) << c.what;
        // A key's release goes where its press went: a virtual key's release, or nothing.
        EXPECT_EQ(keymap->Released(Code(c.evdev)), c.virtualKey) << c.what;
        EXPECT_EQ(keymap->Released(Code(c.evdev)), 0) << c.what << " (released twice)";
    }
}

// What a screen reader beside refhost hears of each key, as it hears a toolkit's: the text typed
// when it is visible (or with Ctrl), the key's name otherwise, and the X modifier mask.
TEST(WaylandKeymap, KeysAreToldToListenersAsToolkitsTellThem)
{
    const Compositor compositor("us,ru");
    ASSERT_FALSE(compositor.text.empty());
    const struct {
        uint32_t modifiers;
        uint32_t group;
        int evdev;
        bool press;
        const char* text;
        bool isText;
        uint32_t mask;
    } cases[] = {
        {0, 0, KEY_A, true, "a", true, 0},
        {compositor.shift, 0, KEY_A, true, "A", true, 1},
        {0, 1, KEY_A, true, "\u0444", true, 0},
        {0, 0, KEY_ENTER, true, "Return", true, 0},
        {0, 0, KEY_DOWN, true, "Down", true, 0},
        {0, 0, KEY_SPACE, true, "space", true, 0},
        {compositor.control, 0, KEY_C, true, "\x03", false, 4},
        {compositor.alt, 0, KEY_V, true, "v", true, 8},
        {0, 0, KEY_A, false, "a", true, 0},
    };
    for (const auto& c : cases) {
        auto keymap = WaylandKeymap::FromText(compositor.text);
        ASSERT_TRUE(keymap);
        keymap->SetModifiers(c.modifiers, 0, 0, c.group);
        const platform::KeyNotice notice = keymap->Notice(Code(c.evdev), c.press, 1234);
        EXPECT_EQ(notice.text, c.text) << c.text;
        EXPECT_EQ(notice.isText, c.isText) << c.text;
        EXPECT_EQ(notice.modifiers, c.mask) << c.text;
        EXPECT_EQ(notice.press, c.press);
        EXPECT_EQ(notice.keycode, Code(c.evdev));
        EXPECT_EQ(notice.time, 1234u);
    }
}

TEST(WaylandKeymap, ModifiersFollowTheCompositorsState)
{
    const Compositor compositor("us");
    auto keymap = WaylandKeymap::FromText(compositor.text);
    ASSERT_TRUE(keymap);
    const struct {
        uint32_t depressed, latched, locked;
        bool shift, control, alt;
    } steps[] = {
        {compositor.alt, 0, 0, false, false, true},
        {compositor.alt | compositor.control, 0, 0, false, true, true},
        {0, compositor.shift, 0, true, false, false},   // a latched Shift counts
        {0, 0, 0, false, false, false},
    };
    for (const auto& s : steps) {
        const WaylandKeymap::Modifiers m = keymap->SetModifiers(s.depressed, s.latched, s.locked, 0);
        EXPECT_EQ(m.shift, s.shift);
        EXPECT_EQ(m.control, s.control);
        EXPECT_EQ(m.alt, s.alt);
        EXPECT_TRUE(keymap->Current() == m);
    }
    EXPECT_TRUE(keymap->Repeats(Code(KEY_A)));
    EXPECT_FALSE(keymap->Repeats(Code(KEY_LEFTSHIFT)));
    EXPECT_FALSE(WaylandKeymap::FromText("not a keymap"));
}
