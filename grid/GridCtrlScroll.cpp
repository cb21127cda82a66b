// Where cells lie in the window, the scroll bars and the messages that move the table: the two
// scroll messages, the wheel, the size message and bringing a cell into view.
//
// Scroll positions are pixel offsets into the scrolled part of the table; the scroll bars keep
// them. A line step moves by one row (column), and the pixels on screen move with the table
// whenever the first shown row (column) changes by a line step, so only the uncovered band is
// painted anew.
#include <algorithm>
#include <cstdint>

#include "GridCtrl.h"
#include "platform/win/AccessibleTable.h"
#include "platform/gdi/ImageList.h"

namespace {

// One size message at a time for all grids: handling one may resize another grid.
bool g_handlingSize = false;

bool IsVertical(int bar) { return bar == SB_VERT; }

} // namespace

grid::GridGeometry CGridCtrl::Geometry() const
{
    CPoint scroll;
    CSize client;
    if (GetSafeHwnd()) {
        scroll = CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
        CRect rect;
        GetClientRect(&rect);
        client = rect.Size();
    }
    return grid::GridGeometry(m_cells.Heights(), m_cells.Widths(), m_fixedRows, m_fixedCols, scroll, client);
}

CCellRef CGridCtrl::FirstScrolledCell() const { return Geometry().FirstScrolledCell(); }

CCellBlock CGridCtrl::ShownScrollBlock(LPRECT shown) const
{
    CRect rect;
    const CCellBlock block = Geometry().ShownScrollBlock(&rect);
    if (shown)
        *shown = rect;
    return block;
}

BOOL CGridCtrl::CellTopLeft(int row, int col, LPPOINT point) const
{
    const std::optional<CPoint> origin = Geometry().CellTopLeft(row, col);
    if (!origin)
        return FALSE;
    if (point)
        *point = *origin;
    return TRUE;
}

BOOL CGridCtrl::CellBounds(int row, int col, LPRECT rect) const
{
    const std::optional<CRect> bounds = Geometry().CellBounds(row, col);
    if (!bounds)
        return FALSE;
    if (rect)
        *rect = *bounds;
    return TRUE;
}

BOOL CGridCtrl::CellTextBounds(int row, int col, LPRECT rect) const
{
    if (!Cell(row, col))
        return FALSE;
    CRect bounds;
    if (!CellBounds(row, col, &bounds))
        return FALSE;
    if (const std::optional<CSize> picture = PictureSize(CellPicture(row, col)))
        bounds.left += m_cellMargin + picture->cx;
    if (rect)
        *rect = bounds;
    return TRUE;
}

LRESULT CGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == GRID_QUERYCELL) {
        auto* query = reinterpret_cast<GridCellQuery*>(lParam);
        if (!query || !CellBounds(query->row, query->col, &query->bounds))
            return FALSE;
        const CGridCellData* cell = Cell(query->row, query->col);
        query->image = cell->image;
        query->back = cell->back;
        query->state = cell->state;
        return TRUE;
    }
    if (message == WM_GETOBJECT && lParam == platform::kTableObjectId)
        return reinterpret_cast<LRESULT>(AccessibleCells());
    return CWnd::WindowProc(message, wParam, lParam);
}

CCellRef CGridCtrl::HitCell(CPoint point, BOOL allowFixed) const { return Geometry().HitCell(point, allowFixed); }

BOOL CGridCtrl::IsCellShown(int row, int col) const { return GetSafeHwnd() && Geometry().IsCellShown(row, col); }

std::optional<CSize> CGridCtrl::PictureSize(int image) const
{
    IMAGEINFO info;
    if (!m_pictures || image < 0 || !m_pictures->GetImageInfo(image, &info))
        return std::nullopt;
    return CSize(info.rcImage.right - info.rcImage.left + 1, info.rcImage.bottom - info.rcImage.top + 1);
}

