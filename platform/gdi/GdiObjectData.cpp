/*
 * Registers each graphics object under a fresh handle for as long as it lives, finds live objects
 * by handle, gives out a wrapper for a handle on demand and remembers the fonts realized for each
 * font object. The constructor adds the object to one process-wide table and the destructor erases
 * it, so a deleted object's handle then finds nullptr.
 */
#include "GdiObjectData.h"

#include <unordered_map>

#include "Bitmap.h"
#include "Brush.h"
#include "Font.h"
#include "FontEngine.h"
#include "Pen.h"
#include "Rgn.h"
#include "SysColors.h"

namespace platform {

namespace {

std::unordered_map<HGDIOBJ, GdiObjectData*>& handles()
{
    // Allocated once and never deleted, so objects destroyed while the program exits can still
    // erase themselves from it.
    static auto* table = new std::unordered_map<HGDIOBJ, GdiObjectData*>;
    return *table;
}

// Handles are never reused, so a stale handle finds nothing instead of another object.
HGDIOBJ nextHandle()
{
    // Steps by 4 from 0x1000, so the first handle is 0x1004 and no handle is null.
    static uintptr_t next = 0x1000;
    next += 4;
    return reinterpret_cast<HGDIOBJ>(next);
}

std::unique_ptr<CGdiObject> makeWrapper(GdiKind kind)
{
    switch (kind) {
    case GdiKind::Pen: return std::make_unique<CPen>();
    case GdiKind::Brush: return std::make_unique<CBrush>();
    case GdiKind::Font: return std::make_unique<CFont>();
    case GdiKind::Bitmap: return std::make_unique<CBitmap>();
    case GdiKind::Region: return std::make_unique<CRgn>();
    }
    return std::make_unique<CGdiObject>();
}

} // namespace

GdiObjectData::GdiObjectData(GdiKind kind) : m_kind(kind), m_handle(nextHandle()) { handles()[m_handle] = this; }

GdiObjectData::~GdiObjectData() { handles().erase(m_handle); }

GdiObjectData* GdiObjectData::FromHandle(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    auto hit = handles().find(handle);
    return hit == handles().end() ? nullptr : hit->second;
}

std::shared_ptr<GdiObjectData> GdiObjectData::SharedFromHandle(HGDIOBJ handle)
{
    GdiObjectData* data = FromHandle(handle);
    return data ? data->shared_from_this() : nullptr;
}

CGdiObject* GdiObjectData::Wrapper()
{
    if (m_owner)
        return m_owner;
    // Made once, given this object's handle, and kept until this object is destroyed.
    if (!m_temporary) {
        m_temporary = makeWrapper(m_kind);
        m_temporary->m_hObject = m_handle;
    }
    return m_temporary.get();
}

COLORREF BrushData::Colour() const { return sysColorIndex >= 0 ? GetSysColor(sysColorIndex) : colour; }

RealizedFont& FontData::Realize(int deviceHeight, int deviceWidth)
{
    return Remembered(m_layout, deviceHeight, deviceWidth, FontUse::Layout);
}

RealizedFont& FontData::RealizeInk(int deviceHeight, int deviceWidth)
{
    return Remembered(m_ink, deviceHeight, deviceWidth, FontUse::ScaledInk);
}

RealizedFont& FontData::Remembered(Made& made, int deviceHeight, int deviceWidth, FontUse use)
{
    FontEngine& engine = FontEngine::Instance();
    // Reused only when the engine has not dropped its caches since and the size is unchanged:
    // height -16 twice reuses the font, while -16 then -20 realizes again and forgets the -16
    // font.
    if (made.font && made.generation == engine.Generation() && made.height == deviceHeight && made.width == deviceWidth)
        return *made.font;
    made.font = &engine.Realize(logFont, deviceHeight, deviceWidth, use);
    made.generation = engine.Generation();
    made.height = deviceHeight;
    made.width = deviceWidth;
    return *made.font;
}

} // namespace platform
