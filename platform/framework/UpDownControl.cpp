/*
 * Runs a spin control. A click on either half, or an up or down arrow key passed on by a linked
 * edit field, steps a position kept inside a range that may run either way. The parent may veto
 * each step through UDN_DELTAPOS, and then hears of it as a scroll message. With UDS_SETBUDDYINT
 * the position is written into the buddy's text, in base 10 with thousands commas or in base 16,
 * and read back before each step or query, so typed numbers count. Range, position, base and buddy
 * are set and read through the UDM_ messages, which are answered before any other message.
 */
#include "UpDownControl.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "../gdi/SysColors.h"
#include "ControlDrawing.h"
#include "ControlTypes.h"
#include "EditControl.h"

namespace platform {

namespace {

// The sibling made just before a window: handles grow with every window made.
HWND PreviouslyMadeSibling(HWND hwnd)
{
    // Handles are compared as plain numbers: a window 10 with siblings 5, 8 and 12 gets 8.
    auto number = [](HWND h) { return reinterpret_cast<uintptr_t>(h); };
    HWND best = nullptr;
    // The window itself is among its siblings but fails the strict test; nullptr if it is the
    // earliest.
    for (HWND sibling = GetWindow(hwnd, GW_HWNDFIRST); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT))
        if (number(sibling) < number(hwnd) && (!best || number(sibling) > number(best)))
            best = sibling;
    return best;
}

// Whole numbers only: an optional minus and digits of the base, with nothing else around
// them but spaces.
std::optional<long long> ParseWhole(std::string text, int base)
{
    // Empty or all-space text has no number.
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    text = text.substr(first, last - first + 1);
    const BOOL negative = text[0] == '-';
    std::size_t i = negative ? 1 : 0;
    // In base 16 a 0x prefix may follow the minus; a lone minus or 0x with no digits after it is
    // refused.
    if (base == 16 && text.compare(i, 2, "0x") == 0)
        i += 2;
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const int ch = static_cast<unsigned char>(text[i]);
        // Letters count only in base 16, in either case ('B' and 'b' both give 11); anything else,
        // inner spaces included, ends the parse.
        const int digit = std::isdigit(ch) ? ch - '0' : (base == 16 && std::isxdigit(ch)) ? std::tolower(ch) - 'a' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Stopping here keeps value * base from overflowing; the limit INT_MAX + 1 lets
        // "-2147483648" through.
        if (value > (long long)INT_MAX + 1)
            return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

LRESULT UpDownControl::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (HandlePositionMessage(message, wParam, lParam, result))
        return result;
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_CREATE:
        // Default runs first so the window exists before a buddy is taken.
        result = Default(message, wParam, lParam);
        if (Style() & UDS_AUTOBUDDY)
            AttachBuddy(PreviouslyMadeSibling(m_hwnd));
        return result;
    case WM_LBUTTONDOWN: {
        const Half half = HalfAt(point);
        // A click outside both halves or on a disabled control starts nothing.
        if (half == Half::None || !Enabled())
            return 0;
        m_pressed = half;
        // Capture keeps the button-up coming here even if the mouse leaves, so the pressed half is
        // released.
        SetCapture(m_hwnd);
        Redraw();
        Step(half == Half::Up);
        return 0;
    }
    case WM_LBUTTONUP:
        if (m_pressed == Half::None)
            return 0;
        m_pressed = Half::None;
        ReleaseCapture();
        Redraw();
        // SB_ENDSCROLL with the position tells the parent the press is over.
        if (HWND parent = Parent())
            SendMessage(parent, (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, m_pos),
                        reinterpret_cast<LPARAM>(m_hwnd));
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture any other way clears the pressed look without sending SB_ENDSCROLL.
        if (m_pressed != Half::None) {
            m_pressed = Half::None;
            Redraw();
        }
        return 0;
    // An edit buddy passes on a key: only up and down are used, answering TRUE; any other key gets
    // FALSE.
    case kPartnerKey:
        if (wParam != VK_UP && wParam != VK_DOWN)
            return FALSE;
        Step(wParam == VK_UP);
        return TRUE;
    case kPartnerWantsAllKeys: return FALSE;
    case WM_PAINT: Paint(); return 0;
    // No background erase is needed: the two halves cover the whole client area.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(); return 0;
    default: return Default(message, wParam, lParam);
    }
}

