/*
 * Tests how the emulated window system repaints. Invalidations merge into one WM_PAINT over their
 * bounding box, are clipped to the client area and can be trimmed by validation. Default painting
 * erases with the class brush, ScrollWindow moves pixels and invalidates only the band it
 * uncovers, and resizing invalidates all or only the new part depending on the class style.
 * Painter records each paint's rectangle and clip box, FaceClass registers classes with a
 * button-face background, and the last test checks what TakeChangedArea reports to a display.
 */
#include "WindowTestSupport.h"

#include "platform/gdi/SysColors.h"
#include "platform/win/Compose.h"

using namespace wintest;

namespace {

// Remembers what each WM_PAINT was given and leaves the erased background as it is.
class Painter : public Recorder {
public:
    Painter() : Recorder("painter") {}
    // painted holds each rcPaint and clipBoxes the matching clip box, in paint order.
    std::vector<CRect> painted, clipBoxes;

protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        painted.push_back(dc.m_ps.rcPaint);
        CRect clip;
        dc.GetClipBox(&clip);
        clipBoxes.push_back(clip);
    }
};

// Registers a class with the button-face colour as its background and returns its name. The name
// depends only on CS_HREDRAW, and the names are static so that the returned pointers stay valid.
const char* FaceClass(UINT style)
{
    static std::string names[2] = {"FaceRedraw", "FaceKeep"};
    const std::string& name = names[(style & CS_HREDRAW) ? 0 : 1];
    WNDCLASS info;
    info.style = style;
    // A system colour index plus one is the Win32 way to use a system colour as a class background
    // brush.
    info.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1));
    info.lpszClassName = name.c_str();
    AfxRegisterClass(&info);
    return name.c_str();
}

class PaintTest : public WindowSystemTest {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        MakeTop(painter, CRect(10, 10, 210, 110));
        // The first paint after creation is run off and forgotten, so each test sees only the
        // paints it causes.
        platform::RunUntilIdle();
        painter.painted.clear();
        painter.clipBoxes.clear();
    }
    Painter painter;
};

TEST_F(PaintTest, TwoInvalidationsCoalesceIntoOnePaintOfTheirUnion)
{
    const CRect first(10, 10, 20, 20), second(50, 30, 60, 40);
    painter.InvalidateRect(&first);
    painter.InvalidateRect(&second);
    platform::RunUntilIdle();
    ASSERT_EQ(painter.painted.size(), 1u);
    // The union of (10,10,20,20) and (50,30,60,40) is their bounding box (10,10,60,40), for both
    // the paint rectangle and the clip box, so the gap between them is painted too.
    EXPECT_EQ(painter.painted[0], CRect(10, 10, 60, 40));
    EXPECT_EQ(painter.clipBoxes[0], CRect(10, 10, 60, 40));
    EXPECT_FALSE(painter.GetUpdateRect(nullptr));
}

TEST_F(PaintTest, InvalidationIsClippedToTheClientAreaAndValidationTakesBandsAway)
{
    const CRect outside(500, 500, 600, 600);
    painter.InvalidateRect(&outside);
    // The rectangle lies wholly outside the 200x100 client area, so nothing is left to paint.
    EXPECT_FALSE(painter.GetUpdateRect(nullptr));

    painter.Invalidate();
    const CRect top(0, 0, 200, 30);
    // Validating the top 30 rows of the whole-client invalidation leaves the band from 30 to 100.
    painter.ValidateRect(&top);
    CRect update;
    EXPECT_TRUE(painter.GetUpdateRect(&update));
    EXPECT_EQ(update, CRect(0, 30, 200, 100));
}

