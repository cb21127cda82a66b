/*
 * Keeps the non-drawing side of a device context: a table from each open HDC to its CDC, opening a
 * context onto a window surface, a printed page or a memory bitmap, selecting objects, the SaveDC
 * stack, the logical-to-device mapping and rectangular clipping. Open always resets the state
 * first, selects the stock black pen, white brush and system font, and registers a fresh handle,
 * so every Attach or Create call starts from defaults. Everything SaveDC copies lives in
 * m_state->now. Coordinate conversions and the combined pixel clip are delegated to DcState.
 */
#include "DC.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "../core/ScreenArea.h"
#include "DCState.h"
#include "FontEngine.h"
#include "StockObjects.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

std::unordered_map<HDC, CDC*>& contexts()
{
    // Allocated and never freed, so the table stays usable for contexts destroyed during static
    // destruction, whose destructors call DeleteDC and erase themselves from it.
    static auto* table = new std::unordered_map<HDC, CDC*>;
    return *table;
}

// Like object handles, context handles are never reused.
HDC nextHandle()
{
    // Starts above zero and steps by four, so no handle equals the null HDC that marks a closed
    // context.
    static uintptr_t next = 0x10000;
    next += 4;
    return reinterpret_cast<HDC>(next);
}

// A quarter of the int range on each side: a limit that never clips, yet leaves room to add
// offsets without overflowing int.
const CRect unlimited(INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4);
// Resolution reported by GetDeviceCaps for every context that is not a printer.
constexpr int screenDpi = 96;

CGdiObject* wrapperOf(const std::shared_ptr<platform::GdiObjectData>& data)
{
    return data ? data->Wrapper() : nullptr;
}

} // namespace

// The state is allocated even for a context never opened, so methods that dereference m_state need
// no null check.
CDC::CDC() : m_state(std::make_unique<platform::DcState>()) {}

CDC::~CDC() { DeleteDC(); }

CDC* CDC::FromHandle(HDC hdc)
{
    // Only open contexts are found: Reset erases the entry, so the old handle of a deleted or
    // reopened context gives null.
    auto hit = contexts().find(hdc);
    return hit == contexts().end() ? nullptr : hit->second;
}

void CDC::Reset()
{
    // The handle leaves the table before it is cleared; every attribute and saved level then
    // returns to a default DcState.
    if (m_hDC)
        contexts().erase(m_hDC);
    *m_state = platform::DcState();
    m_hDC = m_hAttribDC = nullptr;
    m_bPrinting = FALSE;
}

BOOL CDC::DeleteDC()
{
    // Deleting a context that was never opened, or deleting it twice, reports FALSE and changes
    // nothing.
    if (!m_hDC)
        return FALSE;
    Reset();
    return TRUE;
}

// Detaching drops the handle and resets the state; the surface itself is only pointed to and is
// not touched.
void CDC::DetachSurface() { DeleteDC(); }

void CDC::Open(platform::DcKind kind)
{
    Reset();
    platform::DcState& s = *m_state;
    s.kind = kind;
    // Each context starts with the black pen, white brush and system font selected, so drawing
    // works before any SelectObject.
    s.now.pen = platform::GdiObjectData::SharedFromHandle(GetStockObject(BLACK_PEN));
    s.now.brush = platform::GdiObjectData::SharedFromHandle(GetStockObject(WHITE_BRUSH));
    s.now.font = platform::GdiObjectData::SharedFromHandle(GetStockObject(SYSTEM_FONT));
    // A new handle on every Open, so a reopened CDC is never found under its old one.
    m_hDC = m_hAttribDC = nextHandle();
    contexts()[m_hDC] = this;
}

BOOL CDC::AttachSurface(platform::Surface* surface, CPoint deviceOrigin, const RECT* clip)
{
    if (!surface)
        return FALSE;
    // Open resets everything, including any earlier surface, before the new surface is stored.
    Open(platform::DcKind::Window);
    m_state->surface = surface;
    m_state->origin = deviceOrigin;
    // The limit is in surface pixels; without a clip it is the whole surface, e.g. (0, 0, 640,
    // 480) for a 640 x 480 surface.
    m_state->limit = clip ? CRect(*clip) : CRect(0, 0, surface->width, surface->height);
    return TRUE;
}