BOOL UpDownControl::HandlePositionMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case UDM_SETRANGE32:
        // The range is taken as given, lower may exceed upper, and the position is not clamped
        // until it is next set.
        m_lower = int(wParam);
        m_upper = int(lParam);
        return TRUE;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = m_lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = m_upper;
        return TRUE;
    case UDM_SETRANGE:
        // The 16-bit form packs the upper limit in the low word and the lower in the high word,
        // each signed: lower -5 arrives as high word 0xFFFB.
        m_lower = short(HIWORD(lParam));
        m_upper = short(LOWORD(lParam));
        return TRUE;
    case UDM_GETRANGE: result = MAKELRESULT(WORD(m_upper), WORD(m_lower)); return TRUE;
    case UDM_SETPOS32: result = SetPosition(int(lParam)); return TRUE;
    case UDM_SETPOS: result = SetPosition(short(LOWORD(lParam))); return TRUE;
    // lParam may be null; otherwise it receives whether the buddy's text failed to read.
    case UDM_GETPOS32: result = GetPosition(reinterpret_cast<BOOL*>(lParam)); return TRUE;
    case UDM_GETPOS: {
        BOOL error = FALSE;
        const int position = GetPosition(&error);
        // The high word is 1 when the buddy's text was not a number in range.
        result = MAKELRESULT(WORD(position), error ? 1 : 0);
        return TRUE;
    }
    // The answer is the previous buddy.
    case UDM_SETBUDDY: result = reinterpret_cast<LRESULT>(m_buddy); AttachBuddy(reinterpret_cast<HWND>(wParam)); return TRUE;
    case UDM_GETBUDDY: result = reinterpret_cast<LRESULT>(m_buddy); return TRUE;
    case UDM_SETBASE:
        // Only 10 and 16 are accepted; the answer is the old base, or 0 with the base unchanged
        // for any other value.
        result = (wParam == 10 || wParam == 16) ? m_base : 0;
        if (result)
            m_base = int(wParam);
        return TRUE;
    case UDM_GETBASE: result = m_base; return TRUE;
    // Any nonzero wParam steps up, zero steps down.
    case kUserStep: Step(wParam != 0); return TRUE;
    default: return FALSE;
    }
}

void UpDownControl::AttachBuddy(HWND buddy)
{
    const BOOL arrowKeys = (Style() & UDS_ARROWKEYS) != 0;
    // With UDS_ARROWKEYS an old edit buddy is first unlinked, given a null partner, so it stops
    // passing keys here.
    if (arrowKeys && IsWindow(m_buddy) && FindControlState<EditControl>(m_buddy))
        SendMessage(m_buddy, kSetKeyPartner, 0, 0);
    // A handle that is not a window leaves the control with no buddy.
    m_buddy = IsWindow(buddy) ? buddy : nullptr;
    if (!m_buddy)
        return;
    if (arrowKeys && FindControlState<EditControl>(m_buddy))
        SendMessage(m_buddy, kSetKeyPartner, reinterpret_cast<WPARAM>(m_hwnd), 0);
    AlignWithBuddy();
}

