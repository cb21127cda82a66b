// Drawing on surfaces at a scale: logical coordinates mapped to device pixels with shared edges,
// text laid out at the logical size and drawn sharp at the scaled one, pictures scaled cleanly,
// and the scale written into PNG files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "Canvas.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceScale.h"
#include "platform/gdi/Png.h"

using platform::DeviceScale;

namespace {

// A canvas of a logical size at a scale.
struct ScaledCanvas {
    platform::Surface surface;
    CDC dc;

    ScaledCanvas(int width, int height, DeviceScale scale)
    {
        surface.ResizeLogical(CSize(width, height), scale, 0x00FFFFFF);
        surface.dirty.Clear();
        dc.AttachSurface(&surface);
    }
    uint32_t At(int x, int y) const { return surface.Row(y)[x]; }
};

const DeviceScale kScales[] = {DeviceScale::FromQuarters(4), DeviceScale::FromQuarters(5),
                               DeviceScale::FromQuarters(6), DeviceScale::FromQuarters(7),
                               DeviceScale::FromQuarters(8), DeviceScale::FromQuarters(12)};

LOGFONT Face(const char* name, int height, int weight = FW_NORMAL)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", name);
    return lf;
}

} // namespace

TEST(DeviceScale, MapsEdgesByOneRoundingAndTellsWholeDistances)
{
    struct Case {
        double factor;
        int quarters;
        std::vector<std::pair<int, int>> edges; // logical, device
        int wholeStep;                          // the least logical distance that is whole
    };
    const Case cases[] = {
        {1.0, 4, {{0, 0}, {1, 1}, {19, 19}, {-3, -3}}, 1},
        {1.25, 5, {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 5}, {19, 24}, {-1, -1}, {-2, -2}}, 4},
        {1.5, 6, {{0, 0}, {1, 2}, {2, 3}, {3, 5}, {19, 29}, {-1, -1}}, 2},
        {2.0, 8, {{0, 0}, {1, 2}, {19, 38}, {-3, -6}}, 1},
        {1.6, 6, {{4, 6}}, 2},   // rounded to the nearest quarter
        {9.0, 12, {{1, 3}}, 1},  // at most three
        {0.5, 4, {{7, 7}}, 1},   // at least one
    };
    for (const Case& c : cases) {
        const DeviceScale scale = DeviceScale::FromFactor(c.factor);
        EXPECT_EQ(scale.Quarters(), c.quarters) << c.factor;
        for (const auto& [logical, device] : c.edges) {
            EXPECT_EQ(scale.Map(logical), device) << c.factor << " at " << logical;
            // A device pixel lies in the logical pixel whose mapped edges hold it.
            for (int d = scale.Map(logical); d < scale.Map(logical + 1); ++d)
                EXPECT_EQ(scale.Unmap(d), logical) << c.factor << " device " << d;
        }
        for (int distance = 1; distance <= 8; ++distance)
            EXPECT_EQ(scale.WholeDistance(distance), distance % c.wholeStep == 0) << c.factor << " by " << distance;
    }
}

TEST(DrawingAtScale, NeighbouringCellsShareTheirEdgesAndEveryGridLineShowsOnce)
{
    // Cells of 19 x 19 with a one-pixel line at the right and bottom of each, as the grid has.
    constexpr int kCell = 19, kCells = 7;
    for (DeviceScale scale : kScales) {
        ScaledCanvas canvas(kCell * kCells, kCell * kCells, scale);
        for (int row = 0; row < kCells; ++row)
            for (int col = 0; col < kCells; ++col) {
                const CRect cell(col * kCell, row * kCell, (col + 1) * kCell, (row + 1) * kCell);
                canvas.dc.FillSolidRect(&cell, (row + col) % 2 ? RGB(255, 0, 0) : RGB(0, 0, 255));
            }
        CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
        canvas.dc.SelectObject(&pen);
        for (int k = 1; k <= kCells; ++k) {
            canvas.dc.MoveTo(k * kCell - 1, 0);
            canvas.dc.LineTo(k * kCell - 1, kCell * kCells);
            canvas.dc.MoveTo(0, k * kCell - 1);
            canvas.dc.LineTo(kCell * kCells, k * kCell - 1);
        }
        // Along a row and a column through the cells: every device pixel belongs to exactly one
        // logical pixel, and shows the colour that logical pixel has.
        const int across = scale.Map(kCell / 2);
        for (int d = 0; d < canvas.surface.width; ++d) {
            const int x = scale.Unmap(d);
            const uint32_t want = (x % kCell == kCell - 1) ? 0x0000FF00u : ((x / kCell) % 2 ? 0x00FF0000u : 0x000000FFu);
            ASSERT_EQ(canvas.At(d, across), want) << scale.Factor() << " column " << d;
            ASSERT_EQ(canvas.At(across, d), want) << scale.Factor() << " row " << d;
        }
        // Each line is as wide as its logical pixel maps, one or more device pixels, never none.
        std::set<int> widths;
        for (int k = 1; k <= kCells; ++k)
            widths.insert(scale.Map(k * kCell) - scale.Map(k * kCell - 1));
        EXPECT_GE(*widths.begin(), 1);
    }
}

