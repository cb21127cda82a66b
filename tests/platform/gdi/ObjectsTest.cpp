/*
 * Tests the GDI object layer: how font and pen wrappers find their handles and survive deletion
 * while selected, how stock objects and system colours report their defaults, how the font engine
 * picks and shares realized faces, and how heights and point sizes become metrics. Most tests draw
 * on a small Canvas and read the result back through InkCount or At. Fonts are realized through
 * FontEngine::Instance, which hands back shared RealizedFont references.
 */
#include <cstddef>
#include <memory>

#include <gtest/gtest.h>

#include "Canvas.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/SysColors.h"

namespace {

TEST(GdiObjects, FontDeletedWhileSelectedKeepsDrawingAndDiesWhenDeselected)
{
    Canvas canvas(80, 30);
    auto font = std::make_unique<CFont>();
    const LOGFONT lf = platform::MakeLogFont(-12, "Arial");
    ASSERT_TRUE(font->CreateFontIndirect(&lf));
    const HFONT handle = *font;
    CFont* old = canvas.dc.SelectObject(font.get());
    // Resetting the pointer destroys the wrapper while its font is still selected into canvas.dc;
    // the text drawn next must still leave ink, so the selected font outlives its wrapper.
    font.reset();
    EXPECT_TRUE(canvas.dc.TextOut(2, 2, CString("Hi")));
    EXPECT_GT(canvas.InkCount(), 0);

    // Taken out again, it is still there to be asked about...
    CFont* taken = canvas.dc.SelectObject(old);
    // SelectObject still hands back a wrapper for the previous font, even though the CFont that
    // created it has been destroyed.
    ASSERT_NE(taken, nullptr);
    LOGFONT back;
    // GetLogFont returns the number of bytes it filled, here the whole 60-byte LOGFONT checked in
    // the layout test.
    EXPECT_EQ(taken->GetLogFont(&back), int(sizeof(LOGFONT)));
    EXPECT_EQ(back.lfHeight, -12);
    // ...until the next font comes out; then its handle names nothing.
    canvas.dc.SelectStockObject(ANSI_VAR_FONT);
    // The handle saved before the reset lets the lookup be checked without touching the destroyed
    // wrapper.
    EXPECT_EQ(CGdiObject::FromHandle(handle), nullptr);
}

TEST(GdiObjects, HandlesFindTheirWrappersOfTheRightKindOnly)
{
    CFont font;
    const LOGFONT lf = platform::MessageFontDescription();
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    // FromHandle returns the very wrapper object, and a lookup of the wrong kind, a pen here,
    // gives null for the same handle.
    EXPECT_EQ(CFont::FromHandle(font), &font);
    EXPECT_EQ(CPen::FromHandle(font), nullptr);
    EXPECT_FALSE(font.CreateFontIndirect(&lf)); // a wrapper holds one object
    const HFONT handle = font;
    EXPECT_TRUE(font.DeleteObject());
    // After DeleteObject the handle resolves to no wrapper, and the wrapper itself holds a null
    // handle.
    EXPECT_EQ(CGdiObject::FromHandle(handle), nullptr);
    EXPECT_EQ(font.GetSafeHandle(), nullptr);
}

TEST(GdiObjects, StockObjectsDescribeThemselves)
{
    LOGPEN pen;
    // GetObject returns the bytes written, so a positive result means the LOGPEN was filled.
    ASSERT_GT(GetObject(GetStockObject(BLACK_PEN), sizeof pen, &pen), 0);
    EXPECT_EQ(pen.lopnStyle, UINT(PS_SOLID));
    EXPECT_EQ(pen.lopnColor, RGB(0, 0, 0));
    LOGBRUSH brush;
    ASSERT_GT(GetObject(GetStockObject(NULL_BRUSH), sizeof brush, &brush), 0);
    EXPECT_EQ(brush.lbStyle, BS_NULL);
    LOGFONT font;
    ASSERT_GT(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font), 0);
    EXPECT_EQ(font.lfHeight, -11);
    // 99 is not a stock index, so no object comes back.
    EXPECT_EQ(GetStockObject(99), nullptr);
    // Deleting a stock object reports success but leaves it registered; the next lookup still
    // finds it.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_NE(CGdiObject::FromHandle(GetStockObject(WHITE_BRUSH)), nullptr);

    // A plain wrapper of a stock font does not stand in for the font itself.
    CGdiObject plain;
    ASSERT_TRUE(plain.CreateStockObject(ANSI_VAR_FONT));
    // Created through a plain CGdiObject, the stock font still resolves as a font, and deleting
    // the plain wrapper leaves the stock object in place.
    EXPECT_NE(CFont::FromHandle(plain.m_hObject), nullptr);
    plain.DeleteObject();
    EXPECT_NE(CGdiObject::FromHandle(GetStockObject(ANSI_VAR_FONT)), nullptr);
}

