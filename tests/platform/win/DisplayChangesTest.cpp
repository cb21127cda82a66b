// What a display is told of a top-level window's picture: moves and changed areas that, made in
// order on the pixels it shows, give the picture again; and for a scroll, a move and the band it
// uncovered rather than everything the scroll touched.
#include "WindowTestSupport.h"

#include <cstring>
#include <functional>

#include "platform/win/Compose.h"

using namespace wintest;

namespace {

// Paints content that scrolls: every pixel's colour follows its place in the content, so pixels
// in the wrong place show.
class Scroller : public Recorder {
public:
    Scroller() : Recorder("scroller") {}
    CPoint offset;

    void ScrollBy(int dx, int dy, BOOL children = FALSE)
    {
        offset.Offset(-dx, -dy);
        CRect client;
        GetClientRect(&client);
        ::ScrollWindow(m_hWnd, dx, dy, children ? nullptr : &client, children ? nullptr : &client);
    }

protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        const CRect area(dc.m_ps.rcPaint);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; x += 4) {
                const int cx = (x + offset.x) / 4, cy = y + offset.y;
                dc.FillSolidRect(x, y, 4, 1, RGB((cy * 7) & 0xFF, (cx * 13) & 0xFF, ((cx + cy) * 3) & 0xFF));
            }
    }
};

// A display that keeps its own pixels and follows what it is told: the moves made on them, then
// the areas composed anew.
struct Replica {
    platform::Surface shown;
    platform::PictureChanges last;

    void Follow(HWND top)
    {
        platform::RunUntilIdle();
        last = platform::TakePictureChanges(top);
        for (const platform::PictureMove& move : last.moves) {
            const CRect& to = move.to;
            for (int i = 0; i < to.Height(); ++i) {
                const int y = move.by.cy > 0 ? to.bottom - 1 - i : to.top + i;
                std::memmove(shown.Row(y) + to.left, shown.Row(y - move.by.cy) + (to.left - move.by.cx),
                             std::size_t(to.Width()) * 4);
            }
        }
        for (CRect area : last.areas) {
            if (!area.IntersectRect(area, CRect(0, 0, shown.width, shown.height)))
                continue;
            const platform::Surface part = platform::ComposeArea(top, area);
            for (int y = 0; y < area.Height(); ++y)
                std::memcpy(shown.Row(area.top + y) + area.left, part.Row(y), std::size_t(area.Width()) * 4);
        }
    }
    long long ChangedPixels() const
    {
        long long pixels = 0;
        for (const CRect& area : last.areas)
            pixels += platform::RectArea(area);
        return pixels;
    }
};

// A window with a scrolling child that has a window of its own over part of it, shown on a
// replica display.
struct Scene {
    Recorder top{"top"};
    Scroller scroller;
    Recorder over{"over"};
    Replica replica;

    Scene()
    {
        MakeTop(top, CRect(0, 0, 300, 200));
        MakeChild(scroller, top, CRect(20, 20, 220, 170), 1);
        MakeChild(over, scroller, CRect(30, 40, 90, 70), 2);
        replica.shown = platform::Surface(300, 200, 0);
        replica.Follow(top.m_hWnd);
    }
    // Pixels where the replica differs from the picture.
    int WrongPixels()
    {
        replica.Follow(top.m_hWnd);
        const platform::Surface picture = platform::ComposeWindow(top.m_hWnd);
        int wrong = 0;
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            wrong += picture.pixels[i] != replica.shown.pixels[i];
        return wrong;
    }
};

class DisplayChanges : public WindowSystemTest {};

} // namespace

TEST_F(DisplayChanges, AScrollIsAMoveAndTheBandItUncovered)
{
    Scene scene;
    scene.over.ShowWindow(SW_HIDE);
    scene.replica.Follow(scene.top.m_hWnd);
    scene.scroller.ScrollBy(0, -10);
    EXPECT_EQ(scene.WrongPixels(), 0);
    ASSERT_EQ(scene.replica.last.moves.size(), 1u);
    EXPECT_EQ(scene.replica.last.moves[0].by, CSize(0, -10));
    EXPECT_EQ(scene.replica.ChangedPixels(), 200 * 10) << "the band alone is shown anew";

    // Three steps of a wheel notch in one pass: three moves, and the three bands as one.
    for (int step = 0; step < 3; ++step)
        scene.scroller.ScrollBy(0, -10);
    EXPECT_EQ(scene.WrongPixels(), 0);
    EXPECT_EQ(scene.replica.last.moves.size(), 3u);
    EXPECT_EQ(scene.replica.ChangedPixels(), 200 * 30);
}

TEST_F(DisplayChanges, ScrollsAmongOtherChangesStillGiveThePicture)
{
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    } cases[] = {
        {"a window over the scrolled one stays where it is", [](Scene& s) { s.scroller.ScrollBy(0, -15); }},
        {"a window over it hidden in the same pass",
         [](Scene& s) {
             s.over.ShowWindow(SW_HIDE);
             s.scroller.ScrollBy(0, 12);
         }},
        {"a window over it destroyed in the same pass",
         [](Scene& s) {
             s.over.DestroyWindow();
             s.scroller.ScrollBy(0, -12);
         }},
        {"a window over it shown again",
         [](Scene& s) {
             s.over.ShowWindow(SW_HIDE);
             s.replica.Follow(s.top.m_hWnd);
             s.scroller.ScrollBy(7, 0);
             s.over.ShowWindow(SW_SHOW);
         }},
        {"painted, then scrolled, then painted",
         [](Scene& s) {
             s.scroller.offset.Offset(3, 3);
             s.scroller.InvalidateRect(CRect(120, 80, 180, 140));
             s.scroller.UpdateWindow();
             s.scroller.ScrollBy(0, -30);
             s.scroller.UpdateWindow();
             s.scroller.ScrollBy(0, 4);
         }},
        {"back and forth, both ways",
         [](Scene& s) {
             for (int i = 0; i < 5; ++i)
                 s.scroller.ScrollBy(i % 2 ? 6 : -5, i % 2 ? -8 : 9);
         }},
        {"more moves in one pass than a display is told of",
         [](Scene& s) {
             for (int i = 0; i < 20; ++i)
                 s.scroller.ScrollBy(0, -3);
         }},
        {"the window partly out of its parent",
         [](Scene& s) {
             s.scroller.MoveWindow(150, 90, 200, 150);
             s.replica.Follow(s.top.m_hWnd);
             s.scroller.ScrollBy(-11, -13);
         }},
        {"a scroll that moves the windows inside along", [](Scene& s) { s.scroller.ScrollBy(0, -20, TRUE); }},
    };
    for (const Case& c : cases) {
        Scene scene;
        c.change(scene);
        EXPECT_EQ(scene.WrongPixels(), 0) << c.what;
    }
}