TEST(DrawingAtScale, PixelsAndShapesLandOnTheirLogicalPixels)
{
    const DeviceScale scale = DeviceScale::FromQuarters(6);
    ScaledCanvas canvas(20, 20, scale);
    canvas.dc.SetPixel(3, 5, RGB(0, 0, 0));
    EXPECT_EQ(canvas.dc.GetPixel(3, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.dc.GetPixel(4, 5), RGB(255, 255, 255));
    for (int y = scale.Map(5); y < scale.Map(6); ++y)
        for (int x = scale.Map(3); x < scale.Map(4); ++x)
            EXPECT_EQ(canvas.At(x, y), 0u);
    EXPECT_EQ(canvas.At(scale.Map(4), scale.Map(5)), 0x00FFFFFFu);
    // A filled triangle covers the device pixels of its logical outline, at the device's fineness.
    const POINT triangle[] = {{0, 10}, {10, 10}, {0, 20}};
    CBrush brush(RGB(0, 0, 0));
    canvas.dc.SelectObject(&brush);
    canvas.dc.SelectStockObject(NULL_PEN);
    canvas.dc.Polygon(triangle, 3);
    EXPECT_EQ(canvas.At(1, scale.Map(10) + 1), 0u);
    EXPECT_EQ(canvas.At(scale.Map(10) - 2, scale.Map(20) - 2), 0x00FFFFFFu);
}

TEST(TextAtScale, MeasuresAsAtScaleOneAndDrawsAtTheScaledSizeNotAsBlownUpPixels)
{
    for (const char* face : {"MS Sans Serif", "Arial"}) {
        const LOGFONT lf = Face(face, -11);
        CFont font;
        font.CreateFontIndirect(&lf);
        Canvas plain(120, 30);
        plain.dc.SelectObject(&font);
        plain.dc.SetBkMode(TRANSPARENT);
        plain.dc.TextOut(4, 4, "Sign treaty", 11);
        TEXTMETRIC plainMetrics;
        plain.dc.GetTextMetrics(&plainMetrics);
        const CSize plainExtent = plain.dc.GetTextExtent("Sign treaty", 11);

        ScaledCanvas scaled(120, 30, DeviceScale::FromQuarters(8));
        scaled.dc.SelectObject(&font);
        scaled.dc.SetBkMode(TRANSPARENT);
        scaled.dc.TextOut(4, 4, "Sign treaty", 11);
        TEXTMETRIC scaledMetrics;
        scaled.dc.GetTextMetrics(&scaledMetrics);
        EXPECT_EQ(scaledMetrics.tmHeight, plainMetrics.tmHeight) << face;
        EXPECT_EQ(scaledMetrics.tmAveCharWidth, plainMetrics.tmAveCharWidth) << face;
        EXPECT_EQ(scaled.dc.GetTextExtent("Sign treaty", 11), plainExtent) << face;

        // The ink covers about the same logical area...
        const std::optional<CRect> plainInk = plain.Ink();
        std::optional<CRect> scaledInk;
        int blocksWithEdges = 0;
        for (int y = 0; y + 1 < scaled.surface.height; y += 2)
            for (int x = 0; x + 1 < scaled.surface.width; x += 2) {
                const uint32_t a = scaled.At(x, y), b = scaled.At(x + 1, y), c = scaled.At(x, y + 1), d = scaled.At(x + 1, y + 1);
                if (a != b || a != c || a != d)
                    ++blocksWithEdges;
                for (const auto& [px, py] : {std::pair{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}})
                    if (scaled.At(px, py) != 0x00FFFFFFu) {
                        const CRect dot(px, py, px + 1, py + 1);
                        scaledInk = scaledInk ? (scaledInk->UnionRect(*scaledInk, dot), *scaledInk) : dot;
                    }
            }
        ASSERT_TRUE(plainInk && scaledInk) << face;
        EXPECT_NEAR(scaledInk->Width(), 2 * plainInk->Width(), 6) << face;
        EXPECT_NEAR(scaledInk->left, 2 * plainInk->left, 2) << face;
        // ...but its edges fall inside the 2 x 2 blocks of logical pixels: it was drawn at the
        // scaled size, not made of doubled pixels.
        EXPECT_GT(blocksWithEdges, 20) << face;
    }
}

TEST(TextAtScale, TheClassicDialogFaceDrawsBoldTextHeavierThanRegular)
{
    // Where the dialog face has no pictures of the scaled size its scalable companion draws, in
    // the weight asked for.
    int ink[2] = {0, 0};
    for (int bold = 0; bold < 2; ++bold) {
        const LOGFONT lf = Face("MS Sans Serif", -11, bold ? FW_BOLD : FW_NORMAL);
        CFont font;
        font.CreateFontIndirect(&lf);
        ScaledCanvas scaled(120, 30, DeviceScale::FromQuarters(8));
        scaled.dc.SelectObject(&font);
        scaled.dc.TextOut(4, 4, "Sign treaty", 11);
        for (uint32_t pixel : scaled.surface.pixels)
            ink[bold] += int(255 - (pixel & 0xFF));
    }
    EXPECT_GT(ink[1], ink[0] * 5 / 4);
}

TEST(PicturesAtScale, ABitmapIsScaledCleanlyAndAMaskStaysAMask)
{
    // A checkerboard of 1 x 1 logical pixels, drawn at scale one.
    platform::Surface checker(4, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            checker.Row(y)[x] = (x + y) % 2 ? 0x00FFFFFFu : 0;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromSurface(checker));
    EXPECT_EQ(bitmap.GetSize(), CSize(4, 4));
    struct Case {
        int quarters;
        DWORD rop;
        bool greys; // some pixel between black and white
    };
    const Case cases[] = {{8, SRCCOPY, false}, {6, SRCCOPY, true}, {6, SRCAND, false}, {5, SRCPAINT, false}};
    for (const Case& c : cases) {
        const DeviceScale scale = DeviceScale::FromQuarters(c.quarters);
        ScaledCanvas canvas(8, 8, scale);
        canvas.dc.FillSolidRect(CRect(0, 0, 8, 8), c.rop == SRCPAINT ? RGB(0, 0, 0) : RGB(255, 255, 255));
        CDC memory;
        memory.CreateCompatibleDC(&canvas.dc);
        memory.SelectObject(&bitmap);
        canvas.dc.BitBlt(2, 2, 4, 4, &memory, 0, 0, c.rop);
        bool greys = false;
        for (uint32_t pixel : canvas.surface.pixels)
            greys |= pixel != 0 && pixel != 0x00FFFFFFu;
        EXPECT_EQ(greys, c.greys) << c.quarters << " " << c.rop;
        // At whole scales each logical pixel is a block of its own colour.
        if (scale.IsWhole()) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(canvas.At(scale.Map(2 + x) + 1, scale.Map(2 + y) + 1), checker.Row(y)[x]);
        }
    }
}

