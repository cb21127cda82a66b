/*
 * Shows a non-activating popup over a cell whose text does not fit, and takes over input while the
 * popup is up. The constructor registers the window class once for all tips, and Create must run
 * before ShowTip. ShowTip measures the padded text with the chosen font, shows the tip only when
 * the text overflows, and takes the pointer capture. PreTranslateMessage then keeps the tip up
 * while the pointer stays in the hover area. Otherwise it hides the tip and reposts the pointer
 * move, click or key to the window underneath or to the parent.
 */
#include "CellTip.h"

#include "ResourceFailure.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/ClientDC.h"
#include "platform/win/PaintDC.h"

CCellTip::CCellTip()
{
    WNDCLASS info;
    // A class that is already registered is reused as it stands, so only the first tip registers
    // it.
    if (::GetClassInfo(nullptr, kCellTipWindowClass, &info))
        return;
    info = WNDCLASS();
    info.style = CS_SAVEBITS;
    info.lpfnWndProc = ::DefWindowProc;
    info.hCursor = ::LoadStandardCursor(IDC_ARROW);
    info.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_INFOBK + 1));
    info.lpszClassName = kCellTipWindowClass;
    if (!AfxRegisterClass(&info))
        throw grid::ResourceFailure("the title tip's window class cannot be registered");
}

CCellTip::~CCellTip()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CCellTip::Create(CWnd* parent)
{
    m_parent = parent;
    return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kCellTipWindowClass, nullptr, WS_POPUP | WS_BORDER, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr);
}

void CCellTip::ShowTip(const CRect& title, LPCTSTR text, int offset, const RECT* hover, const LOGFONT* font)
{
    if (!GetSafeHwnd() || !m_parent || title.IsRectEmpty() || IsWindowVisible())
        return;
    CRect hoverArea = hover ? CRect(*hover) : title;
    // Cell rectangles include their right and bottom pixel, which PtInRect would exclude, so the
    // hover area is widened by one pixel each way.
    hoverArea.right += 1;
    hoverArea.bottom += 1;
    if (!GetFocus())
        return;

    // The padding spaces are part of the width measured below and are drawn by OnPaint.
    m_shown = CString(" ") + text + " ";
    m_font.DeleteObject();
    if (font)
        m_font.CreateFontIndirect(font);
    CFont* drawing = font ? &m_font : m_parent->GetFont();
    int width = 0, overhang = 0;
    {
        CClientDC dc(this);
        CFont* previous = dc.SelectObject(drawing);
        width = dc.GetTextExtent(m_shown).cx;
        TEXTMETRIC metrics;
        dc.GetTextMetrics(&metrics);
        overhang = metrics.tmOverhang;
        dc.SelectObject(previous);
    }

    CRect screen = title;
    m_parent->ClientToScreen(&screen);
    // Example: a title from 100 to 200 on screen, offset 4 and no overhang. Text 80 wide needs 188
    // ≤ 196, so no tip appears. Text 90 wide needs 198, so the tip opens at 104 and is 94 wide.
    if (screen.left + offset + width + overhang + offset <= screen.right - offset)
        return;
    SetWindowPos(&wndTopMost, screen.left + offset, screen.top, width + overhang + offset, screen.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // The hover area as the placed tip's client coordinates see it.
    m_parent->ClientToScreen(&hoverArea);
    ScreenToClient(&hoverArea);
    m_hover = hoverArea;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // Capture sends every pointer move to the tip, so PassPointerMove can see the pointer leave
    // the hover area.
    SetCapture();
}

// The tip keeps its text in case it is uncovered.
void CCellTip::OnPaint()
{
    CPaintDC dc(this);
    // Without a font of its own, the tip draws with the parent's font, as ShowTip measured it.
    CFont* drawing = m_font.GetSafeHandle() ? &m_font : (m_parent ? m_parent->GetFont() : nullptr);
    CFont* previous = drawing ? dc.SelectObject(drawing) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 0, m_shown);
    if (previous)
        dc.SelectObject(previous);
}

int CCellTip::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CCellTip::HideTip()
{
    if (!GetSafeHwnd())
        return;
    // Hidden first, so that the pointer, freed, is reported to the window below.
    ShowWindow(SW_HIDE);
    if (GetCapture() == this)
        ReleaseCapture();
}

BOOL CCellTip::PreTranslateMessage(MSG* msg)
{
    if (!GetSafeHwnd() || !IsWindowVisible())
        return CWnd::PreTranslateMessage(msg);
    switch (msg->message) {
    case WM_MOUSEMOVE:
        // Moves meant for other windows fall through to the focus check below.
        if (msg->hwnd != m_hWnd)
            break;
        PassPointerMove(*msg);
        return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        HideTip();
        // The key is reposted so the grid still handles it after the tip closes; returning TRUE
        // keeps it from the tip.
        if (m_parent)
            m_parent->PostMessage(msg->message, msg->wParam, msg->lParam);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (msg->hwnd != m_hWnd)
            break;
        PassButton(*msg);
        return TRUE;
    default: break;
    }
    if (!GetFocus()) {
        HideTip();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

CWnd* CCellTip::TargetAt(CPoint screen) const
{
    CWnd* target = WindowFromPoint(screen);
    // In PassButton the tip is still visible when this runs, so the point can land on the tip
    // itself.
    return (!target || target->GetSafeHwnd() == m_hWnd) ? m_parent : target;
}

// A pointer that leaves the hover area hides the tip and goes on to the window below.
void CCellTip::PassPointerMove(const MSG& msg)
{
    const CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
    if (m_hover.PtInRect(point))
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    HideTip();
    PostTo(TargetAt(screen), screen, WM_MOUSEMOVE, WM_NCMOUSEMOVE, msg.wParam);
}

// A click on the tip is a click on what lies below it.
void CCellTip::PassButton(const MSG& msg)
{
    CPoint screen(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
    ClientToScreen(&screen);
    CWnd* target = TargetAt(screen);
    HideTip();
    const UINT nonClient = msg.message == WM_LBUTTONDOWN   ? WM_NCLBUTTONDOWN
                           : msg.message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                                           : WM_NCMBUTTONDOWN;
    PostTo(target, screen, msg.message, nonClient, msg.wParam);
}

// Posts a pointer message to a window as the window system would address it there: the client
// message with client coordinates over its client area, otherwise the non-client one with the
// part hit and screen coordinates.
void CCellTip::PostTo(CWnd* target, CPoint screen, UINT clientMessage, UINT nonClientMessage, WPARAM keys)
{
    if (!target)
        return;
    // Sent rather than posted, so the hit code is known before choosing between the client and the
    // non-client message.
    const LRESULT hit = target->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit == HTCLIENT) {
        CPoint client = screen;
        target->ScreenToClient(&client);
        target->PostMessage(clientMessage, keys, MAKELPARAM(client.x, client.y));
    } else {
        target->PostMessage(nonClientMessage, WPARAM(hit), MAKELPARAM(screen.x, screen.y));
    }
}
