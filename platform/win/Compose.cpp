#include "Compose.h"

#include <algorithm>

#include "../gdi/SysColors.h"
#include "NonClient.h"
#include "Painting.h"
#include "WindowTable.h"
#include "WinApi.h"

namespace platform {

namespace {

uint32_t PixelOf(COLORREF colour) { return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour); }

// Lays a window and the visible windows inside it over a picture that stands for `area` of the
// window's parent-space, the window sitting at `at` there, clipped to `clip`.
void ComposeInto(Surface& picture, const CRect& area, const WindowRecord& record, CPoint at, const CRect& clip)
{
    CRect visible(at, CSize(record.surface.width, record.surface.height));
    if (!visible.IntersectRect(visible, clip) || !visible.IntersectRect(visible, area))
        return;
    for (int y = visible.top; y < visible.bottom; ++y) {
        const uint32_t* from = record.surface.Row(y - at.y) + (visible.left - at.x);
        std::copy(from, from + visible.Width(), picture.Row(y - area.top) + (visible.left - area.left));
    }
    CRect client = ClientAreaInWindow(record);
    client.OffsetRect(at.x, at.y);
    CRect childClip;
    if (!childClip.IntersectRect(client, visible))
        return;
    for (auto it = record.children.rbegin(); it != record.children.rend(); ++it) {
        const WindowRecord* child = FindWindowRecord(*it);
        if (child && (child->style & WS_VISIBLE))
            ComposeInto(picture, area, *child, CPoint(client.left + child->rect.left, client.top + child->rect.top),
                        childClip);
    }
}

// A window that no longer shows: where it showed, and where the windows inside it showed,
// changed.
void TakeHidden(WindowRecord& record, CRect& changed)
{
    changed.UnionRect(changed, record.shownAt);
    record.shownAt.SetRectEmpty();
    record.surface.dirty.SetRectEmpty();
    for (HWND hwnd : record.children)
        if (WindowRecord* child = FindWindowRecord(hwnd))
            TakeHidden(*child, changed);
}

// Gathers the changed parts of a window's surface and of the visible windows inside it, placed as
// the window sits at `at`, clipped to what shows of it; a window that moved, changed its size or
// came out changed where it was and where it is.
void TakeChanges(WindowRecord& record, CPoint at, const CRect& clip, CRect& changed)
{
    CRect shown(at, CSize(record.surface.width, record.surface.height));
    if (!shown.IntersectRect(shown, clip))
        shown.SetRectEmpty();
    if (shown != record.shownAt) {
        changed.UnionRect(changed, record.shownAt);
        changed.UnionRect(changed, shown);
        record.shownAt = shown;
    }
    CRect part = record.surface.dirty;
    record.surface.dirty.SetRectEmpty();
    part.OffsetRect(at.x, at.y);
    if (part.IntersectRect(part, clip))
        changed.UnionRect(changed, part);
    CRect client = ClientAreaInWindow(record);
    client.OffsetRect(at.x, at.y);
    CRect childClip;
    if (!childClip.IntersectRect(client, clip))
        childClip.SetRectEmpty();
    for (HWND hwnd : record.children) {
        WindowRecord* child = FindWindowRecord(hwnd);
        if (!child)
            continue;
        if (!(child->style & WS_VISIBLE))
            TakeHidden(*child, changed);
        else
            TakeChanges(*child, CPoint(client.left + child->rect.left, client.top + child->rect.top), childClip, changed);
    }
}

// The whole of a window with the windows inside it.
Surface Compose(const WindowRecord& record)
{
    const CRect whole(0, 0, record.surface.width, record.surface.height);
    Surface picture(whole.Width(), whole.Height(), 0);
    ComposeInto(picture, whole, record, CPoint(0, 0), whole);
    return picture;
}

} // namespace

Surface ComposeArea(HWND hwnd, const CRect& area)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || area.IsRectEmpty())
        return Surface();
    Surface picture(area.Width(), area.Height(), 0);
    ComposeInto(picture, area, *record, CPoint(0, 0), CRect(0, 0, record->surface.width, record->surface.height));
    return picture;
}

CRect TakeChangedArea(HWND hwnd)
{
    WindowRecord* record = FindWindowRecord(hwnd);
    CRect changed;
    if (record)
        TakeChanges(*record, CPoint(0, 0), CRect(0, 0, record->surface.width, record->surface.height), changed);
    return changed;
}

void PaintPendingWindows()
{
    // Bounded, so that a window which invalidates itself while painting cannot hold this forever.
    int budget = 10000;
    for (HWND hwnd = NextWindowToPaint(nullptr); hwnd && budget-- > 0; hwnd = NextWindowToPaint(nullptr))
        PaintNow(hwnd);
}

Surface ComposeWindow(HWND hwnd)
{
    PaintPendingWindows();
    const WindowRecord* record = FindWindowRecord(hwnd);
    return record ? Compose(*record) : Surface();
}

Surface ComposeScreen()
{
    PaintPendingWindows();
    Surface screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), PixelOf(GetSysColor(COLOR_BACKGROUND)));
    const CRect whole(0, 0, screen.width, screen.height);
    const auto& top = WindowTable::Instance().TopLevel();
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        const WindowRecord* record = FindWindowRecord(*it);
        if (record && (record->style & WS_VISIBLE))
            ComposeInto(screen, whole, *record, record->rect.TopLeft(), whole);
    }
    return screen;
}

} // namespace platform
