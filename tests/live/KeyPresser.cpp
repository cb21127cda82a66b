// Presses keys on an X display by their key names, as a keyboard that has them does:
//
//   key_presser KEY...
//
// each KEY a key name (Cyrillic_zhe, dead_acute, eacute), pressed with Shift where the key has it
// there. A key the keyboard map lacks is put on a spare key code for good, before it is pressed.
// A tool that maps a key for a moment, presses it and takes it away again loses the key whenever
// the program reading it learns of the map taken back before it reads the key, as happens under
// load; a key that stays in the map is read the same however late. Ends with status 1 naming a
// key it cannot give, with nothing pressed.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <iostream>
#include <vector>

namespace {

// A key code that the map leaves without any key, from the top down; 0 when there is none.
KeyCode SpareCode(Display* d)
{
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(d, &low, &high);
    KeySym* map = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &perCode);
    KeyCode spare = 0;
    for (int code = high; code >= low && !spare; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[(code - low) * perCode + i] == NoSymbol;
        if (empty)
            spare = KeyCode(code);
    }
    XFree(map);
    return spare;
}

} // namespace

int main(int argc, char** argv)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::cerr << "key_presser: cannot open the X display\n";
        return 2;
    }
    struct Press {
        KeyCode code;
        bool shift;
    };
    std::vector<Press> presses;
    for (int i = 1; i < argc; ++i) {
        const KeySym sym = XStringToKeysym(argv[i]);
        if (sym == NoSymbol) {
            std::cerr << "key_presser: no key is named " << argv[i] << '\n';
            return 1;
        }
        KeyCode code = XKeysymToKeycode(d, sym);
        if (!code) {
            code = SpareCode(d);
            if (!code) {
                std::cerr << "key_presser: no spare key code for " << argv[i] << '\n';
                return 1;
            }
            KeySym lower = 0, upper = 0;
            XConvertCase(sym, &lower, &upper);
            KeySym both[2] = {lower, upper};
            XChangeKeyboardMapping(d, code, 2, both, 1);
            XSync(d, False);
            presses.push_back({code, sym != lower});
            continue;
        }
        presses.push_back({code, XkbKeycodeToKeysym(d, code, 0, 0) != sym});
    }
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    for (const Press& p : presses) {
        if (p.shift)
            XTestFakeKeyEvent(d, shift, True, CurrentTime);
        XTestFakeKeyEvent(d, p.code, True, CurrentTime);
        XTestFakeKeyEvent(d, p.code, False, CurrentTime);
        if (p.shift)
            XTestFakeKeyEvent(d, shift, False, CurrentTime);
        // Each key reaches the server before the next.
        XSync(d, False);
    }
    XCloseDisplay(d);
    return 0;
}
