/*
 * Builds one font at one device size from a FreeType face. The constructor gives the font its own
 * FreeType size object. It then computes metrics either from the face's vertical units (scalable
 * faces) or from a selected picture size, and finishes with the fields both kinds share. Glyphs
 * are loaded on first use, one byte at a time: the byte is mapped through code page 1251 to
 * Unicode, rendered at this font's size, and copied as 0..255 coverage. Pictures from a fixed size
 * are then emboldened and scaled here in software. Every sized FreeType call is preceded by
 * activating `m_size`, so the face is at this font's size when it runs.
 */
#include "RealizedFont.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "../core/Codepage.h"

namespace platform {

namespace {

constexpr int defaultCharacterHeight = 12;

int scaled(double units, double pixelsPerUnit) { return int(std::lround(units * pixelsPerUnit)); }

// The vertical extent that the window system gives a face: the OS/2 "Win" values when present.
struct VerticalUnits {
    double ascent = 0.8;
    double descent = 0.2;
    double unitsPerEm = 1.0;
    double externalLeading = 0;
    double averageWidth = 0;
};

VerticalUnits verticalUnits(FT_Face face)
{
    VerticalUnits v;
    if (!face)
        return v;
    // A zero units-per-em falls back to 2048, so the divisions by it below stay finite.
    v.unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
    v.ascent = face->ascender;
    v.descent = -face->descender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The Win values, with the OS/2 average width, replace the face's ascender and descender only
    // when the table is usable and its two values are not both zero.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        v.ascent = os2->usWinAscent;
        v.descent = os2->usWinDescent;
        v.averageWidth = os2->xAvgCharWidth;
    }
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // The gap is reduced by however much the Win extent exceeds the hhea extent, and floored at 0.
    // For example, Line_Gap 200 with a Win sum of 2300 and an hhea sum of 2200 gives 200 - 100 =
    // 100.
    if (hhea)
        v.externalLeading = std::max(0.0, double(hhea->Line_Gap) - ((v.ascent + v.descent) -
                                                                   (hhea->Ascender - hhea->Descender)));
    return v;
}

} // namespace

RealizedFont::RealizedFont(const FontFace& face, const LOGFONT& logFont, int deviceHeight, int deviceWidth)
    : m_face(face), m_monochrome(logFont.lfQuality == NONANTIALIASED_QUALITY)
{
    // If no size object can be made, the face is dropped. The font then takes the metrics-only
    // path and its glyphs stay empty.
    if (m_face.face && FT_New_Size(m_face.face, &m_size) != 0)
        m_size = nullptr;
    if (!m_size)
        m_face.face = nullptr;
    if (m_face.face && m_face.strike >= 0)
        ComputeStrikeMetrics();
    else
        ComputeMetrics(deviceHeight, deviceWidth);
    ComputeCommonMetrics(logFont);
}

RealizedFont::~RealizedFont()
{
    if (m_size)
        FT_Done_Size(m_size);
}

void RealizedFont::ComputeMetrics(int deviceHeight, int deviceWidth)
{
    const VerticalUnits v = verticalUnits(m_face.face);
    const double cellUnits = v.ascent + v.descent;
    TEXTMETRIC& tm = m_metrics;
    int em = 0;
    // A positive height is the cell height, and descent takes the remainder so the two sum to it
    // exactly. For example, ascent 1800, descent 500 and height 23 give 0.01 pixels per unit:
    // ascent 18, descent 5, em 2048 * 0.01 = 20.48, rounded to 20.
    if (deviceHeight > 0) {
        tm.tmAscent = scaled(v.ascent, deviceHeight / cellUnits);
        tm.tmDescent = deviceHeight - tm.tmAscent;
        em = std::max(1, scaled(v.unitsPerEm, deviceHeight / cellUnits));
    } else {
        // A negative height is the em itself; zero uses the default of 12.
        em = deviceHeight < 0 ? -deviceHeight : defaultCharacterHeight;
        tm.tmAscent = scaled(v.ascent, em / v.unitsPerEm);
        tm.tmDescent = scaled(v.descent, em / v.unitsPerEm);
    }
    const double pixelsPerUnit = em / v.unitsPerEm;
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // With the numbers above, the internal leading is 23 - 20 = 3.
    tm.tmInternalLeading = std::max(0, int(tm.tmHeight) - em);
    tm.tmExternalLeading = scaled(v.externalLeading, pixelsPerUnit);

    const double naturalAverage = v.averageWidth > 0 ? v.averageWidth * pixelsPerUnit : em * 0.5;
    // A nonzero width stretches the face horizontally so that its average width becomes
    // |deviceWidth|. The max(1, ...) keeps the divisor from being zero.
    const double widthScale = deviceWidth != 0 ? std::abs(deviceWidth) / std::max(1.0, naturalAverage) : 1.0;
    if (m_face.face) {
        FT_Activate_Size(m_size);
        // Sizes are 26.6 fixed point at 72 dpi, so one point is one pixel. The horizontal size
        // carries the width stretch.
        FT_Set_Char_Size(m_face.face, FT_F26Dot6(std::lround(em * widthScale * 64)), FT_F26Dot6(em * 64), 72, 72);
        // FreeType gives the underline position as negative below the baseline, so negating it
        // yields pixels below.
        const double underline = -m_face.face->underline_position * pixelsPerUnit;
        m_underlineOffset = std::max(1, int(std::lround(underline)));
        m_lineThickness = std::max(1, int(std::lround(m_face.face->underline_thickness * pixelsPerUnit)));
        tm.tmMaxCharWidth = scaled(m_face.face->max_advance_width, pixelsPerUnit * widthScale);
    } else {
        tm.tmMaxCharWidth = em;
    }
    tm.tmAveCharWidth = std::max(1, int(std::lround(naturalAverage * widthScale)));
}

