// The edit control: messages about its text and selection, keyboard and pointer editing, and
// painting.
#include "EditControl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "../gdi/SysColors.h"
#include "../win/Clipboard.h"
#include "../win/Composition.h"
#include "../win/PrimarySelection.h"

namespace platform {

namespace {

// GetKeyState is negative when the key was down as the current message was sent.
BOOL KeyHeld(int key) { return GetKeyState(key) < 0; }

// Control characters that TranslateMessage makes of Ctrl with a letter.
constexpr UINT kCtrlA = 1, kCtrlC = 3, kCtrlV = 22, kCtrlX = 24, kCtrlBackspace = 127;

} // namespace

LRESULT EditControl::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Text and input messages go to the two helpers first; anything they leave falls to the switch
    // below, and whatever is still unhandled goes to Default.
    if (HandleTextMessage(message, wParam, lParam, result) || HandleInputMessage(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_NCCREATE: {
        // Default runs first; after it, the initial text from the CREATESTRUCT enters the buffer
        // with the case styles applied, while a name given as an integer resource is ignored.
        result = Default(message, wParam, lParam);
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            m_buffer.SetText(ApplyCase(cs->lpszName));
        return result;
    }
    case WM_PAINT: Paint(); return 0;
    // Answering 1 skips the erase, since Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        // A new width changes how much text fits, so the scroll offset is worked out again.
        ScrollCaretIntoView();
        return Default(message, wParam, lParam);
    case WM_ENABLE: Redraw(); return 0;
    case WM_SETFONT:
        // The control only redraws, and only when lParam asks for it; the message is not passed to
        // Default.
        if (lParam)
            Redraw();
        return 0;
    case WM_GETDLGCODE: {
        // The control wants characters and arrows; when a partner window answers
        // kPartnerWantsAllKeys with nonzero, all keys, Enter and Escape among them, come to the
        // control rather than to the dialog.
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (IsWindow(m_partner) && SendMessage(m_partner, kPartnerWantsAllKeys, 0, 0))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    // The partner is asked first about certain keys in OnKeyDown; a null wParam clears it, since
    // IsWindow fails for a null handle.
    case kSetKeyPartner: m_partner = reinterpret_cast<HWND>(wParam); return 0;
    default: return Default(message, wParam, lParam);
    }
}

BOOL EditControl::HandleTextMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Each case handled here answers TRUE and leaves its reply in result; FALSE means the message
    // is none of these.
    switch (message) {
    case WM_SETTEXT: SetText(reinterpret_cast<const char*>(lParam)); result = TRUE; return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        // With no buffer or no room, the reply stays 0.
        if (!buffer || wParam == 0)
            return TRUE;
        // At most wParam - 1 bytes are copied, then a terminator, and the reply counts the bytes
        // without the terminator; for example "hello" with wParam 4 gives "hel" and a reply of 3.
        const std::size_t n = std::min<std::size_t>(m_buffer.Text().size(), wParam - 1);
        std::memcpy(buffer, m_buffer.Text().data(), n);
        buffer[n] = '\0';
        result = LRESULT(n);
        return TRUE;
    }
    case WM_GETTEXTLENGTH: result = m_buffer.Length(); return TRUE;
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = DWORD(m_buffer.SelStart());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = DWORD(m_buffer.SelEnd());
        // The packed reply holds 16 bits per edge, while the pointers receive the full values.
        result = MAKELRESULT(m_buffer.SelStart(), m_buffer.SelEnd());
        return TRUE;
    case EM_SETSEL: SetSelection(int(wParam), int(lParam)); return TRUE;
    case EM_REPLACESEL:
        // Text a program puts in is cased like typing, but the read-only check and the modified
        // flag are skipped.
        m_buffer.Replace(ApplyCase(lParam ? reinterpret_cast<const char*>(lParam) : ""));
        Changed();
        return TRUE;
    case EM_LIMITTEXT: m_buffer.SetLimit(int(wParam)); return TRUE;
    case EM_GETLIMITTEXT: result = m_buffer.Limit(); return TRUE;
    case EM_GETMODIFY: result = m_modified; return TRUE;
    case EM_SETMODIFY: m_modified = BOOL(wParam); return TRUE;
    case EM_SETREADONLY:
        // Only the ES_READONLY bit changes; the redraw switches the background colour.
        SetWindowLongPtr(m_hwnd, GWL_STYLE, LONG_PTR(wParam ? (Style() | ES_READONLY) : (Style() & ~DWORD(ES_READONLY))));
        Redraw();
        result = TRUE;
        return TRUE;
    case EM_SCROLLCARET: ScrollCaretIntoView(); Redraw(); result = TRUE; return TRUE;
    case EM_POSFROMCHAR: result = PositionOf(int(wParam)); return TRUE;
    // The control has a single line and keeps no undo.
    case EM_GETLINECOUNT: result = 1; return TRUE;
    case EM_CANUNDO: result = FALSE; return TRUE;
    case WM_COPY: Copy(); return TRUE;
    case WM_CUT: Cut(); return TRUE;
    case WM_PASTE: Paste(); return TRUE;
    case WM_CLEAR:
        // Nothing changes and no notification goes out unless the control is writable, something
        // is selected and the buffer accepts the replacement.
        if (!(Style() & ES_READONLY) && m_buffer.HasSelection() && m_buffer.Replace({}))
            Changed();
        return TRUE;
    default: return FALSE;
    }
}

