// Painting: the paint message, the whole grid (background areas, the fixed corner, the fixed
// rows and columns of the shown cells, the shown cells, the grid lines), one fixed cell, one
// ordinary cell, and repainting single cells and rows at once.
//
// Only the cells that meet the clip box are drawn (the fixed corner excepted), and a paint goes
// through an off-screen bitmap of the clip box's size, so a partial update neither flickers nor
// costs more than its area.
#include <algorithm>

#include "ClientContext.h"
#include "GridCtrl.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/StockObjects.h"
#include "platform/win/PaintDC.h"

namespace {

// Saves a context's state for the length of a scope.
class SavedState {
public:
    explicit SavedState(CDC* dc) : m_dc(dc), m_depth(dc->SaveDC()) {}
    ~SavedState() { m_dc->RestoreDC(m_depth); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    CDC* m_dc;
    int m_depth;
};

// A cell's rectangle with its right and bottom pixel included.
CRect CellRect(int x, int y, int width, int height) { return CRect(x, y, x + width - 1, y + height - 1); }

// The same rectangle as a filled area, which excludes its right and bottom edges.
CRect Grown(const CRect& rect) { return CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1); }

} // namespace

BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    if (!m_offscreenPaint) {
        PaintAll(&dc);
        return;
    }
    CRect clip;
    if (dc.GetClipBox(&clip) == RGN_ERROR || clip.IsRectEmpty())
        return;
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, clip.Width(), clip.Height())) {
        PaintAll(&dc);
        return;
    }
    CBitmap* previous = memory.SelectObject(&bitmap);
    // The bitmap stands for the clip box, so drawing keeps using client coordinates.
    memory.SetWindowOrg(clip.left, clip.top);
    memory.FillSolidRect(&clip, dc.GetBkColor());
    PaintAll(&memory);
    dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memory, clip.left, clip.top, SRCCOPY);
    memory.SelectObject(previous);
}

void CGridCtrl::PaintAll(CDC* dc)
{
    CRect clip;
    if (!dc || dc->GetClipBox(&clip) == RGN_ERROR)
        return;
    const grid::GridGeometry geometry = Geometry();
    CRect shown;
    const CCellBlock block = geometry.ShownScrollBlock(&shown);
    const int fixedWidth = geometry.HeaderWidth();
    const int fixedHeight = geometry.HeaderHeight();
    PaintBackground(dc, clip, shown);

    // The corner of fixed cells is drawn whatever the clip box.
    int y = 0;
    for (int row = 0; row < m_fixedRows; ++row) {
        int x = 0;
        for (int col = 0; col < m_fixedCols; ++col) {
            PaintHeaderCell(dc, row, col, CellRect(x, y, ColumnWidthOf(col), RowHeightOf(row)), FALSE);
            x += ColumnWidthOf(col);
        }
        y += RowHeightOf(row);
    }

    const PaintRun shownRows{block.minRow, block.maxRow, fixedHeight};
    const PaintRun shownCols{block.minCol, block.maxCol, fixedWidth};
    const PaintRun fixedRows{0, m_fixedRows - 1, 0};
    const PaintRun fixedCols{0, m_fixedCols - 1, 0};
    PaintCells(dc, clip, shownRows, fixedCols, CellKind::Fixed);
    PaintCells(dc, clip, fixedRows, shownCols, CellKind::Fixed);
    PaintCells(dc, clip, shownRows, shownCols, CellKind::Ordinary);
    PaintGridLines(dc, block, shown);
}

// Cells of the rows and columns given, skipping those outside the clip box. Rows come in order
// from the top and cells from the left, so the first one past the clip box ends the run.
void CGridCtrl::PaintCells(CDC* dc, const CRect& clip, const PaintRun& rows, const PaintRun& cols, CellKind kind)
{
    int y = rows.start;
    for (int row = rows.first; row <= rows.last; ++row) {
        const int height = RowHeightOf(row);
        const int top = y;
        y += height;
        if (top > clip.bottom)
            break;
        if (top + height - 1 < clip.top)
            continue;
        int x = cols.start;
        for (int col = cols.first; col <= cols.last; ++col) {
            const int width = ColumnWidthOf(col);
            const int left = x;
            x += width;
            if (left > clip.right)
                break;
            if (left + width - 1 < clip.left)
                continue;
            const CRect rect = CellRect(left, top, width, height);
            if (kind == CellKind::Fixed)
                PaintHeaderCell(dc, row, col, rect, FALSE);
            else
                PaintCell(dc, row, col, rect, FALSE);
        }
    }
}

