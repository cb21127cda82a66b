/*
 * Draws a warnings document's lines in a scrolling window as one coloured band per line, with the
 * colour taken from the turns left that a pact line states. Layout and OnDraw space the lines
 * alike: a pixel above each pact line, then the text height plus two for each band. The tops that
 * Layout records let the keys scroll a reading line into sight, and ShownLines offers the text and
 * that line to assistive technology. The frame's place goes into the settings when the view loses
 * focus and is put back when it gains it.
 */
#include "WarnView.h"

#include "AllyledgerApp.h"
#include "WarnDoc.h"
#include "platform/core/Convert.h"
#include "platform/framework/FrameWnd.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CWarnView, CScrollView)

namespace {

constexpr COLORREF kExpiresNow = 0x000070;    // dark red
constexpr COLORREF kExpiresSoon = 0x606060;   // grey
constexpr COLORREF kExpiresLater = 0x007020;  // dark green
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr const char* kPactLineMark = "(after ";

// A pact line starts at the left edge and gets a pixel of room above it; condition lines
// start with a blank and sit right under the line before.
bool startsBlock(const CString& line) { return !line.IsEmpty() && line[0] != ' '; }

} // namespace

CWarnDoc* CWarnView::GetDocument() const { return static_cast<CWarnDoc*>(m_pDocument); }

CWarnView::LineColours CWarnView::ColoursOf(const CString& line, int threshold)
{
    const int at = line.Find(kPactLineMark);
    if (at < 0)
        return {kWhite, kBlack};
    // The turns left are read right after the 7 characters of the mark. With threshold 5, 0 gives
    // dark red, 3 gives grey and 8 gives green; a line without the mark is drawn black on white.
    const int left = platform::AtoI(line.Mid(at + 7));
    if (left == 0)
        return {kExpiresNow, kWhite};
    return {left <= threshold ? kExpiresSoon : kExpiresLater, kWhite};
}

void CWarnView::OnUpdate(CView*, LPARAM hint, CObject*)
{
    CWarnDoc* doc = GetDocument();
    if (hint == HintVisibility) {
        CFrameWnd* frame = GetParentFrame();
        if (frame)
            frame->ShowWindow(doc->m_owner == CAllyledgerApp::Instance().CurrentOwner ? SW_SHOW : SW_HIDE);
        return;
    }
    doc->SetTitle(doc->m_title);
    Layout();
}

std::string CWarnView::ShownLines::ShownText() const
{
    std::string text;
    for (const CString& line : m_view.GetDocument()->m_lines) {
        text += line.str();
        text += '\n';
    }
    return text;
}

int CWarnView::ShownLines::CaretOffset() const
{
    int offset = 0;
    const CStringArray& lines = m_view.GetDocument()->m_lines;
    for (int i = 0; i < m_view.m_readingLine && i < int(lines.GetSize()); ++i)
        offset += lines[i].GetLength() + 1;
    return offset;
}

// The arrows, the page keys, Home and End move the reading line, and scroll it into sight.
void CWarnView::OnKeyDown(UINT nChar, UINT repeatCount, UINT flags)
{
    const int count = int(GetDocument()->m_lines.GetSize());
    CRect client;
    GetClientRect(&client);
    // This is an average height, since pact lines take an extra pixel: 10 lines, 160 pixels high
    // in a 50-pixel window, give 16 and a page of 3.
    const int lineHeight = count > 0 ? std::max(1, int(GetTotalSize().cy) / count) : 1;
    const int page = std::max(1, client.Height() / lineHeight);
    int line = m_readingLine;
    switch (nChar) {
    case VK_UP: --line; break;
    case VK_DOWN: ++line; break;
    case VK_PRIOR: line -= page; break;
    case VK_NEXT: line += page; break;
    case VK_HOME: line = 0; break;
    case VK_END: line = count - 1; break;
    default: CScrollView::OnKeyDown(nChar, repeatCount, flags); return;
    }
    m_readingLine = std::clamp(line, 0, std::max(count - 1, 0));
    // When the layout holds fewer tops than the reading line needs, the line moves but nothing
    // scrolls.
    if (m_readingLine >= int(m_lineTops.size()))
        return;
    const int top = m_lineTops[std::size_t(m_readingLine)];
    // A line ends where the next one begins; the last ends at the total height.
    const int bottom = std::size_t(m_readingLine + 1) < m_lineTops.size() ? m_lineTops[std::size_t(m_readingLine + 1)]
                                                                           : GetTotalSize().cy;
    const CPoint at = GetScrollPosition();
    if (top < at.y)
        ScrollToPosition(CPoint(at.x, top));
    else if (bottom > at.y + client.Height())
        ScrollToPosition(CPoint(at.x, bottom - client.Height()));
}

LRESULT CWarnView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the request for the shown-text object gets the ShownLines object; every other message
    // goes to the scroll view.
    if (message == WM_GETOBJECT && lParam == platform::kShownTextObjectId)
        return reinterpret_cast<LRESULT>(static_cast<platform::AccessibleText*>(&m_shownLines));
    return CScrollView::WindowProc(message, wParam, lParam);
}

void CWarnView::Layout()
{
    CClientDC dc(this);
    int width = 0, height = 0;
    m_lineTops.clear();
    for (const CString& line : GetDocument()->m_lines) {
        const CSize extent = dc.GetTextExtent(line);
        width = std::max<int>(width, extent.cx);
        height += startsBlock(line) ? 1 : 0;
        m_lineTops.push_back(height);
        height += extent.cy + 2;
    }
    // The band is two pixels wider than the widest text, as OnDraw writes the text one pixel in.
    m_bandWidth = width + 2;
    SetScrollSizes(MM_TEXT, CSize(m_bandWidth, height));
    Invalidate();
}

void CWarnView::OnDraw(CDC* dc)
{
    const int threshold = CAllyledgerApp::Instance().Settings.ExpThr;
    int y = 0;
    for (const CString& line : GetDocument()->m_lines) {
        if (startsBlock(line))
            ++y;
        const int h = dc->GetTextExtent(line).cy;
        const LineColours colours = ColoursOf(line, threshold);
        dc->FillSolidRect(0, y, m_bandWidth, h + 2, colours.band);
        dc->SetTextColor(colours.text);
        dc->SetBkColor(colours.band);
        dc->TextOut(1, y + 1, line);
        y += h + 2;
    }
    dc->SetBkColor(kWhite);
}

void CWarnView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    CFrameWnd* frame = GetParentFrame();
    allyledger::Settings& settings = CAllyledgerApp::Instance().Settings;
    if (frame) {
        WINDOWPLACEMENT placement;
        ::GetWindowPlacement(frame->GetSafeHwnd(), &placement);
        if (activate) {
            // Gaining focus puts the frame at the stored place. Losing it stores the frame's place
            // unless the frame is minimized or maximized, so the size to restore to is kept.
            placement.rcNormalPosition = settings.WarnRect;
            ::SetWindowPlacement(frame->GetSafeHwnd(), &placement);
        } else if (!frame->IsIconic() && !frame->IsZoomed()) {
            settings.WarnRect = placement.rcNormalPosition;
        }
    }
    CScrollView::OnActivateView(activate, activateView, deactiveView);
}

void CWarnView::OnChar(UINT nChar, UINT repeatCount, UINT flags)
{
    // Escape asks the frame to close, and the character still goes on to the scroll view.
    if (nChar == 27) {
        if (CFrameWnd* frame = GetParentFrame())
            frame->PostMessage(WM_CLOSE);
    }
    CScrollView::OnChar(nChar, repeatCount, flags);
}
