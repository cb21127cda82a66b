// Commands for a session whose windows are live on a display: what was sent to the X server or
// written for the Wayland compositor, and a pause that lets the person's (or a test's) input be
// taken.
#include <chrono>
#include <ostream>

#include "Host.h"
#include "Session.h"
#include "Words.h"
#include "platform/display/WaylandDisplay.h"
#include "platform/display/X11Display.h"

namespace refhost {

using Result = std::optional<std::string>;

// display is null when refhost runs without a display, and both commands then refuse. Of the
// backend-specific pointers, statistics come from wayland when it is set. Otherwise they are read
// from x11.
void AddDisplayCommands(Session& session, platform::DisplayBackend* display, platform::X11Display* x11,
                        platform::WaylandDisplay* wayland)
{
    Host& host = session.GetHost();
    session.Add("display-stats", {"display-stats [reset]", "prints the bytes of pixels sent to the X display, how many images carried them and how many went through shared memory, and the copies the server made of pixels on it; on Wayland, the bytes of new pixels written into the compositor's buffers, the frames, and the pixels scrolls moved within them",
                                  [&host, display, x11, wayland](const CommandLine& c) -> Result {
                                      if (!display)
                                          return "the windows are not on a display (start refhost with --display)";
                                      // Update runs before the counters are cleared, so a reading
                                      // taken after the reset starts from a display already
                                      // brought up to date.
                                      if (c.words.size() == 1 && c.words[0] == "reset") {
                                          display->Update();
                                          if (x11)
                                              x11->ResetStats();
                                          if (wayland)
                                              wayland->ResetStats();
                                          return std::nullopt;
                                      }
                                      // Any other word, or more than one word, gets the usage
                                      // text.
                                      if (!c.words.empty())
                                          return "usage: display-stats [reset]";
                                      display->Update();
                                      // Wayland is tested first; the X11 branch below is taken
                                      // only when wayland is null.
                                      if (wayland) {
                                          const platform::WaylandDisplayStats stats = wayland->Stats();
                                          host.Out() << "display: " << stats.bytesWritten << " bytes in " << stats.frames
                                                     << " frame(s); " << stats.bytesMoved << " bytes moved by " << stats.moves
                                                     << " scroll(s); " << stats.bytesCaughtUp << " bytes caught up\n";
                                          return std::nullopt;
                                      }
                                      const platform::X11DisplayStats& stats = x11->Stats();
                                      host.Out() << "display: " << stats.bytesSent << " bytes in " << stats.imagesSent
                                                 << " image(s), " << stats.sharedBytes << " of them through shared memory; "
                                                 << stats.copies << " copies\n";
                                      return std::nullopt;
                                  }});
    session.Add("display-wait", {"display-wait MILLISECONDS", "takes the input that arrives on the display for a while",
                                 [&host, &session, display](const CommandLine& c) -> Result {
                                     if (!display)
                                         return "the windows are not on a display (start refhost with --display)";
                                     // Exactly one word from 0 to 600000 milliseconds is accepted.
                                     // Any other count builds a WholeNumber whose problem is the
                                     // usage text, and its value 0 is never used.
                                     const WholeNumber wait = c.words.size() == 1
                                                                  ? ParseWholeNumber(c.words[0], "a time in milliseconds", 0, 600000)
                                                                  : WholeNumber{0, "usage: display-wait MILLISECONDS"};
                                     if (!wait.problem.empty())
                                         return wait.problem;
                                     // The deadline uses the steady clock, so changes to the wall
                                     // clock neither shorten nor stretch the wait.
                                     const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait.value);
                                     // It ends early when the session ends meanwhile (a quit, a signal).
                                     for (auto now = std::chrono::steady_clock::now(); now < until && !session.Ending();
                                          now = std::chrono::steady_clock::now()) {
                                         // The time left is recomputed on each round. For a 500 ms
                                         // wait, if 120 ms have passed, WaitForInput is given 380.
                                         const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count());
                                         // The host's idle processing runs only when input has
                                         // arrived, and it handles that input before the next
                                         // round.
                                         if (display->WaitForInput(left))
                                             host.Idle();
                                     }
                                     // A last Update after the wait brings the display up to date
                                     // with whatever the input changed.
                                     display->Update();
                                     return std::nullopt;
                                 }});
}

} // namespace refhost
