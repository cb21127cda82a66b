// The list view: item and column messages, row states and selection, pointer and keyboard,
// scrolling. Painting is in ListViewPaint.cpp.
#include "ListViewControl.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "../win/SystemMetrics.h"

namespace platform {

namespace {

// The width given to columns inserted without a usable width.
constexpr int kDefaultColumnWidth = 60;
// How near to a divider the pointer takes it, either side.
constexpr int kDividerReach = 3;

// The high bit of GetKeyState is set while the key is down.
BOOL KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

} // namespace

int ListViewControl::HeaderHeight() const
{
    // The header is one text line plus 6 pixels, and none under LVS_NOCOLUMNHEADER; every row
    // position below is measured from its bottom.
    return (Style() & LVS_NOCOLUMNHEADER) ? 0 : TextMeasure(Font()).LineHeight() + 6;
}

// A row is one text line plus 2 pixels, so a font change changes how many rows fit on a page.
int ListViewControl::RowHeight() const { return TextMeasure(Font()).LineHeight() + 2; }

int ListViewControl::RowsPerPage() const
{
    // A page holds at least one row, even when the client area is shorter than the header; the
    // inner max keeps a zero row height from dividing by zero. Height 200, header 22 and row 18
    // give 9.
    return std::max(1, (ClientRect().Height() - HeaderHeight()) / std::max(1, RowHeight()));
}

int ListViewControl::RowAt(CPoint point) const
{
    const CRect client = ClientRect();
    const int header = HeaderHeight();
    // Points in the header, outside the client area or right of the last column hit no row; adding
    // m_left turns a client x into a content x.
    if (!client.PtInRect(point) || point.y < header || point.x + m_left >= TotalWidth())
        return -1;
    // Points below the last row give an index past the end, which ValidRow rejects.
    const int row = m_top + (point.y - header) / std::max(1, RowHeight());
    return ValidRow(row) ? row : -1;
}

int ListViewControl::ColumnAt(int x) const
{
    // x is a client coordinate, so the first column starts at -m_left.
    int left = -m_left;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (x >= left && x < left + m_columns[c].width)
            return int(c);
        left += m_columns[c].width;
    }
    return -1;
}

CRect ListViewControl::RowRect(int row) const
{
    const int top = HeaderHeight() + (row - m_top) * RowHeight();
    // The band spans every column and scrolls with the content; rows above m_top get negative
    // tops.
    return CRect(-m_left, top, TotalWidth() - m_left, top + RowHeight());
}

// The sum of the widths is the content's width; it sets the horizontal scroll range and stops hits
// right of the last column.
int ListViewControl::TotalWidth() const
{
    int width = 0;
    for (const Column& column : m_columns)
        width += column.width;
    return width;
}

// Offers the message to the item, column and state handlers in turn, then to input; the first one
// that claims it ends the search, and anything unclaimed goes to the switch or Default.
LRESULT ListViewControl::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (HandleItemMessage(message, wParam, lParam, result) || HandleColumnMessage(message, wParam, lParam, result) ||
        HandleStateMessage(message, wParam, lParam, result))
        return result;
    // Claimed input replies 0. Focus changes are not claimed, so they still reach Default after
    // the repaint.
    if (HandleInput(message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Scroll bars are kept only when the creation style asks for one; the style is read before
        // the window exists.
        m_scrollable = cs && (cs->style & (WS_VSCROLL | WS_HSCROLL));
        return Default(message, wParam, lParam);
    }
    case WM_CREATE:
    case WM_SIZE:
        // A size change alters the rows per page and the visible width, so the scroll ranges are
        // redone.
        UpdateScrollBars();
        return Default(message, wParam, lParam);
    case WM_PAINT: Paint(); return 0;
    // Only the table object id gets an answer; other object requests reply 0.
    case WM_GETOBJECT: return lParam == kTableObjectId ? AccessObject() : 0;
    // Erasing is skipped, and replying 1 reports it as done.
    case WM_ERASEBKGND: return 1;
    // Asks dialogs to pass arrow keys and characters here, so keyboard movement and typed search
    // work inside a dialog.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE: Redraw(); return 0;
    case WM_SETCURSOR: {
        // Over a divider of the header, or while one is dragged, the pointer shows the sizing arrows.
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(m_hwnd, &at);
        // wParam is the window under the pointer; when it is not this list, or no divider is near
        // or held, Default sets the cursor.
        if (reinterpret_cast<HWND>(wParam) != m_hwnd || (DividerAt(CPoint(at)) < 0 && m_sizing < 0))
            return Default(message, wParam, lParam);
        SetCursor(LoadStandardCursor(IDC_SIZEWE));
        return TRUE;
    }
    case WM_SETFONT:
        UpdateScrollBars();
        // A nonzero lParam asks for an immediate repaint with the new font.
        if (lParam)
            Redraw();
        return 0;
    default: return Default(message, wParam, lParam);
    }
}

