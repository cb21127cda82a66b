// What the grid tells assistive technology of its cells: asked through WM_GETOBJECT, it answers
// every question from its own storage and geometry, a cell at a time, so nothing is kept per cell
// and the cost of an answer does not grow with the rows.
#include "GridCtrl.h"

#include <algorithm>

#include "CellEditor.h"
#include "platform/win/AccessibleTable.h"

class CGridCtrl::AccessTable : public platform::AccessibleTable {
public:
    explicit AccessTable(const CGridCtrl& grid) : m_grid(grid) {}

    int RowCount() const override { return m_grid.RowTotal(); }
    int ColumnCount() const override { return m_grid.ColumnTotal(); }
    int HeaderRowCount() const override { return m_grid.HeaderRowTotal(); }
    int HeaderColumnCount() const override { return m_grid.HeaderColumnTotal(); }
    std::string CellText(int row, int col) const override
    {
        // A position outside the table yields an empty string rather than reaching the grid's
        // storage.
        return m_grid.IsInside(row, col) ? m_grid.CellText(row, col).str() : std::string();
    }
    std::optional<RECT> CellRect(int row, int col) const override
    {
        // Outside the table there is no rectangle, so the caller gets no value instead of a
        // zero-sized one.
        if (!m_grid.IsInside(row, col))
            return std::nullopt;
        const grid::GridGeometry geometry = m_grid.Geometry();
        const grid::RunningSizes& heights = m_grid.m_cells.Heights();
        const grid::RunningSizes& widths = m_grid.m_cells.Widths();
        // A cell scrolled out of sight lies where it would be drawn, before or after the shown ones.
        auto start = [](const grid::GridAxis& axis, const grid::RunningSizes& sizes, int index) {
            if (index < axis.Fixed())
                return sizes.Offset(index);
            return axis.FixedSpan() + sizes.Offset(index) - sizes.Offset(axis.First());
        };
        // Offsets are summed in 64 bits so that a far-off cell cannot overflow before ClampToInt
        // brings each edge into int range.
        const int64_t x = start(geometry.Columns(), widths, col);
        const int64_t y = start(geometry.Rows(), heights, row);
        return RECT{grid::ClampToInt(x), grid::ClampToInt(y), grid::ClampToInt(x + widths.Size(col)),
                    grid::ClampToInt(y + heights.Size(row))};
    }
    platform::TableCellPlace CellAt(POINT client) const override
    {
        const CCellRef cell = m_grid.HitCell(CPoint(client), TRUE);
        // A point off the table, or on no cell, gives a default-constructed place.
        return m_grid.IsInside(cell) ? platform::TableCellPlace{cell.row, cell.col} : platform::TableCellPlace{};
    }
    platform::TableCellPlace FocusCell() const override
    {
        const CCellRef focus = m_grid.FocusCell();
        return m_grid.IsInside(focus) ? platform::TableCellPlace{focus.row, focus.col} : platform::TableCellPlace{};
    }
    std::pair<platform::TableCellPlace, platform::TableCellPlace> ShownCells() const override
    {
        const CCellBlock shown = m_grid.ShownScrollBlock();
        // If either corner of the shown block falls outside the table, an empty pair is returned
        // rather than a partial range.
        if (!m_grid.IsInside(shown.minRow, shown.minCol) || !m_grid.IsInside(shown.maxRow, shown.maxCol))
            return {};
        return {{shown.minRow, shown.minCol}, {shown.maxRow, shown.maxCol}};
    }
    bool IsSelected(int row, int col) const override { return m_grid.m_selection.Has(row, col); }
    bool SelectsCells() const override { return m_grid.SelectingOn(); }
    bool EditsCells() const override { return m_grid.EditingOn(); }
    int SelectedCount() const override { return m_grid.SelectedCount(); }
    std::vector<platform::TableCellPlace> SelectedCells(std::size_t limit) const override
    {
        std::vector<CCellRef> cells = m_grid.m_selection.Cells();
        // Row-major order: by row, then by column within a row.
        const auto byRow = [](const CCellRef& a, const CCellRef& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; };
        // Only the first count cells are sorted, so asking for a few cells out of a large
        // selection stays cheap. With limit 2 and cells (3,1), (0,4), (0,2), the result is (0,2),
        // (0,4). A limit of 0 gives an empty list.
        const std::size_t count = std::min(limit, cells.size());
        std::partial_sort(cells.begin(), cells.begin() + std::ptrdiff_t(count), cells.end(), byRow);
        std::vector<platform::TableCellPlace> places;
        for (std::size_t i = 0; i < count; ++i)
            places.push_back({cells[i].row, cells[i].col});
        return places;
    }
    HWND Editor(platform::TableCellPlace* cell) const override
    {
        // The editor is found as the grid's child with kCellEditorId. Without a grid window, or
        // when the child is not a permanent CCellEditor, the result is null and cell is left
        // untouched.
        const HWND hwnd = m_grid.GetSafeHwnd() ? ::GetDlgItem(m_grid.GetSafeHwnd(), int(kCellEditorId)) : nullptr;
        const auto* editor = dynamic_cast<const CCellEditor*>(CWnd::FromHandlePermanent(hwnd));
        if (!editor)
            return nullptr;
        // The caller may pass null when only the window handle is wanted.
        if (cell)
            *cell = {editor->Row(), editor->Column()};
        return hwnd;
    }

private:
    const CGridCtrl& m_grid;
};

platform::AccessibleTable* CGridCtrl::AccessibleCells()
{
    // The table is built on first request and then reused. The returned pointer stays valid while
    // m_accessTable holds it.
    if (!m_accessTable)
        m_accessTable = std::make_shared<AccessTable>(*this);
    return m_accessTable.get();
}
