// What the grid tells assistive technology: its cells as a table, from its own geometry, its
// focus cell moves as events, and the in-place editor inside the cell it edits.
#include <algorithm>

#include "GridFixture.h"
#include "grid/CellEditor.h"
#include "platform/access/AccessEvents.h"
#include "platform/access/AccessModel.h"

using namespace gridtest;
using namespace platform::access;

namespace {

class GridAccess : public GridTest {};

TEST_F(GridAccess, GridAnswersAsATableWithItsHeadersAndTexts)
{
    Make(1000, 5);
    platform::AccessibleTable* table = platform::AccessibleTableOf(grid->m_hWnd);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(platform::AccessibleTableOf(host->m_hWnd), nullptr);
    const Node node = Node::Of(grid->m_hWnd);
    EXPECT_EQ(RoleOf(node), Role::Table);
    EXPECT_EQ(table->RowCount(), 1000);
    EXPECT_EQ(table->HeaderRowCount(), 1);
    EXPECT_EQ(RoleOf(Node::CellOf(grid->m_hWnd, 0, 3)), Role::ColumnHeader);
    EXPECT_EQ(NameOf(Node::CellOf(grid->m_hWnd, 0, 3)), "0,3");
    EXPECT_EQ(RoleOf(Node::CellOf(grid->m_hWnd, 7, 0)), Role::RowHeader);
    EXPECT_EQ(NameOf(*TableCellNode(grid->m_hWnd, 998, 3)), "999,4");
}

// Every cell has extents, shown or scrolled out of sight, one after the other as the grid lays
// them out; the grid's hit test finds a cell from the middle of its extents.
TEST_F(GridAccess, CellExtentsFollowTheGridsGeometryAlsoOutOfSight)
{
    Make(1000, 5);
    grid->ScrollIntoView(500, 1);
    Run();
    platform::AccessibleTable* table = platform::AccessibleTableOf(grid->m_hWnd);
    const CCellRef first = grid->FirstScrolledCell();
    ASSERT_GT(first.row, 100);
    struct Case {
        int row;
        int col;
    };
    for (const Case c : {Case{0, 0}, Case{0, 2}, Case{3, 0}, Case{first.row, 1}, Case{first.row + 2, 3}, Case{999, 4}}) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        const std::optional<RECT> rect = table->CellRect(c.row, c.col);
        ASSERT_TRUE(rect);
        const int y = c.row == 0 ? 0 : kRowHeight * (1 + c.row - first.row);
        EXPECT_EQ(CRect(*rect), CRect(kColumnWidth * c.col, y, kColumnWidth * (c.col + 1), y + kRowHeight));
        CRect drawn;
        if (grid->CellBounds(c.row, c.col, &drawn)) {
            EXPECT_EQ(CRect(*rect), CRect(drawn.left, drawn.top, drawn.right + 1, drawn.bottom + 1));
            EXPECT_EQ(table->CellAt(CRect(*rect).CenterPoint()), (platform::TableCellPlace{c.row, c.col}));
        }
    }
    EXPECT_FALSE(StatesOf(Node::CellOf(grid->m_hWnd, 3, 1)).Has(State::Showing));
    EXPECT_TRUE(StatesOf(Node::CellOf(grid->m_hWnd, first.row, 1)).Has(State::Showing));
}

TEST_F(GridAccess, DownKeyIsToldAsTheNewActiveDescendant)
{
    Make(10, 5);
    grid->SetFocus();
    grid->MoveFocus(CCellRef(2, 2));
    Run();
    EventTracker tracker;
    tracker.CatchUp();
    Input().Key(VK_DOWN);
    Run();
    std::vector<std::string> lines;
    for (const AccessEvent& event : tracker.CatchUp())
        lines.push_back(Describe(event));
    // A grid that edits its cells is named by its window, as a sheet.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "active-descendant table 'host' -> table cell '3,2'"), lines.end())
        << testing::PrintToString(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "focus table cell '3,2'"), lines.end());
}

TEST_F(GridAccess, InPlaceEditorIsAnEditableTextInsideItsCell)
{
    Make(10, 5);
    grid->SetFocus();
    grid->MoveFocus(CCellRef(2, 2));
    Run();
    EventTracker tracker;
    tracker.CatchUp();
    Input().Type("5");
    Run();
    tracker.CatchUp();
    const HWND editor = platform::Automation::FindControl(kCellEditorId, grid->m_hWnd);
    ASSERT_NE(editor, nullptr);
    const Node cell = Node::CellOf(grid->m_hWnd, 2, 2);
    EXPECT_EQ(ChildCount(cell), 1);
    EXPECT_EQ(ChildAt(cell, 0), Node::Of(editor));
    EXPECT_EQ(ParentOf(Node::Of(editor)), cell);
    EXPECT_TRUE(IsEditableText(Node::Of(editor)));
    EXPECT_EQ(TextOf(Node::Of(editor)), "5");
    // The editor is no child window of the table's own: the table's children are its cells.
    EXPECT_EQ(ChildCount(Node::Of(grid->m_hWnd)), 10 * 5);
    Input().Type("7");
    Run();
    std::vector<std::string> lines;
    for (const AccessEvent& event : tracker.CatchUp())
        lines.push_back(Describe(event));
    // The editor goes by its cell's column and row headers.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "text-insert entry '0,2 2,0' 1 '7'"), lines.end()) << testing::PrintToString(lines);
}

} // namespace