// With UDS_ALIGNRIGHT (or LEFT) the arrows take the buddy's height and the room at its right
// (or left) edge, and the buddy narrows by their width. A buddy with a sunken edge gives up its
// edge on that side rather than its text's room: the arrows lie over it, so that a narrow field
// still shows its number whole.
void UpDownControl::AlignWithBuddy() const
{
    const DWORD style = Style();
    // Both windows are moved in the parent's coordinates, so alignment needs the buddy to share
    // the control's parent.
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || GetParent(m_buddy) != Parent())
        return;
    CRect buddy, self;
    GetWindowRect(m_buddy, &buddy);
    GetWindowRect(m_hwnd, &self);
    // Only the buddy's rectangle is turned into parent coordinates; the control's own is used only
    // for its width.
    ScreenToClient(Parent(), reinterpret_cast<LPPOINT>(&buddy.left));
    ScreenToClient(Parent(), reinterpret_cast<LPPOINT>(&buddy.right));
    const int width = std::min(self.Width(), buddy.Width());
    // Arrows 16 wide over an edged buddy at 0..100 with SM_CXEDGE 2: overlap 2, so with ALIGNRIGHT
    // the buddy spans 0..86 and the arrows 84..100.
    const int overlap = (GetWindowLongPtr(m_buddy, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? std::min(width / 2, GetSystemMetrics(SM_CXEDGE)) : 0;
    if (style & UDS_ALIGNRIGHT) {
        MoveWindow(m_buddy, buddy.left, buddy.top, buddy.Width() - width + overlap, buddy.Height(), TRUE);
        MoveWindow(m_hwnd, buddy.right - width, buddy.top, width, buddy.Height(), TRUE);
    } else {
        MoveWindow(m_buddy, buddy.left + width - overlap, buddy.top, buddy.Width() - width + overlap, buddy.Height(), TRUE);
        MoveWindow(m_hwnd, buddy.left, buddy.top, width, buddy.Height(), TRUE);
    }
    // The arrows are raised to the top of the z-order so they are drawn over the buddy's edge.
    if (overlap)
        SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::optional<int> UpDownControl::BuddyValue() const
{
    if (!IsWindow(m_buddy))
        return std::nullopt;
    // The string is sized to the text's length; the extra one passed covers the terminator that
    // std::string keeps after its characters.
    std::string text(std::size_t(GetWindowTextLength(m_buddy)), '\0');
    GetWindowText(m_buddy, text.data(), int(text.size()) + 1);
    // Commas are dropped only in base 10 with thousands on, so "1,234" reads as 1234; in base 16 a
    // comma makes the text invalid.
    if (!(Style() & UDS_NOTHOUSANDS) && m_base == 10)
        std::erase(text, ',');
    const auto value = ParseWhole(text, m_base);
    // A number outside the range is invalid, not clamped: with range 0..100 the text 150 gives no
    // value.
    if (!value || *value < std::min(m_lower, m_upper) || *value > std::max(m_lower, m_upper))
        return std::nullopt;
    return int(*value);
}

int UpDownControl::SetPosition(int position)
{
    const int old = m_pos;
    // The range may run either way, so the position is clamped between its smaller and larger
    // ends.
    m_pos = std::clamp(position, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    // The buddy's text is rewritten even when the position did not change.
    if ((Style() & UDS_SETBUDDYINT) && IsWindow(m_buddy))
        SetWindowText(m_buddy, Format(m_pos).c_str());
    return old;
}

int UpDownControl::GetPosition(BOOL* error)
{
    BOOL invalid = FALSE;
    // Without UDS_SETBUDDYINT or a buddy, the stored position is returned with no error; invalid
    // buddy text keeps the stored position but reports the error.
    if ((Style() & UDS_SETBUDDYINT) && IsWindow(m_buddy)) {
        const std::optional<int> value = BuddyValue();
        invalid = !value;
        if (value)
            m_pos = *value;
    }
    if (error)
        *error = invalid;
    return m_pos;
}

void UpDownControl::Step(BOOL up)
{
    // Text typed into the buddy is taken up first, so a step starts from what the field shows;
    // unreadable text leaves the stored position.
    if ((Style() & UDS_SETBUDDYINT) && IsWindow(m_buddy))
        if (const std::optional<int> value = BuddyValue())
            m_pos = *value;
    NMUPDOWN change;
    change.iPos = m_pos;
    // Up always moves toward m_upper: with lower 10 and upper 0 the up half gives delta -1.
    change.iDelta = (up ? 1 : -1) * (m_upper >= m_lower ? 1 : -1);
    // A nonzero answer to UDN_DELTAPOS cancels the step, as does the control no longer being
    // Alive() after the notification.
    if (NotifyParent(change.hdr, UDN_DELTAPOS) || !Alive())
        return;
    const int low = std::min(m_lower, m_upper), high = std::max(m_lower, m_upper);
    // Adding in long long keeps m_pos + delta from overflowing at INT_MAX.
    long long next = (long long)m_pos + change.iDelta;
    // With UDS_WRAP, passing one end lands on the other: range 0..9 at 9 stepping up gives 0;
    // without it the position stays 9 and nothing is sent.
    if (Style() & UDS_WRAP)
        next = next > high ? low : next < low ? high : next;
    next = std::clamp<long long>(next, low, high);
    if (next == m_pos)
        return;
    SetPosition(int(next));
    // The parent gets only the low 16 bits of the position.
    if (HWND parent = Parent())
        SendMessage(parent, (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(m_pos)),
                    reinterpret_cast<LPARAM>(m_hwnd));
}

std::string UpDownControl::Format(int value) const
{
    char buffer[32];
    if (m_base == 16) {
        // At least four hex digits after 0x; a negative value shows its unsigned bits, and 26
        // gives 0x001A.
        std::snprintf(buffer, sizeof buffer, "0x%04X", unsigned(value));
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%d", value);
    std::string text = buffer;
    if (Style() & UDS_NOTHOUSANDS)
        return text;
    const std::size_t digitsStart = value < 0 ? 1 : 0;
    // Commas go every three digits from the right, never first or just after the minus: -1234567
    // gives -1,234,567, and 123 stays bare.
    for (int i = int(text.size()) - 3; i > int(digitsStart); i -= 3)
        text.insert(std::size_t(i), 1, ',');
    return text;
}

UpDownControl::Half UpDownControl::HalfAt(CPoint point) const
{
    if (HalfRect(Half::Up).PtInRect(point))
        return Half::Up;
    return HalfRect(Half::Down).PtInRect(point) ? Half::Down : Half::None;
}

CRect UpDownControl::HalfRect(Half half) const
{
    CRect rect = ClientRect();
    // Horizontally Down is the left half and Up the right. With an odd size the extra pixel goes
    // to the second rectangle: height 21 gives Up 10 rows and Down 11.
    if (Style() & UDS_HORZ) {
        const int middle = rect.left + rect.Width() / 2;
        return half == Half::Down ? CRect(rect.left, rect.top, middle, rect.bottom) : CRect(middle, rect.top, rect.right, rect.bottom);
    }
    const int middle = rect.top + rect.Height() / 2;
    return half == Half::Up ? CRect(rect.left, rect.top, rect.right, middle) : CRect(rect.left, middle, rect.right, rect.bottom);
}

void UpDownControl::Paint()
{
    ControlPaint paint(m_hwnd, Font());
    // Nothing is drawn if the paint context could not be had.
    if (!paint.Ok())
        return;
    CDC& dc = paint.Dc();
    const BOOL horizontal = (Style() & UDS_HORZ) != 0;
    const COLORREF arrow = GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (Half half : {Half::Up, Half::Down}) {
        const CRect rect = HalfRect(half);
        DrawButtonFace(dc, rect, m_pressed == half);
        // Horizontal arrows point right for Up and left for Down, matching the halves.
        const ArrowDirection direction = horizontal ? (half == Half::Up ? ArrowDirection::Right : ArrowDirection::Left)
                                                    : (half == Half::Up ? ArrowDirection::Up : ArrowDirection::Down);
        DrawArrow(dc, rect, direction, arrow);
    }
}

} // namespace platform
