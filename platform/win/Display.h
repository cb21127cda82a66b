// A display backend: what shows the windows to a person and brings their input back. The window
// system is headless and knows no screen; without a backend (tests, scripts) loops that run out
// of queued input end. With one, a loop that has nothing to do shows what changed and waits for
// the person, and timers follow the real clock.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "WinTypes.h"

namespace platform {

class DataStore;

class PLATFORM_API DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    // Shows what changed since the last call: windows made, moved, shown, hidden, destroyed or
    // retitled, and pixels drawn.
    virtual void Update() = 0;
    // Takes the input that has arrived, without waiting, into the input queue, and moves the
    // timers' clock to the real time. TRUE when anything was queued or came due.
    virtual BOOL TakeInput() = 0;
    // A descriptor that becomes readable when input arrives, for a loop that also waits on
    // other things; -1 for none.
    virtual int WaitDescriptor() const = 0;
    // How long until the next timer comes due on the real clock; -1 when no timer runs.
    virtual int MillisecondsToNextTimer() const = 0;
    // Shows what changed, then waits until input arrives, a timer comes due or `milliseconds`
    // pass (-1: no limit), and takes the input. FALSE when the display has gone.
    virtual BOOL WaitForInput(int milliseconds) = 0;
    // The display went away (its server ended or the connection broke): nothing shows any more
    // and no input comes; the program decides what follows.
    virtual BOOL Gone() const { return FALSE; }

    // Another source of input to wait for beside the display (a prompt, a signal): while a loop
    // waits, modal loops included, `ready` runs when the descriptor can be read. An empty
    // function stops watching it.
    virtual void Watch(int descriptor, std::function<void()> ready) = 0;
    // What a watched descriptor waits for besides being readable, asked before each wait: to be
    // writable, and a deadline in milliseconds (-1: none) after which `ready` runs as well. A
    // connection with its own timeouts and a queue of output (the accessibility bus) tells it
    // here; an empty function goes back to reading alone.
    struct WatchWants {
        bool write = false;
        int milliseconds = -1;
    };
    virtual void WatchWanting(int /*descriptor*/, std::function<WatchWants()> /*wants*/) {}
    // Whether the display waits for another program's answer inside a call (a paste, a drop):
    // input that `ready` reads meanwhile is to be kept for later, not run inside that call,
    // and a WM_QUIT posted gives the wait up.
    virtual BOOL WaitsForOtherProgram() const { return FALSE; }
    // Whether the window system's screen coordinates are where the person sees the windows. A
    // display that tells a program no screen positions (Wayland) says FALSE: what reports places
    // to others (assistive technology's extents) gives them relative to the top-level window.
    virtual BOOL ScreenPositionsKnown() const { return TRUE; }
    // A drag on a window's caption (HTCAPTION) or sizing border (HTLEFT and the others) began at
    // a screen point. TRUE when the display took the move or resize over (a window manager does
    // it, and the window hears of its new place from the display); FALSE leaves it to the window
    // system's own tracking.
    virtual BOOL BeginFrameDrag(HWND, int /*hit*/, CPoint /*screenPoint*/) { return FALSE; }
    // A menu's popup was shown (or, with null, the menu closed): while a menu is open the pointer
    // is the menu's, so that a click anywhere, in another program's window too, closes it.
    virtual void MenuShown(HWND /*popup*/) {}
    // The cursor changed; shown at once, since what follows may keep the loop busy (the wait
    // cursor of a long sort).
    virtual void CursorChanged(HCURSOR) {}