BOOL ListViewControl::HandleItemMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // wParam is the row for these messages; LVM_SETITEM and LVM_GETITEM take the row from the
    // record instead.
    const int index = int(wParam);
    switch (message) {
    case LVM_GETITEMCOUNT: result = LRESULT(m_rows.size()); return TRUE;
    // A null record fails with -1, the reply for a row that was not inserted.
    case LVM_INSERTITEM: result = lParam ? InsertRow(*reinterpret_cast<const LVITEM*>(lParam)) : -1; return TRUE;
    case LVM_SETITEMTEXT: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        // The reply is TRUE only when SetRowText accepts the row and column.
        result = item && SetRowText(index, item->iSubItem, item->pszText);
        return TRUE;
    }
    case LVM_GETITEMTEXT: result = lParam ? CopyText(*reinterpret_cast<LVITEM*>(lParam)) : 0; return TRUE;
    case LVM_SETITEM: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        // A null record or an out-of-range row fails with FALSE and changes nothing.
        result = item && ValidRow(item->iItem);
        if (!result)
            return TRUE;
        // Text, data and state are applied in that order; only the state change notifies the
        // parent.
        if (item->mask & LVIF_TEXT)
            SetRowText(item->iItem, item->iSubItem, item->pszText);
        if (item->mask & LVIF_PARAM)
            m_rows[std::size_t(item->iItem)].data = item->lParam;
        if (item->mask & LVIF_STATE)
            SetRowState(item->iItem, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEM: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        result = item && ValidRow(item->iItem);
        if (!result)
            return TRUE;
        const Row& row = m_rows[std::size_t(item->iItem)];
        if (item->mask & LVIF_TEXT)
            CopyText(*item);
        if (item->mask & LVIF_PARAM)
            item->lParam = row.data;
        if (item->mask & LVIF_STATE)
            item->state = row.state & item->stateMask;
        return TRUE;
    }
    case LVM_DELETEITEM: {
        result = ValidRow(index);
        if (!result)
            return TRUE;
        m_rows.erase(m_rows.begin() + index);
        for (int* mark : {&m_focus, &m_anchor})
            *mark = *mark == index ? -1 : *mark > index ? *mark - 1 : *mark;
        // Clamping the top again keeps a shortened list from leaving empty space at the bottom.
        SetTop(m_top);
        UpdateScrollBars();
        Redraw();
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        m_rows.clear();
        m_focus = m_anchor = -1;
        m_top = 0;
        UpdateScrollBars();
        Redraw();
        result = TRUE;
        return TRUE;
    default: return FALSE;
    }
}

