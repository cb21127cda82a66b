// The X selections: the CLIPBOARD that programs share, PRIMARY (the text the person selected
// last, which a middle click pastes), and any other selection a part offers text on (XDND's). As owner, a selection's text goes to whoever asks, in the types TARGETS,
// UTF8_STRING, STRING and text/plain;charset=utf-8 (and TIMESTAMP, MULTIPLE), a large one
// incrementally (INCR); as requestor, another program's text comes in the same way, UTF-8 first,
// and into the code page. While the program holds CLIPBOARD, the clipboard of the window system
// is what it offers; while another program holds it, reading the window system's clipboard reads
// that program's text, and whether text is there follows what that program offers (XFIXES tells
// of every change of owner).
//
// Other programs are not trusted to keep to the rules. A text from another program is given up
// when it takes longer than kFetchMilliseconds in all or grows past kMostFetchedBytes, and at
// once when its owner goes away; the program's own text is converted once per change and shared
// by the transfers, which are capped per requestor and in all; and a request names another
// client's window or is refused, so that no window of the program's own has its events changed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../win/WinTypes.h"

#include "TextExchange.h"
#include "X11Connection.h"

namespace platform {

class X11Selections {
public:
    // The bounds of exchanges with other programs.
    static constexpr int kFetchMilliseconds = 10000;
    static constexpr std::size_t kMostFetchedBytes = std::size_t(64) << 20;
    static constexpr std::size_t kMostTransfersPerRequestor = 4;
    static constexpr std::size_t kMostTransfers = 16;
    static constexpr std::size_t kMostMultiplePairs = 64;
    static constexpr std::size_t kMostMultipleBytes = std::size_t(1) << 20;

    // The atoms it names, interned with the connection's at connect.
    static const std::vector<const char*>& AtomNames();
    explicit X11Selections(X11Connection& connection);
    ~X11Selections();
    // Starts following who holds CLIPBOARD (XFIXES tells of each change), which asks the server
    // and waits for its answers: once the program is up, or at the clipboard's first use.
    void Watch();
    X11Selections(const X11Selections&) = delete;
    X11Selections& operator=(const X11Selections&) = delete;

    // Handles the events of selections (requests to the owner, answers to the requestor, the
    // steps of incremental transfers, changes of owner); nullopt when the event is not one of
    // theirs, else whether anything was queued or changed for the window system.
    std::optional<bool> Handle(XEvent& event);
    // Whether an event is one Handle takes, for a part that waits for its own answers and must
    // keep serving the selections meanwhile.
    bool Wants(const XEvent& event) const;

    // The window system's clipboard changed: the program takes CLIPBOARD.
    void ClipboardChanged();
    // The window system's clipboard is about to be read: another program's text comes in first.
    void ClipboardWanted();
    // Whether the clipboard offers a format while another program holds it; nullopt while the
    // program holds it itself.
    std::optional<BOOL> ClipboardOffers(UINT format);

    // The person selected text: the program takes PRIMARY for it, at the time of the input that
    // made the selection.
    void PrimaryChanged();
    // A middle click is about to paste: another program's PRIMARY comes in first.
    void PrimaryWanted();

    // Offers a fixed text (in the code page) on a selection until Withdraw; the time of taking
    // it, or CurrentTime when the server refused.
    Time Offer(Atom selection, std::string text);
    void Withdraw(Atom selection);
    // Another program's text on a selection, converted at `time`, into the code page; nothing
    // when the owner has no text or does not answer in time.
    std::optional<std::string> Fetch(Atom selection, Time time);
    // Another program's data on a selection in one type (text/uri-list, say), as its bytes.
    std::optional<std::string> FetchBytes(Atom selection, Atom target, Time time);

