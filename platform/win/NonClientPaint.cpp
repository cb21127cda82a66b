// Painting of the non-client area in the classic look: frames, sunken client edge, caption
// with title and close box, and scroll bars with arrows and thumb.
#include "../gdi/DC.h"
#include "../gdi/StockObjects.h"
#include "../gdi/SysColors.h"
#include "InputState.h"
#include "MenuTracking.h"
#include "NonClient.h"
#include "Painting.h"
#include "WinApi.h"
#include "WindowTable.h"

namespace platform {

namespace {

void RaisedBox(CDC& dc, CRect box)
{
    // Fills the box with the face colour, then draws two nested outlines: light over dark shadow
    // outside, highlight over shadow inside. This gives a two-pixel raised bevel, used for the
    // frame, the close box, the arrows and the thumb.
    dc.FillSolidRect(&box, GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&box, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    box.DeflateRect(1, 1);
    dc.Draw3dRect(&box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void PaintFrame(CDC& dc, const WindowRecord& record)
{
    CRect box(0, 0, record.rect.Width(), record.rect.Height());
    const int frame = FrameThickness(record.style, record.exStyle);
    // A one-pixel frame, as from WS_BORDER alone, is a single line in the window-frame colour.
    if (frame == 1) {
        dc.Draw3dRect(&box, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    } else if (frame > 1) {
        for (int i = 2; i < frame; ++i) {
            CRect inner = box;
            inner.DeflateRect(i, i);
            dc.Draw3dRect(&inner, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
        }
        // Paints the whole window in the face colour with the bevel on its two outer rings; the
        // caption and scroll bars are painted over it later.
        RaisedBox(dc, box);
        box.DeflateRect(frame, frame);
        CRect inner = box;
        // Deflating by frame and then inflating by frame - 2 lands on the ring 2 pixels in from
        // the outside, just inside the bevel.
        inner.InflateRect(frame - 2, frame - 2);
        if (frame > 2)
            dc.Draw3dRect(&inner, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    }
    const int edge = EdgeThickness(record.exStyle);
    if (!edge)
        return;
    // The sunken edge goes round the client area and the scroll bars together, so the bars sit
    // inside it.
    CRect client = ClientAreaInWindow(record);
    client.InflateRect(edge, edge);
    if (record.style & WS_VSCROLL)
        client.right += GetSystemMetrics(SM_CXVSCROLL);
    if (record.style & WS_HSCROLL)
        client.bottom += GetSystemMetrics(SM_CYHSCROLL);
    // Shadow on the top-left and highlight on the bottom-right make the edge look sunken; a
    // 2-pixel edge adds a darker inner ring.
    dc.Draw3dRect(&client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    if (edge > 1) {
        client.DeflateRect(1, 1);
        dc.Draw3dRect(&client, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    }
}

void PaintCaption(CDC& dc, const WindowRecord& record)
{
    CRect caption = CaptionRect(record);
    if (caption.IsRectEmpty())
        return;
    // A document window inside a frame shows itself active only while its frame is the active
    // window: a dialog in front takes the active look from both.
    const HWND activeWindow = InputState::Instance().active;
    // A child's caption needs both its own captionActive flag and its root window to be the active
    // one. A top-level caption needs only to be the active window itself.
    const BOOL active = record.parent ? record.captionActive && activeWindow && WindowTable::Instance().Root(record.handle) == activeWindow
                                      : activeWindow == record.handle;
    dc.FillSolidRect(&caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    LOGFONT description = MessageFontDescription();
    description.lfWeight = FW_BOLD;
    CFont font;
    // The title uses the message font in bold, made anew for each paint.
    font.CreateFontIndirect(&description);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    CRect text = caption;
    text.left += 3;
    const CRect close = CloseBoxRect(record);
    if (!close.IsRectEmpty())
        text.right = close.left - 2;
    dc.DrawText(record.text.c_str(), int(record.text.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The old font is selected back before the local CFont goes out of scope at the end of the
    // function.
    dc.SelectObject(old);
    if (close.IsRectEmpty())
        return;
    RaisedBox(dc, close);
    // A close box that does nothing is drawn disabled: its cross engraved in grey.
    const BOOL enabled = CloseBoxEnabled(record);
    // The cross is inset a quarter of the box width, but at least 3 pixels: a 14-pixel box gives
    // an inset of 3.
    const int inset = std::max(3, close.Width() / 4);
    auto cross = [&](int offset, COLORREF colour) {
        CPen pen(PS_SOLID, 1, colour);
        CPen* oldPen = dc.SelectObject(&pen);
        // Each diagonal is drawn twice, one pixel apart sideways, so the strokes are two pixels
        // wide.
        for (int shift = 0; shift < 2; ++shift) {
            dc.MoveTo(close.left + inset + shift + offset, close.top + inset + offset);
            dc.LineTo(close.right - inset + shift + offset, close.bottom - inset + offset);
            dc.MoveTo(close.right - inset - 1 + shift + offset, close.top + inset + offset);
            dc.LineTo(close.left + inset - 1 + shift + offset, close.bottom - inset + offset);
        }
        dc.SelectObject(oldPen);
    };
    // The highlight copy is drawn one pixel down and right first, then the shadow-coloured cross
    // goes on top of it.
    if (!enabled)
        cross(1, GetSysColor(COLOR_BTNHIGHLIGHT));
    cross(0, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
}

// A small filled triangle pointing along the bar, centred in an arrow button.
void PaintArrow(CDC& dc, const CRect& box, int bar, BOOL towardsStart, BOOL enabled)
{
    RaisedBox(dc, box);
    const CPoint c = box.CenterPoint();
    const COLORREF colour = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < 4; ++i) {
        // The rows are 1, 3, 5 and 7 pixels wide (2i + 1). Towards the start, the 1-pixel tip is
        // at centre - 2; the other way, the tip is at centre + 1.
        const int along = towardsStart ? i - 2 : 1 - i;
        if (bar == SB_VERT)
            dc.FillSolidRect(c.x - i, c.y + along, 2 * i + 1, 1, colour);
        else
            dc.FillSolidRect(c.x + along, c.y - i, 1, 2 * i + 1, colour);
    }
}

void PaintScrollBar(CDC& dc, const WindowRecord& record, int bar)
{
    const CRect rect = ScrollBarRect(record, bar);
    if (rect.IsRectEmpty())
        return;
    dc.FillSolidRect(&rect, GetSysColor(COLOR_SCROLLBAR));
    const ThumbGeometry g = ScrollThumb(record, bar);
    // A bar with no thumb (see ScrollThumb) draws greyed arrows and no thumb.
    const BOOL enabled = g.thumbLength > 0;
    const int length = bar == SB_VERT ? rect.Height() : rect.Width();
    auto span = [&](int from, int to) {
        return bar == SB_VERT ? CRect(rect.left, rect.top + from, rect.right, rect.top + to)
                              : CRect(rect.left + from, rect.top, rect.left + to, rect.bottom);
    };
    PaintArrow(dc, span(0, g.trackStart), bar, TRUE, enabled);
    // The far arrow takes the last trackStart pixels, the same span ScrollPartAt gives to
    // LineDown.
    PaintArrow(dc, span(length - g.trackStart, length), bar, FALSE, enabled);
    if (enabled)
        RaisedBox(dc, span(g.thumbStart, g.thumbStart + g.thumbLength));
}

} // namespace

void PaintNonClient(WindowRecord& record)
{
    CDC dc;
    // Nothing is painted when the window's surface cannot be attached.
    if (!AttachWindowSurface(record.handle, dc, TRUE, nullptr))
        return;
    PaintFrame(dc, record);
    PaintCaption(dc, record);
    if (record.menu)
        PaintMenuBar(dc, record);
    PaintScrollBar(dc, record, SB_VERT);
    PaintScrollBar(dc, record, SB_HORZ);
    if ((record.style & WS_VSCROLL) && (record.style & WS_HSCROLL)) {
        const CRect v = ScrollBarRect(record, SB_VERT), h = ScrollBarRect(record, SB_HORZ);
        // The corner takes the vertical bar's width and the horizontal bar's height, because
        // neither bar rectangle covers it.
        const CRect corner(v.left, h.top, v.right, h.bottom);
        dc.FillSolidRect(&corner, GetSysColor(COLOR_BTNFACE));
    }
    DetachWindowSurface(dc);
}

} // namespace platform