BOOL CDC::AttachPrinterSurface(platform::Surface* page, int dpi)
{
    // A non-positive dpi fails before anything is opened, which also keeps GetDeviceCaps from
    // dividing by zero. AttachSurface marks the context as a window; the printer kind, resolution
    // and printing flag overwrite that afterwards.
    if (dpi <= 0 || !AttachSurface(page))
        return FALSE;
    m_state->kind = platform::DcKind::Printer;
    m_state->dpi = dpi;
    m_bPrinting = TRUE;
    return TRUE;
}

// The context passed in is ignored; drawing goes into a fresh 1 x 1 bitmap until another bitmap is
// selected.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    auto bitmap = std::make_shared<platform::BitmapData>();
    bitmap->surface.Resize(1, 1, 0);
    Open(platform::DcKind::Memory);
    // A memory context has no attach-time clip, so only the selected bitmap's surface and any clip
    // region bound drawing.
    m_state->limit = unlimited;
    // Holds the initial bitmap apart from the selection slot.
    m_state->defaultBitmap = bitmap;
    m_state->now.bitmap = std::move(bitmap);
    return TRUE;
}

platform::Surface* CDC::GetSurface() const { return m_state->Target(); }

CPoint CDC::DeviceOrigin() const { return m_state->origin; }

int CDC::GetDeviceCaps(int index) const
{
    const platform::DcState& s = *m_state;
    const bool printer = s.kind == platform::DcKind::Printer;
    // Printer contexts report the page surface's size; other contexts, and a printer whose surface
    // is gone, report the current screen size.
    const CSize size = printer && s.surface ? CSize(s.surface->width, s.surface->height) : platform::ScreenArea::Current().screen;
    const int dpi = printer ? s.dpi : screenDpi;
    switch (index) {
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES:
    case PHYSICALWIDTH: return size.cx;
    case VERTRES:
    case PHYSICALHEIGHT: return size.cy;
    // Millimetres from pixels, size * 25.4 / dpi kept in integers as size * 254 / (dpi * 10); e.g.
    // 1920 pixels at 96 dpi gives 487680 / 960 = 508.
    case HORZSIZE: return platform::MulDivRound(size.cx, 254, dpi * 10);
    case VERTSIZE: return platform::MulDivRound(size.cy, 254, dpi * 10);
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // -1 is the GDI answer for a device with more than 8 bits per pixel.
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    // Any index not listed reports 0.
    default: return 0;
    }
}

// Objects ------------------------------------------------------------------------------------

CGdiObject* CDC::Select(HGDIOBJ object)
{
    // An unknown handle, or a context with no handle yet, selects nothing and returns null.
    std::shared_ptr<platform::GdiObjectData> data = platform::GdiObjectData::SharedFromHandle(object);
    if (!data || !m_hDC)
        return nullptr;
    platform::DcAttributes& now = m_state->now;
    std::shared_ptr<platform::GdiObjectData>* slot = nullptr;
    switch (data->Kind()) {
    case platform::GdiKind::Pen: slot = &now.pen; break;
    case platform::GdiKind::Brush: slot = &now.brush; break;
    case platform::GdiKind::Font: slot = &now.font; break;
    case platform::GdiKind::Bitmap:
        // Only a memory context draws into a bitmap.
        if (m_state->kind != platform::DcKind::Memory)
            return nullptr;
        slot = &now.bitmap;
        break;
    // Regions never take a slot; the CRgn and CGdiObject overloads route them to SelectClipRgn, so
    // a region passed as a bare HGDIOBJ returns null.
    case platform::GdiKind::Region: return nullptr;
    }
    // The new object takes its slot; the old one is also parked in deselected, one entry per kind,
    // so its data stays alive after the slot lets go. Selecting the object already selected
    // returns that same object.
    std::shared_ptr<platform::GdiObjectData> previous = std::exchange(*slot, std::move(data));
    if (previous)
        m_state->deselected[int(previous->Kind())] = previous;
    // Null when the slot was empty; otherwise whatever wrapper the previous object's data reports.
    return wrapperOf(previous);
}