BOOL ListViewControl::HandleColumnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const int index = int(wParam);
    // Column messages take the column index in wParam.
    const BOOL validColumn = index >= 0 && index < int(m_columns.size());
    switch (message) {
    case LVM_INSERTCOLUMN: {
        const auto* given = reinterpret_cast<const LVCOLUMN*>(lParam);
        // A null record or negative index fails with -1; an index past the end appends, because it
        // is capped to the column count.
        if (!given || index < 0) {
            result = -1;
            return TRUE;
        }
        Column column;
        if ((given->mask & LVCF_TEXT) && given->pszText)
            column.text = given->pszText;
        // A missing or negative width falls back to the default.
        column.width = (given->mask & LVCF_WIDTH) && given->cx >= 0 ? given->cx : kDefaultColumnWidth;
        column.format = (given->mask & LVCF_FMT) ? given->fmt : LVCFMT_LEFT;
        const int at = std::min(index, int(m_columns.size()));
        m_columns.insert(m_columns.begin() + at, std::move(column));
        // Rows that hold a text at or after the new column get an empty text inserted there, so
        // their existing texts stay under their columns; shorter rows already read as empty.
        for (Row& row : m_rows)
            if (int(row.texts.size()) > at)
                row.texts.insert(row.texts.begin() + at, std::string());
        UpdateScrollBars();
        Redraw();
        result = at;
        return TRUE;
    }
    case LVM_DELETECOLUMN:
        result = validColumn;
        if (!validColumn)
            return TRUE;
        m_columns.erase(m_columns.begin() + index);
        for (Row& row : m_rows)
            if (int(row.texts.size()) > index)
                row.texts.erase(row.texts.begin() + index);
        // Removing a column can shrink the total width, so the horizontal offset is clamped again.
        SetLeft(m_left);
        UpdateScrollBars();
        Redraw();
        return TRUE;
    case LVM_GETCOLUMNWIDTH: result = validColumn ? m_columns[std::size_t(index)].width : 0; return TRUE;
    case LVM_SETCOLUMNWIDTH:
        result = validColumn;
        if (validColumn) {
            // The width is the signed low word of lParam, and negative widths become 0.
            m_columns[std::size_t(index)].width = std::max(0, int(short(LOWORD(lParam))));
            SetLeft(m_left);
            UpdateScrollBars();
            Redraw();
        }
        return TRUE;
    case LVM_GETCOLUMN: {
        auto* column = reinterpret_cast<LVCOLUMN*>(lParam);
        result = column && validColumn;
        if (!result)
            return TRUE;
        const Column& held = m_columns[std::size_t(index)];
        if (column->mask & LVCF_WIDTH)
            column->cx = held.width;
        if (column->mask & LVCF_FMT)
            column->fmt = held.format;
        // Text is copied only into a buffer of positive size; it is cut to cchTextMax - 1
        // characters and always terminated.
        if ((column->mask & LVCF_TEXT) && column->pszText && column->cchTextMax > 0) {
            const std::size_t length = std::min(held.text.size(), std::size_t(column->cchTextMax - 1));
            std::memcpy(column->pszText, held.text.data(), length);
            column->pszText[length] = '\0';
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL ListViewControl::HandleStateMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const int index = int(wParam);
    switch (message) {
    case LVM_SETITEMSTATE: {
        // Item -1 sets the state of every row.
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        // A null record, or an index other than -1 that names no row, fails with FALSE.
        result = item && (index == -1 || ValidRow(index));
        if (result)
            SetRowState(index, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE: result = ValidRow(index) ? LRESULT(m_rows[std::size_t(index)].state & UINT(lParam)) : 0; return TRUE;
    // The flags are the low word of lParam.
    case LVM_GETNEXTITEM: result = NextRow(index, UINT(LOWORD(lParam))); return TRUE;
    case LVM_GETSELECTEDCOUNT: result = SelectedCount(); return TRUE;
    // The selection mark is the anchor that shift-extension counts from, and -1 when there is
    // none.
    case LVM_GETSELECTIONMARK: result = m_anchor; return TRUE;
    case LVM_ENSUREVISIBLE:
        result = ValidRow(index);
        if (result)
            EnsureVisible(index);
        return TRUE;
    case LVM_GETTOPINDEX: result = m_top; return TRUE;
    case LVM_GETCOUNTPERPAGE: result = RowsPerPage(); return TRUE;
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        result = rect && ValidRow(index);
        if (result)
            *rect = RowRect(index);
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!hit) {
            result = -1;
            return TRUE;
        }
        const CPoint point(hit->pt);
        hit->iItem = RowAt(point);
        // The sub-item falls back to 0 when no row is hit or no column lies under x.
        hit->iSubItem = hit->iItem >= 0 ? std::max(0, ColumnAt(point.x)) : 0;
        // Any hit on a row is reported as on the label; a miss in the header band is above, and
        // any other miss is nowhere.
        hit->flags = hit->iItem >= 0 ? LVHT_ONITEMLABEL : point.y < HeaderHeight() ? LVHT_ABOVE : LVHT_NOWHERE;
        result = hit->iItem;
        return TRUE;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // A mask of 0 means every style.
        const DWORD mask = wParam ? DWORD(wParam) : ~DWORD(0);
        result = LRESULT(m_extended);
        // Only masked bits change: old 0x5 with mask 0x3 and given 0x2 becomes 0x6. The reply is
        // the previous styles.
        m_extended = (m_extended & ~mask) | (DWORD(lParam) & mask);
        Redraw();
        return TRUE;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: result = LRESULT(m_extended); return TRUE;
    default: return FALSE;
    }
}

LRESULT ListViewControl::InsertRow(const LVITEM& item)
{
    // A negative index fails; an index at or past the end appends.
    if (item.iItem < 0)
        return -1;
    const int at = std::min(item.iItem, int(m_rows.size()));
    Row row;
    // Each row gets one text per column, and at least one, so texts[0] exists for the typed
    // search.
    row.texts.resize(std::max<std::size_t>(1, m_columns.size()));
    if ((item.mask & LVIF_TEXT) && item.pszText)
        row.texts[0] = item.pszText;
    if (item.mask & LVIF_PARAM)
        row.data = item.lParam;
    m_rows.insert(m_rows.begin() + at, std::move(row));
    // The focus and anchor at or after the insertion point move down one row, so they stay on the
    // same rows.
    for (int* mark : {&m_focus, &m_anchor})
        if (*mark >= at)
            ++*mark;
    // The state is applied after the row is in place and the marks are shifted, so the focus and
    // single-selection rules count it, and the parent is notified about it.
    if (item.mask & LVIF_STATE)
        SetRowState(at, item.state, item.stateMask);
    UpdateScrollBars();
    Redraw();
    return at;
}

BOOL ListViewControl::SetRowText(int row, int column, const char* text)
{
    // Column 0 is accepted even with no columns; any other column must exist.
    if (!ValidRow(row) || column < 0 || (column > 0 && column >= int(m_columns.size())))
        return FALSE;
    auto& texts = m_rows[std::size_t(row)].texts;
    // Rows shorter than the column grow to reach it.
    if (int(texts.size()) <= column)
        texts.resize(std::size_t(column) + 1);
    texts[std::size_t(column)] = text ? text : "";
    Redraw();
    return TRUE;
}

LRESULT ListViewControl::CopyText(LVITEM& item) const
{
    // An invalid row or an unusable buffer copies nothing and replies 0.
    if (!ValidRow(item.iItem) || !item.pszText || item.cchTextMax <= 0)
        return 0;
    const auto& texts = m_rows[std::size_t(item.iItem)].texts;
    const std::string empty;
    const std::string& text = item.iSubItem >= 0 && item.iSubItem < int(texts.size()) ? texts[std::size_t(item.iSubItem)] : empty;
    // Text is cut to leave room for the terminator, so a 10-character buffer holds 9 characters.
    const std::size_t length = std::min(text.size(), std::size_t(item.cchTextMax - 1));
    std::memcpy(item.pszText, text.data(), length);
    item.pszText[length] = '\0';
    return LRESULT(length);
}

int ListViewControl::NextRow(int start, UINT flags) const
{
    // The start row itself is never the answer, except that -1 starts before the first.
    for (int row = std::max(-1, start) + 1; row < int(m_rows.size()); ++row) {
        const UINT state = m_rows[std::size_t(row)].state;
        // Each flag given must be set in the row's state; with no flags, the next row qualifies
        // whatever its state.
        if ((!(flags & LVNI_SELECTED) || (state & LVIS_SELECTED)) && (!(flags & LVNI_FOCUSED) || (state & LVIS_FOCUSED)))
            return row;
    }
    return -1;
}

int ListViewControl::SelectedCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& row) { return (row.state & LVIS_SELECTED) != 0; }));
}

