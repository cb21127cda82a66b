// The "SysListView32" class in report view: a header of columns over rows of texts, a row's
// first text its item and the others its subitems. Rows are selected by the pointer (a click;
// Ctrl toggles a row, Shift takes the rows from the anchor) and the keyboard (the arrows, Home,
// End, Page Up and Down; Shift extends from the anchor; Ctrl moves the focus alone and Ctrl+Space
// toggles the focused row), or one row at most under LVS_SINGLESEL. The parent hears
// LVN_ITEMCHANGED for every row whose state changed, and NM_CLICK, NM_RCLICK, NM_DBLCLK and
// LVN_COLUMNCLICK. A right click selects the row under it (when it is not selected already) and
// then follows the window system's way to the context menu, as Shift+F10 and the menu key do.
// A column is made wider or narrower by dragging the divider at its right in the header.
// Assistive technology reads the list as a table whose first row is the header.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../win/AccessibleTable.h"

#include "ControlState.h"
#include "ControlTypes.h"

namespace platform {

class ListViewControl : public ControlState {
public:
    explicit ListViewControl(HWND hwnd) : ControlState(hwnd) {}

    struct Column {
        std::string text;
        int width = 0;
        int format = LVCFMT_LEFT;
    };
    struct Row {
        std::vector<std::string> texts;  // one a column; missing ones are empty
        UINT state = 0;
        LPARAM data = 0;
    };

    int HeaderHeight() const;
    int RowHeight() const;
    // The rows that fit under the header, at least one.
    int RowsPerPage() const;
    // The row under a point of the client area, or -1.
    int RowAt(CPoint point) const;
    // The column under an x of the client area, or -1.
    int ColumnAt(int x) const;
    // A row's rectangle in the client area, across every column.
    CRect RowRect(int row) const;

protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL HandleItemMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    BOOL HandleColumnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    BOOL HandleStateMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    BOOL HandleInput(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT InsertRow(const LVITEM& item);
    BOOL SetRowText(int row, int column, const char* text);
    LRESULT CopyText(LVITEM& item) const;
    BOOL ValidRow(int row) const { return row >= 0 && row < int(m_rows.size()); }
    BOOL SingleSelection() const { return (Style() & LVS_SINGLESEL) != 0; }
    int NextRow(int start, UINT flags) const;
    int SelectedCount() const;

    // State changes: every row whose state changes is redrawn and its change told to the parent.
    // The states wanted are worked out first, then applied, so that a parent that reads the
    // list while it hears of one row sees the whole change.
    void ApplyStates(const std::vector<UINT>& wanted);
    void SetRowState(int row, UINT state, UINT mask);
    // The user went to a row: the focus moves there, and the selection as the keys held say.
    enum class Extend { No, FromAnchor, Toggle, FocusOnly };
    void GoTo(int row, Extend extend);

    void OnButtonDown(CPoint point, UINT keys, BOOL doubleClick);
    void OnRightButtonDown(CPoint point, UINT keys);
    // The column whose right divider in the header is under the point (within a few pixels), or -1.
    int DividerAt(CPoint point) const;
    void OnMouseMove(CPoint point);
    void OnButtonUp();
    BOOL OnKeyDown(UINT key);
    void OnTypedCharacter(char typed);
    void OnScroll(int bar, UINT code);
    void NotifyClick(UINT code, CPoint point, int row, int column);

    int TotalWidth() const;
    void SetTop(int top);
    void SetLeft(int left);
    void EnsureVisible(int row);
    void UpdateScrollBars();

    // What assistive technology reads (ListViewAccess.cpp): made when it first asks.
    class AccessTable;
    LRESULT AccessObject();

    void Paint();
    void PaintHeader(CDC& dc, const CRect& client) const;
    void PaintRow(CDC& dc, int row, const CRect& band) const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    int m_focus = -1;        // the row with the focus state
    int m_anchor = -1;       // where Shift takes the rows from
    int m_top = 0;           // the first row shown
    int m_left = 0;          // how far the columns are scrolled to the left, in pixels
    DWORD m_extended = 0;    // LVS_EX_ styles
    int m_sizing = -1;       // the column whose divider is being dragged
    int m_sizingFrom = 0;    // the x of that column's left edge
    BOOL m_scrollable = FALSE;
    std::unique_ptr<AccessibleTable> m_access;
};

} // namespace platform
