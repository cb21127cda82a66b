/*
 * These tests cover an up-down control paired with an edit. Make creates the edit first and then a
 * spin with UDS_AUTOBUDDY, so the spin takes that edit as its buddy and moves beside it. They
 * check how GetPos32 reads and rejects the buddy's text, how SetPos32 clamps and writes it, and
 * how arrow clicks and keys step the position and report scrolls to the NotificationSink. They
 * also check where the control sits next to plain and sunken fields, and that its drawn arrows are
 * whole. Cases that loop call driver.Reset and build the controls again for each pass.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "DialogTestSupport.h"

using namespace dialogtest;

namespace {

// The spin attaches on its buddy's right, writes its position into the buddy as an integer, and
// steps on Up and Down in the buddy.
constexpr DWORD kBuddyStyle = UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS;

class ControlSpinTest : public DialogFixture {
protected:
    // An edit and, made right after it, an up-down control that takes it as its buddy.
    void Make(DWORD spinStyle, int lower, int upper)
    {
        sink.Make();
        // The edit is 60 by 20 pixels. The spin's own rectangle at (200, 100) does not stay: it is
        // moved to the buddy's edge.
        edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 70, 30), &sink, 10);
        spin.Create(WS_VISIBLE | spinStyle, CRect(200, 100, 216, 140), &sink, 11);
        spin.SetRange32(lower, upper);
    }
    std::string BuddyText() const
    {
        CString text;
        edit.GetWindowText(text);
        return text.str();
    }
    CPoint Arrow(BOOL up) const
    {
        CRect client;
        spin.GetClientRect(&client);
        // Points 2 pixels below the top and 3 above the bottom, at the middle column, fall on the
        // up and down arrows.
        return platform::Automation::ToScreen(spin.m_hWnd, CPoint(client.Width() / 2, up ? 2 : client.bottom - 3));
    }

    NotificationSink sink;
    CEdit edit;
    CSpinButtonCtrl spin;
};

TEST_F(ControlSpinTest, PositionIsInvalidWhenTheBuddyTextIsNotAWholeNumberWithinTheRange)
{
    // A rejected text leaves the stored position, 25. The comma is read as a thousands separator
    // unless UDS_NOTHOUSANDS is set, so "1,5" gives 15. Outer spaces pass, but an inner space does
    // not. "100" and "-1" lie outside 0..99, and eleven digits overflow an int.
    const struct {
        DWORD extraStyle;
        const char* text;
        BOOL error;
        int position;
    } cases[] = {
        {0, "42", FALSE, 42},
        {0, " 7 ", FALSE, 7},
        {0, "0", FALSE, 0},
        {0, "", TRUE, 25},
        {0, "abc", TRUE, 25},
        {0, "4 2", TRUE, 25},
        {0, "100", TRUE, 25},
        {0, "-1", TRUE, 25},
        {0, "99999999999", TRUE, 25},
        {0, "1,5", FALSE, 15},
        {UDS_NOTHOUSANDS, "1,5", TRUE, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        driver.Reset();
        Make(kBuddyStyle | c.extraStyle, 0, 99);
        spin.SetPos32(25);
        edit.SetWindowText(c.text);
        // The flag is seeded with the opposite of the expected answer, so the check proves
        // GetPos32 wrote it.
        BOOL error = !c.error;
        EXPECT_EQ(spin.GetPos32(&error), c.position);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ControlSpinTest, SetPositionStaysInTheRangeAndWritesTheBuddysNumber)
{
    Make(kBuddyStyle, 0, 5000);
    // SetPos32 returns the previous position, 0 before any was set.
    EXPECT_EQ(spin.SetPos32(1234), 0);
    EXPECT_EQ(BuddyText(), "1,234");
    // 9000 lies above the range, so it is clamped to 5000 and that is what the buddy shows.
    spin.SetPos32(9000);
    EXPECT_EQ(BuddyText(), "5,000");
    EXPECT_EQ(spin.GetPos32(), 5000);
    int lower = 0, upper = 0;
    spin.GetRange32(lower, upper);
    EXPECT_EQ(std::make_pair(lower, upper), std::make_pair(0, 5000));
}

TEST_F(ControlSpinTest, ArrowClicksStepWithinTheRangeAndTellTheParent)
{
    // Range 10..12 from 11: up gives 12, up stays at 12, then down gives 11, down gives 10, and
    // down stays at 10.
    Make(kBuddyStyle | UDS_NOTHOUSANDS, 10, 12);
    spin.SetPos32(11);
    for (BOOL up : {TRUE, TRUE, FALSE, FALSE, FALSE})
        driver.Click(Arrow(up));
    driver.RunUntilIdle();

    EXPECT_EQ(spin.GetPos32(), 10);
    EXPECT_EQ(BuddyText(), "10");
    // Only the position reports are kept; a click that cannot move adds none, so five clicks give
    // three positions.
    std::vector<UINT> positions;
    for (const auto& [code, pos] : sink.scrolls)
        if (code == SB_THUMBPOSITION)
            positions.push_back(pos);
    // The second click up and the last click down find the position at the end of the range.
    EXPECT_EQ(positions, (std::vector<UINT>{12, 11, 10}));
}

TEST_F(ControlSpinTest, ArrowKeysInTheBuddyStepOnlyWithUdsArrowKeys)
{
    // With UDS_ARROWKEYS the position goes 5 + 1 + 1 - 1 = 6; without it the keys stay in the edit
    // and the text stays 5.
    for (DWORD style : {kBuddyStyle, kBuddyStyle & ~DWORD(UDS_ARROWKEYS)}) {
        SCOPED_TRACE(style);
        driver.Reset();
        Make(style, 0, 20);
        spin.SetPos32(5);
        edit.SetFocus();
        driver.Key(VK_UP);
        driver.Key(VK_UP);
        driver.Key(VK_DOWN);
        driver.RunUntilIdle();
        EXPECT_EQ(BuddyText(), (style & UDS_ARROWKEYS) ? "6" : "5");
    }
}

TEST_F(ControlSpinTest, StepTakesTheTypedNumberFirst)
{
    Make(kBuddyStyle, 0, 99);
    spin.SetPos32(5);
    // The field says 40 while the position is 5, and the step starts from the field's text, giving
    // 41 rather than 6.
    edit.SetWindowText("40");
    driver.Click(Arrow(TRUE));
    driver.RunUntilIdle();
    EXPECT_EQ(BuddyText(), "41");
}

TEST_F(ControlSpinTest, AttachedToTheRightEdgeOfItsBuddy)
{
    Make(kBuddyStyle, 0, 10);
    CRect buddy, self;
    edit.GetWindowRect(&buddy);
    spin.GetWindowRect(&self);
    EXPECT_EQ(spin.GetBuddy(), &edit);
    // The edit gives up the spin's 16 pixels (60 - 16 = 44), and the spin fills that space with
    // the same top and bottom.
    EXPECT_EQ(buddy.Width(), 60 - 16);
    EXPECT_EQ(self, CRect(buddy.right, buddy.top, buddy.right + 16, buddy.bottom));
}

} // namespace

namespace {

// A field with a sunken edge (as dialog templates make edit fields) gives the arrows its edge on
// that side, not the room its text needs: the arrows lie over the edge and above the field.
TEST_F(ControlSpinTest, ASunkenFieldGivesTheArrowsItsEdgeNotItsText)
{
    sink.Make();
    // The field is created directly with WS_EX_CLIENTEDGE instead of through Make, to get the
    // sunken edge.
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 70, 30), &sink, 10));
    spin.Create(WS_VISIBLE | kBuddyStyle, CRect(200, 100, 216, 140), &sink, 11);
    CRect buddy, self;
    edit.GetWindowRect(&buddy);
    spin.GetWindowRect(&self);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    // The field loses only 16 - edge pixels, and the spin starts edge pixels inside the field's
    // right side.
    EXPECT_EQ(buddy.Width(), 60 - 16 + edge);
    EXPECT_EQ(self, CRect(buddy.right - edge, buddy.top, buddy.right - edge + 16, buddy.bottom));
    EXPECT_EQ(::GetWindow(sink.m_hWnd, GW_CHILD), spin.m_hWnd) << "the arrows are drawn over the field's edge";
}

} // namespace

namespace {

// Each arrow is a whole triangle, a line of ink at a time two pixels wider than the one before,
// around one middle column: no line missing or broken.
TEST_F(ControlSpinTest, EachArrowIsAWholeSymmetricTriangle)
{
    Make(kBuddyStyle, 0, 10);
    const platform::Surface picture = platform::Automation::Capture(spin.m_hWnd);
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        std::vector<int> widths;
        std::set<int> middles;
        // The up arrow is searched for in the top half of the picture and the down arrow in the
        // bottom half.
        const int from = up ? 0 : picture.height / 2, to = up ? picture.height / 2 : picture.height;
        for (int y = from; y < to; ++y) {
            int left = -1, right = -1, count = 0;
            // The faces' edges are left out: the arrow lies inside them.
            for (int x = 2; x < picture.width - 2; ++x)
                if ((picture.Row(y)[x] & 0xFF) < 0x30 && ((picture.Row(y)[x] >> 8) & 0xFF) < 0x30) {
                    left = left < 0 ? x : left;
                    right = x;
                    ++count;
                }
            // The first two and last two lines of each half are skipped.
            if (count && y > from + 1 && y < to - 2) {
                // A line is unbroken when its dark-pixel count equals its span from left to right.
                EXPECT_EQ(count, right - left + 1) << "line " << y << " is broken";
                widths.push_back(count);
                // left + right is twice the line's middle, which keeps odd and even middles exact
                // without halving.
                middles.insert(left + right);
            }
        }
        ASSERT_GE(widths.size(), 2u);
        // The down arrow narrows as it goes down, so its widths are reversed to run narrowest
        // first, like the up arrow's.
        if (!up)
            std::reverse(widths.begin(), widths.end());
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_EQ(widths[i], int(2 * i + 1));
        EXPECT_EQ(middles.size(), 1u) << "the lines share their middle";
    }
}

} // namespace
