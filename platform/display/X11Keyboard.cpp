#include "../core/Codepage.h"
#include "../win/EventLog.h"
#include "../win/InputEvent.h"
#include "../win/KeyNotice.h"
#include "../win/MessageQueue.h"
#include "../win/Pump.h"
#include "../win/WinApi.h"

#include "X11Keyboard.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace platform {

namespace {

// The virtual key of an X key (its unshifted symbol), or 0.
int VirtualKeyOf(KeySym symbol)
{
    if (symbol >= XK_a && symbol <= XK_z)
        return int('A' + (symbol - XK_a));
    if (symbol >= XK_A && symbol <= XK_Z)
        return int('A' + (symbol - XK_A));
    if (symbol >= XK_0 && symbol <= XK_9)
        return int('0' + (symbol - XK_0));
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9)
        return int(VK_NUMPAD0 + (symbol - XK_KP_0));
    if (symbol >= XK_F1 && symbol <= XK_F12)
        return int(VK_F1 + (symbol - XK_F1));
    static const std::map<KeySym, int> keys = {
        {XK_Return, VK_RETURN},      {XK_KP_Enter, VK_RETURN},   {XK_Tab, VK_TAB},          {XK_ISO_Left_Tab, VK_TAB},
        {XK_Escape, VK_ESCAPE},      {XK_BackSpace, VK_BACK},    {XK_Delete, VK_DELETE},    {XK_KP_Delete, VK_DELETE},
        {XK_Insert, VK_INSERT},      {XK_Home, VK_HOME},         {XK_End, VK_END},          {XK_Prior, VK_PRIOR},
        {XK_Next, VK_NEXT},          {XK_Left, VK_LEFT},         {XK_Up, VK_UP},            {XK_Right, VK_RIGHT},
        {XK_Down, VK_DOWN},          {XK_KP_Left, VK_LEFT},      {XK_KP_Up, VK_UP},         {XK_KP_Right, VK_RIGHT},
        {XK_KP_Down, VK_DOWN},       {XK_KP_Home, VK_HOME},      {XK_KP_End, VK_END},       {XK_KP_Prior, VK_PRIOR},
        {XK_KP_Next, VK_NEXT},       {XK_space, VK_SPACE},       {XK_Shift_L, VK_SHIFT},    {XK_Shift_R, VK_SHIFT},
        {XK_Control_L, VK_CONTROL},  {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},       {XK_Alt_R, VK_MENU},
        {XK_Menu, VK_APPS},
        {XK_period, VK_OEM_PERIOD},  {XK_comma, VK_OEM_COMMA},   {XK_minus, VK_OEM_MINUS},  {XK_equal, VK_OEM_PLUS},
        {XK_semicolon, VK_OEM_1},    {XK_slash, VK_OEM_2},       {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Add, VK_ADD},
        {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Divide, VK_DIVIDE},
    };
    const auto found = keys.find(symbol);
    return found == keys.end() ? 0 : found->second;
}

void Queue(InputEvent::Kind kind, int value, KeyTicket ticket)
{
    InputEvent event;
    event.kind = kind;
    event.value = value;
    event.hold = ticket;
    MessageQueue::Instance().QueueInput(std::move(event));
}

// A key as listeners beside the program hear it, told as desktop toolkits tell it: the symbol
// with the event's modifiers applied, and the text it types when that is a visible character
// (or the key goes with Ctrl), else the symbol's name ("Return", "space", "Down").
KeyNotice NoticeOf(const XKeyEvent& k, const std::string& typed)
{
    XKeyEvent copy = k;
    KeySym symbol = NoSymbol;
    char latin1[16];
    XLookupString(&copy, latin1, sizeof latin1, &symbol, nullptr);
    KeyNotice notice;
    notice.press = k.type == KeyPress;
    notice.keysym = uint32_t(symbol);
    notice.keycode = k.keycode;
    notice.modifiers = k.state;
    notice.time = uint32_t(k.time);
    std::size_t at = 0;
    const std::optional<char32_t> first = typed.empty() ? std::nullopt : NextUtf8(typed, at);
    const bool graphic = first && *first > 0x20 && *first != 0x7F && !(*first >= 0x80 && *first < 0xA0);
    if (graphic || (first && (k.state & ControlMask)))
        notice.text = typed;
    else if (const char* name = XKeysymToString(symbol))
        notice.text = name;
    notice.isText = !notice.text.empty() && static_cast<unsigned char>(notice.text[0]) >= 0x20;
    return notice;
}

bool IsPlainLocale(const char* name)
{
    return !name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

} // namespace

X11Keyboard::X11Keyboard(X11Connection& connection) : m_x(connection) {}

X11Keyboard::~X11Keyboard()
{
    if (m_x.Lost())
        return;
    if (m_ic)
        XDestroyIC(m_ic);
    if (m_im)
        XCloseIM(m_im);
    if (m_window)
        XDestroyWindow(m_x.display, m_window);
}