    // Text exchanged with other programs through the display: the clipboard and drag and drop.
    // Without a display all of it stays inside the program.
    //
    // The clipboard's contents changed inside the program (a copy, a cut): the display offers
    // them to other programs from now on.
    virtual void ClipboardChanged() {}
    // The program is about to read the clipboard in a format: when another program holds the
    // clipboard, the display brings its text in first (Clipboard::ReplaceFromOutside).
    virtual void ClipboardWanted(UINT /*format*/) {}
    // Whether the clipboard offers a format while another program holds it; nullopt when the
    // clipboard is the program's own and answers for itself.
    virtual std::optional<BOOL> ClipboardOffers(UINT /*format*/) { return std::nullopt; }
    // The person selected text (PrimarySelection): the display offers it to other programs as
    // the primary selection from now on.
    virtual void PrimaryChanged() {}
    // A middle click is about to paste the primary selection: when another program holds it,
    // the display brings its text in first (PrimarySelection::ReplaceFromOutside).
    virtual void PrimaryWanted() {}
    // The program's drag loop began with this data and these effects allowed (DROPEFFECT_*).
    virtual void DragBegan(const std::shared_ptr<DataStore>& /*data*/, DWORD /*allowed*/) {}
    // The drag's pointer is at a screen point: TRUE when another program's window is there, which
    // the display then offers the data to; FALSE leaves the point to the program's own targets.
    virtual BOOL DragOutside(CPoint /*screenPoint*/, DWORD /*keyState*/) { return FALSE; }
    // The drag loop ended, with the button's release where the last DragOutside said TRUE
    // (`dropped`), or otherwise. The effect the other program took; DROPEFFECT_NONE when it
    // took nothing or the drop was not its.
    virtual DWORD DragEnded(BOOL /*dropped*/) { return 0; }
};

// A backend that hands every call to another one: a layer beside the display (assistive
// technology) derives from it and takes over the calls it adds to. Every call of DisplayBackend
// is forwarded here, next to the interface, so that a new call cannot be left out.
class PLATFORM_API ForwardingDisplay : public DisplayBackend {
public:
    explicit ForwardingDisplay(DisplayBackend& display) : m_display(display) {}

    void Update() override { m_display.Update(); }
    BOOL TakeInput() override { return m_display.TakeInput(); }
    int WaitDescriptor() const override { return m_display.WaitDescriptor(); }
    int MillisecondsToNextTimer() const override { return m_display.MillisecondsToNextTimer(); }
    BOOL WaitForInput(int milliseconds) override { return m_display.WaitForInput(milliseconds); }
    BOOL Gone() const override { return m_display.Gone(); }
    void Watch(int descriptor, std::function<void()> ready) override { m_display.Watch(descriptor, std::move(ready)); }
    void WatchWanting(int descriptor, std::function<WatchWants()> wants) override
    {
        m_display.WatchWanting(descriptor, std::move(wants));
    }
    BOOL WaitsForOtherProgram() const override { return m_display.WaitsForOtherProgram(); }
    BOOL ScreenPositionsKnown() const override { return m_display.ScreenPositionsKnown(); }
    BOOL BeginFrameDrag(HWND hwnd, int hit, CPoint screenPoint) override { return m_display.BeginFrameDrag(hwnd, hit, screenPoint); }
    void MenuShown(HWND popup) override { m_display.MenuShown(popup); }
    void CursorChanged(HCURSOR cursor) override { m_display.CursorChanged(cursor); }
    void ClipboardChanged() override { m_display.ClipboardChanged(); }
    void ClipboardWanted(UINT format) override { m_display.ClipboardWanted(format); }
    std::optional<BOOL> ClipboardOffers(UINT format) override { return m_display.ClipboardOffers(format); }
    void PrimaryChanged() override { m_display.PrimaryChanged(); }
    void PrimaryWanted() override { m_display.PrimaryWanted(); }
    void DragBegan(const std::shared_ptr<DataStore>& data, DWORD allowed) override { m_display.DragBegan(data, allowed); }
    BOOL DragOutside(CPoint screenPoint, DWORD keyState) override { return m_display.DragOutside(screenPoint, keyState); }
    DWORD DragEnded(BOOL dropped) override { return m_display.DragEnded(dropped); }

protected:
    DisplayBackend& Display() const { return m_display; }

private:
    DisplayBackend& m_display;
};

// The backend in use; none by default. The caller keeps it alive while it is set.
PLATFORM_API void SetDisplayBackend(DisplayBackend* backend);
PLATFORM_API DisplayBackend* CurrentDisplayBackend();

} // namespace platform