void ListViewControl::SetRowState(int row, UINT state, UINT mask)
{
    // New states are built for every row and then applied together, so the focus and selection
    // rules and the notifications see the whole change at once.
    std::vector<UINT> wanted(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        wanted[i] = m_rows[i].state;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (row == -1 || int(i) == row)
            wanted[i] = (wanted[i] & ~mask) | (state & mask);
    ApplyStates(wanted);
}

void ListViewControl::ApplyStates(const std::vector<UINT>& given)
{
    std::vector<UINT> wanted = given;
    // One row at most holds the focus, and one at most is selected in a single-selection list:
    // the row asked for last wins.
    const auto keepLast = [&](UINT bit, int current) {
        // Picks the last row that newly gains the bit; when none gains it, the first row that
        // still holds it keeps it. If rows 1 and 4 want the focus and only row 1 had it, row 4
        // ends up with it.
        int last = -1;
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if ((wanted[i] & bit) && (!(m_rows[i].state & bit) || last == -1))
                last = int(i);
        if (last == -1 && current >= 0 && (wanted[std::size_t(current)] & bit))
            last = current;
        // Every other row loses the bit.
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (int(i) != last)
                wanted[i] &= ~bit;
    };
    keepLast(LVIS_FOCUSED, m_focus);
    if (SingleSelection())
        keepLast(LVIS_SELECTED, NextRow(-1, LVNI_SELECTED));
    struct Change {
        int row;
        UINT oldState, newState;
        LPARAM data;
    };
    std::vector<Change> changes;
    // Every row is updated and its change recorded first, so the notifications go out only after
    // each row holds its final state.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] == m_rows[i].state)
            continue;
        changes.push_back({int(i), m_rows[i].state, wanted[i], m_rows[i].data});
        m_rows[i].state = wanted[i];
    }
    // The focus index is recomputed from the states, so it is -1 when no row is focused.
    m_focus = NextRow(-1, LVNI_FOCUSED);
    if (changes.empty())
        return;
    Redraw();
    for (const Change& change : changes) {
        NMLISTVIEW note;
        note.iItem = change.row;
        note.uOldState = change.oldState;
        note.uNewState = change.newState;
        note.uChanged = LVIF_STATE;
        note.lParam = change.data;
        // One notification goes out per changed row, with its old state, new state and data.
        NotifyParent(note.hdr, LVN_ITEMCHANGED);
        // The parent may destroy the list while handling a notification; once it is gone, no
        // further notifications or member access follow.
        if (!Alive())
            return;
    }
}

