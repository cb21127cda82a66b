// Message loops. Every loop takes its input from the queue that tests and the host fill, so
// none of them waits for a person: when the queue runs dry, a loop ends.
#pragma once

#include <functional>
#include <string>

#include "WinTypes.h"

namespace platform {

enum class LoopEnd {
    Ended,  // the ending condition came true
    RanDry, // nothing was left to deliver first; the loop ended itself as cancelled
    Quit,   // WM_QUIT arrived (and is posted again for the outer loop)
    Runaway, // the loop went on far longer than any real input could make it (a message storm)
    Ending   // the program ends (SetProgramEnding); the loop ended as cancelled
};

// What tells the modal loops that the program ends: its session ended while a loop waits for
// the person (a quit, an error that ends piped commands, a signal, the main window closed). Every
// loop asks at each turn, and while the answer is TRUE each one ends at once, menus and drags
// included, the outer ones after the inner; none waits for a person who is not coming. Null:
// nothing ends them but their own input and WM_QUIT.
PLATFORM_API void SetProgramEnding(std::function<BOOL()> ending);

// Delivers queued messages until `ended` answers TRUE. `filter` sees each message first and
// takes it over by answering TRUE (a drag or tracking loop watching the pointer). A loop that
// runs dry is logged under its name.
PLATFORM_API LoopEnd RunModalLoop(const std::function<BOOL()>& ended, const std::string& name,
                                  const std::function<BOOL(MSG&)>& filter = nullptr);
// How many modal loops run now, one inside the other (a dialog, a message box, a drag).
PLATFORM_API int ModalLoopDepth();
// Delivers one message; FALSE when none was left (or WM_QUIT came, which stays posted).
PLATFORM_API BOOL PumpMessage();
// Delivers messages until none is left; returns how many.
PLATFORM_API int RunUntilIdle();

// What runs before a queued message is dispatched; the default offers it to PreTranslateMessage
// of the window and its ancestors. The application layer may put its own in place.
PLATFORM_API void SetPreTranslateHook(std::function<BOOL(MSG*)> hook);
PLATFORM_API BOOL PreTranslate(MSG* msg);

// The character a virtual key makes on a plain keyboard (what TranslateMessage posts), or 0.
PLATFORM_API int CharacterOfKey(UINT key, BOOL shift, BOOL control);

} // namespace platform
