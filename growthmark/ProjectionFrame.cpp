#include "ProjectionFrame.h"

#include "GrowthmarkApp.h"
#include "GrowthmarkTexts.h"
#include "platform/core/Convert.h"

IMPLEMENT_DYNCREATE(CFrame, CMDIChildWnd)

BOOL CFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    theApp.LastFrame = this;
    CString width, height;
    theApp.ReadRegistry(growthmark::kFrameWidthKey, width);
    if (!width.IsEmpty())
        cs.cx = platform::AtoI(width);
    theApp.ReadRegistry(growthmark::kFrameHeightKey, height);
    if (!height.IsEmpty())
        cs.cy = platform::AtoI(height);
    return CMDIChildWnd::PreCreateWindow(cs);
}

// Every resize is written, minimising and maximising included: the next window starts at the
// size written last.
void CFrame::OnSize(UINT type, int cx, int cy)
{
    CMDIChildWnd::OnSize(type, cx, cy);
    CString text;
    text.Format("%d", cx);
    theApp.WriteRegistry(growthmark::kFrameWidthKey, text);
    text.Format("%d", cy);
    theApp.WriteRegistry(growthmark::kFrameHeightKey, text);
}
