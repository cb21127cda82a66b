/*
 * Drawing helpers for the framework's controls. Filled shapes are drawn as polygons whose pen and
 * brush share one colour. Raised and sunken frames and button faces are pairs of Draw3dRect rings
 * in system colours. Check marks and arrows are built from one-pixel-wide runs, so they keep a
 * fixed shape at any size.
 */
#include "ControlDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "../gdi/SysColors.h"

namespace platform {

namespace {

COLORREF Sys(int index) { return GetSysColor(index); }

// Approximates a circle with 20 vertices, each rounded to the nearest pixel, starting at angle 0
// to the right of the centre.
std::vector<POINT> Circle(double cx, double cy, double radius)
{
    constexpr int kSides = 20;
    std::vector<POINT> points;
    for (int i = 0; i < kSides; ++i) {
        const double angle = 2 * 3.14159265358979 * i / kSides;
        points.push_back(POINT{LONG(std::lround(cx + radius * std::cos(angle))), LONG(std::lround(cy + radius * std::sin(angle)))});
    }
    return points;
}

} // namespace

// A pen of the fill colour makes the outline match the inside. The old pen and brush are put back,
// so the DC is left as it was, before the local ones are destroyed.
void FillPolygon(CDC& dc, const POINT* points, int count, COLORREF colour)
{
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Polygon(points, count);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void FillCircle(CDC& dc, double centreX, double centreY, double radius, COLORREF colour)
{
    const auto points = Circle(centreX, centreY, radius);
    FillPolygon(dc, points.data(), int(points.size()), colour);
}

// Fills a quadrilateral of the given width around the segment, offset half the width along its
// normal. For example, (0,0)→(10,0) with width 4 gives length 10, nx 0 and ny 2, so the corners
// are (0,2), (10,2), (10,-2) and (0,-2). The length floor of 1 avoids division by zero when the
// points coincide.
void FillStroke(CDC& dc, POINT from, POINT to, double width, COLORREF colour)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::max(1.0, std::sqrt(dx * dx + dy * dy));
    const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
    auto at = [](double x, double y) { return POINT{LONG(std::lround(x)), LONG(std::lround(y))}; };
    const POINT points[4] = {at(from.x + nx, from.y + ny), at(to.x + nx, to.y + ny), at(to.x - nx, to.y - ny),
                             at(from.x - nx, from.y - ny)};
    FillPolygon(dc, points, 4, colour);
}

// The outer ring is highlight at top-left and dark shadow at bottom-right; the inner ring one
// pixel in is light and shadow.
void DrawRaisedFrame(CDC& dc, const CRect& rect)
{
    CRect box = rect;
    dc.Draw3dRect(&box, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_3DDKSHADOW));
    box.DeflateRect(1, 1);
    dc.Draw3dRect(&box, Sys(COLOR_3DLIGHT), Sys(COLOR_BTNSHADOW));
}

// The mirror of the raised frame: the shadow colours go at top-left and the light ones at
// bottom-right.
void DrawSunkenFrame(CDC& dc, const CRect& rect)
{
    CRect box = rect;
    dc.Draw3dRect(&box, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    box.DeflateRect(1, 1);
    dc.Draw3dRect(&box, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
}

// Pressed, the face gets a dark-shadow and highlight outer ring with a shadow and light ring
// inside. Those pairs are swapped against DrawSunkenFrame.
void DrawButtonFace(CDC& dc, const CRect& rect, BOOL pressed)
{
    dc.FillSolidRect(&rect, Sys(COLOR_BTNFACE));
    if (!pressed) {
        DrawRaisedFrame(dc, rect);
        return;
    }
    CRect box = rect;
    dc.Draw3dRect(&box, Sys(COLOR_3DDKSHADOW), Sys(COLOR_BTNHIGHLIGHT));
    box.DeflateRect(1, 1);
    dc.Draw3dRect(&box, Sys(COLOR_BTNSHADOW), Sys(COLOR_3DLIGHT));
}

// check is 0 for no mark and 1 for a black mark. A value of 2 fills the box with button face and
// greys the mark, as when the box is disabled. The inside is shrunk by 2 so the fill does not
// cover the frame.
void DrawCheckBox(CDC& dc, CPoint topLeft, int check, BOOL enabled)
{
    const CRect box(topLeft, CSize(kCheckBoxSize, kCheckBoxSize));
    CRect inside = box;
    inside.DeflateRect(2, 2);
    dc.FillSolidRect(&inside, Sys(enabled && check != 2 ? COLOR_WINDOW : COLOR_BTNFACE));
    DrawSunkenFrame(dc, box);
    if (!check)
        return;
    // The classic mark: seven columns three pixels tall, down to the fourth column and up again.
    static const int tops[] = {2, 3, 4, 3, 2, 1, 0};
    // Column i sits at x+3+i and spans 3 rows from y+3+tops[i]; the first column, for instance,
    // covers rows y+5 to y+7.
    const COLORREF mark = Sys(enabled && check == 1 ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < 7; ++i)
        dc.FillSolidRect(topLeft.x + 3 + i, topLeft.y + 3 + tops[i], 1, 3, mark);
}

void DrawRadioButton(CDC& dc, CPoint topLeft, BOOL checked, BOOL enabled)
{
    // c is both the radius and the centre's offset. For a size of 13, c is 6: the shadow disc has
    // radius 6, the inside 4.5 and the dot 2.
    const double c = (kRadioSize - 1) / 2.0;
    FillCircle(dc, topLeft.x + c, topLeft.y + c, c, Sys(COLOR_BTNSHADOW));
    FillCircle(dc, topLeft.x + c, topLeft.y + c, c - 1.5, Sys(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (checked)
        FillCircle(dc, topLeft.x + c, topLeft.y + c, 2, Sys(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
}

// A solid triangle drawn a line of pixels at a time, so that it is whole and symmetric at every
// size: its base 2n+1 pixels wide, n+1 lines from base to point, centred in the rectangle.
void DrawArrow(CDC& dc, const CRect& rect, ArrowDirection direction, COLORREF colour)
{
    // "across" is the extent perpendicular to the direction the arrow points, and "along" the
    // extent in that direction.
    const int across = direction == ArrowDirection::Up || direction == ArrowDirection::Down ? rect.Width() : rect.Height();
    const int along = direction == ArrowDirection::Up || direction == ArrowDirection::Down ? rect.Height() : rect.Width();
    // For example, an up arrow in a 15×9 rectangle has across 15 and along 9, so n = min(3, 2) =
    // 2: a base 5 pixels wide over 3 lines.
    const int n = std::max(1, std::min(across / 5, (along - 4) / 2));
    const CPoint c = rect.CenterPoint();
    for (int i = 0; i <= n; ++i) {
        const int half = n - i; // the line i steps from the base
        switch (direction) {
        // The base sits n/2 below the centre and each line moves one pixel toward the point. With
        // n 2 and the centre at row 4, rows 5, 4 and 3 are 5, 3 and 1 pixels wide.
        case ArrowDirection::Up: dc.FillSolidRect(c.x - half, c.y + n / 2 - i, 2 * half + 1, 1, colour); break;
        case ArrowDirection::Down: dc.FillSolidRect(c.x - half, c.y - n / 2 + i, 2 * half + 1, 1, colour); break;
        case ArrowDirection::Left: dc.FillSolidRect(c.x + n / 2 - i, c.y - half, 1, 2 * half + 1, colour); break;
        case ArrowDirection::Right: dc.FillSolidRect(c.x - n / 2 + i, c.y - half, 1, 2 * half + 1, colour); break;
        }
    }
}

} // namespace platform