// The scroll bars let the non-fixed part of the table scroll through the client area left beside
// and below the fixed rows and columns. Range and page are set together, so a bar never clamps a
// new page to its old range; and since showing or hiding one bar changes the room for the other,
// the ranges are worked out again until the client area stays put.
void CGridCtrl::UpdateScrollRanges()
{
    if (!m_paintingOn || !GetSafeHwnd())
        return;
    for (int pass = 0; pass < 3; ++pass) {
        CRect client;
        GetClientRect(&client);
        const int pageWidth = client.Width() - HeaderWidth();
        const int pageHeight = client.Height() - HeaderHeight();
        if (pageWidth <= 0 || pageHeight <= 0)
            return;
        const int scrolledHeight = TotalHeight() - HeaderHeight();
        const int scrolledWidth = TotalWidth() - HeaderWidth();
        m_maxVerticalScroll = pageHeight < scrolledHeight ? scrolledHeight - 1 : 0;
        m_maxHorizontalScroll = pageWidth < scrolledWidth ? scrolledWidth - 1 : 0;
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = m_maxVerticalScroll;
        info.nPage = UINT(pageHeight);
        SetScrollInfo(SB_VERT, &info, TRUE);
        info.nMax = m_maxHorizontalScroll;
        info.nPage = UINT(pageWidth);
        SetScrollInfo(SB_HORZ, &info, TRUE);
        if (!GetSafeHwnd())
            return;
        CRect after;
        GetClientRect(&after);
        if (after == client)
            return;
    }
}

void CGridCtrl::OnSize(UINT type, int cx, int cy)
{
    if (g_handlingSize || !GetSafeHwnd())
        return;
    g_handlingSize = true;
    SetFocus();
    CWnd::OnSize(type, cx, cy);
    UpdateScrollRanges();
    g_handlingSize = false;
}

void CGridCtrl::OnHScroll(UINT code, UINT, CScrollBar*) { Scroll(SB_HORZ, code); }
void CGridCtrl::OnVScroll(UINT code, UINT, CScrollBar*) { Scroll(SB_VERT, code); }

// The scrolled part of the client area: below the fixed rows, or right of the fixed columns.
CRect CGridCtrl::ScrolledArea(int bar) const
{
    CRect area;
    GetClientRect(&area);
    if (IsVertical(bar))
        area.top = std::min<LONG>(HeaderHeight(), area.bottom);
    else
        area.left = std::min<LONG>(HeaderWidth(), area.right);
    return area;
}

void CGridCtrl::Scroll(int bar, UINT code)
{
    if (GetFocus() != this)
        SetFocus();
    HideCellTip();
    if (!GetSafeHwnd())
        return;
    const bool vertical = IsVertical(bar);
    const int position = GetScrollPos(bar);
    const int maximum = vertical ? m_maxVerticalScroll : m_maxHorizontalScroll;
    const CRect scrolled = ScrolledArea(bar);
    const int page = vertical ? scrolled.Height() : scrolled.Width();
    const grid::GridGeometry geometry = Geometry();
    const grid::GridAxis& axis = vertical ? geometry.Rows() : geometry.Columns();
    switch (code) {
    case SB_LINEUP:
        if (position > 0 && axis.First() > axis.Fixed())
            MoveScrollPosition(bar, std::max(0, position - axis.LineBackward()));
        break;
    case SB_LINEDOWN:
        if (position < maximum)
            MoveScrollPosition(bar, int(std::min<int64_t>(INT32_MAX, int64_t(position) + axis.LineForward())));
        break;
    case SB_PAGEUP:
        if (position > 0) {
            SetScrollPos(bar, std::max(0, position - page), TRUE);
            InvalidateRect(&scrolled, TRUE);
        }
        break;
    case SB_PAGEDOWN:
        if (position < maximum) {
            SetScrollPos(bar, int(std::min<int64_t>(maximum, int64_t(position) + page)), TRUE);
            InvalidateRect(&scrolled, TRUE);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO info;
        GetScrollInfo(bar, &info, SIF_TRACKPOS);
        SetScrollPos(bar, info.nTrackPos, TRUE);
        if (FirstScrolledCell() != geometry.FirstScrolledCell())
            InvalidateRect(&scrolled, TRUE);
        break;
    }
    case SB_TOP:
        if (position > 0) {
            SetScrollPos(bar, 0, TRUE);
            Invalidate();
        }
        break;
    case SB_BOTTOM:
        if (position < maximum) {
            SetScrollPos(bar, maximum, TRUE);
            Invalidate();
        }
        break;
    default:
        break;
    }
}

