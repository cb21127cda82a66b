// CListCtrl: the object of a list view control ("SysListView32"), in report view.
#pragma once

#include "../core/String.h"
#include "../win/Wnd.h"
#include "ControlTypes.h"

class PLATFORM_API CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;

    using CWnd::Create;
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Columns. Width -1 takes the default width; the new column's index, or -1.
    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    // The number of columns.
    int GetColumnCount() const;

    // Rows. The new row's index, or -1.
    int InsertItem(int item, LPCTSTR text);
    int InsertItem(const LVITEM* item);
    BOOL SetItemText(int item, int subItem, LPCTSTR text);
    CString GetItemText(int item, int subItem) const;
    int GetItemCount() const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    DWORD_PTR GetItemData(int item) const;
    BOOL SetItemData(int item, DWORD_PTR data);

    // States and the selection. Item -1 in SetItemState sets every row.
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    int GetNextItem(int item, int flags) const;
    UINT GetSelectedCount() const;
    int GetSelectionMark() const;
    // Walks the selected rows: the position of the first, then each row in turn.
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& position) const;

    BOOL EnsureVisible(int item, BOOL partialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD styles);
};