TEST(GdiObjects, FontDescriptionKeepsItsStoredLayout)
{
    // These offsets pin a packed layout: five 4-byte fields end at 20, eight single bytes fill 20
    // to 27, and the 32-byte face name runs from 28 to 60.
    EXPECT_EQ(sizeof(LOGFONT), 60u);
    EXPECT_EQ(offsetof(LOGFONT, lfWeight), 16u);
    EXPECT_EQ(offsetof(LOGFONT, lfItalic), 20u);
    EXPECT_EQ(offsetof(LOGFONT, lfPitchAndFamily), 27u);
    EXPECT_EQ(offsetof(LOGFONT, lfFaceName), 28u);
    const LOGFONT message = platform::MessageFontDescription();
    EXPECT_EQ(message.lfHeight, -11);
    EXPECT_STREQ(message.lfFaceName, "MS Sans Serif");
}

TEST(SystemColours, HaveTheClassicDefaultsAtTheirIndices)
{
    const struct {
        int index;
        int number;
        COLORREF colour;
    } cases[] = {
        {COLOR_WINDOW, 5, 0xFFFFFF},         {COLOR_WINDOWTEXT, 8, 0x000000},  {COLOR_HIGHLIGHT, 13, 0x800000},
        {COLOR_HIGHLIGHTTEXT, 14, 0xFFFFFF}, {COLOR_BTNFACE, 15, 0xC0C0C0},    {COLOR_BTNSHADOW, 16, 0x808080},
        {COLOR_GRAYTEXT, 17, 0x808080},      {COLOR_BTNHIGHLIGHT, 20, 0xFFFFFF}, {COLOR_3DDKSHADOW, 21, 0x000000},
        {COLOR_INFOTEXT, 23, 0x000000},      {COLOR_INFOBK, 24, 0xE1FFFF},     {COLOR_ACTIVECAPTION, 2, 0x800000},
    };
    for (const auto& c : cases) {
        // Checking each constant's number apart from its colour makes a renumbered constant fail
        // here, not as a wrong colour.
        EXPECT_EQ(c.index, c.number);
        EXPECT_EQ(GetSysColor(c.index), c.colour) << "index " << c.index;
    }
    // Indices outside the table yield 0 instead of failing.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(1000), 0u);
}

TEST(SystemColours, BrushesPaintTheCurrentValue)
{
    Canvas canvas(4, 4);
    const HBRUSH brush = GetSysColorBrush(COLOR_INFOBK);
    // Each index has one brush handle, returned again on every call.
    EXPECT_EQ(brush, GetSysColorBrush(COLOR_INFOBK));
    // The colour changes after the brush was fetched, yet the fill shows the new value, so the
    // brush reads the colour when it paints.
    platform::SetSysColorValue(COLOR_INFOBK, RGB(10, 20, 30));
    const CRect all(0, 0, 4, 4);
    canvas.dc.FillRect(&all, CBrush::FromHandle(brush));
    // Resetting before the checks keeps a failed expectation from leaving the altered colour to
    // later tests; the canvas already holds the painted pixels.
    platform::ResetSysColors();
    EXPECT_EQ(canvas.At(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), 0xE1FFFFu);
}

TEST(Fonts, FaceNamesMapToTheirKindOfFace)
{
    const struct {
        const char* name;
        const char* family;
    } cases[] = {
        {"MS Sans Serif", "MS Sans Serif"}, {"MS Shell Dlg", "DejaVu Sans"},   {"Tahoma", "DejaVu Sans"},
        {"Arial", "DejaVu Sans"},         {"Times New Roman", "DejaVu Serif"}, {"Courier New", "DejaVu Sans Mono"},
        {"", "DejaVu Sans"},
    };
    for (const auto& c : cases) {
        const LOGFONT lf = platform::MakeLogFont(-12, c.name);
        // Faces other than the classic dialog face fall to one of three DejaVu families by kind,
        // and an empty name takes the sans face.
        EXPECT_EQ(platform::FontEngine::Instance().Realize(lf, -12, 0).Family(), c.family) << c.name;
    }
}

