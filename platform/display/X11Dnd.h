// Drag and drop with other programs (XDND, version 5). As target, every top-level window says it
// takes drops; a drag of text from another program is passed step by step to the window
// system's drop targets under the pointer (DragFromOutside), which answer as they answer a drop
// from another program, and the text is fetched through the XdndSelection when it is dropped.
// A drag of files (text/uri-list, as file managers offer them) over a window that accepts files
// is taken as a copy, and its items go to that window when dropped (DropFiles.h).
// As source, a drag of the window system's that leaves the program's windows is offered to the
// window under the pointer that takes drops: the text goes as UTF-8, Latin-1 or plain text,
// whichever it asks for, and the effect it performed comes back to the drag loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../win/Ole.h"
#include "../win/OleDropTarget.h"

#include "TextExchange.h"
#include "X11Connection.h"
#include "X11Selections.h"
#include "X11TopLevels.h"

namespace platform {

class X11Dnd {
public:
    X11Dnd(X11Connection& connection, X11Selections& selections, X11TopLevels& topLevels);
    ~X11Dnd();
    X11Dnd(const X11Dnd&) = delete;
    X11Dnd& operator=(const X11Dnd&) = delete;

    // Handles the XDND messages to the program's windows and the answers to its own drags;
    // nullopt for any other event.
    std::optional<bool> Handle(XEvent& event);

    // The program's own drag (DisplayBackend's drag hooks).
    void DragBegan(const std::shared_ptr<DataStore>& data, DWORD allowed);
    BOOL DragOutside(CPoint screenPoint, DWORD keyState);
    DWORD DragEnded(BOOL dropped);

private:
    struct Incoming;
    struct Outgoing;
    struct Under {
        bool ours = false;
        Window target = 0;  // the window that takes drops
        Window address = 0; // where its messages go (a proxy, or the window itself)
        int version = 0;
    };

    bool Wants(const XEvent& event) const;
    bool OnTargetMessage(const XClientMessageEvent& message);
    bool OnSourceMessage(const XClientMessageEvent& message);
    void AnswerPosition(unsigned serial);
    void AnswerDrop(unsigned serial, Time time);
    Under WindowUnder(CPoint screenPoint);
    int AwareVersion(Window window);
    Window ProxyOf(Window window);
    void Send(Window to, Window about, Atom type, const long data[5]);
    void EnterTarget(const Under& under);
    void LeaveTarget();
    void SendPosition();
    bool WaitUntil(const std::function<bool()>& done, int milliseconds);
    Atom ActionOf(DROPEFFECT effect) const;
    Atom UriListType();
    DROPEFFECT EffectOf(Atom action) const;

    X11Connection& m_x;
    X11Selections& m_selections;
    X11TopLevels& m_topLevels;
    Atom m_aware = 0, m_enter = 0, m_position = 0, m_status = 0, m_leave = 0, m_drop = 0, m_finished = 0;
    Atom m_selection = 0, m_typeList = 0, m_proxy = 0, m_copy = 0, m_move = 0;
    Atom m_uriList = 0; // interned when a drag first comes in
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<Incoming> m_in;
    std::unique_ptr<Outgoing> m_out;
    unsigned m_serial = 0;
};

} // namespace platform