// Moves the focus to the row and changes the selection as the held keys ask; clicks and keys take
// this common path.
void ListViewControl::GoTo(int row, Extend extend)
{
    if (!ValidRow(row))
        return;
    // A single-selection list treats shift and control as a plain move, except for a focus-only
    // move.
    if (SingleSelection() && extend != Extend::FocusOnly)
        extend = Extend::No;
    std::vector<UINT> wanted(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        wanted[i] = m_rows[i].state & ~LVIS_FOCUSED;
    wanted[std::size_t(row)] |= LVIS_FOCUSED;
    switch (extend) {
    case Extend::No:
        for (UINT& state : wanted)
            state &= ~LVIS_SELECTED;
        wanted[std::size_t(row)] |= LVIS_SELECTED;
        // A plain move makes the row the anchor for later shift-extension.
        m_anchor = row;
        break;
    case Extend::FromAnchor: {
        // Without an anchor of the user's (the program set the selection), the rows are taken
        // from the focus row.
        const int anchor = ValidRow(m_anchor) ? m_anchor : ValidRow(m_focus) ? m_focus : row;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            // Rows from the anchor to the target, in either direction, are selected and all others
            // are deselected: anchor 2 and row 5 select rows 2 to 5.
            const BOOL inside = int(i) >= std::min(anchor, row) && int(i) <= std::max(anchor, row);
            wanted[i] = inside ? wanted[i] | LVIS_SELECTED : wanted[i] & ~LVIS_SELECTED;
        }
        // The anchor is kept for the next extension, including one taken from the focus row.
        m_anchor = anchor;
        break;
    }
    case Extend::Toggle:
        // Control flips this row's selection and leaves the other rows alone.
        wanted[std::size_t(row)] ^= LVIS_SELECTED;
        m_anchor = row;
        break;
    case Extend::FocusOnly: break;
    }
    // Scrolling happens before the states are applied, so m_top already shows the row when the
    // parent is notified.
    EnsureVisible(row);
    ApplyStates(wanted);
}