    // A window of the program's own that is never shown: it owns the selections and receives
    // what other programs send back.
    Window OwnWindow() const { return m_window; }
    // The server's time now (a property change on the own window tells it).
    Time ServerTime();
    // Waits for an event that `match` picks, at most `milliseconds`, leaving other events queued
    // in their order; while it waits the selections' own events are handled, and the other
    // input the display watches is served (its owner is told that the display waits, by
    // Waiting). A WM_QUIT posted meanwhile gives the wait up.
    bool WaitFor(XEvent& event, const std::function<bool(const XEvent&)>& match, int milliseconds);
    // The descriptors the display watches beside the X connection, with what runs when one can
    // be read; the map is the display's and outlives this.
    void WatchAlso(const std::map<int, std::function<void()>>* watched) { m_watched = watched; }
    // Whether a wait for another program runs.
    bool Waiting() const { return m_waiting > 0; }
    // The watched descriptors served during the waits since the last call: what their owners
    // kept for later is due once no wait runs.
    std::set<int> TakeServed() { return std::exchange(m_served, {}); }

    // The atoms of the text types, in the order they are asked for.
    const std::vector<Atom>& TextTypes() const { return m_textTypes; }
    std::optional<TextEncoding> EncodingOf(Atom type) const;

private:
    struct Outgoing;

    bool OnRequest(const XSelectionRequestEvent& request);
    // Converts a target into a property of the requestor's; `budget`, when given, is what may
    // still be written at once and is spent by what is.
    bool Convert(Window requestor, Atom selection, Atom target, Atom property, std::size_t* budget = nullptr);
    bool MayWriteTo(Window requestor) const;
    std::shared_ptr<const std::string> Converted(Atom selection, TextEncoding encoding);
    bool OnPropertyNotify(const XPropertyEvent& event);
    void ForgetRequestor(Window requestor);
    void WatchOwnerOf(Atom selection);
    bool OwnerGone(const XEvent& event, Atom selection) const;
    void OnOwnerChanged(Window owner, Time time);
    void AskTargets(Time time);
    std::optional<std::string> ReadAnswer(Atom property, Atom& type, std::size_t most, bool& tooLarge);
    // Asks the selection's owner for each type in turn, until `take` makes something of an
    // answer (its bytes, their type and the type asked for).
    std::optional<std::string> FetchAs(Atom selection, const std::vector<Atom>& types, Time time,
                                       const std::function<std::optional<std::string>(const std::string&, Atom, Atom)>& take);
    std::optional<std::string> OwnText(Atom selection) const;
    void DropStaleTransfers();

    X11Connection& m_x;
    Window m_window = 0;
    Atom m_clipboard = 0, m_targets = 0, m_timestamp = 0, m_multiple = 0, m_atomPair = 0, m_incr = 0;
    Atom m_textPlainUtf8 = 0, m_answer = 0, m_probe = 0, m_timeProbe = 0;
    std::vector<Atom> m_textTypes;
    bool m_watching = false;
    int m_fixesEvent = -1; // the XFIXES selection event's type; -1 without the extension
    std::size_t m_chunk = 4096;

    // What the program offers, by selection: when it took it, and the text of a fixed offer
    // (CLIPBOARD's text is the window system's clipboard, read at each request).
    struct Owned {
        Time since = CurrentTime;
        std::optional<std::string> text;
    };
    std::map<Atom, Owned> m_owned;
    std::vector<std::unique_ptr<Outgoing>> m_outgoing;
    // The program's own texts as converted for others, until the next change of what it offers.
    std::map<std::pair<Atom, TextEncoding>, std::shared_ptr<const std::string>> m_converted;
    // The selections whose changes of owner XFIXES tells of.
    std::set<Atom> m_ownerWatched;
    const std::map<int, std::function<void()>>* m_watched = nullptr;
    int m_waiting = 0;
    std::set<int> m_served;

    // Another program's CLIPBOARD: who holds it, whether it offers text, and whether the window
    // system's clipboard already holds what it offers.
    Window m_foreignOwner = 0;
    std::optional<bool> m_foreignOffersText;
    bool m_foreignFetched = false;
};

} // namespace platform
