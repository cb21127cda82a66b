#include "ProjectionFrame.h"

#include <optional>

#include "GrowthmarkApp.h"
#include "GrowthmarkTexts.h"
#include "platform/core/Convert.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNCREATE(CFrame, CMDIChildWnd)

namespace {

// A stored size larger than the screen is no window's (a damaged or hostile setting): a window
// that large could not even be made, so the framework's default stays.
std::optional<int> StoredSize(const char* key, int screen)
{
    CString stored;
    theApp.ReadRegistry(key, stored);
    if (stored.IsEmpty())
        return std::nullopt;
    const int value = platform::AtoI(stored);
    if (value > screen)
        return std::nullopt;
    return value;
}

} // namespace

// The size written down is the client area's, as the resize notification gives it; the window is
// made larger by its frame and caption, so that it opens at the size the last one was left at.
// Stored settings keep their meaning: the numbers are the same client sizes they always were.
BOOL CFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    theApp.LastFrame = this;
    CRect border(0, 0, 0, 0);
    ::AdjustWindowRectEx(&border, cs.style, FALSE, cs.dwExStyle);
    if (const auto width = StoredSize(growthmark::kFrameWidthKey, GetSystemMetrics(SM_CXSCREEN)))
        cs.cx = *width + border.Width();
    if (const auto height = StoredSize(growthmark::kFrameHeightKey, GetSystemMetrics(SM_CYSCREEN)))
        cs.cy = *height + border.Height();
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
