// The list view's painting: the header as a row of raised buttons in the classic look, then the
// rows that meet the clip box, the selection in the highlight colour while the list has the
// focus (in the face colour without it, under LVS_SHOWSELALWAYS) and the focus row outlined.
#include <algorithm>

#include "../gdi/SysColors.h"
#include "ListViewControl.h"

namespace platform {

namespace {

constexpr int kCellMargin = 6;

UINT AlignmentOf(int format)
{
    switch (format & 3) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

constexpr UINT kCellText = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

} // namespace

void ListViewControl::Paint()
{
    ControlPaint paint(m_hwnd, Font());
    if (!paint.Ok())
        return;
    CDC& dc = paint.Dc();
    const CRect client = ClientRect();
    CRect clip;
    dc.GetClipBox(&clip);
    dc.FillSolidRect(&client, GetSysColor(Enabled() ? COLOR_WINDOW : COLOR_BTNFACE));
    const int header = HeaderHeight();
    const int height = std::max(1, RowHeight());
    const int first = m_top + std::max(0, (clip.top - header) / height);
    for (int row = first; row < int(m_rows.size()); ++row) {
        const CRect band = RowRect(row);
        if (band.top >= std::min(client.bottom, clip.bottom))
            break;
        PaintRow(dc, row, band);
    }
    if (header > 0)
        PaintHeader(dc, client);
}

void ListViewControl::PaintHeader(CDC& dc, const CRect& client) const
{
    const int header = HeaderHeight();
    CRect strip(client.left, client.top, client.right, client.top + header);
    dc.FillSolidRect(&strip, GetSysColor(COLOR_BTNFACE));
    dc.SetTextColor(GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    int left = -m_left;
    for (const Column& column : m_columns) {
        CRect button(left, 0, left + column.width, header);
        left += column.width;
        if (button.right <= client.left || button.left >= client.right || column.width <= 0)
            continue;
        dc.DrawEdge(&button, EDGE_RAISED, BF_RECT);
        CRect text = button;
        text.DeflateRect(kCellMargin, 0);
        dc.DrawText(column.text.c_str(), int(column.text.size()), &text, AlignmentOf(column.format) | kCellText);
    }
    // The part of the header right of the last column is an empty button.
    if (left < client.right) {
        CRect rest(left, 0, client.right + 2, header);
        dc.DrawEdge(&rest, EDGE_RAISED, BF_RECT);
    }
}

void ListViewControl::PaintRow(CDC& dc, int index, const CRect& band) const
{
    const Row& row = m_rows[std::size_t(index)];
    const BOOL selected = (row.state & LVIS_SELECTED) != 0;
    const BOOL shown = selected && (HasFocus() || (Style() & LVS_SHOWSELALWAYS));
    const BOOL fullRow = (m_extended & LVS_EX_FULLROWSELECT) != 0;
    // Without full-row selection only the first column's cell shows the selection.
    CRect selection = band;
    if (!fullRow && !m_columns.empty())
        selection.right = band.left + m_columns[0].width;
    if (shown)
        dc.FillSolidRect(&selection, GetSysColor(HasFocus() ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    int left = band.left;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const Column& column = m_columns[c];
        CRect cell(left, band.top, left + column.width, band.bottom);
        left += column.width;
        // Only the cells the client area shows are drawn, as the header draws its buttons.
        if (cell.right <= 0 || cell.left >= ClientRect().right)
            continue;
        const BOOL inSelection = shown && cell.left < selection.right;
        const BOOL highlighted = inSelection && HasFocus();
        dc.SetTextColor(GetSysColor(!Enabled() ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        if (c < row.texts.size() && !row.texts[c].empty()) {
            CRect text = cell;
            text.DeflateRect(kCellMargin, 0);
            dc.DrawText(row.texts[c].c_str(), int(row.texts[c].size()), &text, AlignmentOf(column.format) | kCellText);
        }
        if (m_extended & LVS_EX_GRIDLINES) {
            dc.FillSolidRect(cell.right - 1, cell.top, 1, cell.Height(), GetSysColor(COLOR_BTNFACE));
            dc.FillSolidRect(cell.left, cell.bottom - 1, cell.Width(), 1, GetSysColor(COLOR_BTNFACE));
        }
    }
    if (index == m_focus && HasFocus())
        dc.DrawFocusRect(&selection);
}

} // namespace platform
