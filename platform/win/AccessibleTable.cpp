#include "AccessibleTable.h"
#include "AccessibleText.h"

#include <algorithm>
#include <map>

#include "WinApi.h"

namespace platform {

namespace {

// The lines (rows, or columns with `rows` false) whose every scrolling cell is selected: those
// that hold as many selected scrolling cells as they hold scrolling cells. The cells come in row
// order, so whole rows need only the first of them; whole columns need them all.
std::vector<int> WholeLines(const AccessibleTable& table, bool rows, std::size_t limit)
{
    const int across = rows ? table.ColumnCount() - table.HeaderColumnCount() : table.RowCount() - table.HeaderRowCount();
    if (across <= 0 || limit == 0)
        return {};
    const std::size_t wanted = rows ? limit * std::size_t(across) : std::size_t(std::max(table.SelectedCount(), 0));
    std::map<int, int> counts;
    for (const TableCellPlace& cell : table.SelectedCells(wanted))
        if (cell.row >= table.HeaderRowCount() && cell.col >= table.HeaderColumnCount())
            ++counts[rows ? cell.row : cell.col];
    std::vector<int> whole;
    for (const auto& [line, count] : counts)
        if (count == across && whole.size() < limit)
            whole.push_back(line);
    return whole;
}

} // namespace

std::vector<int> AccessibleTable::SelectedRows(std::size_t limit) const { return WholeLines(*this, true, limit); }
std::vector<int> AccessibleTable::SelectedColumns(std::size_t limit) const { return WholeLines(*this, false, limit); }

AccessibleTable* AccessibleTableOf(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return nullptr;
    return reinterpret_cast<AccessibleTable*>(SendMessage(hwnd, WM_GETOBJECT, 0, kTableObjectId));
}

AccessibleText* AccessibleTextOf(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return nullptr;
    return reinterpret_cast<AccessibleText*>(SendMessage(hwnd, WM_GETOBJECT, 0, kShownTextObjectId));
}

} // namespace platform