// Sets a scroll position; when that moves the first shown row (column), the pixels of the
// scrolled area move with the table by exactly as much, so that only the uncovered band needs
// painting and what stays on screen is what the new position shows.
void CGridCtrl::MoveScrollPosition(int bar, int position)
{
    const bool vertical = IsVertical(bar);
    const grid::RunningSizes& sizes = vertical ? m_cells.Heights() : m_cells.Widths();
    const int before = vertical ? FirstScrolledCell().row : FirstScrolledCell().col;
    SetScrollPos(bar, position, TRUE);
    const int after = vertical ? FirstScrolledCell().row : FirstScrolledCell().col;
    if (before == after || before < 0 || after < 0 || before > sizes.Count() || after > sizes.Count())
        return;
    const int64_t shift = sizes.Offset(before) - sizes.Offset(after);
    const CRect scrolled = ScrolledArea(bar);
    const int extent = vertical ? scrolled.Height() : scrolled.Width();
    if (shift == 0)
        return;
    if (shift >= extent || -shift >= extent) {
        InvalidateRect(&scrolled, TRUE);
        return;
    }
    const int dx = vertical ? 0 : int(shift);
    const int dy = vertical ? int(shift) : 0;
    ScrollWindow(dx, dy, &scrolled, &scrolled);
}

// Where `lines` line steps (negative: backwards) would take a scroll position, one step after
// the other as the line-scroll messages move it.
int CGridCtrl::LineScrollTarget(int bar, int position, int lines) const
{
    const bool vertical = IsVertical(bar);
    const int maximum = vertical ? m_maxVerticalScroll : m_maxHorizontalScroll;
    const int limit = GetScrollLimit(bar);
    CRect client;
    GetClientRect(&client);
    for (int step = 0; step < std::abs(lines); ++step) {
        const grid::GridAxis axis(vertical ? m_cells.Heights() : m_cells.Widths(), vertical ? m_fixedRows : m_fixedCols,
                                  position, vertical ? client.bottom : client.right);
        int next = position;
        if (lines > 0 && position < maximum)
            next = int(std::min<int64_t>(limit, int64_t(position) + axis.LineForward()));
        else if (lines < 0 && position > 0 && axis.First() > axis.Fixed())
            next = std::max(0, position - axis.LineBackward());
        if (next == position)
            break;
        position = next;
    }
    return position;
}

// Line steps without a message each: the steps are worked out, then the table moves once. A far
// cell is thus reached in one repaint, not thousands of pixel moves.
void CGridCtrl::ScrollByLines(int bar, int lines)
{
    if (lines == 0 || !GetSafeHwnd())
        return;
    if (GetFocus() != this)
        SetFocus();
    HideCellTip();
    MoveScrollPosition(bar, LineScrollTarget(bar, GetScrollPos(bar), lines));
}

void CGridCtrl::ScrollIntoView(int row, int col)
{
    if (!GetSafeHwnd())
        return;
    const CCellBlock shown = ShownScrollBlock();
    if (col - shown.maxCol > 0)
        ScrollByLines(SB_HORZ, col - shown.maxCol);
    else if (shown.minCol - col > 0)
        ScrollByLines(SB_HORZ, -(shown.minCol - col));
    if (row - shown.maxRow > 0)
        ScrollByLines(SB_VERT, row - shown.maxRow);
    else if (shown.minRow - row > 0)
        ScrollByLines(SB_VERT, -(shown.minRow - row));

    CRect cell, client;
    if (!CellBounds(row, col, &cell))
        return;
    GetClientRect(&client);
    if (cell.right > client.right)
        SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    if (cell.bottom > client.bottom)
        SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
}

// A notch of the wheel scrolls the number of lines the desktop asks for, or a page when it asks
// for -1; the steps are posted, so they arrive in order after the wheel message.
BOOL CGridCtrl::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // More steps than the table has rows cannot scroll further, whatever the setting says.
    const int64_t cap = std::max(1, RowTotal());
    if (m_wheelScrollLines == -1) {
        const int64_t pages = std::clamp<int64_t>(delta / WHEEL_DELTA, -cap, cap);
        for (int64_t i = 0; i < std::abs(pages); ++i)
            PostMessage(WM_VSCROLL, MAKEWPARAM(pages > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0), 0);
    } else {
        const int64_t lines = std::clamp<int64_t>(int64_t(delta) * m_wheelScrollLines / WHEEL_DELTA, -cap, cap);
        for (int64_t i = 0; i < std::abs(lines); ++i)
            PostMessage(WM_VSCROLL, MAKEWPARAM(lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0), 0);
    }
    return CWnd::OnMouseWheel(flags, delta, point);
}