// The casts hold because Select fills the slot matching the handle's data kind, so it returns an
// object of that same kind.
CPen* CDC::SelectObject(CPen* pen) { return pen ? static_cast<CPen*>(Select(pen->m_hObject)) : nullptr; }
CBrush* CDC::SelectObject(CBrush* brush) { return brush ? static_cast<CBrush*>(Select(brush->m_hObject)) : nullptr; }
CFont* CDC::SelectObject(CFont* font) { return font ? static_cast<CFont*>(Select(font->m_hObject)) : nullptr; }
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return bitmap ? static_cast<CBitmap*>(Select(bitmap->m_hObject)) : nullptr;
}

int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object)
        return nullptr;
    // Regions are tested first because Select refuses them; on success the region itself is
    // returned, not the clip it replaced.
    if (auto* region = dynamic_cast<CRgn*>(object))
        return SelectClipRgn(region) == RGN_ERROR ? nullptr : object;
    return Select(object->m_hObject);
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    CGdiObject* previous = Select(object);
    return previous ? previous->m_hObject : nullptr;
}

// Goes through the same slot rules, so a stock object of a kind Select refuses returns null.
CGdiObject* CDC::SelectStockObject(int index) { return Select(GetStockObject(index)); }

CPen* CDC::GetCurrentPen() const { return static_cast<CPen*>(wrapperOf(m_state->now.pen)); }
CBrush* CDC::GetCurrentBrush() const { return static_cast<CBrush*>(wrapperOf(m_state->now.brush)); }
CFont* CDC::GetCurrentFont() const { return static_cast<CFont*>(wrapperOf(m_state->now.font)); }
CBitmap* CDC::GetCurrentBitmap() const { return static_cast<CBitmap*>(wrapperOf(m_state->now.bitmap)); }

platform::RealizedFont& CDC::CurrentFont() const
{
    const platform::DcState& s = *m_state;
    platform::GdiObjectData* font = s.now.font.get();
    // With no font selected the stock system font is measured instead.
    if (!font)
        font = platform::GdiObjectData::FromHandle(GetStockObject(SYSTEM_FONT));
    auto& data = static_cast<platform::FontData&>(*font);
    const LOGFONT& lf = data.logFont;
    // Device sizes keep the sign rule of the logical ones, and a size never scales down to nothing.
    auto device = [](LONG logical, LONG scaled) {
        return logical == 0 ? 0 : (logical < 0 ? -1 : 1) * std::max<LONG>(1, scaled);
    };
    // LOGFONT gives a negative height for character height and a positive one for cell height,
    // with zero for the default, so the sign is kept and zero stays zero. E.g. lfHeight -1 when
    // DeviceHeight(1) gives 0 becomes -1, not 0.
    return data.Realize(device(lf.lfHeight, s.DeviceHeight(std::abs(lf.lfHeight))),
                        device(lf.lfWidth, s.DeviceWidth(std::abs(lf.lfWidth))));
}

platform::RealizedFont& CDC::InkFont() const
{
    const platform::DcState& s = *m_state;
    const platform::Surface* target = s.Target();
    // With no target, or a target at scale one, the layout font is also the ink font.
    if (!target || target->scale.IsOne())
        return CurrentFont();
    platform::GdiObjectData* font = s.now.font.get();
    if (!font)
        font = platform::GdiObjectData::FromHandle(GetStockObject(SYSTEM_FONT));
    auto& data = static_cast<platform::FontData&>(*font);
    const LOGFONT& lf = data.logFont;
    const platform::DeviceScale scale = target->scale;
    auto device = [&](LONG logical, LONG scaled) {
        // The same sign rule as CurrentFont, but each device size also passes through the surface
        // scale's Length before the floor of one.
        return logical == 0 ? 0 : (logical < 0 ? -1 : 1) * std::max<LONG>(1, scale.Length(scaled));
    };
    return data.RealizeInk(device(lf.lfHeight, s.DeviceHeight(std::abs(lf.lfHeight))),
                           device(lf.lfWidth, s.DeviceWidth(std::abs(lf.lfWidth))));
}

// State --------------------------------------------------------------------------------------

int CDC::SaveDC()
{
    if (!m_hDC)
        return 0;
    // Pushes a copy of all current attributes; the depth returned is what RestoreDC takes, e.g.
    // the first SaveDC returns 1.
    m_state->saved.push_back(m_state->now);
    return int(m_state->saved.size());
}

