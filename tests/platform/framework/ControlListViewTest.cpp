// The list view in report view: columns and rows, selection by pointer and keyboard, what the
// parent hears, and the header and rows as they are drawn.
#include <set>

#include "DialogTestSupport.h"
#include "platform/gdi/SysColors.h"

using namespace dialogtest;

namespace {

// A parent that keeps the list's notifications, and the selection as it stood when it heard of
// each change.
class ListSink : public NotificationSink {
public:
    // The sink reads the selected count through this pointer at each LVN_ITEMCHANGED, so Make sets
    // it before the list is created.
    CListCtrl* list = nullptr;
    std::vector<UINT> codes;
    // Each LVN_ITEMCHANGED is copied by value so the record outlives the notification.
    std::vector<NMLISTVIEW> changes;
    // This runs parallel to changes: entry i is the list's selected count at the moment change i
    // arrived.
    std::vector<UINT> selectedCountsSeen;
    // It starts at -2, which is neither a row index nor -1, so a test can tell that no NM_RCLICK
    // came at all.
    int rightClickedRow = -2;

protected:
    // Every notification starts with an NMHDR, so the code is read first. Only LVN_ITEMCHANGED and
    // NM_RCLICK are read as their larger structures. The result is set to 0 and TRUE is returned
    // for every code.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        codes.push_back(header->code);
        if (header->code == LVN_ITEMCHANGED) {
            changes.push_back(*reinterpret_cast<const NMLISTVIEW*>(lParam));
            // The count is taken inside the notification, so it shows the selection as the list
            // holds it while still notifying.
            selectedCountsSeen.push_back(list->GetSelectedCount());
        }
        if (header->code == NM_RCLICK)
            rightClickedRow = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
        *result = 0;
        return TRUE;
    }
};

// Row i gets kRaces[i]. "Vex" at row 2 is the first name beginning with V, which the keyboard test
// relies on.
constexpr const char* kRaces[] = {"Reds", "Krell", "Vex", "Oomi", "Blue Moon", "Tarn", "Ulm", "Zeph"};

class ControlListViewTest : public DialogFixture {
protected:
    // A list of eight races; a short one (120 pixels) shows only some of them at a time.
    void Make(DWORD style, int height = 120)
    {
        // The parent window spans 400 by 300 pixels at (100, 100); the list sits at its client
        // origin.
        sink.Make(CRect(100, 100, 500, 400));
        sink.list = &list;
        // The list is 300 pixels wide with id 50 and carries the caller's extra style, such as
        // LVS_SINGLESEL. Its two columns take 90 + 120 = 210 pixels, which leaves 90 pixels of
        // empty width to their right.
        list.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | style, CRect(0, 0, 300, height), &sink, 50);
        list.InsertColumn(0, "Race", LVCFMT_LEFT, 90);
        list.InsertColumn(1, "Status", LVCFMT_LEFT, 120);
        for (int i = 0; i < int(std::size(kRaces)); ++i) {
            list.InsertItem(i, kRaces[i]);
            // Odd rows (1, 3, 5, 7) get "Pact(25)" in Status, and even rows get an empty text.
            list.SetItemText(i, 1, i % 2 ? "Pact(25)" : "");
        }
        // Clearing after the rows are filled means each test sees only the notifications its own
        // actions cause.
        sink.codes.clear();
        sink.changes.clear();
        sink.selectedCountsSeen.clear();
    }
    // GetNextSelectedItem returns the row and advances p; the loop ends when p comes back null
    // after the last selected row.
    std::set<int> Selected() const
    {
        std::set<int> rows;
        for (POSITION p = list.GetFirstSelectedItemPosition(); p;)
            rows.insert(list.GetNextSelectedItem(p));
        return rows;
    }
    // A start of -1 searches from the first row; the result is -1 when no row has the focus.
    int Focused() const { return list.GetNextItem(-1, LVNI_FOCUSED); }
    // x = 20 lies inside the first column (0 to 90), and y is the middle of the row. The point is
    // turned into screen coordinates because the driver clicks on the screen.
    CPoint RowPoint(int row) const
    {
        CRect rect;
        list.GetItemRect(row, &rect, LVIR_BOUNDS);
        return platform::Automation::ToScreen(list.m_hWnd, CPoint(20, rect.CenterPoint().y));
    }

    ListSink sink;
    CListCtrl list;
};

