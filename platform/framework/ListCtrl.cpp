/*
 * Wraps a list view control window. Each method packs its arguments into a column, item or
 * hit-test record, sends the matching list view message to the window, and converts the reply to
 * the method's return type. The object keeps no state of its own: the window holds the rows,
 * columns and states. Create must make the window before any other call, since every other method
 * sends to it. The selection walk encodes a row as a POSITION, so callers loop from
 * GetFirstSelectedItemPosition through GetNextSelectedItem until the position becomes null.
 */
#include "ListCtrl.h"

#include "ControlState.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// Passes a pointer to a record on the caller's stack as the message's LPARAM; the record only
// needs to last while the sent message is handled.
LPARAM Record(const void* record) { return reinterpret_cast<LPARAM>(record); }

// A position in the walk over the selection is the row's index plus one, so that null ends it.
POSITION PositionOf(int row) { return row < 0 ? nullptr : reinterpret_cast<POSITION>(intptr_t(row) + 1); }

} // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return platform::CreateControlWindow(*this, "SysListView32", "", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int subItem)
{
    LVCOLUMN record;
    // The width and sub-item fields are flagged only when given, so -1 leaves the control's
    // default for them; text and format are always flagged.
    record.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
    record.pszText = const_cast<LPSTR>(heading);
    record.fmt = format;
    record.cx = width;
    record.iSubItem = subItem;
    return int(SendMessage(LVM_INSERTCOLUMN, WPARAM(column), Record(&record)));
}

BOOL CListCtrl::DeleteColumn(int column) { return BOOL(SendMessage(LVM_DELETECOLUMN, WPARAM(column))); }
int CListCtrl::GetColumnWidth(int column) const { return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(column))); }
// The width is sent in the low word of LPARAM, with zero in the high word.
BOOL CListCtrl::SetColumnWidth(int column, int width) { return BOOL(SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(column), MAKELPARAM(width, 0))); }

// Counts columns by asking for each index in turn until the control refuses one, so a list with no
// columns counts 0. Only the width is asked for, so no text buffer is needed.
int CListCtrl::GetColumnCount() const
{
    int count = 0;
    LVCOLUMN record;
    record.mask = LVCF_WIDTH;
    while (SendMessage(LVM_GETCOLUMN, WPARAM(count), Record(&record)))
        ++count;
    return count;
}

int CListCtrl::InsertItem(int item, LPCTSTR text)
{
    LVITEM record;
    // Only the text is given; the row's data and state are left for SetItemData or SetItemState.
    record.mask = LVIF_TEXT;
    record.iItem = item;
    record.pszText = const_cast<LPSTR>(text);
    return InsertItem(&record);
}

int CListCtrl::InsertItem(const LVITEM* item) { return int(SendMessage(LVM_INSERTITEM, 0, Record(item))); }

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text)
{
    LVITEM record;
    // The sub-item picks the column: 0 is the row's own first text, 1 the second column, and so
    // on.
    record.iSubItem = subItem;
    record.pszText = const_cast<LPSTR>(text);
    return BOOL(SendMessage(LVM_SETITEMTEXT, WPARAM(item), Record(&record)));
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    // Asked with a growing buffer until the text fits with room to spare.
    for (int size = 256;; size *= 4) {
        CString text;
        LVITEM record;
        record.iItem = item;
        record.iSubItem = subItem;
        record.cchTextMax = size;
        record.pszText = text.GetBuffer(size);
        const int length = int(SendMessage(LVM_GETITEMTEXT, WPARAM(item), Record(&record)));
        // ReleaseBuffer with the returned length sets the string's length without scanning for the
        // terminator.
        text.ReleaseBuffer(length);
        // A reply that fills the buffer up to its last usable character may have been cut, so only
        // a shorter one is taken. For example, size 256 accepts lengths up to 254; a 255-character
        // reply retries with 1024.
        if (length < size - 1)
            return text;
    }
}

int CListCtrl::GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }
BOOL CListCtrl::DeleteItem(int item) { return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(item))); }
BOOL CListCtrl::DeleteAllItems() { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    LVITEM record;
    record.mask = LVIF_PARAM;
    record.iItem = item;
    // LVM_GETITEM fills only the fields named by the mask; a refused row gives 0, which the caller
    // cannot tell apart from stored data 0.
    return SendMessage(LVM_GETITEM, 0, Record(&record)) ? DWORD_PTR(record.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEM record;
    record.mask = LVIF_PARAM;
    record.iItem = item;
    // The value is stored with the row and comes back unchanged from GetItemData.
    record.lParam = LPARAM(data);
    return BOOL(SendMessage(LVM_SETITEM, 0, Record(&record)));
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEM record;
    // Only bits in the mask change, so state 0 with mask LVIS_SELECTED deselects the row and keeps
    // its focus bit.
    record.state = state;
    record.stateMask = mask;
    return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(item), Record(&record)));
}

// The mask goes in LPARAM, and the reply holds only the masked bits of the row's state.
UINT CListCtrl::GetItemState(int item, UINT mask) const { return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(item), LPARAM(mask))); }
// Item -1 starts the search before the first row. The flags pick which rows qualify, and the reply
// is the next such row after item, or -1.
int CListCtrl::GetNextItem(int item, int flags) const { return int(SendMessage(LVM_GETNEXTITEM, WPARAM(item), MAKELPARAM(flags, 0))); }
UINT CListCtrl::GetSelectedCount() const { return UINT(SendMessage(LVM_GETSELECTEDCOUNT)); }
int CListCtrl::GetSelectionMark() const { return int(SendMessage(LVM_GETSELECTIONMARK)); }

// With nothing selected, GetNextItem gives -1 and the position is null, so a walk ends before its
// first step.
POSITION CListCtrl::GetFirstSelectedItemPosition() const { return PositionOf(GetNextItem(-1, LVNI_SELECTED)); }

int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    // Recovers the row from the position: position 4 is row 3. The next selected row after it then
    // becomes the position for the following call, and after the last one the position is null.
    const int row = int(reinterpret_cast<intptr_t>(position)) - 1;
    // The next position is found before the row is returned, so deselecting the returned row
    // inside the loop does not disturb the walk.
    position = PositionOf(GetNextItem(row, LVNI_SELECTED));
    return row;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL partialOK) { return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(item), LPARAM(partialOK))); }
int CListCtrl::GetTopIndex() const { return int(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return int(SendMessage(LVM_GETCOUNTPERPAGE)); }

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT) const
{
    return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(item), Record(rect)));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO hit;
    // The point is in client coordinates; the control fills in both the hit row and the flags.
    hit.pt = point;
    const int row = int(SendMessage(LVM_HITTEST, 0, Record(&hit)));
    // Flags are optional; a null pointer skips copying them.
    if (flags)
        *flags = hit.flags;
    return row;
}

DWORD CListCtrl::GetExtendedStyle() const { return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
// WPARAM 0 is the mask, which lets every extended style change; the reply is the previous extended
// styles.
DWORD CListCtrl::SetExtendedStyle(DWORD styles) { return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(styles))); }