BOOL ListViewControl::HandleInput(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinates are signed, so points left of or above the window stay negative.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_LBUTTONDOWN: OnButtonDown(point, UINT(wParam), FALSE); return TRUE;
    case WM_LBUTTONDBLCLK: OnButtonDown(point, UINT(wParam), TRUE); return TRUE;
    case WM_RBUTTONDOWN: OnRightButtonDown(point, UINT(wParam)); return TRUE;
    case WM_MOUSEMOVE: OnMouseMove(point); return TRUE;
    case WM_LBUTTONUP: OnButtonUp(); return TRUE;
    // Losing capture in any way ends a column drag.
    case WM_CAPTURECHANGED: m_sizing = -1; return TRUE;

    case WM_KEYDOWN: return OnKeyDown(UINT(wParam));
    case WM_CHAR: OnTypedCharacter(char(wParam)); return TRUE;
    case WM_MOUSEWHEEL: {
        // Only whole notches count: a delta of 240 is two notches, and a delta under 120 scrolls
        // nothing.
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        // A forward turn moves the top up by the desktop's lines per notch, and SetTop clamps the
        // result.
        SetTop(m_top - notches * int(DesktopSettings::Instance().WheelScrollLines()));
        return TRUE;
    }
    case WM_VSCROLL: OnScroll(SB_VERT, LOWORD(wParam)); return TRUE;
    case WM_HSCROLL: OnScroll(SB_HORZ, LOWORD(wParam)); return TRUE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The selection shows in the highlight colour only while the list has the focus.
        Redraw();
        return FALSE;
    default: return FALSE;
    }
}

void ListViewControl::OnButtonDown(CPoint point, UINT keys, BOOL doubleClick)
{
    // A click takes the focus; the focus change can run code that destroys the window, so Alive is
    // checked.
    if (!HasFocus())
        SetFocus(m_hwnd);
    if (!Alive())
        return;
    if (point.y < HeaderHeight()) {
        if (const int divider = DividerAt(point); divider >= 0 && !doubleClick) {
            // Starts a drag by summing the column's left edge from the earlier widths. With m_left
            // 0, widths 100 and 80, and divider 1 taken at x 182, m_sizingFrom becomes 100 and
            // then 102, so moving to 202 makes the width 100.
            m_sizing = divider;
            m_sizingFrom = -m_left;
            for (int c = 0; c < divider; ++c)
                m_sizingFrom += m_columns[std::size_t(c)].width;
            // The divider keeps its distance from the pointer that took it.
            m_sizingFrom += int(point.x) - (m_sizingFrom + m_columns[std::size_t(divider)].width);
            // Capture keeps the moves and the button release coming even when the pointer leaves
            // the window.
            SetCapture(m_hwnd);
            return;
        }
        const int column = ColumnAt(point.x);
        // Header clicks away from the dividers report a column click unless LVS_NOSORTHEADER is
        // set; double clicks there report nothing.
        if (column >= 0 && !doubleClick && !(Style() & LVS_NOSORTHEADER)) {
            NMLISTVIEW note;
            note.iSubItem = column;
            note.ptAction = point;
            NotifyParent(note.hdr, LVN_COLUMNCLICK);
        }
        return;
    }
    const int row = RowAt(point);
    // The column is 0 when no row is hit or no column lies under x.
    const int column = row >= 0 ? std::max(0, ColumnAt(point.x)) : 0;
    if (row >= 0 && !doubleClick) {
        const BOOL shift = (keys & MK_SHIFT) != 0, control = (keys & MK_CONTROL) != 0;
        // Shift wins over control: shift extends from the anchor, control toggles the row, and
        // neither selects the row alone.
        GoTo(row, shift ? Extend::FromAnchor : control ? Extend::Toggle : Extend::No);
    } else if (row < 0 && !(keys & (MK_SHIFT | MK_CONTROL)) && !SingleSelection()) {
        // A click below the rows clears the selection, as a click on empty paper does.
        SetRowState(-1, 0, LVIS_SELECTED);
    }
    // Double clicks change no selection; both kinds of click then report the row and column,
    // unless a notification from a selection change has destroyed the list.
    if (Alive())
        NotifyClick(doubleClick ? NM_DBLCLK : NM_CLICK, point, row, column);
}

int ListViewControl::DividerAt(CPoint point) const
{
    // Only points inside the header band find dividers.
    if (point.y < 0 || point.y >= HeaderHeight())
        return -1;
    // The last divider wins where two meet, so that a column made narrow can be widened again.
    int right = -m_left, found = -1;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        right += m_columns[c].width;
        // A divider is its column's right edge, caught within kDividerReach pixels either side.
        if (point.x >= right - kDividerReach && point.x <= right + kDividerReach)
            found = int(c);
    }
    return found;
}

void ListViewControl::OnMouseMove(CPoint point)
{
    // Moves matter only while a divider is held and its column still exists.
    if (m_sizing < 0 || m_sizing >= int(m_columns.size()))
        return;
    // The width follows the pointer and never goes below 0; an unchanged width repaints nothing.
    const int width = std::max(0, int(point.x) - m_sizingFrom);
    if (width == m_columns[std::size_t(m_sizing)].width)
        return;
    m_columns[std::size_t(m_sizing)].width = width;
    UpdateScrollBars();
    Redraw();
}