// A size drawn as pictures keeps the size's own measures: the cell the pictures were drawn in,
// and a character height that is the ascent, as the classic bitmap faces have it.
void RealizedFont::ComputeStrikeMetrics()
{
    TEXTMETRIC& tm = m_metrics;
    FT_Face face = m_face.face;
    FT_Activate_Size(m_size);
    FT_Select_Size(face, m_face.strike);
    const FT_Size_Metrics& size = face->size->metrics;
    const double scale = m_face.strikeScale;
    // The size metrics are 26.6 fixed point; the fraction is dropped before the strike scale is
    // applied.
    tm.tmAscent = int(std::lround(double(size.ascender >> 6) * scale));
    tm.tmDescent = int(std::lround(double(-size.descender >> 6) * scale));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = tm.tmDescent;
    tm.tmExternalLeading = 0;
    int widest = 0;
    // Loads every glyph from 0x20 to 0xFF to find the widest advance. This relies on the size
    // having been selected just above.
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        widest = std::max(widest, GlyphOf(static_cast<unsigned char>(byte)).advance);
    tm.tmMaxCharWidth = widest;
    tm.tmAveCharWidth = std::max(1, GlyphOf('x').advance);
    m_underlineOffset = std::max(1, int(std::lround(scale)));
    m_lineThickness = std::max(1, int(std::lround(scale)));
}

void RealizedFont::ComputeCommonMetrics(const LOGFONT& logFont)
{
    TEXTMETRIC& tm = m_metrics;
    // For example, an ascent of 18 places strike-out 6 pixels above the baseline.
    m_strikeOutOffset = std::max(1, int(tm.tmAscent) / 3);
    // A bold picture's advance has its extra pixel already.
    if (m_face.syntheticBold && m_face.strike < 0)
        tm.tmAveCharWidth += 1, tm.tmMaxCharWidth += 1;
    // A zero weight is reported as normal, and DEFAULT_CHARSET is reported as ANSI further down.
    tm.tmWeight = logFont.lfWeight ? logFont.lfWeight : FW_NORMAL;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = logFont.lfItalic ? 1 : 0;
    tm.tmUnderlined = logFont.lfUnderline ? 1 : 0;
    tm.tmStruckOut = logFont.lfStrikeOut ? 1 : 0;
    const bool fixedPitch = m_face.face && FT_IS_FIXED_WIDTH(m_face.face);
    // The low bit set means a variable pitch; 0x06 says vector and TrueType.
    tm.tmPitchAndFamily = BYTE((logFont.lfPitchAndFamily & 0xF0) | 0x06 | (fixedPitch ? 0 : 1));
    tm.tmCharSet = logFont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logFont.lfCharSet;
}