BOOL EditControl::HandleInputMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&)
{
    // lParam is decoded as a point for every message, but only the mouse cases use it.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_CHAR: OnChar(UINT(wParam)); return TRUE;
    case WM_KEYDOWN: OnKeyDown(UINT(wParam)); return TRUE;
    case WM_LBUTTONDOWN: OnButtonDown(point, FALSE); return TRUE;
    case WM_LBUTTONDBLCLK: OnButtonDown(point, TRUE); return TRUE;
    case WM_MOUSEMOVE: OnPointerMove(point); return TRUE;
    case WM_MBUTTONDOWN: PastePrimary(point); return TRUE;
    case WM_LBUTTONUP: {
        // Releasing the capture tells the control that the selecting is over: what it selected
        // is read first.
        const BOOL selected = std::exchange(m_selecting, FALSE);
        if (selected && GetCapture() == m_hwnd)
            ReleaseCapture();
        if (selected)
            OfferPrimary();
        return TRUE;
    }
    // When the capture goes to another window, the drag ends without offering its selection.
    case WM_CAPTURECHANGED: m_selecting = FALSE; return TRUE;
    case WM_SETFOCUS:
        Redraw();
        NotifyParent(EN_SETFOCUS);
        return TRUE;
    case WM_KILLFOCUS:
        // Losing the focus ends any drag; the redraw hides the caret and, without ES_NOHIDESEL,
        // the selection.
        m_selecting = FALSE;
        Redraw();
        NotifyParent(EN_KILLFOCUS);
        return TRUE;
    default: return FALSE;
    }
}

void EditControl::SetText(const char* text)
{
    // Text that is set counts as no edit: the scroll goes back to the start and the modified flag
    // is cleared, but notifications go out as for any change.
    m_buffer.SetText(ApplyCase(text ? text : ""));
    m_scroll = 0;
    m_modified = FALSE;
    Changed();
}

void EditControl::SetSelection(int start, int end)
{
    // A start of -1 collapses the selection onto the caret without moving it; any other pair goes
    // to the buffer as given.
    if (start == -1)
        m_buffer.MoveCaret(m_buffer.Caret(), FALSE);
    else
        m_buffer.Select(start, end);
    ScrollCaretIntoView();
    Redraw();
}

std::string EditControl::ApplyCase(std::string_view text) const
{
    std::string out(text);
    const DWORD style = Style();
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        // Only bytes below 128 change, so bytes of multi-byte characters pass through untouched;
        // ES_UPPERCASE wins when both case styles are set.
        if ((style & ES_UPPERCASE) && c < 128)
            ch = char(std::toupper(c));
        else if ((style & ES_LOWERCASE) && c < 128)
            ch = char(std::tolower(c));
    }
    return out;
}