TEST_F(ControlListViewTest, ColumnsAndRowsKeepTheirTextsWhereverTheyAreInserted)
{
    Make(0);
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetItemCount(), 8);
    EXPECT_EQ(list.GetItemText(1, 1), "Pact(25)");
    // A row inserted in the middle moves the later ones; a column inserted between moves their texts.
    EXPECT_EQ(list.InsertItem(2, "Aster"), 2);
    EXPECT_EQ(list.GetItemText(3, 0), "Vex");
    // The new column at index 1 moves Status to index 2. Row 1's "Pact(25)" follows it, and the
    // new column's cell starts empty.
    EXPECT_EQ(list.InsertColumn(1, "Custom1", LVCFMT_RIGHT, 50), 1);
    EXPECT_EQ(list.GetItemText(1, 2), "Pact(25)");
    EXPECT_EQ(list.GetItemText(1, 1), "");
    EXPECT_TRUE(list.SetItemText(1, 1, "x"));
    // Subitem 5 lies past the three columns and row 99 past the nine rows; both writes fail, and
    // reading a missing row gives an empty text.
    EXPECT_FALSE(list.SetItemText(1, 5, "beyond the columns"));
    EXPECT_FALSE(list.SetItemText(99, 0, "beyond the rows"));
    EXPECT_EQ(list.GetItemText(99, 0), "");
    // Deleting column 1 brings Status back to index 1, with its text and its 120-pixel width.
    EXPECT_TRUE(list.DeleteColumn(1));
    EXPECT_EQ(list.GetItemText(1, 1), "Pact(25)");
    EXPECT_EQ(list.GetColumnWidth(1), 120);
    // A text longer than the first buffer comes back whole.
    const std::string longText(1000, 'w');
    list.SetItemText(0, 1, longText.c_str());
    EXPECT_EQ(list.GetItemText(0, 1).str(), longText);
    // With no rows left there is no selection, so the first selected position is null.
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr);
}

TEST_F(ControlListViewTest, ClicksSelectAsTheKeysHeldSay)
{
    // Traced with several rows allowed: click 2 gives {2}. Ctrl+4 adds 4 and makes it the anchor.
    // Shift+6 replaces the selection with 4..6. Ctrl+2 adds 2. Ctrl+4 toggles 4 off. Shift+0
    // selects 0..4 from anchor 4. Under LVS_SINGLESEL each click leaves only the clicked row,
    // whatever keys are held.
    const struct Step {
        int row;
        UINT keys;
        std::set<int> many;  // with several rows allowed
        std::set<int> one;   // under LVS_SINGLESEL
    } steps[] = {
        {2, 0, {2}, {2}},
        {4, MK_CONTROL, {2, 4}, {4}},
        {6, MK_SHIFT, {4, 5, 6}, {6}},  // the anchor moved to the row Ctrl-clicked
        {2, MK_CONTROL, {2, 4, 5, 6}, {2}},
        {4, MK_CONTROL, {2, 5, 6}, {4}},
        {0, MK_SHIFT, {0, 1, 2, 3, 4}, {0}},
        {7, 0, {7}, {7}},
    };
    for (DWORD style : {DWORD(0), DWORD(LVS_SINGLESEL)}) {
        SCOPED_TRACE(style ? "single" : "many");
        // Reset between the two styles keeps the first pass's queued input out of the second pass.
        driver.Reset();
        Make(style, 280);
        // A 280-pixel list must show all eight rows, so no click lands on a row scrolled out of
        // sight.
        ASSERT_GE(list.GetCountPerPage(), 8);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.row);
            driver.Click(RowPoint(step.row), step.keys);
            driver.RunUntilIdle();
            EXPECT_EQ(Selected(), style ? step.one : step.many);
            // The focus follows the clicked row even when Ctrl toggles that row off, as at the
            // fifth step.
            EXPECT_EQ(Focused(), step.row);
            EXPECT_EQ(list.GetSelectedCount(), (style ? step.one : step.many).size());
        }
    }
}

