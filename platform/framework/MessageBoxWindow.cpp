/*
 * Shows a modal message box whose look and answers follow the MB_ type bits. The constructor makes
 * the font, and Create measures the contents (Layout), sizes the frame around them, centres it
 * over the owner and adds the buttons. RunModal must come after Create. It focuses the default
 * button and pumps messages until m_answer is set or the window is gone. Button clicks, the close
 * box, Escape and the buttons' letters all go through Answer, where the first answer stands. The
 * text and a drawn icon are painted with the positions Layout stored.
 */
#include "MessageBoxWindow.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "../gdi/StockObjects.h"
#include "../gdi/SysColors.h"
#include "../win/PaintDC.h"
#include "../win/MessageBoxScript.h"
#include "../win/Pump.h"
#include "../win/WindowManager.h"
#include "DialogNavigation.h"
#include "ControlConstants.h"
#include "ControlDrawing.h"
#include "ControlState.h"

namespace platform {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
// The text wraps at this width.
constexpr int kLongestLine = 420;
// DT_NOPREFIX shows ampersands in the message as they are.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

} // namespace

MessageBoxWindow::MessageBoxWindow(std::string text, UINT type) : m_text(std::move(text)), m_type(type)
{
    const LOGFONT description = MessageFontDescription();
    m_font.CreateFontIndirect(&description);
}

std::vector<MessageBoxWindow::Button> MessageBoxWindow::ButtonsOf(UINT type)
{
    // Unknown type bits fall back to a single OK button.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// Places the icon, the text and the row of buttons; the size of the client area they need.
CSize MessageBoxWindow::Layout()
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&m_font);
    CRect text(0, 0, kLongestLine, 0);
    // With DT_CALCRECT the rectangle becomes the size of the wrapped text instead of being drawn.
    dc.DrawText(m_text.c_str(), int(m_text.size()), &text, kTextFormat | DT_CALCRECT);
    const BOOL icon = (m_type & MB_ICONMASK) != 0;
    m_icon = icon ? CRect(kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize) : CRect();
    const int left = kMargin + (icon ? kIconSize + kMargin : 0);
    // Text shorter than the icon is centred against it: a 13-pixel line starts at 12 + (32-13)/2 =
    // 21.
    const int top = kMargin + (icon && text.Height() < kIconSize ? (kIconSize - text.Height()) / 2 : 0);
    m_textRect = CRect(left, top, left + text.Width(), top + text.Height());
    m_buttonsTop = std::max(m_textRect.bottom, m_icon.bottom) + 2 * kMargin;
    const int count = int(ButtonsOf(m_type).size());
    const int row = count * kButtonWidth + (count - 1) * kButtonGap;
    // Example: three buttons make a 237-pixel row, so the client is at least 261 wide, and it is
    // 23+12 higher than the buttons' top.
    return CSize(std::max(m_textRect.right + kMargin, row + 2 * kMargin), m_buttonsTop + kButtonHeight + kMargin);
}

BOOL MessageBoxWindow::Create(HWND owner, const char* caption)
{
    RegisterControlClasses();
    const CSize client = Layout();
    if (!CreateEx(WS_EX_DLGMODALFRAME, "#32770", caption, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, client.cx, client.cy,
                  owner, nullptr))
        return FALSE;
    // The frame comes on top of what the contents need.
    CRect window, inside;
    GetWindowRect(&window);
    GetClientRect(&inside);
    // The frame's extra size is added on top: if the window is 10 pixels wider than its client,
    // the width is client.cx + 10.
    const int width = client.cx + window.Width() - inside.Width();
    const int height = client.cy + window.Height() - inside.Height();
    const CPoint at = CentredOverOwner(owner, CSize(width, height));
    // Not activated here; RunModal brings the box forward.
    SetWindowPos(nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetFont(&m_font, FALSE);
    CreateButtons(client);
    // A box without a way out (Yes and No, say) must be answered: its close box does nothing.
    if (!EscapeAnswerOf(m_type))
        ::EnableMenuItem(::GetSystemMenu(m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}

void MessageBoxWindow::CreateButtons(const CSize& client)
{
    const std::vector<Button> buttons = ButtonsOf(m_type);
    const int count = int(buttons.size());
    // Bits 8 to 11 of the type give the default button's index, clamped to the last: 0x200 with
    // two buttons picks index 1.
    const int preferred = std::min(int((m_type & 0xF00) >> 8), count - 1);
    // The row is centred: in a client 300 wide, two buttons (156) start at 72.
    int x = (client.cx - (count * kButtonWidth + (count - 1) * kButtonGap)) / 2;
    for (int i = 0; i < count; ++i, x += kButtonWidth + kButtonGap) {
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == preferred ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // Each button's control id is its answer, so BN_CLICKED carries the answer.
        HWND button = CreateWindowEx(0, "Button", buttons[std::size_t(i)].label, style, x, m_buttonsTop, kButtonWidth,
                                     kButtonHeight, m_hWnd, reinterpret_cast<HMENU>(uintptr_t(buttons[std::size_t(i)].id)),
                                     nullptr, nullptr);
        ::SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
    }
}

std::optional<int> MessageBoxWindow::EscapeAnswerOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    // Abort/Retry/Ignore and Yes/No have no escape answer, so Escape and the close box do nothing.
    default: return std::nullopt;
    }
}

void MessageBoxWindow::Answer(int id)
{
    // Only the first answer counts.
    if (!m_answer)
        m_answer = id;
}

BOOL MessageBoxWindow::OnCommand(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    // Only ids of this box's own buttons are taken as answers.
    for (const Button& button : ButtonsOf(m_type))
        if (button.id == LOWORD(wParam))
            Answer(button.id);
    return TRUE;
}

void MessageBoxWindow::OnClose()
{
    if (const auto way = EscapeAnswerOf(m_type))
        Answer(*way);
}

// Keys the box takes before its buttons: Escape for the way out, a button's letter with or
// without Alt; Tab, the arrows and Enter as in any dialog.
BOOL MessageBoxWindow::TakeKey(const MSG& msg)
{
    if (msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd))
        return FALSE;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        OnClose();
        return TRUE;
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        // The typed character is compared with the letter after each label's ampersand: "&Yes"
        // answers IDYES for y or Y. OK and Cancel have no letter. Every character is taken, so
        // none reaches the buttons.
        const int typed = std::toupper(int(msg.wParam) & 0xFF);
        for (const Button& button : ButtonsOf(m_type))
            if (const char* amp = std::strchr(button.label, '&'); amp && std::toupper(static_cast<unsigned char>(amp[1])) == typed)
                Answer(button.id);
        return TRUE;
    }
    MSG copy = msg;
    // Other key presses get dialog navigation on a copy, because IsDialogMessage takes a non-const
    // message; other messages pass on.
    return msg.message == WM_KEYDOWN && IsDialogMessage(m_hWnd, &copy);
}