// Beside and below the cells the window shows the shade colour; the fixed parts and the cells
// get their backgrounds before the cells are drawn over them.
void CGridCtrl::PaintBackground(CDC* dc, const CRect& clip, const CRect& shown)
{
    const int fixedWidth = HeaderWidth();
    const int fixedHeight = HeaderHeight();
    if (clip.left < fixedWidth && clip.top < shown.bottom)
        dc->FillSolidRect(CRect(clip.left, clip.top, fixedWidth, shown.bottom), FixedBackColour());
    if (clip.top < fixedHeight && clip.right > fixedWidth && clip.left < shown.right)
        dc->FillSolidRect(CRect(fixedWidth - 1, clip.top, shown.right, fixedHeight), FixedBackColour());
    CRect cells;
    if (cells.IntersectRect(shown, clip)) {
        cells.left = std::max<LONG>(cells.left, fixedWidth);
        cells.top = std::max<LONG>(cells.top, fixedHeight);
        if (!cells.IsRectEmpty())
            dc->FillSolidRect(&cells, BackColour());
    }
    if (shown.right < clip.right)
        dc->FillSolidRect(CRect(shown.right, clip.top, clip.right, clip.bottom), ShadeColour());
    if (shown.bottom < clip.bottom && clip.left < shown.right)
        dc->FillSolidRect(CRect(clip.left, shown.bottom, shown.right, clip.bottom), ShadeColour());
}

// Lines along the right and bottom pixel of every shown ordinary cell. Fixed cells draw their
// own borders.
void CGridCtrl::PaintGridLines(CDC* dc, const CCellBlock& shown, const CRect& shownRect)
{
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, m_gridLineColour))
        return;
    CPen* previous = dc->SelectObject(&pen);
    const int fixedWidth = HeaderWidth();
    const int fixedHeight = HeaderHeight();
    if (m_lineMode == GRIDLINES_VERT || m_lineMode == GRIDLINES_BOTH) {
        int x = fixedWidth;
        for (int col = shown.minCol; col <= shown.maxCol; ++col) {
            x += ColumnWidthOf(col);
            dc->MoveTo(x - 1, fixedHeight);
            dc->LineTo(x - 1, shownRect.bottom);
        }
    }
    if (m_lineMode == GRIDLINES_HORZ || m_lineMode == GRIDLINES_BOTH) {
        int y = fixedHeight;
        for (int row = shown.minRow; row <= shown.maxRow; ++row) {
            y += RowHeightOf(row);
            dc->MoveTo(fixedWidth, y - 1);
            dc->LineTo(shownRect.right, y - 1);
        }
    }
    dc->SelectObject(previous);
}

// A fixed cell: its background (except on a printer), a raised border, or a sunken one in the
// focus cell's row and column, where the text is also drawn heavy; then picture and text.
BOOL CGridCtrl::PaintHeaderCell(CDC* dc, int row, int col, const CRect& rect, BOOL)
{
    const CGridCellData* cell = Cell(row, col);
    if (!m_paintingOn || !dc || !cell)
        return FALSE;
    const CString text = CellText(row, col);
    if (!dc->IsPrinting())
        dc->FillSolidRect(&rect, cell->back == CLR_DEFAULT ? FixedBackColour() : cell->back);
    dc->SetTextColor(cell->fore == CLR_DEFAULT ? FixedTextColour() : cell->fore);
    SavedState saved(dc);
    const bool inFocusLine = IsInside(m_focusCell) && (row == m_focusCell.row || col == m_focusCell.col);
    dc->SelectObject(CellDrawingFont(row, col, inFocusLine));

    CRect area = rect;
    if (!inFocusLine) {
        DrawRaisedBorder(dc, area);
    } else {
        area.right += 1;
        area.bottom += 1;
        dc->DrawEdge(&area, BDR_SUNKENINNER, BF_RECT);
    }
    area.DeflateRect(1, 1);
    dc->SetBkMode(TRANSPARENT);
    area.left += m_cellMargin;
    area.right -= m_cellMargin;
    PaintPicture(dc, cell->image, area);
    dc->DrawText(text, &area, cell->format);
    return TRUE;
}

