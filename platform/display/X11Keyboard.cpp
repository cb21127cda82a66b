#include "../core/Codepage.h"
#include "../win/EventLog.h"
#include "../win/InputEvent.h"
#include "../win/KeyNotice.h"
#include "../win/MessageQueue.h"
#include "../win/WinApi.h"

#include "KeyMeaning.h"
#include "X11Keyboard.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

#include <X11/Xutil.h>

namespace platform {

namespace {

void Queue(InputEvent::Kind kind, int value, KeyTicket ticket)
{
    InputEvent event;
    event.kind = kind;
    event.value = value;
    event.hold = ticket;
    MessageQueue::Instance().QueueInput(std::move(event));
}

// A key as listeners beside the program hear it: the symbol with the event's modifiers applied.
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
    TellKeyText(notice, typed, XKeysymToString(symbol));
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
    const int key = VirtualKeyOfSymbol(uint32_t(XLookupKeysym(&k, 0)));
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
    switch (MeaningOfPress(key, typed, command, (k.state & ShiftMask) != 0)) {
    case PressMeaning::Key:
        m_down.insert(k.keycode);
        Queue(InputEvent::Kind::KeyDown, key, ticket);
        return true;
    case PressMeaning::Characters: return QueueTypedCharacters(typed, ticket);
    case PressMeaning::Nothing: return false;
    }
    return false;
}

} // namespace platform
