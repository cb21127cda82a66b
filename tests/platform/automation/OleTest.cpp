// OLE: initialisation, data through the clipboard, drop targets and the drag loop driven
// through the input queue, drops from another program, and command enabling.
#include "tests/platform/win/WindowTestSupport.h"

#include <cstring>
#include <memory>

#include "platform/automation/Automation.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Cursor.h"
#include "platform/win/DropFiles.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/OleDropTarget.h"

using namespace wintest;
using platform::Automation;

namespace {

std::string TextOf(HGLOBAL block)
{
    // The block's full size is read, and anything from the first NUL onward is cut off, so a block
    // bigger than its text still gives only the text.
    std::string text(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    // The block is freed here, so the caller must own it and must not use it afterwards.
    GlobalFree(block);
    return text.substr(0, text.find('\0'));
}

HGLOBAL TextBlock(const char* text)
{
    // One byte more than the text holds the terminating NUL; the caller owns the block and passes
    // it on to a data source.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::strlen(text) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    return block;
}

// A drop target that writes down what it is asked and takes text, copying with Ctrl.
class Target : public COleDropTarget {
public:
    explicit Target(std::string name) : m_name(std::move(name)) {}
    // Each call is recorded as the target's name and what was asked, so tests can compare the
    // order of enter, over, leave and drop.
    std::vector<std::string> calls;
    std::string dropped;
    // When set, every enter and over is answered with DROPEFFECT_NONE, whatever the data.
    BOOL refuse = FALSE;

    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint) override
    {
        calls.push_back(m_name + " enter");
        return Answer(data, keys);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keys, CPoint) override
    {
        calls.push_back(m_name + " over");
        return Answer(data, keys);
    }
    void OnDragLeave(CWnd*) override { calls.push_back(m_name + " leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        // The effect is written as its number: 1 is DROPEFFECT_COPY and 2 is DROPEFFECT_MOVE; the
        // point is in the target window's client coordinates.
        calls.push_back(m_name + " drop " + std::to_string(effect) + " at " + std::to_string(point.x) + "," +
                        std::to_string(point.y));
        dropped = TextOf(data->GetGlobalData(CF_TEXT));
        return TRUE;
    }

private:
    DROPEFFECT Answer(COleDataObject* data, DWORD keys) const
    {
        // Only text is taken: data without CF_TEXT is refused, just as when refuse is set.
        if (refuse || !data->IsDataAvailable(CF_TEXT))
            return DROPEFFECT_NONE;
        // With Ctrl held the drop copies, otherwise it moves.
        return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    std::string m_name;
};

class OleTest : public WindowSystemTest {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        // Every test here starts with OLE initialised, since data objects and drop targets need
        // it.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        // The top window sits at the screen origin with three children side by side, 100 wide
        // each: source 0..99, left 100..199 and right 200..299, so a point's client x is its
        // screen x minus the child's left edge.
        MakeTop(top, CRect(0, 0, 300, 100));
        MakeChild(source, top, CRect(0, 0, 100, 100), 1);
        MakeChild(left, top, CRect(100, 0, 200, 100), 2);
        MakeChild(right, top, CRect(200, 0, 300, 100), 3);
        ASSERT_TRUE(leftTarget.Register(&left));
        ASSERT_TRUE(rightTarget.Register(&right));
        // A press on the source starts a drag of "moved text".
        source.onMessage = [this](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // Messages other than the press go to default processing.
            if (message != WM_LBUTTONDOWN)
                return std::nullopt;
            COleDataSource data;
            data.CacheGlobalData(CF_TEXT, TextBlock("moved text"));
            // DoDragDrop runs the drag loop inside the press handler, pulling the queued moves and
            // the release, and the effect it ends with is kept for the test to check.
            effect = data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
            // Returning 0 marks the press handled, so default processing doesn't see it.
            return 0;
        };
    }
    void TearDown() override
    {
        // Both targets are revoked before the base class tears down the windows they are
        // registered on; revoking a target already revoked in a test must be harmless.
        leftTarget.Revoke();
        rightTarget.Revoke();
        WindowSystemTest::TearDown();
    }

    Automation& input = Automation::Instance();
    Recorder top{"top"}, source{"source"}, left{"left"}, right{"right"};
    Target leftTarget{"left"}, rightTarget{"right"};
    // Starts at a value that no expected effect has, so a drag that never ran fails the effect
    // checks.
    DROPEFFECT effect = 0xFFFF;
};

} // namespace

TEST_F(OleTest, InitialisationIsCountedAndCanFail)
{
    EXPECT_TRUE(platform::OleInitialized());
    // One uninitialise balances the initialise in SetUp, which brings OLE back to not initialised.
    OleUninitialize();
    EXPECT_FALSE(platform::OleInitialized());
    // With OLE unavailable, initialisation fails, and so does everything that needs it: the
    // framework's init, the clipboard and target registration.
    platform::SetOleAvailable(FALSE);
    EXPECT_TRUE(FAILED(OleInitialize(nullptr)));
    EXPECT_FALSE(AfxOleInit());
    COleDataSource data;
    data.CacheGlobalData(CF_TEXT, TextBlock("x"));
    EXPECT_FALSE(data.SetClipboard()) << "no clipboard data objects without OLE";
    Target target("t");
    EXPECT_FALSE(target.Register(&top));
    platform::SetOleAvailable(TRUE);
    EXPECT_TRUE(AfxOleInit());
    EXPECT_TRUE(platform::OleInitializedByFramework());
    // Initialising once more leaves OLE as SetUp left it, for TearDown.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
}

TEST_F(OleTest, DataGoesOnTheClipboardAndComesBackAsACopy)
{
    COleDataSource data;
    data.CacheGlobalData(CF_TEXT, TextBlock("a\tb\nc"));
    ASSERT_TRUE(data.SetClipboard());
    // The text can be read back as plain clipboard text, not only through a data object.
    EXPECT_EQ(input.ClipboardText(), std::optional<std::string>("a\tb\nc"));
    COleDataObject object;
    ASSERT_TRUE(object.AttachClipboard());
    EXPECT_TRUE(object.IsDataAvailable(CF_TEXT));
    EXPECT_FALSE(object.IsDataAvailable(CF_BITMAP));
    EXPECT_EQ(TextOf(object.GetGlobalData(CF_TEXT)), "a\tb\nc");
    // TextOf frees each block it reads, so the second read succeeding shows that each
    // GetGlobalData hands out a new block.
    EXPECT_EQ(TextOf(object.GetGlobalData(CF_TEXT)), "a\tb\nc") << "each read is a copy of its own";
}

TEST_F(OleTest, RegistrationIsOnceAWindow)
{
    Target again("again");
    // A window takes one target and a target one window; both failed registrations leave the first
    // pairing in place.
    EXPECT_FALSE(again.Register(&left)) << "the window has a target";
    EXPECT_FALSE(leftTarget.Register(&top)) << "the target has a window";
    EXPECT_EQ(platform::DropTargetAt(left.m_hWnd), &leftTarget);
    EXPECT_EQ(platform::DropTargetAt(top.m_hWnd), nullptr);
    leftTarget.Revoke();
    EXPECT_EQ(platform::DropTargetAt(left.m_hWnd), nullptr);
    // Revoking frees the window, so another target can then be registered on it.
    EXPECT_TRUE(again.Register(&left));
    again.Revoke();
}

TEST_F(OleTest, ADragMovesOverTargetsAndDropsWhereTheButtonComesUp)
{
    struct Case {
        const char* what;
        UINT modifiers;
        bool escape;
        DROPEFFECT effect;
        std::vector<std::string> right;
    } cases[] = {
        {"a move", 0, false, DROPEFFECT_MOVE, {"right enter", "right over", "right drop 2 at 50,50"}},
        {"a copy with Ctrl", MK_CONTROL, false, DROPEFFECT_COPY, {"right enter", "right over", "right drop 1 at 50,50"}},
        {"cancelled by Escape", 0, true, DROPEFFECT_NONE, {"right enter", "right over", "right leave"}},
    };
    for (const Case& c : cases) {
        leftTarget.calls.clear();
        rightTarget.calls.clear();
        rightTarget.dropped.clear();
        // The pointer is put over the source before the press, so the drag starts from there.
        input.MoveTo(CPoint(50, 50));
        input.Press(CPoint(50, 50), platform::MouseButton::Left, c.modifiers);
        // The modifiers go with every move, so the target sees Ctrl on each enter and over, and
        // answers copy.
        input.MoveTo(CPoint(150, 50), c.modifiers);
        input.MoveTo(CPoint(250, 50), c.modifiers);
        // A second move to the same point gives right an over after its enter; the first arrival
        // is reported only as an enter.
        input.MoveTo(CPoint(250, 50), c.modifiers);
        if (c.escape)
            input.Key(VK_ESCAPE);
        input.Release(CPoint(250, 50), platform::MouseButton::Left, c.modifiers);
        input.RunUntilIdle();
        EXPECT_EQ(effect, c.effect) << c.what;
        EXPECT_EQ(leftTarget.calls, (std::vector<std::string>{"left enter", "left leave"})) << c.what;
        EXPECT_EQ(rightTarget.calls, c.right) << c.what;
        EXPECT_EQ(rightTarget.dropped, c.escape ? "" : "moved text") << c.what;
    }
}

// While the button is held, the cursor says what a drop where the pointer is would do.
TEST_F(OleTest, TheCursorOfADragSaysWhatADropWouldDo)
{
    rightTarget.refuse = TRUE;
    std::vector<std::string> cursors;
    // Queuing the reading into the input stream samples the cursor at that point in the drag, not
    // after the queue is drained.
    const auto look = [&] { input.Queue("the cursor", [&] { cursors.push_back(platform::CursorName(::GetCursor())); }); };
    input.MoveTo(CPoint(50, 50));
    input.Press(CPoint(50, 50));
    look();
    input.MoveTo(CPoint(150, 50));
    look();
    input.MoveTo(CPoint(160, 50), MK_CONTROL);
    look();
    input.MoveTo(CPoint(250, 50));
    look();
    input.Release(CPoint(250, 50));
    input.RunUntilIdle();
    // Over the source there is no target, left answers move and then copy with Ctrl, and right
    // refuses, so the cursor shows the effect each answer would have.
    EXPECT_EQ(cursors, (std::vector<std::string>{"IDC_NO", "drag-move", "drag-copy", "IDC_NO"}));
}

TEST_F(OleTest, ATargetThatRefusesGetsNoDrop)
{
    rightTarget.refuse = TRUE;
    input.MoveTo(CPoint(50, 50));
    input.Press(CPoint(50, 50));
    input.MoveTo(CPoint(250, 50));
    input.Release(CPoint(250, 50));
    input.RunUntilIdle();
    EXPECT_EQ(effect, DROPEFFECT(DROPEFFECT_NONE));
    // A single move onto right gives only an enter; the release then sends a leave instead of a
    // drop, because right refused.
    EXPECT_EQ(rightTarget.calls, (std::vector<std::string>{"right enter", "right leave"}));
}

TEST_F(OleTest, TextFromAnotherProgramDropsOnTheTargetUnderThePoint)
{
    // (160,20) falls in left (x 100..199), so the drop lands at client (60,20); with Ctrl, left
    // answers copy, which is effect 1.
    input.DropText("from outside", CPoint(160, 20), MK_CONTROL);
    input.RunUntilIdle();
    EXPECT_EQ(leftTarget.dropped, "from outside");
    EXPECT_EQ(leftTarget.calls.back(), "left drop 1 at 60,20");
    EXPECT_TRUE(input.LogContains("drop of text from outside at (160,20): effect 1"));
}

// On a display, a drag whose pointer is over another program's window is that program's: the
// program's own targets are left, a release there drops there and the effect it took comes
// back; the drag keeps the pointer while it is out, and lets it go at the end.
TEST_F(OleTest, OnADisplayADragGoesOnToAnotherProgram)
{
    struct Case {
        const char* what;
        std::vector<int> moves;
        DROPEFFECT effect;
        std::vector<std::string> right, display;
    } cases[] = {
        {"dropped outside", {250, 290}, DROPEFFECT_COPY, {"right enter", "right leave"},
         {"began 3", "inside 250", "outside 290", "dropped outside"}},
        {"out and back in", {290, 250, 250}, DROPEFFECT_MOVE, {"right enter", "right over", "right drop 2 at 50,50"},
         {"began 3", "outside 290", "inside 250", "inside 250", "ended"}},
    };
    for (const Case& c : cases) {
        ExchangeDisplay display;
        // The display's calls put x=250 inside the program and x=290 outside it, with this as the
        // boundary.
        display.outsideFrom = 280;
        // This is the effect the other program takes for a drop on its window, which comes back as
        // the drag's result.
        display.taken = DROPEFFECT_COPY;
        rightTarget.calls.clear();
        input.MoveTo(CPoint(50, 50));
        input.Press(CPoint(50, 50));
        // In the first case the drag enters right and then goes out, so right is told it left; in
        // the second it comes back in, and right gets an enter again before the drop.
        for (int x : c.moves)
            input.MoveTo(CPoint(x, 50));
        input.Release(CPoint(c.moves.back(), 50));
        input.RunUntilIdle();
        EXPECT_EQ(effect, c.effect) << c.what;
        EXPECT_EQ(rightTarget.calls, c.right) << c.what;
        EXPECT_EQ(display.calls, c.display) << c.what;
        // The source keeps capture while the pointer is outside, so the release still comes back
        // to the drag; after the drag ends, nothing holds capture.
        EXPECT_EQ(display.captureDuringDrag, source.m_hWnd) << c.what;
        EXPECT_EQ(GetCapture(), nullptr) << c.what;
    }
}

// A drag that another program runs over the program's windows, step by step: the text comes
// only with the drop.
TEST_F(OleTest, ADragFromAnotherProgramGoesStepByStep)
{
    // The effects allowed are given up front, and each step then returns the effect the target
    // under the point chose.
    platform::DragFromOutside drag(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    EXPECT_EQ(drag.MoveTo(CPoint(150, 50), MK_CONTROL), DROPEFFECT(DROPEFFECT_COPY));
    EXPECT_EQ(drag.MoveTo(CPoint(250, 50), 0), DROPEFFECT(DROPEFFECT_MOVE));
    // (20,20) lies over the source, which has no target: right is told the drag left, and the
    // answer is none.
    EXPECT_EQ(drag.MoveTo(CPoint(20, 20), 0), DROPEFFECT(DROPEFFECT_NONE)) << "no target over the source";
    EXPECT_EQ(drag.MoveTo(CPoint(260, 60), 0), DROPEFFECT(DROPEFFECT_MOVE));
    // The text is given only with the drop; right, entered again at (260,60), takes it at client
    // (60,60) and answers move.
    EXPECT_EQ(drag.Drop(CPoint(260, 60), "dropped late"), DROPEFFECT(DROPEFFECT_MOVE));
    EXPECT_EQ(leftTarget.calls, (std::vector<std::string>{"left enter", "left leave"}));
    EXPECT_EQ(rightTarget.calls, (std::vector<std::string>{"right enter", "right leave", "right enter", "right drop 2 at 60,60"}));
    EXPECT_EQ(rightTarget.dropped, "dropped late");
}

// A window destroyed while another program's drag is over it takes its target with it: whatever
// the drag does next (a move, a drop, leaving, or only ending) asks nobody, and the freed target
// is never read.
TEST_F(OleTest, ADragFromAnotherProgramForgetsATargetWhoseWindowIsGone)
{
    // Each pass builds a fresh window and target, so the four ways a drag can continue each start
    // with a target that is gone.
    for (const std::string next : {"move", "drop", "leave", "end"}) {
        SCOPED_TRACE(next);
        Recorder middle{"middle"};
        // The middle window lies over left (client x 120..179), so a point at 150 reaches middle
        // first and left once middle is gone.
        MakeChild(middle, top, CRect(120, 10, 180, 90), 10);
        auto target = std::make_unique<Target>("middle");
        ASSERT_TRUE(target->Register(&middle));
        {
            platform::DragFromOutside drag(DROPEFFECT_COPY | DROPEFFECT_MOVE);
            ASSERT_EQ(drag.MoveTo(CPoint(150, 50), 0), DROPEFFECT(DROPEFFECT_MOVE));
            // The window goes first and its target is freed right after, so any later step that
            // still reached the target would read freed memory.
            middle.DestroyWindow();
            target.reset();
            if (next == "move")
                EXPECT_EQ(drag.MoveTo(CPoint(150, 50), 0), DROPEFFECT(DROPEFFECT_MOVE)) << "the target beneath answers";
            else if (next == "drop")
                EXPECT_EQ(drag.Drop(CPoint(150, 50), "late"), DROPEFFECT(DROPEFFECT_NONE));
            else if (next == "leave")
                drag.Leave();
        }
        // Only a move reaches left, and it never gets a drop, since the drop in the "drop" case
        // finds the forgotten target and answers none.
        EXPECT_EQ(leftTarget.dropped, "");
    }
}

// While a modal dialog disables the windows behind it, drops there are refused as clicks are: a
// drag over them finds no target, and a target the drag was over when its window was disabled
// is told that the drag left and gets no drop.
TEST_F(OleTest, ADropOnADisabledWindowIsRefused)
{
    platform::DragFromOutside before(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    ASSERT_EQ(before.MoveTo(CPoint(150, 50), 0), DROPEFFECT(DROPEFFECT_MOVE));
    // Disabling top while the drag is over left makes the drop fail; left is told that the drag
    // left instead.
    top.EnableWindow(FALSE);
    EXPECT_EQ(before.Drop(CPoint(150, 50), "behind the dialog"), DROPEFFECT(DROPEFFECT_NONE));
    EXPECT_EQ(leftTarget.calls, (std::vector<std::string>{"left enter", "left leave"}));

    platform::DragFromOutside during(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // A drag that starts while the windows are disabled finds no target at all, so right isn't
    // even told of an enter.
    EXPECT_EQ(during.MoveTo(CPoint(250, 50), 0), DROPEFFECT(DROPEFFECT_NONE));
    EXPECT_EQ(during.Drop(CPoint(250, 50), "behind the dialog"), DROPEFFECT(DROPEFFECT_NONE));
    EXPECT_TRUE(rightTarget.calls.empty());
    EXPECT_EQ(leftTarget.dropped + rightTarget.dropped, "");

    top.EnableWindow(TRUE);
    // The same drag finds right again once top is enabled.
    EXPECT_EQ(during.MoveTo(CPoint(250, 50), 0), DROPEFFECT(DROPEFFECT_MOVE)) << "enabled again, it takes drops";
}

TEST(CommandEnabling, HandlersAnswerAndAQuestionNobodyAnswersDisables)
{
    // This target answers only update questions, and only for commands 1 to 3.
    class Target : public CCmdTarget {
    public:
        BOOL OnCmdMsg(UINT id, int code, void* extra, void*) override
        {
            if (code != int(CN_UPDATE_COMMAND_UI) || id > 3)
                return FALSE;
            // Command 3 is answered without a word about enabling.
            if (id < 3)
                static_cast<CCmdUI*>(extra)->Enable(id == 1);
            return TRUE;
        }
    } target;
    EXPECT_TRUE(platform::IsCommandEnabled(&target, 1));
    EXPECT_FALSE(platform::IsCommandEnabled(&target, 2));
    // Answering the question without enabling counts as disabled, just as having nobody answer
    // does.
    EXPECT_FALSE(platform::IsCommandEnabled(&target, 3)) << "answered without Enable";
    EXPECT_FALSE(platform::IsCommandEnabled(&target, 4)) << "not answered";
}

namespace {

// Files dropped by another program go to the window that accepts them, or the one it sits in,
// unless a window on the way takes drops of its own; the list is read back as it was dropped.
TEST_F(OleTest, DroppedFilesGoToTheWindowThatAcceptsThemAndReadBackAsDropped)
{
    // Only the frame accepts dropped files; its children don't.
    top.DragAcceptFiles();
    struct Case {
        const char* name;
        CPoint at;
        BOOL enabled;
        HWND expected;
    } cases[] = {
        {"over a child that takes no drops: its frame", CPoint(50, 50), TRUE, top.m_hWnd},
        {"over a child with a drop target of its own", CPoint(150, 50), TRUE, nullptr},
        {"while the frame waits for a dialog", CPoint(50, 50), FALSE, nullptr},
        {"outside every window", CPoint(500, 500), TRUE, nullptr},
    };
    for (const Case& c : cases) {
        // Disabling the frame, as a modal dialog would, refuses the files like clicks are refused.
        top.EnableWindow(c.enabled);
        EXPECT_EQ(platform::FilesTargetAt(c.at), c.expected) << c.name;
    }
    top.EnableWindow(TRUE);

    std::vector<std::string> items;
    POINT point{};
    top.onMessage = [&](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_DROPFILES)
            return std::nullopt;
        const auto drop = reinterpret_cast<HDROP>(wParam);
        // Passing 0xFFFFFFFF as the index returns the number of files in the drop.
        for (UINT i = 0; i < ::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
            // A call with no buffer returns the name's length without its NUL; the buffer given
            // next is one longer to take the terminator.
            std::string item(::DragQueryFile(drop, i, nullptr, 0), '\0');
            ::DragQueryFile(drop, i, item.data(), UINT(item.size() + 1));
            items.push_back(item);
        }
        ::DragQueryPoint(drop, &point);
        ::DragFinish(drop);
        return 0;
    };
    // The block count from before the drops is the baseline: the two drops that are dispatched
    // must free their blocks and bring the count back to it.
    const std::size_t blocks = platform::GlobalMemory::Instance().BlockCount();
    ASSERT_TRUE(platform::DropFilesFromOutside(CPoint(40, 30), {"/home/me/games.txt", "https://example.org/x"}));
    input.RunUntilIdle();
    EXPECT_EQ(items, (std::vector<std::string>{"/home/me/games.txt", "https://example.org/x"}));
    POINT origin{0, 0};
    ::ClientToScreen(top.m_hWnd, &origin);
    // The drop point is reported in the frame's client coordinates, not at the screen point
    // (40,30).
    EXPECT_EQ(CPoint(point), CPoint(40 - origin.x, 30 - origin.y)) << "in the window's client coordinates";
    // Over left, whose own target refuses the files, nothing is queued and the call returns false.
    EXPECT_FALSE(platform::DropFilesFromOutside(CPoint(150, 50), {"/home/me/games.txt"}));

    // A window that does not read them lets the default processing free them.
    top.onMessage = nullptr;
    // Without a handler, the WM_DROPFILES message reaches default processing, which frees the
    // drop.
    ASSERT_TRUE(platform::DropFilesFromOutside(CPoint(40, 30), {"/home/me/games.txt"}));
    input.RunUntilIdle();
    EXPECT_EQ(platform::GlobalMemory::Instance().BlockCount(), blocks);
}

} // namespace