void RealizedFont::Load(unsigned char byte)
{
    // The byte is marked loaded before anything can fail. A failed load therefore leaves an empty
    // glyph with zero advance and is not retried.
    m_loaded[byte] = true;
    Glyph& glyph = m_glyphs[byte];
    const uint32_t codePoint = Cp1251ToUnicode(byte);
    // Control characters and the undefined byte take no room and show nothing.
    if (!m_face.face || codePoint < 0x20)
        return;
    FT_Face face = m_face.face;
    FT_Activate_Size(m_size);
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    const bool strike = m_face.strike >= 0;
    FT_Int32 flags = m_monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT;
    // Synthetic styles on outline faces skip embedded bitmaps, so the slant and emboldening below
    // act on outlines.
    if ((m_face.syntheticBold || m_face.syntheticItalic) && !strike)
        flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, index, flags) != 0)
        return;
    FT_GlyphSlot slot = face->glyph;
    if (m_face.syntheticItalic)
        FT_GlyphSlot_Oblique(slot);
    if (m_face.syntheticBold && !strike)
        FT_GlyphSlot_Embolden(slot);
    // The 26.6 advance is rounded to whole pixels: 7.5 px (480) becomes (480 + 32) >> 6 = 8.
    glyph.advance = int((slot->advance.x + 32) >> 6);
    // If rendering fails, the glyph keeps its advance but has no picture.
    if (FT_Render_Glyph(slot, m_monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.height));
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        uint8_t* out = glyph.coverage.data() + std::size_t(y) * std::size_t(glyph.width);
        for (int x = 0; x < glyph.width; ++x)
            out[x] = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : row[x];
    }
    // Emboldening comes before scaling, so the added pixel column is scaled along with the
    // picture.
    if (strike && m_face.syntheticBold)
        Embolden(glyph);
    if (strike && m_face.strikeScale != 1.0)
        Scale(glyph, m_face.strikeScale);
}

// A picture drawn for another size: every pixel of the new picture takes the coverage of the
// part of the old one it stands for, so lines keep their weight as grey where they fall between
// pixels.
void RealizedFont::Scale(Glyph& glyph, double scale)
{
    // The new size rounds up: width 5 at scale 1.5 becomes 8.
    const int width = int(std::ceil(glyph.width * scale));
    const int height = int(std::ceil(glyph.height * scale));
    std::vector<uint8_t> coverage(std::size_t(width) * std::size_t(height), 0);
    const auto source = [&](int x, int y) -> double {
        return x < glyph.width && y < glyph.height ? glyph.coverage[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)] : 0;
    };
    for (int y = 0; y < height; ++y) {
        // Destination pixel y covers source rows from y/scale to (y+1)/scale, split into per-row
        // overlaps h; columns are split into overlaps w the same way.
        const double top = y / scale, bottom = (y + 1) / scale;
        for (int x = 0; x < width; ++x) {
            const double left = x / scale, right = (x + 1) / scale;
            double sum = 0;
            for (int sy = int(top); sy < int(std::ceil(bottom)); ++sy) {
                const double h = std::min(bottom, sy + 1.0) - std::max(top, double(sy));
                for (int sx = int(left); sx < int(std::ceil(right)); ++sx) {
                    const double w = std::min(right, sx + 1.0) - std::max(left, double(sx));
                    // The `source` lambda reads 0 past the old edge, since the rounded-up size can
                    // reach beyond it.
                    sum += source(sx, sy) * w * h;
                }
            }
            coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                uint8_t(std::clamp<long>(std::lround(sum * scale * scale), 0, 255));
        }
    }
    // Offsets and advance are scaled and rounded, so the pen placement matches the resized
    // picture.
    glyph.left = int(std::lround(glyph.left * scale));
    glyph.top = int(std::lround(glyph.top * scale));
    glyph.width = width;
    glyph.height = height;
    glyph.coverage = std::move(coverage);
    glyph.advance = int(std::lround(glyph.advance * scale));
}

// A picture is made bold as the window system made its bitmap faces bold: every row is drawn
// again one pixel to the right, and the character takes one pixel more.
void RealizedFont::Embolden(Glyph& glyph)
{
    const int width = glyph.width + 1;
    std::vector<uint8_t> coverage(std::size_t(width) * std::size_t(glyph.height), 0);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            const uint8_t ink = glyph.coverage[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)];
            uint8_t* out = coverage.data() + std::size_t(y) * std::size_t(width) + std::size_t(x);
            // Each source pixel is written to its own column and the next one. Taking the max
            // keeps overlapping ink within 255.
            out[0] = std::max(out[0], ink);
            out[1] = std::max(out[1], ink);
        }
    glyph.width = width;
    glyph.coverage = std::move(coverage);
    glyph.advance += 1;
}

} // namespace platform
