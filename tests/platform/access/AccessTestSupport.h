// Support of the accessibility tests: a window that draws a table of its own, as a grid does,
// and answers assistive technology's questions about it from a few numbers, whatever its size.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/access/AccessEvents.h"
#include "platform/access/AccessModel.h"
#include "platform/win/Win.h"

namespace accesstest {

// Events as lines ("focus spin button 'From turn'"), and whether a line is among them.
inline std::vector<std::string> Lines(const std::vector<platform::access::AccessEvent>& events)
{
    std::vector<std::string> lines;
    for (const platform::access::AccessEvent& event : events)
        lines.push_back(platform::access::Describe(event));
    return lines;
}

inline bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class FakeTable : public CWnd, public platform::AccessibleTable {
public:
    int rows = 1000001;
    int cols = 4;
    platform::TableCellPlace focus{1, 1};
    int cellWidth = 50;
    int cellHeight = 20;
    int firstShownRow = 1;  // the first scrolling row drawn below the header row
    std::string changed;    // a text that replaces every cell's, once set

    HWND Make(HWND parent, CRect rect = CRect(10, 10, 210, 110))
    {
        CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect.left, rect.top, rect.Width(), rect.Height(), parent,
                 nullptr);
        return m_hWnd;
    }

    int RowCount() const override { return rows; }
    int ColumnCount() const override { return cols; }
    int HeaderRowCount() const override { return 1; }
    int HeaderColumnCount() const override { return 1; }
    std::string CellText(int row, int col) const override
    {
        if (!changed.empty())
            return changed;
        if (row == 0)
            return col == 0 ? "" : "Column " + std::to_string(col);
        return col == 0 ? std::to_string(row) : std::to_string(row) + "." + std::to_string(col);
    }
    std::optional<RECT> CellRect(int row, int col) const override
    {
        const int y = row == 0 ? 0 : (row - firstShownRow + 1) * cellHeight;
        return RECT{col * cellWidth, y, (col + 1) * cellWidth, y + cellHeight};
    }
    platform::TableCellPlace CellAt(POINT p) const override
    {
        const int row = p.y < cellHeight ? 0 : p.y / cellHeight - 1 + firstShownRow;
        return {row, p.x / cellWidth};
    }
    platform::TableCellPlace FocusCell() const override { return focus; }
    std::pair<platform::TableCellPlace, platform::TableCellPlace> ShownCells() const override
    {
        return {{firstShownRow, 1}, {firstShownRow + 3, cols - 1}};
    }
    bool IsSelected(int row, int col) const override { return focus == platform::TableCellPlace{row, col}; }
    int SelectedCount() const override { return 1; }
    std::vector<platform::TableCellPlace> SelectedCells(std::size_t) const override { return {focus}; }
    HWND Editor(platform::TableCellPlace*) const override { return nullptr; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GETOBJECT && lParam == platform::kTableObjectId)
            return reinterpret_cast<LRESULT>(static_cast<platform::AccessibleTable*>(this));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace accesstest