BOOL EditControl::Insert(std::string_view text)
{
    if (Style() & ES_READONLY)
        return FALSE;
    // The buffer is copied first so that an insert that overflows a control without ES_AUTOHSCROLL
    // can be undone whole.
    const EditBuffer before = m_buffer;
    const BOOL whole = m_buffer.Replace(ApplyCase(text));
    if (!(Style() & ES_AUTOHSCROLL) && TextMeasure(Font()).Width(m_buffer.Text()) > VisibleWidth()) {
        // Without automatic scrolling the control takes no more than it can show.
        m_buffer = before;
        NotifyParent(EN_MAXTEXT);
        return FALSE;
    }
    // Replace answering FALSE means not all of the text went in; whatever did go in is kept, and
    // EN_MAXTEXT is sent.
    if (!whole)
        NotifyParent(EN_MAXTEXT);
    // An insert that leaves the text as it was, such as an empty paste with nothing selected,
    // neither sets the modified flag nor notifies.
    if (m_buffer.Text() == before.Text())
        return FALSE;
    m_modified = TRUE;
    Changed();
    return TRUE;
}

void EditControl::Copy() const
{
    // Password text never reaches the clipboard.
    if (m_buffer.HasSelection() && !(Style() & ES_PASSWORD))
        Clipboard::Instance().SetText(m_buffer.Selected());
}

void EditControl::Cut()
{
    if (Style() & ES_READONLY)
        return;
    // Copy runs first, so in a password field Cut deletes the selection without copying it.
    Copy();
    if (m_buffer.HasSelection() && m_buffer.Replace({})) {
        m_modified = TRUE;
        Changed();
    }
}

void EditControl::Paste()
{
    std::optional<std::string> text = Clipboard::Instance().Text();
    if (!text)
        return;
    // A single-line edit takes the first line of what is pasted.
    text->resize(std::min(text->find_first_of("\r\n"), text->size()));
    Insert(*text);
}

// What the person selected becomes the primary selection; a password is never offered.
void EditControl::OfferPrimary() const
{
    if (m_buffer.HasSelection() && !(Style() & ES_PASSWORD))
        PrimarySelection::Instance().Offer(m_buffer.Selected());
}

// A middle click puts the primary selection where it points, as other programs' fields do.
void EditControl::PastePrimary(CPoint point)
{
    if (!HasFocus())
        SetFocus(m_hwnd);
    // Taking the focus can run code that destroys the control, so Alive is checked after it, and
    // again after the primary selection has been read.
    if (!Alive() || (Style() & ES_READONLY))
        return;
    std::optional<std::string> text = PrimarySelection::Instance().Text();
    if (!text || !Alive())
        return;
    text->resize(std::min(text->find_first_of("\r\n"), text->size()));
    // The caret moves to the click without extending the selection; if Insert changes nothing,
    // that move still needs the scroll and the redraw that Changed would otherwise have done.
    m_buffer.MoveCaret(IndexAt(point.x), FALSE);
    if (!Insert(*text)) {
        ScrollCaretIntoView();
        Redraw();
    }
}

void EditControl::Changed()
{
    // The shared tail of every edit: keep the caret visible, repaint, store the buffer as the
    // window text through Default so the two match, then send EN_UPDATE and EN_CHANGE.
    ScrollCaretIntoView();
    Redraw();
    Default(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_buffer.Text().c_str()));
    NotifyParent(EN_UPDATE);
    // The EN_UPDATE handler may destroy the control, so EN_CHANGE goes out only while it is still
    // alive.
    if (Alive())
        NotifyParent(EN_CHANGE);
}

void EditControl::OnChar(UINT ch)
{
    // Backspace and the Ctrl letters are handled first; any other character below space, such as
    // Tab or Enter, is dropped.
    if (OnControlCharacter(ch) || ch < 32)
        return;
    if ((Style() & ES_NUMBER) && !std::isdigit(int(ch)))
        return;
    // Each WM_CHAR brings one byte, which Insert takes as a one-character string.
    const char text[2] = {char(ch), '\0'};
    Insert(text);
}

// The characters of Backspace and of Ctrl with a letter; TRUE when the character was one.
BOOL EditControl::OnControlCharacter(UINT ch)
{
    const BOOL readOnly = (Style() & ES_READONLY) != 0;
    switch (ch) {
    case kCtrlA:
        // Select all: 0 to -1 covers the whole text, which is then offered as the primary
        // selection, as a drag would be.
        m_buffer.Select(0, -1);
        ScrollCaretIntoView();
        Redraw();
        OfferPrimary();
        return TRUE;
    case kCtrlC: Copy(); return TRUE;
    case kCtrlV: Paste(); return TRUE;
    case kCtrlX: Cut(); return TRUE;
    case '\b':
        if (!readOnly && m_buffer.DeleteBackward()) {
            m_modified = TRUE;
            Changed();
        }
        return TRUE;
    case kCtrlBackspace:
        // With nothing selected, the span from the caret back to WordLeft of it is selected first;
        // then the selection, made here or already present, is deleted like any other.
        if (!readOnly && !m_buffer.HasSelection())
            m_buffer.MoveCaret(m_buffer.WordLeft(m_buffer.Caret()), TRUE);
        if (!readOnly && m_buffer.HasSelection() && m_buffer.Replace({})) {
            m_modified = TRUE;
            Changed();
        }
        return TRUE;
    default: return FALSE;
    }
}

