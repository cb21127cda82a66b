// In-place editing and the title tip, driven through the input queue.
#include "GridFixture.h"
#include "platform/win/ClientDC.h"
#include "grid/CellEditor.h"
#include "grid/CellTip.h"

using namespace gridtest;

namespace {

// Fixture whose helpers reach the open in-place editor and the title tip through the grid.
// EditorText and EditorSelection dereference OpenEditor without checking it, so call them only
// after asserting that an editor is open.
class GridEdit : public GridTest {
protected:
    // A grid of 10 x 5 with the focus on (2, 2), the grid holding the keyboard focus.
    void MakeWithFocus(CCellRef focus = CCellRef(2, 2))
    {
        Make(10, 5);
        grid->SetFocus();
        grid->MoveFocus(focus);
        // The queue is run before the notes are cleared, so the notes caused by moving the focus
        // are dropped. A test then sees only what its own input caused; Escape relies on this when
        // it expects LVN_BEGINLABELEDIT as the first note.
        Run();
        host->notes.clear();
    }
    // The tests read a null result as meaning that no editor is open.
    CCellEditor* OpenEditor() const { return dynamic_cast<CCellEditor*>(Editor()); }
    std::string EditorText() const
    {
        CString text;
        OpenEditor()->GetWindowText(text);
        return text.str();
    }
    std::pair<int, int> EditorSelection() const
    {
        int start = 0, end = 0;
        OpenEditor()->GetSel(start, end);
        return {start, end};
    }
    CCellTip& Tip() const { return *grid->CellTip(); }
    bool TipShown() const { return Tip().IsWindowVisible(); }
};

} // namespace

TEST_F(GridEdit, OpenedByTheMouseTheArrowsMoveTheCaretAndCtrlLeftLeaves)
{
    MakeWithFocus();
    // A click on the cell that already has the focus opens the editor with the caret after the
    // last character. The text "2,2" has three characters, so the selection is (3, 3).
    Input().Click(Middle(2, 2));
    Run();
    ASSERT_TRUE(OpenEditor());
    EXPECT_EQ(EditorText(), "2,2");
    EXPECT_EQ(EditorSelection(), std::make_pair(3, 3)) << "caret at the end, nothing selected";
    // From the caret at 3, Left, Left, Right ends at 2. The arrows move the caret inside the
    // editor and leave the focus cell where it is.
    Input().Key(VK_LEFT);
    Input().Key(VK_LEFT);
    Input().Key(VK_RIGHT);
    Run();
    ASSERT_TRUE(OpenEditor());
    EXPECT_EQ(EditorSelection(), std::make_pair(2, 2));
    // An editor that answers WM_GETDLGCODE with DLGC_WANTALLKEYS keeps the arrow keys and Tab, so
    // dialog navigation does not take them.
    EXPECT_EQ(OpenEditor()->SendMessage(WM_GETDLGCODE), LRESULT(DLGC_WANTALLKEYS));
    // Ctrl+Left does not stay in the editor: it leaves (2, 2) for (2, 1), and editing goes on
    // there.
    Input().Key(VK_LEFT, MK_CONTROL);
    Run();
    EXPECT_EQ(grid->FocusCell(), CCellRef(2, 1));
    ASSERT_TRUE(OpenEditor()) << "editing goes on in the cell the key led to";
    EXPECT_EQ(CCellRef(OpenEditor()->Row(), OpenEditor()->Column()), CCellRef(2, 1));
    EXPECT_EQ(EditorSelection(), std::make_pair(0, 3)) << "its text selected";
}

TEST_F(GridEdit, TypingADigitReplacesTheTextAndRightGoesOnToTheNextCell)
{
    MakeWithFocus();
    // A typed digit opens the editor with only that digit, replacing the cell's text.
    Input().Type("5");
    Run();
    ASSERT_TRUE(OpenEditor());
    EXPECT_EQ(EditorText(), "5");
    // Right commits "5" to (2, 2), marks the cell changed and records exactly one finished edit.
    // Then it opens an editor on (2, 3) with its three characters "2,3" selected.
    Input().Key(VK_RIGHT);
    Run();
    EXPECT_EQ(grid->CellText(2, 2), "5");
    EXPECT_TRUE(grid->CellState(2, 2) & CELLSTATE_CHANGED);
    EXPECT_EQ(grid->finishedEdits, std::vector<std::string>{"2,2=5"});
    ASSERT_TRUE(OpenEditor());
    EXPECT_EQ(CCellRef(OpenEditor()->Row(), OpenEditor()->Column()), CCellRef(2, 3));
    EXPECT_EQ(EditorSelection(), std::make_pair(0, 3));
    // Only the open editor is left; the one before closed itself.
    int editors = 0;
    // Walks the grid's child windows and counts those with the editor's control id, so an editor
    // left over from (2, 2) would make the count 2.
    for (HWND child = ::GetTopWindow(grid->m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT))
        editors += ::GetDlgCtrlID(child) == int(kCellEditorId);
    EXPECT_EQ(editors, 1);
}

