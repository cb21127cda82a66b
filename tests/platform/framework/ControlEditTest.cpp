/*
 * Drives an edit control through the automation driver and checks its text, selection,
 * notifications to its parent and its pixels. MakeEdit builds the parent sink and an edit with id
 * 7 in it, sets the text and the focus, then clears the sink's record so each check sees only what
 * later input caused. Text and Selection read the control back. Table cases call driver.Reset
 * before MakeEdit, and results are read only after RunUntilIdle has delivered the input.
 */
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "DialogTestSupport.h"
#include "platform/framework/EditControl.h"
#include "platform/win/Composition.h"
#include "platform/win/PrimarySelection.h"
#include "platform/gdi/StockObjects.h"

using namespace dialogtest;

namespace {

class ControlEditTest : public DialogFixture {
protected:
    // An edit of the given style in a fresh parent, holding the text and the focus.
    CEdit& MakeEdit(DWORD style, const char* text = "", CRect rect = CRect(10, 10, 210, 34))
    {
        sink.Make();
        edit.Create(WS_VISIBLE | style, rect, &sink, 7);
        edit.SetWindowText(text);
        edit.SetFocus();
        // Drops the notifications that creation, SetWindowText and SetFocus just sent, so counts
        // and sequences start from here.
        sink.commands.clear();
        return edit;
    }
    std::string Text() const
    {
        CString text;
        edit.GetWindowText(text);
        return text.str();
    }
    std::pair<int, int> Selection() const
    {
        int start = 0, end = 0;
        edit.GetSel(start, end);
        return {start, end};
    }

    NotificationSink sink;
    CEdit edit;
};

TEST_F(ControlEditTest, KeyboardEditing)
{
    using Keys = std::function<void(platform::Automation&)>;
    const struct {
        const char* name;
        DWORD style;
        const char* initial;
        Keys keys;
        const char* text;
        std::pair<int, int> selection;
    } cases[] = {
        {"typing inserts at the caret", ES_AUTOHSCROLL, "ac",
         [](auto& d) { d.Key(VK_HOME), d.Key(VK_RIGHT), d.Type("b"); }, "abc", {2, 2}},
        {"shift and arrows select, typing replaces", ES_AUTOHSCROLL, "hello",
         [](auto& d) { d.Key(VK_END), d.Key(VK_LEFT, MK_SHIFT), d.Key(VK_LEFT, MK_SHIFT), d.Type("p!"); }, "help!", {5, 5}},
        {"backspace and delete", ES_AUTOHSCROLL, "abcd",
         [](auto& d) { d.Key(VK_HOME), d.Key(VK_RIGHT), d.Key(VK_BACK), d.Key(VK_DELETE); }, "cd", {0, 0}},
        {"left with a selection goes to its start", ES_AUTOHSCROLL, "abcd",
         [](auto& d) { d.Key(VK_END), d.Key(VK_HOME, MK_SHIFT), d.Key(VK_LEFT), d.Type("x"); }, "xabcd", {1, 1}},
        {"shift and home select to the start", ES_AUTOHSCROLL, "abc", [](auto& d) { d.Key(VK_END), d.Key(VK_HOME, MK_SHIFT); },
         "abc", {0, 3}},
        {"ctrl and left go to the start of a word", ES_AUTOHSCROLL, "one two",
         [](auto& d) { d.Key(VK_END), d.Key(VK_LEFT, MK_CONTROL), d.Type("x"); }, "one xtwo", {5, 5}},
        {"ctrl+A selects all", ES_AUTOHSCROLL, "text", [](auto& d) { d.Key('A', MK_CONTROL), d.Key(VK_BACK); }, "", {0, 0}},
        {"ctrl+C and ctrl+V", ES_AUTOHSCROLL, "ab",
         [](auto& d) { d.Key('A', MK_CONTROL), d.Key('C', MK_CONTROL), d.Key(VK_END), d.Key('V', MK_CONTROL); }, "abab", {4, 4}},
        {"ctrl+X", ES_AUTOHSCROLL, "abc",
         [](auto& d) { d.Key(VK_HOME), d.Key(VK_RIGHT, MK_SHIFT), d.Key('X', MK_CONTROL), d.Key(VK_END), d.Key('V', MK_CONTROL); },
         "bca", {3, 3}},
        {"digits only", ES_NUMBER | ES_AUTOHSCROLL, "", [](auto& d) { d.Type("a1 b2-"); }, "12", {2, 2}},
        {"letters turned into capitals", ES_UPPERCASE | ES_AUTOHSCROLL, "", [](auto& d) { d.Type("Ab1c"); }, "AB1C", {4, 4}},
        {"a read-only edit takes nothing", ES_READONLY | ES_AUTOHSCROLL, "keep",
         [](auto& d) { d.Type("x"), d.Key(VK_BACK), d.Key('X', MK_CONTROL); }, "keep", {0, 0}},
    };
    // Each case gets a reset driver and a fresh edit. In the ctrl+X case, for example, Shift+Right
    // selects a, Ctrl+X leaves bc, and End then Ctrl+V put a back at the end: bca, caret at 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Reset();
        MakeEdit(c.style, c.initial);
        c.keys(driver);
        driver.RunUntilIdle();
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Selection(), c.selection);
    }
}