// The input method follows the person's locale (its compose sequences are the locale's). The
// plain C locale has none, so UTF-8 stands in for it. The program's own locale is put back
// afterwards: only the input method uses the person's.
void X11Keyboard::OpenInputMethod()
{
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    const char* locale = std::setlocale(LC_CTYPE, "");
    if (IsPlainLocale(locale) || !XSupportsLocale())
        std::setlocale(LC_CTYPE, "C.UTF-8");
    if (XSupportsLocale()) {
        XSetLocaleModifiers("");
        m_im = XOpenIM(m_x.display, nullptr, nullptr, nullptr);
        if (!m_im) {
            // An input method server named in XMODIFIERS that does not run: the built-in one.
            XSetLocaleModifiers("@im=none");
            m_im = XOpenIM(m_x.display, nullptr, nullptr, nullptr);
        }
    }
    if (m_im) {
        XSetWindowAttributes attributes{};
        m_window = XCreateWindow(m_x.display, m_x.root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, 0,
                                 &attributes);
        m_ic = XCreateIC(m_im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, m_window,
                         XNFocusWindow, m_window, nullptr);
    }
    std::setlocale(LC_CTYPE, previous.c_str());
    if (!m_ic)
        EventLog::Instance().Add("display: no X input method; keys type Latin-1 only");
}

bool X11Keyboard::Filter(XEvent& event)
{
    // The input method asks the server about its windows as it opens: it opens with the first
    // key, not at the start.
    if (!m_opened && (event.type == KeyPress || event.type == KeyRelease)) {
        m_opened = true;
        OpenInputMethod();
    }
    if (!m_ic)
        return false;
    // The input method listens on the window that has the keys; it follows them.
    if ((event.type == KeyPress || event.type == KeyRelease) && event.xkey.window != m_focus) {
        m_focus = event.xkey.window;
        XSetICValues(m_ic, XNFocusWindow, m_focus, nullptr);
        XSetICFocus(m_ic);
    }
    return XFilterEvent(&event, None);
}

// The text a key press types, in UTF-8.
std::string X11Keyboard::TextOf(XKeyEvent& k)
{
    KeySym symbol = NoSymbol;
    if (!m_ic) {
        char latin1[16] = {};
        const int length = XLookupString(&k, latin1, sizeof latin1, &symbol, nullptr);
        std::string text;
        for (int i = 0; i < length; ++i)
            AppendUtf8(text, static_cast<unsigned char>(latin1[i]));
        return text;
    }
    std::string text(32, '\0');
    Status status = 0;
    int length = Xutf8LookupString(m_ic, &k, text.data(), int(text.size()), &symbol, &status);
    if (status == XBufferOverflow) {
        text.resize(std::size_t(length));
        length = Xutf8LookupString(m_ic, &k, text.data(), int(text.size()), &symbol, &status);
    }
    if (status != XLookupChars && status != XLookupBoth)
        return {};
    text.resize(std::size_t(std::max(length, 0)));
    return text;
}

bool X11Keyboard::Handle(XKeyEvent& k)
{
    m_x.lastTime = k.time;
    const int key = VirtualKeyOf(XLookupKeysym(&k, 0));
    // What the key types is asked of the input method once, for the listeners and the program.
    const std::string text = k.type == KeyPress ? TextOf(k) : std::string();
    const KeyTicket ticket = KeyListener::Notice(NoticeOf(k, text));
    if (k.type == KeyRelease) {
        if (!m_down.erase(k.keycode) || !key)
            return false;
        Queue(InputEvent::Kind::KeyUp, key, ticket);
        return true;
    }
    std::u32string typed;
    for (std::size_t at = 0; at < text.size();)
        if (const auto c = NextUtf8(text, at))
            typed += *c;
    const bool command = (k.state & (ControlMask | Mod1Mask)) != 0;
    const bool printable = !typed.empty() && typed[0] >= 0x20 && typed[0] != 0x7F;
    // A key whose character the window system makes from the key itself (a plain letter, digit,
    // Enter, a shortcut with Ctrl) goes as that key; any other text goes as characters.
    if (key && (command || !printable ||
                (typed.size() == 1 && char32_t(CharacterOfKey(UINT(key), (k.state & ShiftMask) != 0, FALSE)) == typed[0]))) {
        m_down.insert(k.keycode);
        Queue(InputEvent::Kind::KeyDown, key, ticket);
        return true;
    }
    if (command || !printable)
        return false;
    bool any = false;
    for (const char32_t c : typed) {
        if (const auto byte = UnicodeToCp1251(c)) {
            Queue(InputEvent::Kind::Char, *byte, ticket);
            any = true;
        } else {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", unsigned(c));
            EventLog::Instance().Add(std::string("display: ") + name + " typed, which the code page lacks");
        }
    }
    return any;
}

} // namespace platform
