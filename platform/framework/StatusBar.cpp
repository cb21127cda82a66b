/*
 * Sizes the bar to one line of the stock GUI font and places it along the bottom of the parent's
 * client area. It keeps the text of its single pane and paints it in a sunken box, cut short with
 * an ellipsis when it does not fit.
 */
#include "StatusBar.h"

#include "../gdi/StockObjects.h"
#include "../gdi/SysColors.h"
#include "../win/PaintDC.h"
#include "ControlState.h"
#include "FrameWnd.h"
#include "FrameworkClasses.h"

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!parent)
        return FALSE;
    // As tall as a line of the message font with a border above and below it.
    const int height = platform::TextMeasure(HFONT(GetStockObject(DEFAULT_GUI_FONT))).LineHeight() + 8;
    CRect client;
    parent->GetClientRect(&client);
    // The bar starts at the full client width, its height above the bottom edge; a frame parent
    // then recomputes its layout.
    if (!CreateEx(0, platform::ControlBarClass(), nullptr, style | WS_CHILD, 0, client.bottom - height, client.Width(), height,
                  parent->GetSafeHwnd(), reinterpret_cast<HMENU>(uintptr_t(id))))
        return FALSE;
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
        frame->RecalcLayout();
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int index, LPCTSTR text, BOOL update)
{
    // Any index but 0 is refused, since the bar has only one pane.
    if (index != 0)
        return FALSE;
    m_text = text ? text : "";
    if (update)
        Invalidate();
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const { return index == 0 ? CString(m_text.c_str()) : CString(); }

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CRect pane = client;
    // The pane sits 2 pixels in from the sides and 3 from top and bottom, then reaches one pixel
    // higher.
    pane.DeflateRect(2, 3);
    pane.top -= 1;
    dc.DrawEdge(&pane, BDR_SUNKENOUTER, BF_RECT);
    CFont* font = CFont::FromHandle(HFONT(GetStockObject(DEFAULT_GUI_FONT)));
    CFont* old = dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    CRect text = pane;
    text.DeflateRect(4, 0);
    dc.DrawText(m_text.c_str(), int(m_text.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The old font is selected back before the paint context ends.
    dc.SelectObject(old);
}