TEST_F(GridEdit, EscapeRestoresTheTextAndStillTellsTheParent)
{
    MakeWithFocus();
    // The notes were cleared in MakeWithFocus, so the first note must be the begin-edit that
    // typing caused. The last note must be the end-edit that Escape sends, even though the text is
    // restored.
    Input().Type("77");
    Run();
    ASSERT_TRUE(OpenEditor());
    Input().Key(VK_ESCAPE);
    Run();
    EXPECT_FALSE(OpenEditor());
    EXPECT_EQ(grid->CellText(2, 2), "2,2");
    EXPECT_FALSE(grid->CellState(2, 2) & CELLSTATE_CHANGED);
    EXPECT_FALSE(grid->IsModified());
    ASSERT_FALSE(host->notes.empty());
    EXPECT_EQ(host->notes.front(), (Host::Note{UINT(LVN_BEGINLABELEDIT), 2, 2}));
    EXPECT_EQ(host->notes.back(), (Host::Note{UINT(LVN_ENDLABELEDIT), 2, 2}));
    EXPECT_EQ(grid->FocusCell(), CCellRef(2, 2));
}

TEST_F(GridEdit, EnterEndsAndStaysAndDownGoesOnInTheRowBelow)
{
    MakeWithFocus();
    // Both inputs are queued before one Run and are handled in order. Return commits "12", closes
    // the editor and keeps the focus on (2, 2).
    Input().Type("12");
    Input().Key(VK_RETURN);
    Run();
    EXPECT_FALSE(OpenEditor());
    EXPECT_EQ(grid->CellText(2, 2), "12");
    EXPECT_EQ(grid->FocusCell(), CCellRef(2, 2));

    // Typing again opens a new editor on (2, 2) that replaces "12". Down commits "34", moves to
    // (3, 2) and opens an editor there on its untouched text "3,2".
    Input().Type("34");
    Input().Key(VK_DOWN);
    Run();
    EXPECT_EQ(grid->CellText(2, 2), "34");
    EXPECT_EQ(grid->FocusCell(), CCellRef(3, 2));
    ASSERT_TRUE(OpenEditor());
    EXPECT_EQ(EditorText(), "3,2");
    EXPECT_EQ(EditorSelection(), std::make_pair(0, 3));
}

TEST_F(GridEdit, TabEndsTheEditAndGoesOnInTheNextCell)
{
    // Tab at column 4, the last, wraps to column 1 of the row below: column 0 is the fixed column.
    // Shift+Tab at column 1 wraps back to column 4 of the row above.
    struct Case {
        const char* what;
        CCellRef focus;
        UINT modifiers;
        CCellRef next;
    } cases[] = {
        {"Tab", {2, 2}, 0, {2, 3}},
        {"Tab at the last column", {2, 4}, 0, {3, 1}},
        {"Shift+Tab", {2, 2}, MK_SHIFT, {2, 1}},
        {"Shift+Tab at the first scrolled column", {3, 1}, MK_SHIFT, {2, 4}},
    };
    for (const Case& c : cases) {
        // MakeWithFocus builds a new grid for each case, so finishedEdits starts empty. A size of
        // 1 counts only this case's edit.
        MakeWithFocus(c.focus);
        Input().Type("5");
        Input().Key(VK_TAB, c.modifiers);
        Run();
        EXPECT_EQ(grid->CellText(c.focus.row, c.focus.col), "5") << c.what;
        EXPECT_EQ(grid->finishedEdits.size(), 1u) << c.what;
        EXPECT_EQ(grid->FocusCell(), c.next) << c.what;
        ASSERT_TRUE(OpenEditor()) << c.what << ": editing goes on";
        EXPECT_EQ(CCellRef(OpenEditor()->Row(), OpenEditor()->Column()), c.next) << c.what;
        // The next cell still holds its own "r,c" text of three characters, hence the selection
        // (0, 3).
        EXPECT_EQ(EditorText(), grid->CellText(c.next.row, c.next.col).str()) << c.what;
        EXPECT_EQ(EditorSelection(), std::make_pair(0, 3)) << c.what << ": its text selected";
    }
}