void EditControl::OnKeyDown(UINT key)
{
    const BOOL shift = KeyHeld(VK_SHIFT), control = KeyHeld(VK_CONTROL);
    static const UINT partnerKeys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_F4, VK_RETURN, VK_ESCAPE};
    // A key from this list goes to the partner first; when the partner answers nonzero, the key is
    // taken and the edit does nothing more with it.
    if (IsWindow(m_partner) && std::find(std::begin(partnerKeys), std::end(partnerKeys), key) != std::end(partnerKeys) &&
        SendMessage(m_partner, kPartnerKey, key, 0))
        return;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: MoveCaretByKey(key, shift, control); return;
    case VK_DELETE:
        // Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes.
        if (shift) {
            Cut();
        } else if (!(Style() & ES_READONLY) && m_buffer.DeleteForward()) {
            m_modified = TRUE;
            Changed();
        }
        return;
    case VK_INSERT:
        if (control)
            Copy();
        else if (shift)
            Paste();
        return;
    default: return;
    }
}

void EditControl::MoveCaretByKey(UINT key, BOOL shift, BOOL control)
{
    const int caret = m_buffer.Caret();
    int to = caret;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        // Up and Down act as Left and Right on the single line; without Shift an existing
        // selection collapses to its near edge instead of moving one further, so with 2..5
        // selected, Left puts the caret at 2.
        to = control ? m_buffer.WordLeft(caret) : (m_buffer.HasSelection() && !shift) ? m_buffer.SelStart() : caret - 1;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        to = control ? m_buffer.WordRight(caret) : (m_buffer.HasSelection() && !shift) ? m_buffer.SelEnd() : caret + 1;
        break;
    case VK_HOME: to = 0; break;
    // Only End reaches this case, since OnKeyDown passes no keys here but these six.
    default: to = m_buffer.Length(); break;
    }
    m_buffer.MoveCaret(to, shift);
    ScrollCaretIntoView();
    Redraw();
    // A selection extended with Shift is offered as the primary selection.
    if (shift)
        OfferPrimary();
}

void EditControl::OnButtonDown(CPoint point, BOOL doubleClick)
{
    if (!HasFocus())
        SetFocus(m_hwnd);
    if (!Alive())
        return;
    const int index = IndexAt(point.x);
    if (doubleClick) {
        // WordLeft is taken from one past the clicked index, capped at the text's length, and
        // WordRight from that start closes the selection.
        const int start = m_buffer.WordLeft(std::min(index + 1, m_buffer.Length()));
        m_buffer.Select(start, m_buffer.WordRight(start));
        OfferPrimary();
    } else {
        // Shift extends the selection from its existing anchor; the capture keeps the drag going
        // outside the window until WM_LBUTTONUP.
        m_buffer.MoveCaret(index, KeyHeld(VK_SHIFT));
        m_selecting = TRUE;
        SetCapture(m_hwnd);
    }
    ScrollCaretIntoView();
    Redraw();
}

void EditControl::OnPointerMove(CPoint point)
{
    // Only a drag that still holds the capture moves the end of the selection.
    if (!m_selecting || GetCapture() != m_hwnd)
        return;
    m_buffer.MoveCaret(IndexAt(point.x), TRUE);
    ScrollCaretIntoView();
    Redraw();
}

// The client width less a margin on each side, never below 0.
int EditControl::VisibleWidth() const { return std::max(0, ClientRect().Width() - 2 * kMargin); }

// How wide a text is when it fits in `most` pixels; more than `most` otherwise. A long text is
// measured no further than it takes to pass `most`.
int EditControl::WidthWithin(const TextMeasure& measure, std::string_view text, int most)
{
    int width = 0;
    // Block sizes double from 64 characters (64, 128, 256, ...), and the loop stops once the total
    // passes most; if the first 64 characters already measure 300 px against a most of 100, one
    // measurement is enough.
    for (std::size_t at = 0, block = 64; at < text.size() && width <= most; at += block, block *= 2)
        width += measure.Width(text.substr(at, block));
    return width;
}

