// What the list view tells assistive technology: a table whose first row is the header (when the
// list shows one) and whose other rows are the list's rows. A selected row is a row of selected
// cells; the focus row's first cell is the table's focus cell.
#include <algorithm>

#include "ListViewControl.h"

namespace platform {

// Presents the list to assistive technology by reading the list's fields directly on each call, so
// answers follow the current rows, columns, scroll offsets and states. It holds only a reference
// to the list that owns it.
class ListViewControl::AccessTable : public AccessibleTable {
public:
    explicit AccessTable(const ListViewControl& list) : m_list(list) {}

    // The header counts as a row when it shows, so table row r is list row r - HeaderRowCount();
    // with a header, table row 1 is list row 0.
    int RowCount() const override { return HeaderRowCount() + int(m_list.m_rows.size()); }
    int ColumnCount() const override { return int(m_list.m_columns.size()); }
    // The header row exists exactly when HeaderHeight is positive, which is zero under
    // LVS_NOCOLUMNHEADER.
    int HeaderRowCount() const override { return m_list.HeaderHeight() > 0 ? 1 : 0; }
    int HeaderColumnCount() const override { return 0; }
    std::string CellText(int row, int col) const override
    {
        if (!Inside(row, col))
            return {};
        if (row < HeaderRowCount())
            return m_list.m_columns[std::size_t(col)].text;
        const std::vector<std::string>& texts = m_list.m_rows[std::size_t(row - HeaderRowCount())].texts;
        // A row may hold fewer texts than there are columns; the missing cells read as empty.
        return std::size_t(col) < texts.size() ? texts[std::size_t(col)] : std::string();
    }
    std::optional<RECT> CellRect(int row, int col) const override
    {
        if (!Inside(row, col))
            return std::nullopt;
        // Cell edges start at the negated horizontal scroll offset and add each earlier column's
        // width. With m_left 20 and widths 100 and 50, column 1 spans 80 to 130.
        int left = -m_list.m_left;
        for (int c = 0; c < col; ++c)
            left += m_list.m_columns[std::size_t(c)].width;
        const int right = left + m_list.m_columns[std::size_t(col)].width;
        if (row < HeaderRowCount())
            return RECT{left, 0, right, m_list.HeaderHeight()};
        // Body cells take their top and bottom from the row's band, which lies outside the client
        // area for rows scrolled out of view.
        const CRect band = m_list.RowRect(row - HeaderRowCount());
        return RECT{left, band.top, right, band.bottom};
    }
    TableCellPlace CellAt(POINT client) const override
    {
        const int col = m_list.ColumnAt(client.x);
        // Points outside every column or outside the client area hit no cell; an empty
        // TableCellPlace stands for none.
        if (col < 0 || !m_list.ClientRect().PtInRect(CPoint(client)))
            return {};
        // Inside the header band, the hit is on the header row, table row 0.
        if (client.y < m_list.HeaderHeight())
            return {0, col};
        const int row = m_list.RowAt(CPoint(client));
        return row >= 0 ? TableCellPlace{row + HeaderRowCount(), col} : TableCellPlace{};
    }
    TableCellPlace FocusCell() const override
    {
        // The focus cell is the first column of the focus row; with no focus row or no columns
        // there is none.
        return m_list.ValidRow(m_list.m_focus) && ColumnCount() > 0 ? TableCellPlace{m_list.m_focus + HeaderRowCount(), 0}
                                                                      : TableCellPlace{};
    }
    std::pair<TableCellPlace, TableCellPlace> ShownCells() const override
    {
        if (m_list.m_rows.empty() || m_list.m_columns.empty())
            return {};
        // The last shown row includes the one partly visible below the page, capped at the list's
        // end. With m_top 10, 8 rows per page and 30 rows, rows 10 to 18 are reported.
        const int last = std::min(int(m_list.m_rows.size()), m_list.m_top + m_list.RowsPerPage() + 1) - 1;
        const int width = m_list.ClientRect().Width();
        int first = -1, lastColumn = -1, left = -m_list.m_left;
        for (std::size_t c = 0; c < m_list.m_columns.size(); ++c) {
            const int right = left + m_list.m_columns[c].width;
            // A column counts as shown when any part of it lies between the left edge and the
            // client width, so partly scrolled columns are included.
            if (right > 0 && left < width) {
                first = first < 0 ? int(c) : first;
                lastColumn = int(c);
            }
            left = right;
        }
        // When every column is scrolled out of view, nothing is shown.
        if (first < 0)
            return {};
        return {{m_list.m_top + HeaderRowCount(), first}, {last + HeaderRowCount(), lastColumn}};
    }
    bool IsSelected(int row, int col) const override
    {
        // Header cells are never selected; a body cell is selected when its row is.
        return Inside(row, col) && row >= HeaderRowCount() && (RowState(row) & LVIS_SELECTED);
    }
    bool SelectsSeveral() const override { return !m_list.SingleSelection(); }
    // Each selected row adds one cell per column, so 3 selected rows in 4 columns give 12.
    int SelectedCount() const override { return m_list.SelectedCount() * ColumnCount(); }
    std::vector<TableCellPlace> SelectedCells(std::size_t limit) const override
    {
        std::vector<TableCellPlace> cells;
        for (int row : SelectedRows(limit))
            for (int col = 0; col < ColumnCount() && cells.size() < limit; ++col)
                cells.push_back({row, col});
        return cells;
    }
    std::vector<int> SelectedRows(std::size_t limit) const override
    {
        std::vector<int> rows;
        // Without columns there are no cells, so no row is reported as selected.
        if (ColumnCount() == 0)
            return rows;
        for (std::size_t r = 0; r < m_list.m_rows.size() && rows.size() < limit; ++r)
            if (m_list.m_rows[r].state & LVIS_SELECTED)
                rows.push_back(int(r) + HeaderRowCount());
        return rows;
    }
    std::vector<int> SelectedColumns(std::size_t) const override
    {
        // Every column is whole only when every row is selected.
        std::vector<int> columns;
        if (!m_list.m_rows.empty() && m_list.SelectedCount() == int(m_list.m_rows.size()))
            for (int col = 0; col < ColumnCount(); ++col)
                columns.push_back(col);
        return columns;
    }
    // No cell is edited in place, so there is no editor window.
    HWND Editor(TableCellPlace*) const override { return nullptr; }

private:
    bool Inside(int row, int col) const { return row >= 0 && col >= 0 && row < RowCount() && col < ColumnCount(); }
    // Takes a table row and removes the header offset; callers check Inside and skip the header
    // row first.
    UINT RowState(int row) const { return m_list.m_rows[std::size_t(row - HeaderRowCount())].state; }

    const ListViewControl& m_list;
};

LRESULT ListViewControl::AccessObject()
{
    // The table is made on the first request and kept, so repeated requests return the same
    // object.
    if (!m_access)
        m_access = std::make_unique<AccessTable>(*this);
    // The reply is the table's address; ownership stays with the list.
    return reinterpret_cast<LRESULT>(m_access.get());
}

} // namespace platform