void CGridCtrl::DrawRaisedBorder(CDC* dc, const CRect& rect)
{
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen dark(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    CPen* previous = dc->SelectObject(&light);
    dc->MoveTo(rect.right, rect.top);
    dc->LineTo(rect.left, rect.top);
    dc->LineTo(rect.left, rect.bottom);
    dc->SelectObject(&dark);
    dc->MoveTo(rect.right, rect.top);
    dc->LineTo(rect.right, rect.bottom);
    dc->LineTo(rect.left, rect.bottom);
    dc->SelectObject(previous);
}

// An ordinary cell: the focus cell outlined in black on its own background, a selected cell in
// the highlight colours, any other on its background; a drop target gets an outline too. A
// printer shows none of these marks.
BOOL CGridCtrl::PaintCell(CDC* dc, int row, int col, const CRect& rect, BOOL)
{
    const CGridCellData* cell = Cell(row, col);
    if (!m_paintingOn || !dc || !cell)
        return FALSE;
    const CString text = CellText(row, col);
    const COLORREF back = cell->back == CLR_DEFAULT ? BackColour() : cell->back;
    const COLORREF fore = cell->fore == CLR_DEFAULT ? TextColour() : cell->fore;
    const bool printing = dc->IsPrinting();
    SavedState saved(dc);
    dc->SetBkMode(TRANSPARENT);

    CRect area = rect;
    if (!printing && (cell->state & CELLSTATE_FOCUS)) {
        dc->FillSolidRect(Grown(area), back);
        Outline(dc, area);
        dc->SetTextColor(fore);
        area.DeflateRect(1, 1);
    } else if (!printing && (cell->state & CELLSTATE_PICKED)) {
        dc->FillSolidRect(Grown(area), GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        dc->FillSolidRect(Grown(area), back);
        dc->SetTextColor(fore);
    }
    if (!printing && (cell->state & CELLSTATE_DROPTARGET))
        Outline(dc, area);

    dc->SelectObject(CellDrawingFont(row, col, false));
    area.left += m_cellMargin;
    area.right -= m_cellMargin;
    PaintPicture(dc, cell->image, area);
    dc->DrawText(text, &area, cell->format);
    return TRUE;
}

// A rectangle's outline in the stock black pen, not filled.
void CGridCtrl::Outline(CDC* dc, const CRect& rect)
{
    CGdiObject* pen = dc->SelectStockObject(BLACK_PEN);
    CGdiObject* brush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&rect);
    dc->SelectObject(pen);
    dc->SelectObject(brush);
}

// Draws a cell's picture at the rectangle's top-left corner and moves the rectangle's left edge
// past it.
void CGridCtrl::PaintPicture(CDC* dc, int image, CRect& rect)
{
    const std::optional<CSize> picture = PictureSize(image);
    if (!picture)
        return;
    m_pictures->Draw(dc, image, rect.TopLeft(), ILD_NORMAL);
    rect.left += picture->cx + m_cellMargin;
}

BOOL CGridCtrl::RepaintCell(int row, int col, CDC* dc)
{
    CRect rect;
    if (!m_paintingOn || !IsCellShown(row, col) || !CellBounds(row, col, &rect))
        return FALSE;
    grid::ClientContext own(dc ? nullptr : this);
    CDC* target = dc ? dc : own.get();
    if (!target) {
        const CRect area = Grown(rect);
        InvalidateRect(&area, TRUE);
        return TRUE;
    }
    if (IsFixed(row, col)) {
        // A fixed cell's fill leaves out its right and bottom edges, and a raised border draws
        // neither end of its bottom line: the bottom-left pixel keeps what was there, a sunken
        // edge's light colour once the focus has left. A whole paint lays the fixed background
        // under the fixed cells first, and so does a cell repainted alone.
        const CRect area = Grown(rect);
        target->FillSolidRect(&area, FixedBackColour());
        return PaintHeaderCell(target, row, col, rect, TRUE);
    }
    const BOOL painted = PaintCell(target, row, col, rect, TRUE);
    DrawCellBorderLines(target, rect);
    return painted;
}

// The grid lines along one ordinary cell's right and bottom pixel.
void CGridCtrl::DrawCellBorderLines(CDC* dc, const CRect& rect)
{
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, m_gridLineColour))
        return;
    CPen* previous = dc->SelectObject(&pen);
    if (m_lineMode == GRIDLINES_HORZ || m_lineMode == GRIDLINES_BOTH) {
        dc->MoveTo(rect.left, rect.bottom);
        dc->LineTo(rect.right + 1, rect.bottom);
    }
    if (m_lineMode == GRIDLINES_VERT || m_lineMode == GRIDLINES_BOTH) {
        dc->MoveTo(rect.right, rect.top);
        dc->LineTo(rect.right, rect.bottom + 1);
    }
    dc->SelectObject(previous);
}

BOOL CGridCtrl::RepaintRow(int row)
{
    grid::ClientContext dc(this);
    BOOL all = TRUE;
    for (int col = 0; col < ColumnTotal(); ++col)
        if (!RepaintCell(row, col, dc.get()))
            all = FALSE;
    return all;
}

BOOL CGridCtrl::MarkCellDirty(const CCellRef& cell)
{
    CRect rect;
    if (!GetSafeHwnd() || !m_paintingOn || !IsCellShown(cell.row, cell.col) || !CellBounds(cell.row, cell.col, &rect))
        return FALSE;
    const CRect area = Grown(rect);
    InvalidateRect(&area, TRUE);
    return TRUE;
}
