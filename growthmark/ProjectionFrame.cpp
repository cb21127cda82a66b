#include "ProjectionFrame.h"

#include "GrowthmarkApp.h"
#include "GrowthmarkTexts.h"
#include "platform/core/Convert.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNCREATE(CFrame, CMDIChildWnd)

namespace {

// A stored size larger than the screen is no window's (a damaged or hostile setting): a window
// that large could not even be made, so the framework's default stays.
void TakeStoredSize(const char* key, int screen, int& size)
{
    CString stored;
    theApp.ReadRegistry(key, stored);
    if (stored.IsEmpty())
        return;
    const int value = platform::AtoI(stored);
    if (value <= screen)
        size = value;
}

} // namespace

BOOL CFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    theApp.LastFrame = this;
    TakeStoredSize(growthmark::kFrameWidthKey, GetSystemMetrics(SM_CXSCREEN), cs.cx);
    TakeStoredSize(growthmark::kFrameHeightKey, GetSystemMetrics(SM_CYSCREEN), cs.cy);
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
