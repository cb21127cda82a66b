// What a window that draws a table of its own (a grid) tells assistive technology about its
// cells. The window has no child window per cell, so the accessibility bridge asks it through
// this interface, found with WM_GETOBJECT and kTableObjectId, and makes a cell's accessible
// object only when a client asks for that cell: a table of a million rows costs no more than one
// of ten. Rows and columns count the fixed (header) rows and columns too; coordinates are the
// window's client pixels.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "WinTypes.h"

namespace platform {

// Sent to a window with lParam kTableObjectId: a window that is a table answers with its
// AccessibleTable (as LRESULT), any other with 0.
#ifndef WM_GETOBJECT
#define WM_GETOBJECT 0x003D
#endif
inline constexpr LPARAM kTableObjectId = 0x7461626C;

struct TableCellPlace {
    int row = -1;
    int col = -1;
    bool Valid() const { return row >= 0 && col >= 0; }
    bool operator==(const TableCellPlace&) const = default;
};

class PLATFORM_API AccessibleTable {
public:
    virtual ~AccessibleTable() = default;

    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual int HeaderRowCount() const = 0;
    virtual int HeaderColumnCount() const = 0;
    // The text the cell shows, in the program's code page.
    virtual std::string CellText(int row, int col) const = 0;
    // Where the cell lies, in client coordinates, right and bottom pixel excluded; also for a
    // cell scrolled out of sight, which then lies outside the client area.
    virtual std::optional<RECT> CellRect(int row, int col) const = 0;
    // The cell drawn at a client point; none outside the cells.
    virtual TableCellPlace CellAt(POINT client) const = 0;
    virtual TableCellPlace FocusCell() const = 0;
    // The first and last scrolling cells at least partly shown (the header cells are always shown).
    virtual std::pair<TableCellPlace, TableCellPlace> ShownCells() const = 0;
    virtual bool IsSelected(int row, int col) const = 0;
    // Whether more than one cell (row) may be selected at once.
    virtual bool SelectsSeveral() const { return true; }
    // Whether cells are selected at all: a table that only shows where its focus is selects none.
    virtual bool SelectsCells() const { return true; }
    // Whether cells are edited in place, as a sheet's are: the table is then the document of the
    // window that shows it alone, and a reader moves through it a cell at a time.
    virtual bool EditsCells() const { return false; }
    virtual int SelectedCount() const = 0;
    // The selected cells in row order, at most `limit` of them.
    virtual std::vector<TableCellPlace> SelectedCells(std::size_t limit) const = 0;
    // The rows (columns) whose every scrolling cell is selected, in order, at most `limit` of
    // them. By default found from the selected cells; a table that selects whole rows says so
    // faster.
    virtual std::vector<int> SelectedRows(std::size_t limit) const;
    virtual std::vector<int> SelectedColumns(std::size_t limit) const;
    // The window that edits a cell in place while an edit runs, and the cell it edits.
    virtual HWND Editor(TableCellPlace* cell) const = 0;
};

// The table a window answers for, or null.
PLATFORM_API AccessibleTable* AccessibleTableOf(HWND hwnd);

} // namespace platform