int EditControl::TextOrigin(const TextMeasure& measure) const
{
    // Left-aligned text starts at the margin, shifted by the scroll; right-aligned or centred text
    // that fits goes into the free room and ignores m_scroll, so with 200 px visible and 120 px of
    // text ES_RIGHT gives kMargin + 80 and ES_CENTER gives kMargin + 40.
    if (!(Style() & (ES_RIGHT | ES_CENTER)))
        return kMargin - m_scroll;
    const int visible = VisibleWidth();
    const int width = WidthWithin(measure, m_buffer.Text(), visible);
    if (width <= visible && (Style() & ES_RIGHT))
        return kMargin + visible - width;
    if (width <= visible && (Style() & ES_CENTER))
        return kMargin + (visible - width) / 2;
    return kMargin - m_scroll;
}

// Where a character is drawn: its left edge (negative when scrolled out on the left) and the
// text's top, packed as two signed words; -1 for an index past the text.
LRESULT EditControl::PositionOf(int index) const
{
    const std::string& text = m_buffer.Text();
    if (index < 0 || index >= int(text.size()))
        return -1;
    const TextMeasure measure(Font());
    const int x = TextOrigin(measure) + measure.Width(std::string_view(text).substr(0, std::size_t(index)));
    // The line is centred vertically, and never placed above the top.
    const int y = std::max(0, (ClientRect().Height() - measure.LineHeight()) / 2);
    // Each coordinate is cut to a signed 16-bit word, so a negative x comes through
    // CEdit::PosFromChar's short casts intact.
    return LRESULT(DWORD(MAKELONG(WORD(short(x)), WORD(short(y)))));
}

// The characters before x are passed a block at a time, so that a point far into a long text
// costs one pass over the text up to it: the index after the blocks that end at or before x,
// with `left` moved to where it is drawn. Such a block holds no character at x, nor a boundary
// nearer to x than its end.
std::size_t EditControl::PassBlocksBefore(const TextMeasure& measure, std::string_view text, int x, int& left)
{
    std::size_t i = 0;
    while (i + kMeasureBlock <= text.size()) {
        const int width = measure.Width(text.substr(i, kMeasureBlock));
        // A block that reaches past x ends the skipping; the characters left over are measured one
        // at a time.
        if (left + width > x)
            break;
        left += width;
        i += kMeasureBlock;
    }
    return i;
}

// Gives the gap nearest to x: a character's own index when x is left of its middle, otherwise the
// next index, and the length past the end; for a character drawn from 10 to 18 the middle is 14,
// so x 13 gives its index and x 14 the next one.
int EditControl::IndexAt(int x) const
{
    const TextMeasure measure(Font());
    const std::string_view text = m_buffer.Text();
    int left = TextOrigin(measure);
    std::size_t i = PassBlocksBefore(measure, text, x, left);
    for (; i < text.size(); ++i) {
        const int right = left + measure.Width(text.substr(i, 1));
        if (x < (left + right) / 2)
            return int(i);
        left = right;
    }
    return int(text.size());
}

int EditControl::CharacterAt(int x) const
{
    const TextMeasure measure(Font());
    const std::string_view text = m_buffer.Text();
    int left = TextOrigin(measure);
    // Unlike IndexAt, this finds the character that covers x, or -1 to the left of the text or
    // past its end.
    if (x < left)
        return -1;
    std::size_t i = PassBlocksBefore(measure, text, x, left);
    for (; i < text.size(); ++i) {
        const int right = left + measure.Width(text.substr(i, 1));
        if (x < right)
            return int(i);
        left = right;
    }
    return -1;
}

CRect EditControl::RangeRect(int first, int last) const
{
    const std::string_view text = m_buffer.Text();
    // An empty, reversed or out-of-range span gives an empty rectangle; any other span is one line
    // high and centred vertically like the text.
    if (first < 0 || last <= first || std::size_t(last) > text.size())
        return CRect();
    const TextMeasure measure(Font());
    const int left = TextOrigin(measure) + measure.Width(text.substr(0, std::size_t(first)));
    const int right = left + measure.Width(text.substr(std::size_t(first), std::size_t(last - first)));
    const int height = measure.LineHeight();
    const int top = std::max(0, (ClientRect().Height() - height) / 2);
    return CRect(left, top, right, top + height);
}