int MessageBoxWindow::RunModal()
{
    const std::vector<Button> buttons = ButtonsOf(m_type);
    // The same rule as CreateButtons, so the focus lands on the default button.
    const std::size_t preferred = std::min<std::size_t>((m_type & 0xF00) >> 8, buttons.size() - 1);
    ::SetForegroundWindow(m_hWnd);
    ::SetFocus(::GetDlgItem(m_hWnd, buttons[preferred].id));
    RunModalLoop([this] { return m_answer.has_value() || !::IsWindow(m_hWnd); }, "message box",
                 [this](MSG& msg) { return TakeKey(msg); });
    // If the window went without an answer, the script's WayOut for this type is returned.
    return m_answer ? *m_answer : MessageBoxScript::WayOut(m_type);
}

void MessageBoxWindow::OnPaint()
{
    CPaintDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    CRect text = m_textRect;
    // Drawn with the same format as it was measured, so it wraps where Layout expected.
    dc.DrawText(m_text.c_str(), int(m_text.size()), &text, kTextFormat);
    PaintIcon(dc);
    dc.SelectObject(old);
}

void MessageBoxWindow::PaintIcon(CDC& dc) const
{
    // With no icon bits Layout left this empty, and no icon is drawn.
    if (m_icon.IsRectEmpty())
        return;
    const double cx = m_icon.left + kIconSize / 2.0, cy = m_icon.top + kIconSize / 2.0;
    const UINT kind = m_type & MB_ICONMASK;
    const char* glyph = nullptr;
    COLORREF glyphColour = RGB(0, 0, 255);
    // Hand: a red disc with a darker one-pixel rim and a white cross.
    if (kind == MB_ICONHAND) {
        FillCircle(dc, cx, cy, 15.5, RGB(128, 0, 0));
        FillCircle(dc, cx, cy, 14.5, RGB(255, 0, 0));
        const LONG l = m_icon.left, t = m_icon.top;
        FillStroke(dc, POINT{l + 10, t + 10}, POINT{l + 22, t + 22}, 4, RGB(255, 255, 255));
        FillStroke(dc, POINT{l + 22, t + 10}, POINT{l + 10, t + 22}, 4, RGB(255, 255, 255));
        return;
    }
    // Exclamation: a black triangle with a yellow inside and a black "!".
    if (kind == MB_ICONEXCLAMATION) {
        const LONG l = m_icon.left, t = m_icon.top;
        const POINT outer[3] = {{l + 16, t}, {l + 32, t + 30}, {l, t + 30}};
        const POINT inner[3] = {{l + 16, t + 3}, {l + 29, t + 28}, {l + 3, t + 28}};
        FillPolygon(dc, outer, 3, RGB(0, 0, 0));
        FillPolygon(dc, inner, 3, RGB(255, 255, 0));
        glyph = "!";
        glyphColour = RGB(0, 0, 0);
    } else {
        // Any other icon kind is a grey-rimmed white disc with "?" for a question, otherwise "i".
        FillCircle(dc, cx, cy, 15.5, RGB(128, 128, 128));
        FillCircle(dc, cx, cy, 14.5, RGB(255, 255, 255));
        glyph = kind == MB_ICONQUESTION ? "?" : "i";
    }
    const LOGFONT glyphFont = MakeLogFont(-22, "MS Sans Serif", FW_BOLD);
    CFont bold;
    bold.CreateFontIndirect(&glyphFont);
    CFont* old = dc.SelectObject(&bold);
    dc.SetTextColor(glyphColour);
    CRect area = m_icon;
    if (kind == MB_ICONEXCLAMATION)
        area.top += 6;
    dc.DrawText(glyph, 1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
}

} // namespace platform