TEST_F(ControlListViewTest, KeysMoveTheFocusAndSelectFromTheAnchor)
{
    Make(0);
    // Row 1 starts selected and focused, which makes it the starting point for the first Down.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetFocus();
    const int page = list.GetCountPerPage();
    ASSERT_GE(page, 2);
    // A page of 2 to 7 rows keeps Page Down inside the list rather than at its last row.
    ASSERT_LT(page, 8);
    // Traced: Shift+arrows extend from anchor 2. Ctrl+Down moves only the focus, and Ctrl+Space
    // toggles the focused row 4 in and then out. Down at row 7 and Up at row 0 stay put.
    // Shift+Home selects from anchor 7 to 0. Page Down lands on the last row of the first page,
    // page - 1.
    const struct Step {
        int key;
        UINT modifiers;
        int focus;
        std::set<int> selected;
    } steps[] = {
        {VK_DOWN, 0, 2, {2}},
        {VK_DOWN, MK_SHIFT, 3, {2, 3}},
        {VK_DOWN, MK_SHIFT, 4, {2, 3, 4}},
        {VK_UP, MK_SHIFT, 3, {2, 3}},
        {VK_DOWN, MK_CONTROL, 4, {2, 3}},
        {VK_SPACE, MK_CONTROL, 4, {2, 3, 4}},
        {VK_SPACE, MK_CONTROL, 4, {2, 3}},
        {VK_END, 0, 7, {7}},
        {VK_DOWN, 0, 7, {7}},
        {VK_HOME, MK_SHIFT, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {VK_UP, 0, 0, {0}},
        {VK_NEXT, 0, page - 1, {page - 1}},
        {VK_PRIOR, 0, 0, {0}},
        {'V', 0, 2, {2}},  // typed letters are characters: handled below
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        // 'V' is sent as the typed character "v", and the lower-case letter still finds "Vex".
        if (step.key == 'V')
            driver.Type("v");
        else
            driver.Key(step.key, step.modifiers);
        driver.RunUntilIdle();
        EXPECT_EQ(Focused(), step.focus);
        EXPECT_EQ(Selected(), step.selected);
    }
    // The focus row is scrolled into view.
    driver.Key(VK_END);
    driver.RunUntilIdle();
    // After End, row 7 lies within [top, top + page), and the top index has moved off 0.
    EXPECT_GT(list.GetTopIndex(), 0);
    EXPECT_GE(7, list.GetTopIndex());
    EXPECT_LT(7, list.GetTopIndex() + list.GetCountPerPage());
}

TEST_F(ControlListViewTest, TheParentHearsEveryChangedRowAndSeesTheWholeChange)
{
    Make(0);
    driver.Click(RowPoint(1));
    // Rows 1 to 4 end up selected, with the focus on 4.
    driver.Click(RowPoint(4), MK_SHIFT);
    driver.RunUntilIdle();
    sink.changes.clear();
    sink.selectedCountsSeen.clear();
    // A plain click on row 6: rows 1 to 4 lose the selection, 6 gains it and the focus, 4 loses the focus.
    driver.Click(RowPoint(6));
    driver.RunUntilIdle();
    std::set<int> changed;
    for (const NMLISTVIEW& change : sink.changes) {
        changed.insert(change.iItem);
        EXPECT_EQ(change.uChanged, UINT(LVIF_STATE));
    }
    EXPECT_EQ(changed, (std::set<int>{1, 2, 3, 4, 6}));
    // Five notifications for five rows: row 4 hears once for losing both its selection and its
    // focus.
    EXPECT_EQ(sink.changes.size(), 5u);
    // Whichever row it hears of first, the parent reads the selection as it is after the click.
    for (UINT seen : sink.selectedCountsSeen)
        EXPECT_EQ(seen, 1u);
    EXPECT_EQ(sink.changes.back().uNewState & LVIS_SELECTED, UINT(LVIS_SELECTED));
    // A program's change is told too; one that changes nothing is not.
    sink.changes.clear();
    // Row 6 is already selected, so nothing changes and nothing is notified.
    list.SetItemState(6, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(sink.changes.empty());
    // Row -1 applies the change to every row; with state 0 under the LVIS_SELECTED mask it clears
    // the selection, and only row 6 had one to lose.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(sink.changes.size(), 1u);
    EXPECT_EQ(list.GetSelectedCount(), 0u);
}

TEST_F(ControlListViewTest, ARightClickSelectsTheRowUnderItUnlessItIsInTheSelection)
{
    Make(0);
    driver.Click(RowPoint(1));
    driver.Click(RowPoint(3), MK_CONTROL);
    // Row 3 lies inside the selection {1, 3}, so the right click keeps both rows.
    driver.Click(RowPoint(3), 0, platform::MouseButton::Right);
    driver.RunUntilIdle();
    EXPECT_EQ(Selected(), (std::set<int>{1, 3}));
    EXPECT_EQ(sink.rightClickedRow, 3);
    // Row 5 is outside the selection, so the right click replaces the selection with row 5 and
    // focuses it.
    driver.Click(RowPoint(5), 0, platform::MouseButton::Right);
    driver.RunUntilIdle();
    EXPECT_EQ(Selected(), (std::set<int>{5}));
    EXPECT_EQ(Focused(), 5);
    EXPECT_EQ(sink.rightClickedRow, 5);
}

TEST_F(ControlListViewTest, ADividerDraggedInTheHeaderSizesItsColumn)
{
    Make(0);
    CRect row;
    list.GetItemRect(0, &row, LVIR_BOUNDS);
    // Row 0's top is the header's height, so half of it is a y inside the header.
    const int header = row.top / 2;
    const auto at = [&](int x, int y) { return platform::Automation::ToScreen(list.m_hWnd, CPoint(x, y)); };
    // The divider right of "Race" is at 90: dragged to 130, then back over the start to 20.
    driver.Drag(at(91, header), at(130, header));
    driver.RunUntilIdle();
    EXPECT_EQ(list.GetColumnWidth(0), 129);
    EXPECT_EQ(list.GetColumnWidth(1), 120);
    // The drag moves 109 pixels left from the new divider: 129 - 109 = 20.
    driver.Drag(at(129, header), at(20, header));
    driver.RunUntilIdle();
    EXPECT_EQ(list.GetColumnWidth(0), 20);
    // A click on a row is no drag of the divider above it.
    driver.Drag(at(20, row.CenterPoint().y), at(100, row.CenterPoint().y));
    driver.RunUntilIdle();
    EXPECT_EQ(list.GetColumnWidth(0), 20);
    // No window keeps the mouse capture once the row drag is over.
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ControlListViewTest, HeaderAndRowsAreDrawnInTheClassicLook)
{
    Make(0);
    // With full-row select the highlight covers both columns of the selected row.
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.SetFocus();
    driver.Click(RowPoint(2));
    driver.RunUntilIdle();
    const auto lines = platform::Automation::DrawnLines(list.m_hWnd, TRUE);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"Race", "Status"}));
    // Row 0 shows only "Reds" because its Status text is empty.
    EXPECT_EQ(lines[1], (std::vector<std::string>{"Reds"}));
    EXPECT_EQ(lines[2], (std::vector<std::string>{"Krell", "Pact(25)"}));

    const platform::Surface picture = platform::Automation::Capture(list.m_hWnd);
    const auto pixel = [&](CPoint client) {
        CPoint p = client;
        ::ClientToScreen(list.m_hWnd, &p);
        CRect window;
        list.GetWindowRect(&window);
        // The captured picture starts at the window's top-left corner, border included, so the
        // client point goes to the screen and is then offset by the window rectangle.
        const uint32_t value = picture.Row(p.y - window.top)[p.x - window.left];
        // The captured value holds red, green and blue in bits 16, 8 and 0; repacking them with
        // RGB gives a COLORREF comparable with GetSysColor.
        return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    };
    CRect row;
    list.GetItemRect(2, &row, LVIR_BOUNDS);
    // Two row heights above row 2 is row 0's top, which is the header's bottom edge.
    const int header = row.top - 2 * row.Height();
    // x = 89 is the last pixel of the 90-pixel "Race" header item. x = 280 lies past the 210
    // pixels of columns, where even full-row select leaves the window colour. The unselected probe
    // is in row 1.
    const struct {
        const char* what;
        CPoint at;
        int colour;
    } probes[] = {
        {"header face", {45, header / 2 - 4}, COLOR_BTNFACE},
        {"header button's light inner top edge", {45, 1}, COLOR_BTNHIGHLIGHT},
        {"header button's dark right edge", {89, header / 2}, COLOR_3DDKSHADOW},
        {"selected row, first column", {3, row.top + 1}, COLOR_HIGHLIGHT},
        {"selected row, second column", {150, row.top + 1}, COLOR_HIGHLIGHT},
        {"selected row, right of the columns", {280, row.top + 1}, COLOR_WINDOW},
        {"unselected row", {150, row.top - row.Height() + 1}, COLOR_WINDOW},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.what);
        EXPECT_EQ(pixel(probe.at), GetSysColor(probe.colour));
    }
}

} // namespace