TEST(PicturesAtScale, ADoubleBufferedPaintLandsWhereADirectPaintDoes)
{
    // A paint of a clip box through a bitmap made for it, at a fractional scale and an odd
    // offset, copies back exactly what drawing on the window gives.
    const DeviceScale scale = DeviceScale::FromQuarters(5);
    auto paint = [](CDC& dc) {
        for (int x = 0; x < 60; x += 7)
            dc.FillSolidRect(x, 0, 1, 40, RGB(0, 128, 0));
        dc.FillSolidRect(11, 13, 23, 9, RGB(200, 0, 0));
    };
    ScaledCanvas direct(60, 40, scale);
    paint(direct.dc);
    ScaledCanvas buffered(60, 40, scale);
    const CRect clip(9, 5, 45, 33);
    buffered.dc.IntersectClipRect(&clip);
    CDC memory;
    CBitmap bitmap;
    ASSERT_TRUE(memory.CreateCompatibleDC(&buffered.dc));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&buffered.dc, clip.Width(), clip.Height()));
    EXPECT_EQ(bitmap.GetSize(), clip.Size());
    memory.SelectObject(&bitmap);
    memory.SetWindowOrg(clip.left, clip.top);
    memory.FillSolidRect(&clip, RGB(255, 255, 255));
    paint(memory);
    buffered.dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memory, clip.left, clip.top, SRCCOPY);
    const CRect device = scale.Map(clip);
    for (int y = device.top; y < device.bottom; ++y)
        for (int x = device.left; x < device.right; ++x)
            ASSERT_EQ(buffered.At(x, y), direct.At(x, y)) << x << "," << y;
}

TEST(PicturesAtScale, APngSaysItsScaleInItsDensity)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (int quarters : {4, 6, 8}) {
        platform::Surface picture;
        picture.ResizeLogical(CSize(10, 5), DeviceScale::FromQuarters(quarters));
        const std::string path = (folder / ("scaled-" + std::to_string(quarters) + ".png")).string();
        ASSERT_TRUE(platform::WritePng(picture, path.c_str()));
        platform::Surface read;
        ASSERT_TRUE(platform::ReadPng(path.c_str(), read));
        EXPECT_EQ(read.width, picture.width);
        EXPECT_EQ(read.scale.Quarters(), quarters);
        std::filesystem::remove(path);
    }
}