BOOL CDC::RestoreDC(int savedDC)
{
    std::vector<platform::DcAttributes>& saved = m_state->saved;
    const int depth = int(saved.size());
    // Negative values count back from the top: with depth 3, -1 gives 3 and -3 gives 1. Zero, or
    // anything past the depth, fails.
    const int index = savedDC < 0 ? depth + savedDC + 1 : savedDC;
    if (!m_hDC || index < 1 || index > depth)
        return FALSE;
    // Restoring level n takes that copy and drops it and every level above, so restoring 2 of 3
    // leaves depth 1.
    m_state->now = std::move(saved[std::size_t(index - 1)]);
    saved.resize(std::size_t(index - 1));
    return TRUE;
}

// The top byte is cleared so only RGB is stored; the previous colour is returned.
COLORREF CDC::SetTextColor(COLORREF colour) { return std::exchange(m_state->now.textColor, colour & 0x00FFFFFFu); }
COLORREF CDC::GetTextColor() const { return m_state->now.textColor; }
COLORREF CDC::SetBkColor(COLORREF colour) { return std::exchange(m_state->now.bkColor, colour & 0x00FFFFFFu); }
COLORREF CDC::GetBkColor() const { return m_state->now.bkColor; }

int CDC::SetBkMode(int mode)
{
    // Any other mode returns 0 and leaves the mode as it was.
    if (mode != OPAQUE && mode != TRANSPARENT)
        return 0;
    return std::exchange(m_state->now.bkMode, mode);
}

int CDC::GetBkMode() const { return m_state->now.bkMode; }
UINT CDC::SetTextAlign(UINT flags) { return std::exchange(m_state->now.textAlign, flags); }
UINT CDC::GetTextAlign() const { return m_state->now.textAlign; }

// Mapping ------------------------------------------------------------------------------------

int CDC::SetMapMode(int mode)
{
    // Only text and anisotropic mapping are offered; any other mode returns 0 and changes nothing.
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC)
        return 0;
    platform::DcAttributes& now = m_state->now;
    const int previous = now.mapMode;
    // Coming from the text mode the scale starts at one to one, as it is in that mode.
    if (mode == MM_ANISOTROPIC && previous == MM_TEXT)
        now.windowExt = now.viewportExt = CSize(1, 1);
    // Choosing anisotropic while already in it keeps the current extents.
    now.mapMode = mode;
    return previous;
}

int CDC::GetMapMode() const { return m_state->now.mapMode; }

CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_state->now.windowOrg, CPoint(x, y)); }

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    // The offset adds to the current origin; the origin before the move is returned.
    const CPoint previous = m_state->now.windowOrg;
    m_state->now.windowOrg.Offset(dx, dy);
    return previous;
}

CPoint CDC::GetWindowOrg() const { return m_state->now.windowOrg; }

CSize CDC::SetWindowExt(int cx, int cy)
{
    platform::DcAttributes& now = m_state->now;
    // Extents mean something only in the anisotropic mode and can never be zero.
    if (now.mapMode != MM_ANISOTROPIC || cx == 0 || cy == 0)
        return now.windowExt;
    return std::exchange(now.windowExt, CSize(cx, cy));
}

CSize CDC::GetWindowExt() const { return m_state->now.windowExt; }

CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_state->now.viewportOrg, CPoint(x, y)); }

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const CPoint previous = m_state->now.viewportOrg;
    m_state->now.viewportOrg.Offset(dx, dy);
    return previous;
}

CPoint CDC::GetViewportOrg() const { return m_state->now.viewportOrg; }

CSize CDC::SetViewportExt(int cx, int cy)
{
    platform::DcAttributes& now = m_state->now;
    // As with the window extent: outside anisotropic mode, or with a zero extent, nothing changes
    // and the current extent is returned. Negative extents are accepted.
    if (now.mapMode != MM_ANISOTROPIC || cx == 0 || cy == 0)
        return now.viewportExt;
    return std::exchange(now.viewportExt, CSize(cx, cy));
}

CSize CDC::GetViewportExt() const { return m_state->now.viewportExt; }

void CDC::LPtoDP(LPPOINT points, int count) const
{
    // A null array or a non-positive count converts nothing.
    for (int i = 0; points && i < count; ++i)
        points[i] = m_state->Device(points[i]);
}