void ListViewControl::OnButtonUp()
{
    if (m_sizing < 0)
        return;
    m_sizing = -1;
    ReleaseCapture();
}

void ListViewControl::OnRightButtonDown(CPoint point, UINT keys)
{
    if (!HasFocus())
        SetFocus(m_hwnd);
    if (!Alive())
        return;
    // A right click below the rows leaves the selection unchanged and reports row -1.
    const int row = RowAt(point);
    // The context menu is about the selection: a row outside it becomes the selection, a row
    // inside it keeps the whole selection.
    if (row >= 0 && !(m_rows[std::size_t(row)].state & LVIS_SELECTED))
        GoTo(row, Extend::No);
    else if (row >= 0)
        GoTo(row, Extend::FocusOnly);
    // Each step can hand control to the parent, so the window is checked before the notification
    // and again before default handling.
    if (Alive())
        NotifyClick(NM_RCLICK, point, row, row >= 0 ? std::max(0, ColumnAt(point.x)) : 0);
    if (Alive())
        Default(WM_RBUTTONDOWN, keys, MAKELPARAM(point.x, point.y));
}

// Every click notification carries the row, column and point, plus shift and control as they are
// held now rather than as the message recorded them.
void ListViewControl::NotifyClick(UINT code, CPoint point, int row, int column)
{
    NMITEMACTIVATE note;
    note.iItem = row;
    note.iSubItem = column;
    note.ptAction = point;
    if (KeyHeld(VK_SHIFT))
        note.uKeyFlags |= 0x0004;  // LVKF_SHIFT
    if (KeyHeld(VK_CONTROL))
        note.uKeyFlags |= 0x0002;  // LVKF_CONTROL
    NotifyParent(note.hdr, code);
}

BOOL ListViewControl::OnKeyDown(UINT key)
{
    {
        // The parent hears every key first, including keys the list ignores, and may destroy the
        // list while handling it.
        NMLVKEYDOWN note;
        note.wVKey = WORD(key);
        NotifyParent(note.hdr, LVN_KEYDOWN);
        if (!Alive())
            return TRUE;
    }
    const int last = int(m_rows.size()) - 1;
    // An empty list moves nothing and leaves the key to the window system.
    if (last < 0)
        return FALSE;
    // Without a focus row, Page Up and Page Down count from row 0, and Up and Down go to row 0.
    const int from = ValidRow(m_focus) ? m_focus : 0;
    // A page is one row fewer than fit, so the edge row stays in view: 9 rows per page moves 8.
    const int page = std::max(1, RowsPerPage() - 1);
    int to = -1;
    switch (key) {
    case VK_UP: to = ValidRow(m_focus) ? std::max(0, from - 1) : 0; break;
    case VK_DOWN: to = ValidRow(m_focus) ? std::min(last, from + 1) : 0; break;
    case VK_PRIOR: to = std::max(0, from - page); break;
    case VK_NEXT: to = std::min(last, from + page); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = last; break;
    case VK_SPACE:
        // Ctrl+Space flips the focus row's selection, or selects that row alone in a
        // single-selection list.
        if (KeyHeld(VK_CONTROL) && ValidRow(m_focus)) {
            GoTo(m_focus, SingleSelection() ? Extend::No : Extend::Toggle);
            return TRUE;
        }
        // Plain Space selects the focus row alone only when it is not selected yet, so a selection
        // that already includes it survives.
        if (ValidRow(m_focus) && !(m_rows[std::size_t(m_focus)].state & LVIS_SELECTED))
            GoTo(m_focus, Extend::No);
        return TRUE;
    // Left and right scroll by 10 pixels without moving the focus.
    case VK_LEFT: SetLeft(m_left - 10); return TRUE;
    case VK_RIGHT: SetLeft(m_left + 10); return TRUE;
    default: return FALSE;  // the window system's way: Shift+F10 and the menu key among them
    }
    const BOOL shift = KeyHeld(VK_SHIFT), control = KeyHeld(VK_CONTROL);
    // Shift extends from the anchor, control moves only the focus and leaves the selection as it
    // is, and neither selects the target alone.
    GoTo(to, shift ? Extend::FromAnchor : control ? Extend::FocusOnly : Extend::No);
    return TRUE;
}

