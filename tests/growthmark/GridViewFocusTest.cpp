// The keys of a projection window are its grid's: whenever the view gets the focus (its window
// opened, or activated again), the grid takes it, with a focus cell to work from. A window opened
// by keys is then worked by keys, and a screen reader hears the cell the keys are on.
#include <gtest/gtest.h>

#include "growthmark/GridView.h"
#include "growthmark/GrowthmarkApp.h"
#include "growthmark/ProjectionDoc.h"
#include "platform/automation/Automation.h"
#include "platform/framework/CreateContext.h"
#include "platform/framework/Edit.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"

namespace {

using platform::Automation;

class GridViewFocus : public ::testing::Test {
protected:
    void SetUp() override
    {
        Automation::Instance().Reset();
        theApp.TurnCount = 200;
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        main->ShowWindow(SW_SHOW);
        // Another document window, with a field that had the keys before the projection opened.
        other = new CMDIChildWnd;
        ASSERT_TRUE(other->Create(nullptr, "Races", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), main));
        ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 100, 30), other, 1));
        field.SetFocus();
        Automation::Instance().RunUntilIdle();
    }
    void TearDown() override
    {
        Automation::Instance().Reset();
        theApp.TurnCount = 0;
    }

    // Opens a projection window as its document template does: the frame made with the view,
    // then its first update, which shows and activates it.
    void OpenProjection()
    {
        auto* doc = new CDoc;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CGridView);
        context.m_pCurrentDoc = doc;
        frame = new CMDIChildWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Terra projection", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400), main,
                                  &context));
        frame->InitialUpdateFrame(doc, TRUE);
        Automation::Instance().RunUntilIdle();
        view = dynamic_cast<CGridView*>(CWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST)));
        ASSERT_TRUE(view && view->Grid());
    }
    HWND GridWindow() const { return view->Grid()->GetSafeHwnd(); }

    CMDIFrameWnd* main = nullptr;
    CMDIChildWnd* other = nullptr;
    CEdit field;
    CMDIChildWnd* frame = nullptr;
    CGridView* view = nullptr;
};

TEST_F(GridViewFocus, OpeningTheWindowGivesTheGridTheKeysOnItsFirstCell)
{
    OpenProjection();
    EXPECT_EQ(::GetFocus(), GridWindow());
    const CCellRef first = view->Grid()->FirstScrolledCell();
    EXPECT_TRUE(view->Grid()->IsInside(first));
    EXPECT_EQ(view->Grid()->FocusCell(), first);

    // The keys work the grid from there at once.
    Automation::Instance().Key(VK_DOWN);
    Automation::Instance().RunUntilIdle();
    EXPECT_EQ(view->Grid()->FocusCell(), CCellRef(first.row + 1, first.col));
}

// Activated again, the window gives the grid the keys back on the cell they were on.
TEST_F(GridViewFocus, ActivatedAgainTheGridTakesTheKeysOnTheCellItHad)
{
    OpenProjection();
    view->Grid()->MoveFocus(CCellRef(5, 3));
    main->MDIActivate(other);
    Automation::Instance().RunUntilIdle();
    ASSERT_NE(::GetFocus(), GridWindow());
    main->MDIActivate(frame);
    Automation::Instance().RunUntilIdle();
    EXPECT_EQ(::GetFocus(), GridWindow());
    EXPECT_EQ(view->Grid()->FocusCell(), CCellRef(5, 3));
}

// A grid that has no focus cell when the view gets the focus takes the first cell scrolled into
// sight, where the person is looking, not the table's first.
TEST_F(GridViewFocus, TheFocusCellIsTheFirstCellInSightWhenThereWasNone)
{
    OpenProjection();
    CProjectionGrid& grid = *view->Grid();
    grid.ScrollIntoView(150, 1);
    grid.MoveFocus(CCellRef(-1, -1));
    field.SetFocus();
    Automation::Instance().RunUntilIdle();
    const CCellRef first = grid.FirstScrolledCell();
    ASSERT_GT(first.row, 1);
    view->SetFocus();
    Automation::Instance().RunUntilIdle();
    EXPECT_EQ(::GetFocus(), GridWindow());
    EXPECT_EQ(grid.FocusCell(), first);
}

} // namespace