TEST_F(ControlEditTest, TellsItsParentOfFocusAndChanges)
{
    MakeEdit(ES_AUTOHSCROLL);
    sink.SetFocus();
    edit.SetFocus();
    driver.Type("ab");
    driver.RunUntilIdle();
    edit.SetWindowText("xyz");
    sink.SetFocus();

    // The order: sink.SetFocus takes the focus (KILLFOCUS), edit.SetFocus gives it back
    // (SETFOCUS), each typed letter sends UPDATE then CHANGE, SetWindowText one more pair, and the
    // last sink.SetFocus a final KILLFOCUS.
    EXPECT_EQ(sink.commands, (std::vector<std::pair<int, UINT>>{{7, EN_KILLFOCUS},
                                                               {7, EN_SETFOCUS},
                                                               {7, EN_UPDATE},
                                                               {7, EN_CHANGE},
                                                               {7, EN_UPDATE},
                                                               {7, EN_CHANGE},
                                                               {7, EN_UPDATE},
                                                               {7, EN_CHANGE},
                                                               {7, EN_KILLFOCUS}}));
    // The flag ends clear although letters were typed, since the text set by message came after
    // them.
    EXPECT_TRUE(edit.GetModify() == FALSE);
}

TEST_F(ControlEditTest, TextIsHeldToTheLimitAndWithoutAutomaticScrollingToTheWidth)
{
    const struct {
        DWORD style;
        int limit;
        const char* typed;
        const char* kept;
    } cases[] = {
        {ES_AUTOHSCROLL, 3, "abcd", "abc"},
        {ES_AUTOHSCROLL, 0, "wwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww"},
        {0, 0, "wwwwwwwwwwwwwwww", "wwww"},
    };
    // Room for four letters w and a little more, not for five.
    const int room = 4 * platform::TextMeasure(GetStockObject(DEFAULT_GUI_FONT)).Width("w") + 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        driver.Reset();
        MakeEdit(c.style, "", CRect(10, 10, 10 + 2 * platform::EditControl::kMargin + room, 34));
        if (c.limit)
            edit.LimitText(c.limit);
        driver.Type(c.typed);
        driver.RunUntilIdle();
        EXPECT_EQ(Text(), c.kept);
        // EN_MAXTEXT must come exactly when typed characters were lost, whether to LimitText or to
        // the width of an edit that does not scroll.
        EXPECT_EQ(sink.Count(7, EN_MAXTEXT) > 0, std::string(c.kept) != c.typed);
    }
}