TEST_F(GridEdit, TheEditorIsAlignedAsTheCellsText)
{
    struct Case {
        const char* what;
        UINT format;
        DWORD alignment;
    } cases[] = {
        {"right", DT_RIGHT | DT_VCENTER | DT_SINGLELINE, ES_RIGHT},
        {"centred", DT_CENTER | DT_VCENTER | DT_SINGLELINE, ES_CENTER},
        {"left", DT_LEFT | DT_VCENTER | DT_SINGLELINE, ES_LEFT},
        {"no format", 0, ES_LEFT},
    };
    for (const Case& c : cases) {
        MakeWithFocus();
        GridItem item;
        item.row = 2;
        item.col = 2;
        item.mask = CELLMASK_FORMAT;
        item.format = c.format;
        // CELLMASK_FORMAT limits PutCell to the format, so the text stays. Return on a cell with
        // no open editor then opens one.
        ASSERT_TRUE(grid->PutCell(&item));
        Input().Key(VK_RETURN);
        Run();
        ASSERT_TRUE(OpenEditor()) << c.what;
        // Only the ES_ alignment bits are compared. A format of 0 must give ES_LEFT.
        EXPECT_EQ(OpenEditor()->GetStyle() & (ES_LEFT | ES_CENTER | ES_RIGHT), c.alignment) << c.what;
    }
}

TEST_F(GridEdit, BackspaceOpensTheEditorWithoutTheLastCharacter)
{
    MakeWithFocus();
    // Backspace with no editor open starts one on the text minus its last character: "2,2" becomes
    // "2,", with the caret at 2. Return then commits that shortened text.
    Input().Key(VK_BACK);
    Run();
    ASSERT_TRUE(OpenEditor());
    EXPECT_EQ(EditorText(), "2,");
    EXPECT_EQ(EditorSelection(), std::make_pair(2, 2)) << "the caret at the end";
    Input().Key(VK_RETURN);
    Run();
    EXPECT_EQ(grid->CellText(2, 2), "2,");
}

TEST_F(GridEdit, TypingPastTheRightEdgeWidensTheEditorToTheClientEdgeThenScrolls)
{
    // Column 1 starts at x = 60 and row 2 at y = 40. The expected right and bottom, 119 and 59,
    // are one less than the next column at 120 and the next row at 60.
    MakeWithFocus(CCellRef(2, 1));
    CRect client;
    grid->GetClientRect(&client);
    Input().Type("w");
    Run();
    ASSERT_TRUE(OpenEditor());
    CRect start;
    OpenEditor()->GetWindowRect(&start);
    grid->ScreenToClient(&start);
    EXPECT_EQ(start, CRect(60, 40, 119, 59)) << "the cell at first";
    int lastRight = start.right;
    // Forty more characters make 41 in all. After each one the editor keeps its left edge at 60,
    // never narrows and never passes the client's right edge.
    for (int i = 0; i < 40; ++i) {
        Input().Type("w");
        Run();
        CRect now;
        OpenEditor()->GetWindowRect(&now);
        grid->ScreenToClient(&now);
        EXPECT_GE(now.right, lastRight) << "never narrower";
        EXPECT_LE(now.right, client.right);
        EXPECT_EQ(now.left, 60);
        lastRight = now.right;
    }
    EXPECT_EQ(lastRight, client.right);
    EXPECT_EQ(EditorText(), std::string(41, 'w'));
    // A negative x for the first character means the text has scrolled left inside an editor that
    // can widen no further.
    EXPECT_LT(OpenEditor()->PosFromChar(0).x, 0) << "the text scrolls once the editor is as wide as it gets";
    Save("editor-open");
}

TEST_F(GridEdit, AltCharactersDoNotReachTheEditor)
{
    MakeWithFocus();
    Input().Type("9");
    Run();
    ASSERT_TRUE(OpenEditor());
    MSG msg;
    msg.hwnd = OpenEditor()->m_hWnd;
    msg.message = WM_SYSCHAR;
    msg.wParam = 'f';
    // PreTranslateMessage returning true for a WM_SYSCHAR means the Alt character is taken before
    // the editor would insert it.
    EXPECT_TRUE(OpenEditor()->PreTranslateMessage(&msg));
}

TEST_F(GridEdit, ALockedCellOpensNoEditor)
{
    MakeWithFocus();
    // CELLSTATE_FOCUS is kept alongside CELLSTATE_LOCKED. A locked cell then opens no editor and
    // sends the host no note at all, not even a begin-edit.
    grid->SetCellState(2, 2, CELLSTATE_FOCUS | CELLSTATE_LOCKED);
    Input().Type("1");
    Run();
    EXPECT_FALSE(OpenEditor());
    EXPECT_TRUE(host->notes.empty());
}

