/*
 * Reads and sets row heights and column widths, the header and table spans, and fits rows and
 * columns to their measured contents. Every size change writes m_cells and then calls
 * UpdateScrollRanges, so the scroll bars follow the new sizes. Out-of-range indexes give -1 or
 * FALSE and change nothing. Spans come from the running offsets and are clamped to int.
 */
#include <algorithm>

#include "GridCtrl.h"
#include "ClientContext.h"
#include "platform/gdi/ImageList.h"

int CGridCtrl::RowHeightOf(int row) const
{
    if (row < 0 || row >= RowTotal())
        return -1;
    return int(m_cells.Height(row));
}

int CGridCtrl::ColumnWidthOf(int col) const
{
    if (col < 0 || col >= ColumnTotal())
        return -1;
    return int(m_cells.Width(col));
}

BOOL CGridCtrl::ResizeRow(int row, int height)
{
    // A size of 0 is accepted and hides the row; negative sizes are refused.
    if (row < 0 || row >= RowTotal() || height < 0)
        return FALSE;
    m_cells.SetHeight(row, UINT(height));
    UpdateScrollRanges();
    return TRUE;
}

BOOL CGridCtrl::ResizeColumn(int col, int width)
{
    if (col < 0 || col >= ColumnTotal() || width < 0)
        return FALSE;
    m_cells.SetWidth(col, UINT(width));
    UpdateScrollRanges();
    return TRUE;
}

// The offset of the first scrolled entry is the sum of the fixed sizes.
int CGridCtrl::HeaderHeight() const { return grid::ClampToInt(m_cells.Heights().Offset(m_fixedRows)); }
int CGridCtrl::HeaderWidth() const { return grid::ClampToInt(m_cells.Widths().Offset(m_fixedCols)); }
int CGridCtrl::TotalHeight() const { return grid::ClampToInt(m_cells.Heights().Total()); }
int CGridCtrl::TotalWidth() const { return grid::ClampToInt(m_cells.Widths().Total()); }

// A cell measures its whole text on one line in its own font, fixed cells in weight 600, with
// margins around it and its picture beside it.
CSize CGridCtrl::CellExtent(int row, int col, CDC* dc)
{
    // Without a device context nothing can be measured, so the extent is empty.
    if (!dc)
        return CSize();
    CSize size;
    {
        // The block ends the font selection as soon as the text is measured.
        grid::FontSelection selection(dc, CellDrawingFont(row, col, IsFixed(row, col)));
        size = dc->GetTextExtent(CellText(row, col));
    }
    // With text 50×16 and a margin of 3 this gives 62×22, and a 16×20 picture then makes it 78×22:
    // widths add because the picture sits beside the text, while the height takes the larger of
    // the two.
    size.cx += 4 * m_cellMargin;
    size.cy += 2 * m_cellMargin;
    if (const std::optional<CSize> picture = PictureSize(CellPicture(row, col))) {
        size.cx += picture->cx;
        size.cy = std::max(size.cy, picture->cy);
    }
    return size;
}

BOOL CGridCtrl::FitColumn(int col)
{
    if (col < 0 || col >= ColumnTotal())
        return FALSE;
    grid::ClientContext dc(this);
    // Without a client context the column keeps its width.
    if (!dc)
        return FALSE;
    // Starting from 0, a table with no rows leaves the column 0 wide.
    int width = 0;
    for (int row = 0; row < RowTotal(); ++row)
        width = std::max<int>(width, CellExtent(row, col, dc.get()).cx);
    m_cells.SetWidth(col, UINT(width));
    UpdateScrollRanges();
    return TRUE;
}

BOOL CGridCtrl::FitRow(int row)
{
    if (row < 0 || row >= RowTotal())
        return FALSE;
    grid::ClientContext dc(this);
    if (!dc)
        return FALSE;
    int height = 0;
    for (int col = 0; col < ColumnTotal(); ++col)
        height = std::max<int>(height, CellExtent(row, col, dc.get()).cy);
    m_cells.SetHeight(row, UINT(height));
    UpdateScrollRanges();
    return TRUE;
}

void CGridCtrl::FitAll()
{
    grid::ClientContext dc(this);
    if (!dc)
        return;
    // Every size is zeroed first so that only measured extents count; otherwise an old, larger
    // size would survive.
    for (int col = 0; col < ColumnTotal(); ++col)
        m_cells.SetWidth(col, 0);
    for (int row = 0; row < RowTotal(); ++row)
        m_cells.SetHeight(row, 0);
    // One pass measures each cell once and grows both its column and its row.
    for (int col = 0; col < ColumnTotal(); ++col) {
        for (int row = 0; row < RowTotal(); ++row) {
            const CSize size = CellExtent(row, col, dc.get());
            if (size.cx > int(m_cells.Width(col)))
                m_cells.SetWidth(col, UINT(size.cx));
            if (size.cy > int(m_cells.Height(row)))
                m_cells.SetHeight(row, UINT(size.cy));
        }
    }
    UpdateScrollRanges();
    InvalidateIfPainting();
}