TEST_F(ControlEditTest, AlignmentPlacesTheText)
{
    const struct {
        DWORD style;
        int from, to; // where the first dark column may lie, in pixels
    } cases[] = {{ES_LEFT, 0, 4}, {ES_CENTER, 80, 100}, {ES_RIGHT, 160, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        driver.Reset();
        MakeEdit(c.style, "1234");
        sink.SetFocus();
        const platform::Surface picture = platform::Automation::Capture(edit.m_hWnd);
        // Scans columns from the left and stops at the first one holding a pixel whose low byte is
        // under 0x80, the start of the dark text. The ranges place it within the 200-pixel width
        // for each alignment.
        int first = -1;
        for (int x = 0; x < picture.width && first < 0; ++x)
            for (int y = 0; y < picture.height && first < 0; ++y)
                if ((picture.Row(y)[x] & 0xFF) < 0x80)
                    first = x;
        EXPECT_GE(first, c.from);
        EXPECT_LE(first, c.to);
    }
}

TEST_F(ControlEditTest, TextPastTheRightEdgeScrollsToKeepTheCaretInView)
{
    MakeEdit(ES_AUTOHSCROLL, "", CRect(10, 10, 70, 34));
    driver.Type("abcdefghijklmnopqrstuvwxyz");
    driver.RunUntilIdle();
    CRect client;
    edit.GetClientRect(&client);
    // After 26 letters in a 60-pixel edit, character 0 lies left of the client area and character
    // 25 inside it. Index 26, one past the end, has no position and gives (-1, -1).
    EXPECT_LT(edit.PosFromChar(0).x, 0) << "the start has scrolled out on the left";
    const CPoint last = edit.PosFromChar(25);
    EXPECT_GT(last.x, 0);
    EXPECT_LT(last.x, client.right);
    EXPECT_EQ(edit.PosFromChar(26), CPoint(-1, -1));
    // Home brings the start back.
    driver.Key(VK_HOME);
    driver.RunUntilIdle();
    // Home scrolls back until character 0 sits kMargin pixels in from the left.
    EXPECT_EQ(edit.PosFromChar(0).x, platform::EditControl::kMargin);
}

TEST_F(ControlEditTest, PointerPlacesTheCaretAndDraggingSelects)
{
    MakeEdit(ES_AUTOHSCROLL, "abcdef");
    sink.SetFocus();
    // In the edit's client, x 190 lies past the end of abcdef and x 1 before its first letter. A
    // click at the first puts the caret at 6, and a drag from there to the second selects 0 to 6.
    const CPoint end = platform::Automation::ToScreen(edit.m_hWnd, CPoint(190, 10));
    const CPoint start = platform::Automation::ToScreen(edit.m_hWnd, CPoint(1, 10));
    driver.Click(end);
    driver.RunUntilIdle();
    EXPECT_EQ(::GetFocus(), edit.m_hWnd);
    EXPECT_EQ(Selection(), std::make_pair(6, 6));

    driver.Drag(end, start);
    driver.RunUntilIdle();
    EXPECT_EQ(Selection(), std::make_pair(0, 6));
    driver.Type("z");
    driver.RunUntilIdle();
    EXPECT_EQ(Text(), "z");
}

// Text the person selects is offered as the primary selection, a password never, a selection made
// by a message neither; a middle click pastes it where it points, its first line only, in any
// edit that may be changed.
TEST_F(ControlEditTest, SelectedTextIsThePrimarySelectionAndAMiddleClickPastesIt)
{
    auto& primary = platform::PrimarySelection::Instance();
    using Gesture = std::function<void(platform::Automation&, CEdit&)>;
    const CPoint left(1, 10), right(190, 10);
    const struct {
        const char* name;
        DWORD style;
        Gesture select;
        std::optional<std::string> offered;
    } cases[] = {
        {"shift and a key", ES_AUTOHSCROLL, [](auto& d, auto&) { d.Key(VK_END), d.Key(VK_LEFT, MK_SHIFT), d.Key(VK_LEFT, MK_SHIFT); }, "ef"},
        {"ctrl+A", ES_AUTOHSCROLL, [](auto& d, auto&) { d.Key('A', MK_CONTROL); }, "abcdef"},
        {"a drag of the pointer", ES_AUTOHSCROLL,
         [&](auto& d, auto& e) { d.Drag(platform::Automation::ToScreen(e.m_hWnd, right), platform::Automation::ToScreen(e.m_hWnd, left)); },
         "abcdef"},
        {"a double click on a word", ES_AUTOHSCROLL, [&](auto& d, auto& e) { d.DoubleClick(platform::Automation::ToScreen(e.m_hWnd, left)); },
         "abcdef"},
        {"a password", ES_AUTOHSCROLL | ES_PASSWORD, [](auto& d, auto&) { d.Key('A', MK_CONTROL); }, std::nullopt},
        {"a selection by message", ES_AUTOHSCROLL, [](auto&, auto& e) { e.SetSel(0, 2); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Reset();
        MakeEdit(c.style, "abcdef");
        // The last two cases expect no offer at all: a password's selection and one made by SetSel
        // are never offered.
        c.select(driver, edit);
        driver.RunUntilIdle();
        EXPECT_EQ(primary.Offered(), c.offered);
    }

    driver.Reset();
    // The offer has two lines but only one is pasted. The click at the right end inserts at the
    // end although 0 to 3 was selected, giving abcdefone, and it moves the focus to the edit.
    primary.Offer("one\ntwo");
    MakeEdit(ES_AUTOHSCROLL, "abcdef");
    edit.SetSel(0, 3);
    sink.SetFocus();
    driver.Click(platform::Automation::ToScreen(edit.m_hWnd, right), 0, platform::MouseButton::Middle);
    driver.RunUntilIdle();
    EXPECT_EQ(Text(), "abcdefone");
    EXPECT_EQ(::GetFocus(), edit.m_hWnd);

    driver.Reset();
    primary.Offer("x");
    MakeEdit(ES_AUTOHSCROLL | ES_READONLY, "keep");
    driver.Click(platform::Automation::ToScreen(edit.m_hWnd, left), 0, platform::MouseButton::Middle);
    driver.RunUntilIdle();
    EXPECT_EQ(Text(), "keep");
}

// What an input method composes shows at the caret of the field with the keyboard, underlined,
// drawn as the text would be with it typed there; the field's text stays as it was, and the
// field looks as before once the composing ends.
TEST_F(ControlEditTest, TextBeingComposedShowsAtTheCaretWithoutBeingTyped)
{
    const auto picture = [&] {
        driver.RunUntilIdle();
        return platform::Automation::Capture(edit.m_hWnd);
    };
    // A reference edit whose text already holds the composed bytes at the caret, so the composing
    // picture can be compared pixel by pixel with the text as typed.
    MakeEdit(ES_AUTOHSCROLL, "ab\xce\xec" "cd");
    edit.SetSel(4, 4);
    const platform::Surface typed = picture();

    driver.Reset();
    MakeEdit(ES_AUTOHSCROLL, "abcd");
    edit.SetSel(2, 2);
    const platform::Surface before = picture();
    auto& composition = platform::Composition::Instance();
    composition.Queue("\xce\xec", 2); // Ом, the input method's cursor after it
    const platform::Surface composing = picture();
    EXPECT_EQ(Text(), "abcd");
    EXPECT_EQ(Selection(), std::make_pair(2, 2));
    // Both pictures must match except for the underline, so every differing pixel must lie in a
    // single row.
    ASSERT_EQ(composing.pixels.size(), typed.pixels.size());
    std::set<int> rows; // where the composing field differs from the typed one: the underline
    for (int y = 0; y < typed.height; ++y)
        for (int x = 0; x < typed.width; ++x)
            if (composing.Row(y)[x] != typed.Row(y)[x])
                rows.insert(y);
    EXPECT_EQ(rows.size(), 1u);

    // A field without the keyboard shows none of it.
    sink.SetFocus();
    // Taken with the composition still queued. Clearing it with an empty string and -1 must
    // restore the picture from before composing exactly, and composing while the sink has the
    // focus must change nothing.
    const platform::Surface unfocused = picture();
    edit.SetFocus();
    composition.Queue("", -1);
    EXPECT_EQ(picture().pixels, before.pixels);
    sink.SetFocus();
    composition.Queue("\xce\xec", 2);
    EXPECT_EQ(picture().pixels, unfocused.pixels);
}

TEST_F(ControlEditTest, SelectionAndReplacementByMessage)
{
    MakeEdit(ES_AUTOHSCROLL | ES_UPPERCASE, "hello world");
    // An end of -1 selects to the end. ReplaceSel is upper-cased by ES_UPPERCASE as typing would
    // be, a start of -1 drops the selection and leaves the caret at 11, and the reversed bounds 2,
    // 0 come back ordered as 0, 2.
    edit.SetSel(6, -1);
    EXPECT_EQ(Selection(), std::make_pair(6, 11));
    edit.ReplaceSel("there");
    EXPECT_EQ(Text(), "HELLO THERE");
    edit.SetSel(-1, 0);
    EXPECT_EQ(Selection(), std::make_pair(11, 11));
    edit.SetSel(2, 0);
    EXPECT_EQ(Selection(), std::make_pair(0, 2));
}

} // namespace
