// Printing the whole table over as many pages as it needs: a heading (the application's title
// and the window's), the fixed rows on every page, as many rows as fit, and a footing with the
// page number and the date.
//
// A page is drawn in logical units that are the grid's screen pixels, mapped so that the table
// and a margin of four characters on each side fill the paper's width. Vertically, a page holds
// the heading (two character heights), a gap of one, the fixed rows, at most the page height for
// rows of data, a gap of one and the footing (two).
#include <algorithm>

#include "ClientContext.h"
#include "GridCtrl.h"
#include "platform/core/Clock.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/PrintInfo.h"
#include "platform/framework/ResourceTable.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/StockObjects.h"

namespace {

constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";

// a * b / c, rounded to the nearest; 0 for no c.
int RoundedScale(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    const int64_t product = a * b;
    return int((product + (product >= 0 ? c / 2 : -c / 2)) / c);
}

// Saves a context's font and background mode for the length of a scope.
class TextState {
public:
    TextState(CDC* dc, CFont* font) : m_dc(dc), m_font(dc->SelectObject(font)), m_mode(dc->SetBkMode(TRANSPARENT)) {}
    ~TextState()
    {
        m_dc->SetBkMode(m_mode);
        m_dc->SelectObject(m_font);
    }
    TextState(const TextState&) = delete;
    TextState& operator=(const TextState&) = delete;

private:
    CDC* m_dc;
    CFont* m_font;
    int m_mode;
};

// The bold of a font, for the page's heading and footing.
void MakeBold(CFont& bold, CFont& font)
{
    LOGFONT description;
    font.GetLogFont(&description);
    description.lfWeight = FW_BOLD;
    bold.CreateFontIndirect(&description);
}

} // namespace

void CGridCtrl::PrintBegin(CDC* dc, CPrintInfo* info)
{
    if (!dc || !info || RowTotal() <= m_fixedRows)
        return;
    grid::ClientContext screen(this);
    if (!screen)
        return;
    m_print.Reset();
    m_print.font.CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Times New Roman");
    CFont* previous = dc->SelectObject(&m_print.font);
    const CSize extent = dc->GetTextExtent(kCharacters, 52);
    m_print.charSize = CSize(extent.cx / 52, extent.cy);
    m_print.paper = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    dc->SelectObject(previous);
    m_print.pageWidth = TotalWidth() + 8 * m_print.charSize.cx;
    m_print.pageHeight = RoundedScale(m_print.pageWidth, m_print.paper.cy, m_print.paper.cx);
    m_print.rowsHeight = m_print.pageHeight - 6 * m_print.charSize.cy - HeaderHeight();

    // A row that would take its page past the page height for rows starts the next page. A row
    // taller than that has a page of its own, cut at the bottom, rather than a blank page before
    // it; the pages are found once here, so printing any page is a lookup.
    m_print.pageStarts.assign(1, m_fixedRows);
    int64_t used = 0;
    for (int row = m_fixedRows; row < RowTotal(); ++row) {
        const int height = RowHeightOf(row);
        if (used > 0 && used + height > m_print.rowsHeight) {
            m_print.pageStarts.push_back(row);
            used = 0;
        }
        used += height;
    }
    info->SetMaxPage(UINT(m_print.pageStarts.size()));
    info->m_nCurPage = 1;
    m_print.ready = true;
}

void CGridCtrl::PrintPage(CDC* dc, CPrintInfo* info)
{
    if (!dc || !info || !m_print.ready)
        return;
    const CSize ch = m_print.charSize;
    CFont* previous = dc->SelectObject(&m_print.font);
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(m_print.pageWidth, m_print.pageHeight);
    dc->SetViewportExt(m_print.paper.cx, m_print.paper.cy);
    dc->SetWindowOrg(-4 * ch.cx, 0);

    info->m_rectDraw.SetRect(0, 0, m_print.pageWidth - 8 * ch.cx, 2 * ch.cy);
    PrintPageHeading(dc, info);
    dc->OffsetWindowOrg(0, -2 * ch.cy);
    dc->OffsetWindowOrg(0, -ch.cy);

    info->m_rectDraw.bottom = HeaderHeight();
    PrintHeaderRows(dc, info);
    dc->OffsetWindowOrg(0, -HeaderHeight());

    const UINT page = info->m_nCurPage;
    if (page >= 1 && page <= m_print.pageStarts.size()) {
        const int first = m_print.pageStarts[page - 1];
        const int end = page < m_print.pageStarts.size() ? m_print.pageStarts[page] : RowTotal();
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(-4 * ch.cx, 0, m_print.pageWidth, std::max(0, m_print.rowsHeight) + 1);
        PrintRows(dc, first, end);
        dc->RestoreDC(saved);
        info->m_rectDraw.bottom = 2 * ch.cy;
        dc->SetWindowOrg(-4 * ch.cx, 2 * ch.cy - m_print.pageHeight);
        PrintPageFooting(dc, info);
    }
    dc->SetWindowOrg(0, 0);
    dc->SelectObject(previous);
}