// The classic dialog face is drawn as pictures at three sizes; at those it is used as drawn, bold
// made by doubling each picture; any other size scales the nearest, and slanted text takes the
// scalable stand-in.
TEST(Fonts, TheClassicDialogFaceServesItsOwnSizes)
{
    // For example, -11 and 13 both give a 13-pixel cell, as character height and as cell height;
    // -12 scales the nearest picture to 14; -32 gives 40, twice the 20 of -16.
    const struct {
        int height;
        int weight;
        BYTE italic;
        const char* family;
        int cellHeight;
    } cases[] = {
        {-11, FW_NORMAL, 0, "MS Sans Serif", 13}, {13, FW_NORMAL, 0, "MS Sans Serif", 13},
        {-13, FW_NORMAL, 0, "MS Sans Serif", 16}, {-16, FW_NORMAL, 0, "MS Sans Serif", 20},
        {-11, FW_BOLD, 0, "MS Sans Serif", 13},   {-12, FW_NORMAL, 0, "MS Sans Serif", 14},
        {-32, FW_NORMAL, 0, "MS Sans Serif", 40},
        {-11, FW_NORMAL, 1, "DejaVu Sans", 13},
    };
    for (const auto& c : cases) {
        LOGFONT lf = platform::MakeLogFont(c.height, "MS Sans Serif", c.weight);
        lf.lfItalic = c.italic;
        platform::RealizedFont& font = platform::FontEngine::Instance().Realize(lf, c.height, 0);
        EXPECT_EQ(font.Family(), c.family) << c.height << ' ' << c.weight << ' ' << int(c.italic);
        EXPECT_EQ(font.Metrics().tmHeight, c.cellHeight) << c.height << ' ' << c.weight << ' ' << int(c.italic);
    }
    LOGFONT regular = platform::MakeLogFont(-11, "MS Sans Serif");
    LOGFONT bold = platform::MakeLogFont(-11, "MS Sans Serif", FW_BOLD);
    // Bold made by doubling each picture widens every glyph by one pixel, so 'H' advances one
    // more.
    EXPECT_EQ(platform::FontEngine::Instance().Realize(bold, -11, 0).Advance('H'),
              platform::FontEngine::Instance().Realize(regular, -11, 0).Advance('H') + 1);
    // Twice the size is twice as wide, so a line breaks where it broke at the size drawn.
    LOGFONT drawn = platform::MakeLogFont(-16, "MS Sans Serif");
    LOGFONT doubled = platform::MakeLogFont(-32, "MS Sans Serif");
    for (const char c : {'H', 'i', 'W', '0'})
        EXPECT_EQ(platform::FontEngine::Instance().Realize(doubled, -32, 0).Advance(c),
                  2 * platform::FontEngine::Instance().Realize(drawn, -16, 0).Advance(c))
            << c;
}

TEST(Fonts, RealizedFontsAreSharedPerFaceSizeAndStyle)
{
    platform::FontEngine& engine = platform::FontEngine::Instance();
    const LOGFONT plain = platform::MakeLogFont(-11, "Arial");
    platform::RealizedFont& font = engine.Realize(plain, -11, 0);
    // Realize caches by face, size and style: the same arguments return the same object, and
    // glyphs are cached per character.
    EXPECT_EQ(&engine.Realize(plain, -11, 0), &font);
    EXPECT_EQ(&font.GlyphOf('A'), &font.GlyphOf('A'));
    EXPECT_NE(&engine.Realize(plain, -12, 0), &font);
    LOGFONT bold = plain, italic = plain;
    bold.lfWeight = FW_BOLD;
    italic.lfItalic = 1;
    EXPECT_NE(&engine.Realize(bold, -11, 0), &font);
    EXPECT_NE(&engine.Realize(italic, -11, 0), &font);
    EXPECT_NE(&engine.Realize(bold, -11, 0), &engine.Realize(italic, -11, 0));
}

TEST(Fonts, HeightSignSelectsCharacterOrCellHeight)
{
    Canvas canvas(10, 10);
    TEXTMETRIC tm;
    CFont character, cell;
    LOGFONT lf = platform::MakeLogFont(-20, "Arial");
    character.CreateFontIndirect(&lf);
    // A positive height asks for the cell height, so 20 becomes tmHeight; the negative one gives a
    // character height, tmHeight less internal leading.
    lf.lfHeight = 20;
    cell.CreateFontIndirect(&lf);

    canvas.dc.SelectObject(&character);
    canvas.dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    canvas.dc.SelectObject(&cell);
    canvas.dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, 20);
    // Selecting a stock font back means the dc holds neither local font when they are destroyed.
    canvas.dc.SelectStockObject(SYSTEM_FONT);
}

TEST(Fonts, BoldWeightInksMore)
{
    auto inkOf = [](int weight) {
        Canvas canvas(120, 30);
        CFont font;
        const LOGFONT lf = platform::MakeLogFont(-12, "MS Sans Serif", weight);
        font.CreateFontIndirect(&lf);
        canvas.dc.SelectObject(&font);
        canvas.dc.TextOut(2, 2, CString("Weight test"));
        canvas.dc.SelectStockObject(SYSTEM_FONT);
        return canvas.InkCount();
    };
    const int normal = inkOf(FW_NORMAL);
    // Both heavier weights need over a tenth more ink; with integer division, a normal count of
    // 200 sets the bar at 220.
    EXPECT_GT(inkOf(FW_BOLD), normal * 11 / 10);
    EXPECT_GT(inkOf(FW_SEMIBOLD), normal * 11 / 10);
}

TEST(Fonts, PointSizesFollowTheContextResolution)
{
    CFont screenFont;
    ASSERT_TRUE(screenFont.CreatePointFont(80, "MS Sans Serif"));
    LOGFONT lf;
    screenFont.GetLogFont(&lf);
    // 80 is in tenths of a point, so 8 points become 11 pixels on the screen context.
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");

    platform::Surface page(100, 100);
    CDC printer;
    // The page is attached as a printer at 300 per inch, and there 8 points give 8 * 300 / 72 =
    // 33.3, stored as -33.
    printer.AttachPrinterSurface(&page, 300);
    CFont printerFont;
    ASSERT_TRUE(printerFont.CreatePointFont(80, "Times New Roman", &printer));
    printerFont.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -33);
}

} // namespace
