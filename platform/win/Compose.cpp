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

// Rows of pixels to lay a picture into: a surface's, or a display's own buffer.
struct PixelRows {
    uint32_t* first;
    std::ptrdiff_t stride;
    uint32_t* Row(int y) const { return first + std::ptrdiff_t(y) * stride; }
};

PixelRows RowsOf(Surface& picture) { return {picture.pixels.data(), picture.width}; }

// Where a window sits in its top-level window's picture: its logical position there, and the
// device pixel that its surface's first pixel lands on. Pictures are composed in device pixels;
// every window's place is its logical place mapped by the scale, so that windows stay where they
// would be at scale one.
struct Place {
    CPoint logical;
    CPoint at;
};

Place PlaceOf(const WindowRecord& record, CPoint logical)
{
    return {logical, record.surface.scale.Map(logical)};
}

// The client area of a window in the picture, device pixels, and where its children start.
CRect ClientInPicture(const WindowRecord& record, const Place& place, CPoint* childOrigin)
{
    CRect client = ClientAreaInWindow(record);
    client.OffsetRect(place.logical.x, place.logical.y);
    if (childOrigin)
        *childOrigin = client.TopLeft();
    return record.surface.scale.Map(client);
}

CPoint ChildAt(CPoint childOrigin, const WindowRecord& child)
{
    return CPoint(childOrigin.x + child.rect.left, childOrigin.y + child.rect.top);
}

// Lays a window and the visible windows inside it over a picture that stands for `area` of the
// window's parent-space, the window sitting at `place` there, clipped to `clip`.
void ComposeInto(const PixelRows& picture, const CRect& area, const WindowRecord& record, const Place& place,
                 const CRect& clip)
{
    const CPoint at = place.at;
    CRect visible(at, CSize(record.surface.width, record.surface.height));
    if (!visible.IntersectRect(visible, clip) || !visible.IntersectRect(visible, area))
        return;
    for (int y = visible.top; y < visible.bottom; ++y) {
        const uint32_t* from = record.surface.Row(y - at.y) + (visible.left - at.x);
        std::copy(from, from + visible.Width(), picture.Row(y - area.top) + (visible.left - area.left));
    }
    CPoint childOrigin;
    const CRect client = ClientInPicture(record, place, &childOrigin);
    CRect childClip;
    if (!childClip.IntersectRect(client, visible))
        return;
    for (auto it = record.children.rbegin(); it != record.children.rend(); ++it) {
        const WindowRecord* child = FindWindowRecord(*it);
        if (child && (child->style & WS_VISIBLE))
            ComposeInto(picture, area, *child, PlaceOf(*child, ChildAt(childOrigin, *child)), childClip);
    }
}

// The changes of a top-level window's tree as they are gathered: every window that shows, in the
// order windows are laid over each other (each one's moves still to be placed), and the changed
// areas, each marked with the window whose own drawing it is (none for a window that moved,
// came, went or was hidden, and for what a move carried).
struct Gathered {
    static constexpr std::size_t kNoWindow = SIZE_MAX;
    struct Shown {
        WindowRecord* record;
        CPoint at;
        CRect shown;
        bool placedAnew; // it moved, came or changed its size: its whole place changed
    };
    std::vector<Shown> shown;
    std::vector<std::pair<CRect, std::size_t>> areas;

    void Add(const CRect& area, std::size_t owner = kNoWindow)
    {
        if (!area.IsRectEmpty())
            areas.emplace_back(area, owner);
    }
};

// A window that no longer shows: where it showed, and where the windows inside it showed,
// changed.
void TakeHidden(WindowRecord& record, Gathered& changes)
{
    changes.Add(record.shownAt);
    record.shownAt.SetRectEmpty();
    record.surface.dirty.Clear();
    record.moved.clear();
    for (HWND hwnd : record.children)
        if (WindowRecord* child = FindWindowRecord(hwnd))
            TakeHidden(*child, changes);
}

// Gathers the changed parts of a window's surface and of the visible windows inside it, placed as
// the window sits at `at`, clipped to what shows of it; a window that moved, changed its size or
// came out changed where it was and where it is.
void Gather(WindowRecord& record, const Place& place, const CRect& clip, Gathered& changes)
{
    const CPoint at = place.at;
    CRect shown(at, CSize(record.surface.width, record.surface.height));
    if (!shown.IntersectRect(shown, clip))
        shown.SetRectEmpty();
    const bool placedAnew = shown != record.shownAt;
    if (placedAnew) {
        changes.Add(record.shownAt);
        changes.Add(shown);
        record.shownAt = shown;
    }
    const std::size_t index = changes.shown.size();
    changes.shown.push_back({&record, at, shown, placedAnew});
    for (CRect part : record.surface.dirty.Rects()) {
        part.OffsetRect(at.x, at.y);
        if (part.IntersectRect(part, clip))
            changes.Add(part, index);
    }
    record.surface.dirty.Clear();
    CPoint childOrigin;
    const CRect client = ClientInPicture(record, place, &childOrigin);
    CRect childClip;
    if (!childClip.IntersectRect(client, clip))
        childClip.SetRectEmpty();
    for (auto it = record.children.rbegin(); it != record.children.rend(); ++it) {
        WindowRecord* child = FindWindowRecord(*it);
        if (!child)
            continue;
        if (!(child->style & WS_VISIBLE))
            TakeHidden(*child, changes);
        else
            Gather(*child, PlaceOf(*child, ChildAt(childOrigin, *child)), childClip, changes);
    }
}

