/*
 * Works out where each part of a window's non-client area lies, from its style bits, extended
 * style and system metrics, in window coordinates. ClientAreaInWindow takes the frame, client
 * edge, caption, menu bar and scroll bars off the window size. The caption, close box, menu bar
 * and scroll bar rectangles are placed from the same thicknesses, so they line up with the client
 * area. ScrollThumb maps a bar's min, max, page and position onto the track between its arrows,
 * and ScrollPartAt and ScrollPosForThumb turn that mapping back for clicks and thumb drags.
 * NonClientHitTest tries the parts in a fixed order, so the first rectangle that holds the point
 * decides.
 */
#include "NonClient.h"

#include <algorithm>

#include "WinApi.h"

namespace platform {

int FrameThickness(DWORD style, DWORD exStyle)
{
    // A thick frame wins over a dialog frame, which wins over a plain border. Only the horizontal
    // metric is read, so the frame counts as equally thick on all four sides.
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXDLGFRAME);
    return (style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : 0;
}

int EdgeThickness(DWORD exStyle)
{
    if (exStyle & WS_EX_CLIENTEDGE)
        return GetSystemMetrics(SM_CXEDGE);
    // A static edge is one pixel wide and does not come from a metric.
    return (exStyle & WS_EX_STATICEDGE) ? 1 : 0;
}

int CaptionHeight(DWORD style, DWORD exStyle)
{
    // WS_CAPTION is two style bits and both must be set, so a window with only WS_BORDER has no
    // caption.
    if ((style & WS_CAPTION) != WS_CAPTION)
        return 0;
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

static int MenuBarHeight(const WindowRecord& record)
{
    // A child window shows no menu bar even when its record holds a menu.
    return record.menu && !(record.style & WS_CHILD) ? GetSystemMetrics(SM_CYMENU) : 0;
}

CRect ClientAreaInWindow(const WindowRecord& record)
{
    const int frame = FrameThickness(record.style, record.exStyle);
    const int edge = EdgeThickness(record.exStyle);
    const int caption = CaptionHeight(record.style, record.exStyle) + MenuBarHeight(record);
    // For example, a 200x100 window with a thick frame of 4, a client edge of 2, a caption of 18
    // and no menu gives (6, 24, 194, 94).
    CRect area(frame + edge, frame + caption + edge, record.rect.Width() - frame - edge,
               record.rect.Height() - frame - edge);
    if (record.style & WS_VSCROLL)
        area.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (record.style & WS_HSCROLL)
        area.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A minimised window keeps a zero-height client area at the top.
    if (record.style & WS_MINIMIZE)
        area.bottom = area.top;
    // A window smaller than its decoration gets an empty rectangle here instead of an inverted
    // one.
    area.right = std::max(area.right, area.left);
    area.bottom = std::max(area.bottom, area.top);
    return area;
}

CRect CaptionRect(const WindowRecord& record)
{
    const int height = CaptionHeight(record.style, record.exStyle);
    if (!height)
        return CRect();
    const int frame = FrameThickness(record.style, record.exStyle);
    return CRect(frame, frame, record.rect.Width() - frame, frame + height);
}

CRect MenuBarRect(const WindowRecord& record)
{
    const int height = MenuBarHeight(record);
    if (!height)
        return CRect();
    const int frame = FrameThickness(record.style, record.exStyle);
    const int top = frame + CaptionHeight(record.style, record.exStyle);
    // The max keeps the right side from passing the left one when the window is narrower than two
    // frames.
    return CRect(frame, top, std::max(frame, record.rect.Width() - frame), top + height);
}

CRect CloseBoxRect(const WindowRecord& record)
{
    const CRect caption = CaptionRect(record);
    if (caption.IsRectEmpty() || !(record.style & WS_SYSMENU))
        return CRect();
    // The close box is a square 4 pixels shorter than the caption, set 2 pixels in from the
    // caption's top and right: an 18-pixel caption gives a 14x14 box.
    const int size = caption.Height() - 4;
    return CRect(caption.right - 2 - size, caption.top + 2, caption.right - 2, caption.top + 2 + size);
}

BOOL CloseBoxEnabled(const WindowRecord& record)
{
    // A state of -1, as when there is no system menu, counts as enabled.
    const UINT state = record.systemMenu ? GetMenuState(record.systemMenu, SC_CLOSE, MF_BYCOMMAND) : UINT(-1);
    return state == UINT(-1) || !(state & (MF_GRAYED | MF_DISABLED));
}

CRect ScrollBarRect(const WindowRecord& record, int bar)
{
    const CRect client = ClientAreaInWindow(record);
    // The vertical bar sits just right of the client area and the horizontal bar just below it, so
    // neither covers the corner where they meet.
    if (bar == SB_VERT && (record.style & WS_VSCROLL))
        return CRect(client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom);
    if (bar == SB_HORZ && (record.style & WS_HSCROLL))
        return CRect(client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL));
    return CRect();
}

int ScrollLimit(const ScrollBarState& state)
{
    // For example, min 0, max 99 and page 10 give a limit of 99 - 9 = 90; the limit never falls
    // below min.
    const int page = state.page > 0 ? int(state.page) - 1 : 0;
    return std::max(state.min, state.max - page);
}

ThumbGeometry ScrollThumb(const WindowRecord& record, int bar)
{
    const CRect rect = ScrollBarRect(record, bar);
    const int length = bar == SB_VERT ? rect.Height() : rect.Width();
    // Each arrow takes SM_CYVSCROLL, on a horizontal bar too, but no more than half the bar, so on
    // a short bar the two arrows meet with no track between them.
    const int arrow = std::min(GetSystemMetrics(SM_CYVSCROLL), length / 2);
    ThumbGeometry g;
    g.trackStart = arrow;
    g.trackLength = std::max(0, length - 2 * arrow);
    const ScrollBarState& s = record.bars[bar];
    // The range is computed in long long so that max - min + 1 cannot overflow an int.
    const long long range = (long long)s.max - s.min + 1;
    // thumbLength stays 0 here, meaning no thumb, for a disabled bar, an empty range, a page that
    // covers the whole range, or a track under 8 pixels.
    if (s.disabled || s.max <= s.min || (s.page > 0 && (long long)s.page >= range) || g.trackLength < 8)
        return g;
    const int minimum = 8;
    // The thumb's share of the track is the page's share of the range: track 100, page 10, range
    // 100 give 10, with 8 as the least. Without a page the size is fixed.
    g.thumbLength = s.page > 0 ? int(std::max<long long>(minimum, g.trackLength * (long long)s.page / range))
                               : GetSystemMetrics(SM_CYVTHUMB);
    g.thumbLength = std::min(g.thumbLength, g.trackLength);
    const int limit = ScrollLimit(s);
    const int room = g.trackLength - g.thumbLength;
    // For example, trackStart 16, room 90, min 0, limit 90 and pos 45 give an offset of 45 and a
    // thumbStart of 61. pos is first clamped to [min, limit].
    const long long offset = limit > s.min ? (long long)(std::clamp(s.pos, s.min, limit) - s.min) * room / (limit - s.min) : 0;
    g.thumbStart = g.trackStart + int(offset);
    return g;
}

ScrollPart ScrollPartAt(const WindowRecord& record, int bar, CPoint windowPoint)
{
    const CRect rect = ScrollBarRect(record, bar);
    if (!rect.PtInRect(windowPoint) || record.bars[bar].disabled)
        return ScrollPart::None;
    const int along = bar == SB_VERT ? windowPoint.y - rect.top : windowPoint.x - rect.left;
    const int length = bar == SB_VERT ? rect.Height() : rect.Width();
    const ThumbGeometry g = ScrollThumb(record, bar);
    if (along < g.trackStart)
        return ScrollPart::LineUp;
    // The arrows are tested before the thumb, so they still answer on a bar that has no thumb.
    if (along >= length - g.trackStart)
        return ScrollPart::LineDown;
    if (!g.thumbLength)
        return ScrollPart::None;
    if (along < g.thumbStart)
        return ScrollPart::PageUp;
    return along < g.thumbStart + g.thumbLength ? ScrollPart::Thumb : ScrollPart::PageDown;
}

int ScrollPosForThumb(const WindowRecord& record, int bar, int thumbStart)
{
    const ThumbGeometry g = ScrollThumb(record, bar);
    const ScrollBarState& s = record.bars[bar];
    const int limit = ScrollLimit(s);
    const int room = g.trackLength - g.thumbLength;
    if (room <= 0 || limit <= s.min)
        return s.min;
    const int offset = std::clamp(thumbStart - g.trackStart, 0, room);
    // Adding room / 2 rounds to the nearest position. For example, room 80, limit - min 100 and
    // offset 41 give (4100 + 40) / 80 = 51.
    return s.min + int(((long long)offset * (limit - s.min) + room / 2) / room);
}

static int FrameHitTest(const WindowRecord& record, CPoint p)
{
    // Only a thick frame has sizing parts; a hit on any other frame is a plain border.
    if (!(record.style & WS_THICKFRAME))
        return HTBORDER;
    const int frame = FrameThickness(record.style, record.exStyle);
    const int w = record.rect.Width(), h = record.rect.Height();
    // A corner is within frame thickness of two edges. With a 4-pixel frame, (2,2) is HTTOPLEFT
    // and (2,50) is HTLEFT.
    const BOOL left = p.x < frame, right = p.x >= w - frame, top = p.y < frame, bottom = p.y >= h - frame;
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    return left ? HTLEFT : right ? HTRIGHT : HTBORDER;
}

int NonClientHitTest(const WindowRecord& record, CPoint p)
{
    const CRect window(0, 0, record.rect.Width(), record.rect.Height());
    if (!window.PtInRect(p))
        return HTNOWHERE;
    if (ClientAreaInWindow(record).PtInRect(p))
        return HTCLIENT;
    if (ScrollBarRect(record, SB_VERT).PtInRect(p))
        return HTVSCROLL;
    if (ScrollBarRect(record, SB_HORZ).PtInRect(p))
        return HTHSCROLL;
    // The close box lies inside the caption, so it must be tested before the caption.
    if (CloseBoxRect(record).PtInRect(p))
        return HTCLOSE;
    if (CaptionRect(record).PtInRect(p))
        return HTCAPTION;
    if (MenuBarRect(record).PtInRect(p))
        return HTMENU;
    const int frame = FrameThickness(record.style, record.exStyle);
    CRect inner = window;
    inner.DeflateRect(frame, frame);
    // A point within frame thickness of the outer edge falls on the frame.
    if (!inner.PtInRect(p))
        return FrameHitTest(record, p);
    const int edge = EdgeThickness(record.exStyle);
    CRect insideEdge = inner;
    insideEdge.top += CaptionHeight(record.style, record.exStyle) + MenuBarHeight(record);
    // The band left between the frame plus caption and the client area is the client edge, which
    // answers HTBORDER.
    insideEdge.DeflateRect(edge, edge);
    // Whatever is left (the corner between two scroll bars) belongs to no part.
    return insideEdge.PtInRect(p) ? HTNOWHERE : HTBORDER;
}

} // namespace platform