// The rows of one page, every column drawn as an ordinary cell (the printer shows no marks), with
// the lines around the cells drawn in the current pen.
void CGridCtrl::PrintRows(CDC* dc, int first, int end)
{
    int y = 0;
    for (int row = first; row < end; ++row) {
        const int height = RowHeightOf(row);
        int x = 0;
        for (int col = 0; col < ColumnTotal(); ++col) {
            const int width = ColumnWidthOf(col);
            const CRect rect(x, y, x + width - 1, y + height - 1);
            PaintCell(dc, row, col, rect, FALSE);
            PrintCellLines(dc, rect, col == 0, row == 0, row == first);
            x += width;
        }
        y += height;
    }
}

// The lines of a printed cell: along its bottom (and its top in the table's first row) and its
// right (and its left in the first column). A line starts one pixel early where it meets the
// line before it.
void CGridCtrl::PrintCellLines(CDC* dc, const CRect& rect, bool firstColumn, bool firstRow, bool firstOnPage)
{
    const int x0 = firstColumn ? rect.left : rect.left - 1;
    const int y0 = firstOnPage ? rect.top : rect.top - 1;
    if (m_lineMode == GRIDLINES_HORZ || m_lineMode == GRIDLINES_BOTH) {
        dc->MoveTo(x0, rect.bottom);
        dc->LineTo(rect.right, rect.bottom);
        if (firstRow) {
            dc->MoveTo(x0, rect.top);
            dc->LineTo(rect.right, rect.top);
        }
    }
    if (m_lineMode == GRIDLINES_VERT || m_lineMode == GRIDLINES_BOTH) {
        dc->MoveTo(rect.right, y0);
        dc->LineTo(rect.right, rect.bottom);
        if (firstColumn) {
            dc->MoveTo(rect.left, y0);
            dc->LineTo(rect.left, rect.bottom);
        }
    }
}

void CGridCtrl::PrintEnd(CDC*, CPrintInfo*) { m_print.Reset(); }

void CGridCtrl::PrintLayout::Reset()
{
    font.DeleteObject();
    ready = false;
    charSize = paper = CSize();
    pageWidth = pageHeight = rowsHeight = 0;
    pageStarts.clear();
}

void CGridCtrl::PrintHeaderRows(CDC* dc, CPrintInfo*)
{
    if (!dc || !m_print.ready)
        return;
    CFont* previous = dc->SelectObject(&m_print.font);
    int y = 0;
    for (int row = 0; row < m_fixedRows; ++row) {
        const int height = RowHeightOf(row);
        int x = 0;
        for (int col = 0; col < ColumnTotal(); ++col) {
            const int width = ColumnWidthOf(col);
            const CRect rect(x, y, x + width - 1, y + height - 1);
            PaintHeaderCell(dc, row, col, rect, FALSE);
            PrintCellLines(dc, rect, col == 0, row == 0, row == 0);
            x += width;
        }
        y += height;
    }
    dc->SelectObject(previous);
}

// The application's title on the right, the title of the nearest window around the grid that
// has one in the middle, and a rule under both.
void CGridCtrl::PrintPageHeading(CDC* dc, CPrintInfo* info)
{
    if (!dc || !info || !m_print.ready)
        return;
    const CRect rect = info->m_rectDraw;
    CFont bold;
    MakeBold(bold, m_print.font);
    {
        TextState text(dc, &bold);
        char title[256] = {};
        ::LoadString(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, title, sizeof title);
        CRect area = rect;
        dc->DrawText(title, -1, &area, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent()) {
            CString windowTitle;
            wnd->GetWindowText(windowTitle);
            if (windowTitle.IsEmpty())
                continue;
            area = rect;
            dc->DrawText(windowTitle, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            break;
        }
    }
    CGdiObject* pen = dc->SelectStockObject(BLACK_PEN);
    dc->MoveTo(rect.left, rect.bottom);
    dc->LineTo(rect.right, rect.bottom);
    dc->SelectObject(pen);
}

// A rule, then "Page n of m" on the left and the date and time on the right.
void CGridCtrl::PrintPageFooting(CDC* dc, CPrintInfo* info)
{
    if (!dc || !info || !m_print.ready)
        return;
    CRect rect = info->m_rectDraw;
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right, rect.top);
    CFont bold;
    MakeBold(bold, m_print.font);
    TextState text(dc, &bold);
    rect.OffsetRect(0, m_print.charSize.cy / 2);
    CString page;
    page.Format(kPageFooting, int(info->m_nCurPage), int(info->GetMaxPage()));
    const UINT flags = DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
    dc->DrawText(page, &rect, flags);
    dc->DrawText(platform::FormatLocalTime("%c"), &rect, flags | DT_RIGHT);
}
