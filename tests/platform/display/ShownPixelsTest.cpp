#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/ShownPixels.h"

using platform::ShownPixels;

namespace {

// A copy of a window whose every pixel tells where it is: 100 * row + column.
ShownPixels Numbered(CSize size)
{
    ShownPixels shown;
    shown.Resize(size);
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            shown.Row(y)[x] = uint32_t(100 * y + x);
    return shown;
}

} // namespace

// The copy follows the server's copies within the window, whichever way they go: each pixel of
// the target comes from `by` back, even where source and target overlap, and nothing else moves.
TEST(ShownPixels, CopiesWithinTheWindowMoveEachPixelByTheirOffset)
{
    const CSize size(12, 10);
    struct Case {
        const char* what;
        CRect to;
        CSize by;
    } cases[] = {
        {"a scroll down by three rows (the rows move down)", {0, 3, 12, 10}, {0, 3}},
        {"a scroll up by three rows", {0, 0, 12, 7}, {0, -3}},
        {"a scroll by one row, overlapping all but one", {2, 1, 10, 10}, {0, 1}},
        {"a scroll right by four columns", {4, 0, 12, 10}, {4, 0}},
        {"a scroll left by four columns", {0, 2, 8, 8}, {-4, 0}},
        {"both ways at once", {3, 2, 12, 10}, {3, 2}},
        {"back both ways", {0, 0, 9, 8}, {-3, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShownPixels before = Numbered(size);
        ShownPixels shown = before;
        shown.Copy(c.to, c.by);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                const bool inside = c.to.PtInRect(CPoint(x, y));
                const uint32_t expected = inside ? before.Row(y - c.by.cy)[x - c.by.cx] : before.Row(y)[x];
                ASSERT_EQ(shown.Row(y)[x], expected) << "at " << x << "," << y;
            }
    }
}

// What is to be sent of an area is the smallest rectangle that holds every changed pixel, and
// the copy holds the new picture there afterwards; a picture drawn again the same sends nothing.
TEST(ShownPixels, OnlyTheRectangleOfTheChangedPixelsIsSentAndNoted)
{
    const CSize size(20, 12);
    const CRect area(2, 1, 18, 11);
    struct Case {
        const char* what;
        std::vector<CPoint> changed; // points of the window that the new picture changes
        CRect sent;
    } cases[] = {
        {"nothing changed", {}, {}},
        {"one pixel", {{7, 5}}, {7, 5, 8, 6}},
        {"the area's corners", {{2, 1}, {17, 10}}, {2, 1, 18, 11}},
        {"a pixel far right on an upper row, one far left on the last", {{16, 2}, {3, 9}}, {3, 2, 17, 10}},
        {"a wide upper row and a narrow last one", {{4, 3}, {15, 3}, {9, 8}}, {4, 3, 16, 9}},
        {"the last row reaches further right than those above", {{5, 4}, {6, 6}, {14, 6}}, {5, 4, 15, 7}},
        {"the first row reaches further left than those below", {{3, 2}, {10, 4}, {12, 7}}, {3, 2, 13, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownPixels shown = Numbered(size);
        std::vector<uint32_t> picture;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                picture.push_back(shown.Row(y)[x]);
        for (const CPoint& p : c.changed)
            picture[std::size_t((p.y - area.top) * area.Width() + (p.x - area.left))] = 0xFF0000u + uint32_t(p.x);
        EXPECT_EQ(shown.Take(area, picture.data(), true), c.sent);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                ASSERT_EQ(shown.Row(y)[x], picture[std::size_t((y - area.top) * area.Width() + (x - area.left))])
                    << "the copy does not hold the new picture at " << x << "," << y;
        EXPECT_EQ(shown.Take(area, picture.data(), true), CRect()) << "the same picture again";
    }
}

// An area the server lost goes whole, whatever the copy held, and the copy then holds it.
TEST(ShownPixels, ALostAreaIsSentWholeAndNoted)
{
    ShownPixels shown = Numbered(CSize(8, 6));
    const CRect area(1, 2, 7, 5);
    std::vector<uint32_t> picture;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            picture.push_back(shown.Row(y)[x]);
    picture[4] = 7;
    EXPECT_EQ(shown.Take(area, picture.data(), false), area);
    EXPECT_EQ(shown.Row(2)[5], 7u);
    EXPECT_EQ(shown.Row(1)[5], 105u);
    shown.Resize(CSize(3, 2));
    EXPECT_EQ(shown.pixels, std::vector<uint32_t>(6, 0));
}

// A window the server resized keeps its pixels at the top left (north-west gravity): so does the
// copy, grown or shrunk either way, and what the window gained is not known to be shown.
TEST(ShownPixels, AResizedWindowKeepsWhatItShowedAtItsTopLeft)
{
    const CSize from(8, 6);
    for (const CSize to : {CSize(10, 9), CSize(5, 4), CSize(10, 3), CSize(4, 8)}) {
        SCOPED_TRACE(testing::Message() << to.cx << " x " << to.cy);
        ShownPixels shown = Numbered(from);
        shown.Reshape(to);
        ASSERT_EQ(shown.size, to);
        for (int y = 0; y < to.cy; ++y)
            for (int x = 0; x < to.cx; ++x)
                ASSERT_EQ(shown.Row(y)[x], x < from.cx && y < from.cy ? uint32_t(100 * y + x) : 0u) << "at " << x << "," << y;
    }
}
