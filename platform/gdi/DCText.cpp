// Text of CDC: metrics and extents, TextOut, ExtTextOut and DrawText.
#include <algorithm>
#include <cstring>

#include "DC.h"
#include "TextRecorder.h"
#include "DCState.h"
#include "Pixel.h"
#include "RealizedFont.h"
#include "TextLayout.h"

namespace {

// A negative count means the text runs to its terminator and is measured with strlen; a null text
// has length 0 whatever the count.
int textLength(LPCTSTR text, int count)
{
    if (!text)
        return 0;
    return count < 0 ? int(std::strlen(text)) : count;
}

// Underline and strike-out of a run of text, from x0 to x1 on the given baseline.
void decorate(platform::Raster& raster, platform::RealizedFont& font, int x0, int x1, int baseline, uint32_t pixel)
{
    const int thickness = font.LineThickness();
    if (font.Underlined())
        raster.Fill(CRect(x0, baseline + font.UnderlineOffset(), x1, baseline + font.UnderlineOffset() + thickness),
                    pixel);
    if (font.StruckOut())
        raster.Fill(CRect(x0, baseline - font.StrikeOutOffset(), x1, baseline - font.StrikeOutOffset() + thickness),
                    pixel);
}

// The colours of one DrawText line as surface pixels; the background is filled behind the line
// only when opaque is set.
struct LineInk {
    uint32_t text = 0;
    uint32_t background = 0;
    bool opaque = false;
};

// `font` lays the line out; `glyphs` is the same font made for the surface's scale.
void drawLine(platform::Raster& ink, platform::RealizedFont& font, platform::RealizedFont& glyphs,
              const platform::TextLayout& layout, const platform::LayoutLine& line, CPoint at, const LineInk& colours)
{
    // Metrics and advances come from the layout font, so positions match what TextLayout measured;
    // only the glyph images come from glyphs.
    const TEXTMETRIC& tm = font.Metrics();
    const int baseline = at.y + tm.tmAscent;
    // The background covers the laid-out width and one cell height, not any external leading that
    // DrawText adds between lines.
    if (colours.opaque)
        ink.Fill(CRect(at.x, at.y, at.x + line.width, at.y + tm.tmHeight), colours.background);
    int pen = 0;
    for (int i = line.begin; i < line.end; ++i) {
        const platform::LayoutChar& c = layout.Chars()[std::size_t(i)];
        ink.DrawGlyph(at.x + pen, baseline, glyphs.GlyphOf(c.ch), colours.text);
        // The layout, not the font, gives the next pen position, so a per-character underline
        // spans exactly the room the layout gave that character.
        const int next = layout.Advance(pen, c.ch);
        if (c.underlined)
            ink.Fill(CRect(at.x + pen, baseline + font.UnderlineOffset(), at.x + next,
                           baseline + font.UnderlineOffset() + font.LineThickness()),
                     colours.text);
        pen = next;
    }
    // An ellipsis adds three dots after the last kept character, each advanced by the layout
    // font's width of a dot.
    for (int dot = 0; line.ellipsis && dot < 3; ++dot) {
        ink.DrawGlyph(at.x + pen, baseline, glyphs.GlyphOf('.'), colours.text);
        pen += font.Advance('.');
    }
    // The font's own underline and strike-out run under the whole line, dots included.
    decorate(ink, font, at.x, at.x + pen, baseline, colours.text);
}

} // namespace

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const
{
    if (!metrics || !m_hDC)
        return FALSE;
    const platform::DcState& s = *m_state;
    TEXTMETRIC tm = CurrentFont().Metrics();
    // The font's metrics are in device pixels; each is mapped back to logical units so callers can
    // add them to logical coordinates.
    tm.tmHeight = s.LogicalHeight(tm.tmHeight);
    tm.tmAscent = s.LogicalHeight(tm.tmAscent);
    // Descent is derived so that ascent plus descent still equals height after rounding: with
    // window extent 3 and viewport extent 2, height 12 and ascent 11 map to 18 and 17, so descent
    // is 1, where mapping a descent of 1 alone would give 2.
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = s.LogicalHeight(tm.tmInternalLeading);
    tm.tmExternalLeading = s.LogicalHeight(tm.tmExternalLeading);
    tm.tmAveCharWidth = s.LogicalWidth(tm.tmAveCharWidth);
    tm.tmMaxCharWidth = s.LogicalWidth(tm.tmMaxCharWidth);
    *metrics = tm;
    return TRUE;
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    if (!m_hDC)
        return CSize();
    platform::RealizedFont& font = CurrentFont();
    const int length = textLength(text, count);
    int width = 0;
    // Bytes are widened through unsigned char, so characters above 127 give values 128 to 255
    // rather than negative numbers.
    for (int i = 0; i < length; ++i)
        width += font.Advance(static_cast<unsigned char>(text[i]));
    // The width is the sum of device advances, and the height is the cell height; both are mapped
    // to logical units only at the end.
    return CSize(m_state->LogicalWidth(width), m_state->LogicalHeight(font.Metrics().tmHeight));
}