void EditControl::ScrollCaretIntoView()
{
    const TextMeasure measure(Font());
    const std::string_view text = m_buffer.Text();
    // The caret's position is measured from the start of the text, whatever the alignment.
    const int caretX = measure.Width(text.substr(0, std::size_t(m_buffer.Caret())));
    const int visible = VisibleWidth();
    // A caret past the right edge scrolls just enough to sit at that edge; a caret left of the
    // view lands a quarter of the visible width in, so with 200 px visible, the caret at 300 and
    // the scroll at 400, the scroll becomes 250.
    if (caretX - m_scroll > visible)
        m_scroll = caretX - visible;
    if (caretX < m_scroll)
        m_scroll = std::max(0, caretX - visible / 4);
    // Text that has become shorter is pulled back, so no empty room is left on the right.
    m_scroll = std::clamp(m_scroll, 0, std::max(0, measure.Width(text) - visible + 1));
}

void EditControl::Paint()
{
    ControlPaint paint(m_hwnd, Font());
    // Nothing is drawn when ControlPaint could not start.
    if (!paint.Ok())
        return;
    CDC& dc = paint.Dc();
    const CRect client = ClientRect();
    const BOOL enabled = Enabled(), readOnly = (Style() & ES_READONLY) != 0;
    // Disabled and read-only fields get the button-face background.
    dc.FillSolidRect(&client, GetSysColor(enabled && !readOnly ? COLOR_WINDOW : COLOR_BTNFACE));
    // The clip keeps the text out of the margins, including text scrolled past either edge.
    dc.IntersectClipRect(kMargin, 0, client.right - kMargin, client.bottom);

    const TextMeasure measure(Font());
    const std::string& text = m_buffer.Text();
    const int origin = TextOrigin(measure);
    const int height = measure.LineHeight();
    const int top = std::max(0, (client.Height() - height) / 2);
    dc.SetTextColor(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const BOOL focused = HasFocus();
    // What an input method is composing shows at the caret of the field with the keyboard,
    // underlined, with the input method's caret in it; it is no part of the field's text until
    // it is committed.
    const Composition& composition = Composition::Instance();
    if (focused && !composition.Text().empty() && !(Style() & (ES_PASSWORD | ES_READONLY))) {
        const std::size_t at = std::size_t(m_buffer.Caret());
        const std::string shown = text.substr(0, at) + composition.Text() + text.substr(at);
        dc.TextOut(origin, top, shown.c_str(), int(shown.size()));
        const std::string_view view(shown);
        const int left = origin + measure.Width(view.substr(0, at));
        const int right = origin + measure.Width(view.substr(0, at + composition.Text().size()));
        const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
        // A one-pixel underline runs under the composed span; the input method's caret, when not
        // negative, counts from the start of the composed text.
        dc.FillSolidRect(left, top + height - 1, right - left, 1, ink);
        if (composition.Caret() >= 0)
            dc.FillSolidRect(origin + measure.Width(view.substr(0, at + std::size_t(composition.Caret()))), top, 1, height, ink);
        // While a composition is shown, neither the selection nor the field's own caret is drawn.
        return;
    }
    dc.TextOut(origin, top, text.c_str(), int(text.size()));

    // The selection is painted over the text already drawn: first a highlight band, then the
    // selected bytes again in the highlight text colour from the band's left edge.
    if (m_buffer.HasSelection() && (focused || (Style() & ES_NOHIDESEL))) {
        const int start = m_buffer.SelStart(), end = m_buffer.SelEnd();
        const int left = origin + measure.Width(std::string_view(text).substr(0, std::size_t(start)));
        const int right = origin + measure.Width(std::string_view(text).substr(0, std::size_t(end)));
        const CRect band(left, top, right, top + height);
        dc.FillSolidRect(&band, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.TextOut(left, top, text.c_str() + start, end - start);
    }
    if (focused) {
        const int x = origin + measure.Width(std::string_view(text).substr(0, std::size_t(m_buffer.Caret())));
        // The caret is a one-pixel bar as tall as the line.
        dc.FillSolidRect(x, top, 1, height, GetSysColor(COLOR_WINDOWTEXT));
    }
}

} // namespace platform