// Places one move of the window shown at `index` in the top-level picture. Only pixels that show
// both where they were and where they went can be moved where the picture is shown; the rest of
// what the move wrote is shown anew. What else was stale where the move read (another window's
// change, what a window laid over this one showed) is stale where it wrote, and windows laid over
// this one keep their place, so their pixels are shown anew over what the move wrote.
void PlaceMove(Gathered& changes, std::size_t index, const SurfaceMove& move, PictureChanges& out)
{
    const Gathered::Shown& window = changes.shown[index];
    CRect from = move.from, clip = move.clip;
    from.OffsetRect(window.at.x, window.at.y);
    clip.OffsetRect(window.at.x, window.at.y);
    CRect written = from;
    written.OffsetRect(move.by);
    if (!clip.IntersectRect(clip, window.shown) || !written.IntersectRect(written, clip))
        return;
    CRect to;
    if (from.IntersectRect(from, window.shown)) {
        to = from;
        to.OffsetRect(move.by);
        to.IntersectRect(to, clip);
    }
    for (const CRect& part : RectDifference(written, to))
        changes.Add(part);
    if (to.IsRectEmpty())
        return;
    CRect source = to;
    source.OffsetRect(-move.by.cx, -move.by.cy);
    const auto carry = [&](const CRect& stale) {
        CRect carried;
        if (!carried.IntersectRect(stale, source))
            return;
        carried.OffsetRect(move.by);
        if (carried.IntersectRect(carried, to))
            changes.Add(carried);
    };
    const std::size_t known = changes.areas.size();
    for (std::size_t i = 0; i < known; ++i)
        if (changes.areas[i].second != index)
            carry(changes.areas[i].first);
    for (std::size_t above = index + 1; above < changes.shown.size(); ++above) {
        const CRect& over = changes.shown[above].shown;
        carry(over);
        CRect covered;
        if (covered.IntersectRect(over, to))
            changes.Add(covered);
    }
    out.moves.push_back({to, move.by});
}

// The whole of a window with the windows inside it.
Surface Compose(const WindowRecord& record)
{
    const CRect whole(0, 0, record.surface.width, record.surface.height);
    Surface picture(whole.Width(), whole.Height(), 0);
    picture.scale = record.surface.scale;
    ComposeInto(RowsOf(picture), whole, record, Place(), whole);
    return picture;
}

} // namespace

Surface ComposeArea(HWND hwnd, const CRect& area)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || area.IsRectEmpty())
        return Surface();
    Surface picture(area.Width(), area.Height(), 0);
    picture.scale = record->surface.scale;
    ComposeInto(RowsOf(picture), area, *record, Place(), CRect(0, 0, record->surface.width, record->surface.height));
    return picture;
}

void ComposeAreaInto(HWND hwnd, const CRect& area, uint32_t* pixels, std::ptrdiff_t stride)
{
    const WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || area.IsRectEmpty())
        return;
    const CRect whole(0, 0, record->surface.width, record->surface.height);
    const PixelRows rows{pixels, stride};
    // Beyond the window's picture (a size the server gave it that the window has yet to take)
    // the area is black, as a fresh picture is.
    CRect inside;
    if (!inside.IntersectRect(area, whole) || inside != area)
        for (int y = 0; y < area.Height(); ++y)
            std::fill_n(rows.Row(y), area.Width(), 0u);
    ComposeInto(rows, area, *record, Place(), whole);
}

PictureChanges TakePictureChanges(HWND hwnd)
{
    PictureChanges out;
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return out;
    Gathered changes;
    Gather(*record, Place(), CRect(0, 0, record->surface.width, record->surface.height), changes);
    for (std::size_t i = 0; i < changes.shown.size(); ++i) {
        WindowRecord& window = *changes.shown[i].record;
        const std::vector<SurfaceMove> moves = std::move(window.moved);
        window.moved.clear();
        // A window placed anew is shown whole; its moves need not be made.
        if (changes.shown[i].placedAnew)
            continue;
        for (const SurfaceMove& move : moves)
            PlaceMove(changes, i, move, out);
    }
    out.areas.reserve(changes.areas.size());
    for (const auto& [area, owner] : changes.areas)
        out.areas.push_back(area);
    return out;
}

CRect TakeChangedArea(HWND hwnd)
{
    const PictureChanges changes = TakePictureChanges(hwnd);
    CRect changed;
    for (const PictureMove& move : changes.moves)
        changed.UnionRect(changed, move.to);
    for (const CRect& area : changes.areas)
        changed.UnionRect(changed, area);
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
    const DeviceScale scale = DeviceScale::Screen();
    Surface screen(scale.Length(GetSystemMetrics(SM_CXSCREEN)), scale.Length(GetSystemMetrics(SM_CYSCREEN)),
                   PixelOf(GetSysColor(COLOR_BACKGROUND)));
    screen.scale = scale;
    const CRect whole(0, 0, screen.width, screen.height);
    const auto& top = WindowTable::Instance().TopLevel();
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        const WindowRecord* record = FindWindowRecord(*it);
        if (record && (record->style & WS_VISIBLE))
            ComposeInto(RowsOf(screen), whole, *record, PlaceOf(*record, record->rect.TopLeft()), whole);
    }
    return screen;
}

} // namespace platform