TEST_F(GridEdit, ATipShowsOnlyForTextThatDoesNotFit)
{
    // The focus is put on (1, 1), away from the cells in column 2 that the mouse hovers.
    MakeWithFocus(CCellRef(1, 1));
    grid->SetCellText(3, 2, "short");
    grid->SetCellText(4, 2, "a text much too long for its cell");
    Input().MoveTo(Middle(3, 2));
    Run();
    EXPECT_FALSE(TipShown());

    Input().MoveTo(Middle(4, 2));
    Run();
    ASSERT_TRUE(TipShown());
    // Over the text, as tall as the cell and one space wider on each side than the text.
    CRect text, tip;
    // The tip is checked against the text bounds, not the cell bounds.
    ASSERT_TRUE(grid->CellTextBounds(4, 2, &text));
    grid->ClientToScreen(&text);
    Tip().GetWindowRect(&tip);
    EXPECT_EQ(tip.TopLeft(), text.TopLeft());
    EXPECT_EQ(tip.Height(), text.Height());
    CClientDC dc(grid.get());
    // The text is measured with the grid's own font, padded with one space on each side. The
    // previous font is selected back afterwards.
    CFont* previous = dc.SelectObject(grid->GetFont());
    const int spaced = dc.GetTextExtent(" a text much too long for its cell ").cx;
    dc.SelectObject(previous);
    EXPECT_EQ(tip.Width(), spaced);
    // While the tip is shown it holds the mouse capture, yet the keyboard focus stays with the
    // grid.
    EXPECT_EQ(CWnd::GetCapture(), &Tip());
    EXPECT_EQ(CWnd::GetFocus(), grid.get()) << "the tip is never activated";
    Save("tip-grid");
    if (const char* dir = std::getenv("GRID_SCREENSHOTS"))
        platform::Automation::ScreenshotScreen(std::string(dir) + "/tip-screen.png");

    // Moving within the cell keeps it; out of the cell hides it.
    CRect cell;
    grid->CellBounds(4, 2, &cell);
    // Two pixels in from the cell's bottom-right corner is still inside the cell.
    Input().MoveTo(At(cell.right - 2, cell.bottom - 2));
    Run();
    EXPECT_TRUE(TipShown());
    Input().MoveTo(Middle(6, 3));
    Run();
    EXPECT_FALSE(TipShown());
    EXPECT_NE(CWnd::GetCapture(), &Tip());
}

TEST_F(GridEdit, AClickOnTheTipClicksTheCellBelowAndAKeyHidesIt)
{
    MakeWithFocus(CCellRef(1, 1));
    grid->SetCellText(4, 2, "a text much too long for its cell");
    Input().MoveTo(Middle(4, 2));
    Run();
    ASSERT_TRUE(TipShown());
    // Press and release land on the tip, which lies over the text. The cell below it still
    // receives the click and takes the focus.
    Input().Press(Middle(4, 2));
    Input().Release(Middle(4, 2));
    Run();
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(grid->FocusCell(), CCellRef(4, 2)) << "the press reached the cell under the tip";

    // Leaving the cell hid the tip, so the mouse goes out and back to show it again before the key
    // is tried.
    Input().MoveTo(Middle(6, 3));
    Input().MoveTo(Middle(4, 2));
    Run();
    ASSERT_TRUE(TipShown());
    // Down reaches the grid and moves the focus from (4, 2) to (5, 2).
    Input().Key(VK_DOWN);
    Run();
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(grid->FocusCell(), CCellRef(5, 2)) << "the key reached the grid";
}

TEST_F(GridEdit, EveryScrollMessageHidesTheTip)
{
    struct Case {
        const char* what;
        UINT message;
        UINT code;
    } cases[] = {
        {"a line down", WM_VSCROLL, SB_LINEDOWN},
        {"a line right", WM_HSCROLL, SB_LINERIGHT},
        {"a page down", WM_VSCROLL, SB_PAGEDOWN},
        {"to the right end", WM_HSCROLL, SB_RIGHT},
        {"a line up at the top, which moves nothing", WM_VSCROLL, SB_LINEUP},
    };
    for (const Case& c : cases) {
        // With 40 rows of 20 and 12 columns of 60 in a 300 by 200 grid, there is room to scroll
        // both down and right. The last case scrolls up at the top, which moves nothing, yet the
        // tip must still hide.
        Make(40, 12);
        grid->SetFocus();
        grid->SetCellText(4, 2, "a text much too long for its cell");
        Input().MoveTo(Middle(4, 2));
        Run();
        ASSERT_TRUE(TipShown()) << c.what;
        grid->SendMessage(c.message, MAKEWPARAM(c.code, 0), 0);
        Run();
        EXPECT_FALSE(TipShown()) << c.what;
        EXPECT_NE(CWnd::GetCapture(), &Tip()) << c.what;
    }
}