void ListViewControl::OnTypedCharacter(char typed)
{
    // Control characters and space do not search.
    if (static_cast<unsigned char>(typed) <= ' ' || m_rows.empty())
        return;
    // The next row after the focus whose first text begins with the letter, round to the start.
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const int count = int(m_rows.size());
    const int from = ValidRow(m_focus) ? m_focus : -1;
    for (int step = 1; step <= count; ++step) {
        // Starts at the row after the focus and wraps: with focus 3 of 5 rows, rows 4, 0, 1, 2 and
        // 3 are tried; without a focus the search starts at row 0.
        const int row = (from + step + count) % count;
        const std::string& text = m_rows[std::size_t(row)].texts[0];
        // Only the first character of the first text is compared, ignoring case.
        if (!text.empty() && lower(text[0]) == lower(typed)) {
            GoTo(row, Extend::No);
            return;
        }
    }
}

void ListViewControl::OnScroll(int bar, UINT code)
{
    SCROLLINFO info;
    info.fMask = SIF_TRACKPOS;
    // Only the thumb's drag position is read; every other position comes from the list's own
    // fields.
    GetScrollInfo(m_hwnd, bar, &info);
    const BOOL vertical = bar == SB_VERT;
    const int position = vertical ? m_top : m_left;
    // Vertical scrolling counts rows and horizontal counts pixels: a line is 1 row or 10 pixels,
    // and a page is one row short of a screen or the width less 10.
    const int line = vertical ? 1 : 10;
    const int page = vertical ? std::max(1, RowsPerPage() - 1) : std::max(1, ClientRect().Width() - 10);
    int to = position;
    switch (code) {
    case SB_LINEUP: to = position - line; break;
    case SB_LINEDOWN: to = position + line; break;
    case SB_PAGEUP: to = position - page; break;
    case SB_PAGEDOWN: to = position + page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = info.nTrackPos; break;
    case SB_TOP: to = 0; break;
    // Bottom asks for the far end; SetTop and SetLeft clamp it to the last position.
    case SB_BOTTOM: to = vertical ? int(m_rows.size()) : TotalWidth(); break;
    // Other codes, such as the end of a scroll, change nothing.
    default: return;
    }
    if (vertical)
        SetTop(to);
    else
        SetLeft(to);
}

void ListViewControl::SetTop(int top)
{
    // The top stays between 0 and the last top that still fills a page, so 30 rows with 9 per page
    // allow 0 to 21.
    top = std::clamp(top, 0, std::max(0, int(m_rows.size()) - RowsPerPage()));
    if (top == m_top)
        return;
    m_top = top;
    UpdateScrollBars();
    Redraw();
}

void ListViewControl::SetLeft(int left)
{
    // The offset stays between 0 and the point where the last column's right edge meets the client
    // edge, so content narrower than the window cannot scroll.
    left = std::clamp(left, 0, std::max(0, TotalWidth() - ClientRect().Width()));
    if (left == m_left)
        return;
    m_left = left;
    UpdateScrollBars();
    Redraw();
}

void ListViewControl::EnsureVisible(int row)
{
    // Scrolls as little as possible: a row above the page comes to the top, and a row below comes
    // to the bottom. With top 10 and 9 rows per page, row 25 sets the top to 17.
    if (row < m_top)
        SetTop(row);
    else if (row >= m_top + RowsPerPage())
        SetTop(row - RowsPerPage() + 1);
}

void ListViewControl::UpdateScrollBars()
{
    if (!m_scrollable)
        return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The vertical range counts rows, with a page of rows per page; the horizontal range below
    // counts pixels, with a page of the client width.
    info.nMax = std::max(0, int(m_rows.size()) - 1);
    info.nPage = UINT(RowsPerPage());
    info.nPos = m_top;
    // Each bar is set only while the window's style has it.
    if (Style() & WS_VSCROLL)
        SetScrollInfo(m_hwnd, SB_VERT, &info, TRUE);
    info.nMax = std::max(0, TotalWidth() - 1);
    info.nPage = UINT(std::max(1, ClientRect().Width()));
    info.nPos = m_left;
    if (Style() & WS_HSCROLL)
        SetScrollInfo(m_hwnd, SB_HORZ, &info, TRUE);
}

} // namespace platform