void CDC::LPtoDP(LPRECT rect) const
{
    // A RECT is laid out as two POINTs, top-left then bottom-right, so both corners are mapped;
    // the result is not normalised.
    if (rect)
        LPtoDP(reinterpret_cast<LPPOINT>(rect), 2);
}

void CDC::LPtoDP(SIZE* size) const
{
    // Sizes are scaled only, without any origin, unlike points.
    if (size)
        *size = SIZE{m_state->DeviceWidth(size->cx), m_state->DeviceHeight(size->cy)};
}

void CDC::DPtoLP(LPPOINT points, int count) const
{
    for (int i = 0; points && i < count; ++i)
        points[i] = CPoint(m_state->LogicalX(points[i].x), m_state->LogicalY(points[i].y));
}

void CDC::DPtoLP(LPRECT rect) const
{
    if (rect)
        DPtoLP(reinterpret_cast<LPPOINT>(rect), 2);
}

void CDC::DPtoLP(SIZE* size) const
{
    if (size)
        *size = SIZE{m_state->LogicalWidth(size->cx), m_state->LogicalHeight(size->cy)};
}

// Clipping -----------------------------------------------------------------------------------

int CDC::GetClipBox(LPRECT rect) const
{
    if (!rect || !m_hDC)
        return RGN_ERROR;
    // The combined clip in surface pixels is moved back by the device origin and then mapped to
    // logical units.
    CRect clip = m_state->PixelClip();
    if (clip.IsRectEmpty()) {
        *rect = CRect();
        return NULLREGION;
    }
    clip.OffsetRect(-m_state->origin.x, -m_state->origin.y);
    CRect logical(m_state->LogicalX(clip.left), m_state->LogicalY(clip.top), m_state->LogicalX(clip.right),
                  m_state->LogicalY(clip.bottom));
    // Normalised because mapping the two corners back need not keep left before right.
    logical.NormalizeRect();
    *rect = logical;
    return SIMPLEREGION;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    if (!m_hDC)
        return RGN_ERROR;
    // Clip rectangles are kept in device units, the same units as a region box in SelectClipRgn.
    CRect device(m_state->Device(CPoint(left, top)), m_state->Device(CPoint(right, bottom)));
    device.NormalizeRect();
    platform::DcAttributes& now = m_state->now;
    CRect clip;
    if (now.clip)
        clip.IntersectRect(*now.clip, device);
    else
        clip = device;
    // An empty result is stored rather than dropped, so later intersections stay empty instead of
    // falling back to no clip.
    now.clip = clip.IsRectEmpty() ? CRect() : clip;
    return now.clip->IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::IntersectClipRect(LPCRECT rect)
{
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    if (!m_hDC)
        return RGN_ERROR;
    platform::DcAttributes& now = m_state->now;
    CRect box;
    if (!region) {
        // A null region removes the clip region only with RGN_COPY; any other mode fails.
        if (mode != RGN_COPY)
            return RGN_ERROR;
        now.clip.reset();
    } else if (region->GetRgnBox(&box) == RGN_ERROR) {
        return RGN_ERROR;
    } else if (mode == RGN_COPY || (mode == RGN_AND && !now.clip)) {
        now.clip = box;
    } else if (mode == RGN_AND) {
        CRect clip;
        clip.IntersectRect(*now.clip, box);
        now.clip = clip;
    } else {
        // Unions and differences of rectangles are not rectangles; those modes are not offered.
        return RGN_ERROR;
    }
    // The answer comes from the combined pixel clip, so a region lying wholly outside the attach
    // limit or the surface reports NULLREGION.
    return m_state->PixelClip().IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

// The point is mapped to a surface pixel and tested against the combined clip; a closed context
// reports FALSE.
BOOL CDC::PtVisible(int x, int y) const { return m_hDC && m_state->PixelClip().PtInRect(m_state->Pixel(CPoint(x, y))); }

BOOL CDC::RectVisible(LPCRECT rect) const
{
    CRect common;
    // TRUE only when the mapped rectangle and the clip share at least one pixel.
    return rect && m_hDC && common.IntersectRect(m_state->PixelClip(), m_state->PixelRect(*rect));
}