TEST_F(PaintTest, DefaultPaintingErasesWithTheClassBrush)
{
    Recorder face("face");
    face.CreateEx(0, FaceClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 40, nullptr, nullptr);
    platform::RunUntilIdle();
    const platform::Surface picture = platform::ComposeWindow(face.m_hWnd);
    EXPECT_EQ(PixelAt(picture, 25, 20), GetSysColor(COLOR_BTNFACE));
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesOnlyTheUncoveredBand)
{
    {
        CClientDC dc(&painter);
        // Each row y is painted with red y, so a pixel's row of origin can be read back after the
        // scroll.
        for (int y = 0; y < 100; ++y)
            dc.FillSolidRect(0, y, 200, 1, RGB(y, 0, 0));
    }
    painter.ScrollWindow(0, -10);
    CRect update;
    ASSERT_TRUE(painter.GetUpdateRect(&update));
    // Scrolling up by 10 uncovers the bottom 10 rows of the 100-high client, rows 90 to 100.
    EXPECT_EQ(update, CRect(0, 90, 200, 100));

    platform::RunUntilIdle();
    const platform::Surface picture = platform::ComposeWindow(painter.m_hWnd);
    for (int y : {0, 45, 89})
        EXPECT_EQ(PixelAt(picture, 5, y), RGB(y + 10, 0, 0)) << y;
    EXPECT_EQ(PixelAt(picture, 5, 95), GetSysColor(COLOR_WINDOW)) << "the band is repainted";
}

TEST_F(PaintTest, ResizingRedrawsAllOrOnlyTheNewPartByClassStyle)
{
    struct Case {
        UINT classStyle;
        CRect expected;
    } cases[] = {{CS_HREDRAW | CS_VREDRAW, CRect(0, 0, 80, 60)}, {0, CRect(0, 40, 80, 60)}};
    for (const Case& c : cases) {
        Recorder w("w");
        w.CreateEx(0, FaceClass(c.classStyle), "", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, nullptr, nullptr);
        platform::RunUntilIdle();
        w.MoveWindow(0, 0, 80, 60);
        CRect update;
        EXPECT_TRUE(w.GetUpdateRect(&update));
        EXPECT_EQ(update, c.expected) << c.classStyle;
        // WM_SIZE is the last message received and carries the new client size.
        EXPECT_EQ(w.received.back().message, UINT(WM_SIZE));
        EXPECT_EQ(w.received.back().lParam, MAKELPARAM(80, 60));
        w.DestroyWindow();
    }
}

} // namespace

TEST_F(PaintTest, ADisplayIsToldWhatChangedAndNothingMore)
{
    Recorder top("top"), child("child");
    MakeTop(top, CRect(0, 0, 200, 100));
    MakeChild(child, top, CRect(10, 10, 60, 40), 1);
    platform::RunUntilIdle();
    // The first call clears what creation and the first paints changed, so the second finds
    // nothing.
    platform::TakeChangedArea(top.m_hWnd);
    EXPECT_TRUE(platform::TakeChangedArea(top.m_hWnd).IsRectEmpty()) << "nothing since the last look";

    // Drawing in a child is a change where the child sits in its top-level window.
    {
        CClientDC dc(&child);
        dc.FillSolidRect(2, 3, 4, 5, RGB(1, 2, 3));
    }
    // Filling (2,3)-(6,8) in the child, which sits at (10,10), changes (12,13)-(16,18) of the top
    // window.
    EXPECT_EQ(platform::TakeChangedArea(top.m_hWnd), CRect(12, 13, 16, 18));

    // A child that shrinks leaves what was under it to be shown anew, though nothing was drawn
    // there; one that goes leaves its whole place.
    child.MoveWindow(10, 10, 20, 20, FALSE);
    // Shrinking without a repaint still reports the child's whole old place, which contains the
    // new one at 10,10 to 30,30.
    EXPECT_EQ(platform::TakeChangedArea(top.m_hWnd), CRect(10, 10, 60, 40));
    child.DestroyWindow();
    platform::RunUntilIdle();
    // After destruction the change is the child's last place.
    const CRect gone = platform::TakeChangedArea(top.m_hWnd);
    EXPECT_EQ(gone, CRect(10, 10, 30, 30)) << gone.left << "," << gone.top << "," << gone.right << "," << gone.bottom;
}