int CDC::GetTextFace(int count, LPTSTR faceName) const
{
    const auto* font = static_cast<const platform::FontData*>(m_state->now.font.get());
    if (!font || !faceName || count <= 0)
        return 0;
    // At most count - 1 characters are copied, so the terminator always fits; the returned length
    // leaves it out.
    const std::size_t length = std::min<std::size_t>(strnlen(font->logFont.lfFaceName, LF_FACESIZE), count - 1);
    std::memcpy(faceName, font->logFont.lfFaceName, length);
    faceName[length] = '\0';
    return int(length);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count)
{
    // The count is resolved here because ExtTextOut takes an exact count and has no terminator
    // rule of its own.
    return ExtTextOut(x, y, 0, nullptr, text, UINT(textLength(text, count)), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const int* widths)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    if (!raster)
        return FALSE;
    platform::DcState& s = *m_state;
    platform::RealizedFont& font = CurrentFont();
    platform::RealizedFont& glyphs = InkFont();
    const TEXTMETRIC& tm = font.Metrics();
    const int length = text ? int(count) : 0;
    // Explicit widths are logical and are mapped to device pixels one by one; without them the
    // font's advance is used, so the total width and the pen always agree.
    auto advance = [&](int i) {
        return widths ? s.DeviceWidth(widths[i]) : font.Advance(static_cast<unsigned char>(text[i]));
    };
    int width = 0;
    for (int i = 0; i < length; ++i)
        width += advance(i);

    // With TA_UPDATECP the x and y arguments are ignored: drawing starts at the current position,
    // which then moves right by the text's logical width.
    const bool updateCp = s.now.textAlign & TA_UPDATECP;
    CPoint at = s.Pixel(updateCp ? s.now.position : CPoint(x, y));
    const UINT horizontal = s.now.textAlign & TA_CENTER, vertical = s.now.textAlign & TA_BASELINE;
    // TA_CENTER shares bits with TA_RIGHT, so this mask yields TA_LEFT, TA_RIGHT or TA_CENTER; a
    // 40-pixel run that is centred starts 20 pixels left of the point.
    at.x -= horizontal == TA_CENTER ? width / 2 : horizontal == TA_RIGHT ? width : 0;
    const int top = vertical == TA_BASELINE ? at.y - tm.tmAscent : vertical == TA_BOTTOM ? at.y - tm.tmHeight : at.y;
    if (updateCp)
        s.now.position.x += s.LogicalWidth(width);

    const CRect box = rect ? s.PixelRect(*rect) : CRect();
    // The opaque rectangle is filled through the context's ordinary clip, whether or not
    // ETO_CLIPPED is given.
    if (rect && (options & ETO_OPAQUE))
        raster->Fill(box, platform::ToPixel(s.now.bkColor));
    CRect textClip = raster->Clip();
    if (rect && (options & ETO_CLIPPED))
        textClip.IntersectRect(textClip, box);
    // A second raster draws the text with the narrower clip and leaves the first one's clip
    // untouched.
    platform::Raster ink(*s.Target(), textClip);
    // The background mode fills only the text's own cell box, which is separate from the
    // ETO_OPAQUE rectangle.
    if (s.now.bkMode == OPAQUE)
        ink.Fill(CRect(at.x, top, at.x + width, top + tm.tmHeight), platform::ToPixel(s.now.bkColor));
    const uint32_t pixel = platform::ToPixel(s.now.textColor);
    const int baseline = top + tm.tmAscent;
    int pen = at.x;
    for (int i = 0; i < length; ++i) {
        ink.DrawGlyph(pen, baseline, glyphs.GlyphOf(static_cast<unsigned char>(text[i])), pixel);
        pen += advance(i);
    }
    decorate(ink, font, at.x, pen, baseline, pixel);
    platform::TextRecorder::Report(s.Target(), CRect(at.x, top, pen, top + tm.tmHeight), text, length);
    return TRUE;
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format)
{
    std::optional<platform::Raster> raster = m_state->MakeRaster();
    // Returns 0 when there is no target to draw on or no rectangle.
    if (!raster || !rect)
        return 0;
    const platform::DcState& s = *m_state;
    platform::RealizedFont& font = CurrentFont();
    const TEXTMETRIC& tm = font.Metrics();
    const CRect box = s.PixelRect(*rect);
    // One layout serves every call; its buffers keep their capacity from paint to paint.
    static platform::TextLayout layout;
    layout.Build(font, text, textLength(text, count), box.Width(), format);
    // DT_EXTERNALLEADING adds the font's external leading to every line, and that spacing also
    // counts in the returned height.
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const int height = lineHeight * int(layout.Lines().size());
    // DT_CALCRECT only measures: the right and bottom edges are moved to fit the text in logical
    // units, left and top stay, and nothing is drawn.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + s.LogicalWidth(layout.Width());
        rect->bottom = rect->top + s.LogicalHeight(height);
        return s.LogicalHeight(height);
    }
    // Vertical placement applies to a single line only; other text starts at the top.
    int y = box.top;
    // For example, a 30-pixel box with 13-pixel lines starts centred text (30 - 13) / 2 = 8 pixels
    // down.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        y += (box.Height() - lineHeight) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        y = box.bottom - lineHeight;
    // Without DT_NOCLIP the text cannot spill out of the box, but it stays inside the context's
    // clip either way.
    CRect clip = raster->Clip();
    if (!(format & DT_NOCLIP))
        clip.IntersectRect(clip, box);
    platform::Raster ink(*s.Target(), clip);
    platform::RealizedFont& glyphs = InkFont();
    const LineInk colours{platform::ToPixel(s.now.textColor), platform::ToPixel(s.now.bkColor), s.now.bkMode == OPAQUE};
    // The whole text and the full box are reported, even when the lines overflow the box.
    platform::TextRecorder::Report(s.Target(), box, text, textLength(text, count));
    for (const platform::LayoutLine& line : layout.Lines()) {
        int x = box.left;
        if (format & DT_CENTER)
            x += (box.Width() - line.width) / 2;
        else if (format & DT_RIGHT)
            x = box.right - line.width;
        drawLine(ink, font, glyphs, layout, line, CPoint(x, y), colours);
        y += lineHeight;
    }
    // The height from the box top to the end of the last line, in logical units; it includes any
    // centring offset, and for one bottom-aligned line it equals the box height.
    return s.LogicalHeight(y - box.top);
}
