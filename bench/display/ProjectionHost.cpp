/*
 * Opens an X11 or Wayland display backend, wraps it for screen readers, and builds a framed
 * projection grid seeded with the example planet. It then serves line commands from standard input
 * until "quit" or the end of input. Server gathers whole lines from each read and lets the window
 * settle and the display update before running each one, so answers describe what is drawn. The
 * DisplayFigures closures hold the backend's pointer by reference, so text and reset reach
 * whichever backend was opened.
 */
#include "ProjectionHost.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "../ExampleProjection.h"
#include "growthmark/ProjectionGrid.h"
#include "platform/automation/Automation.h"
#include "platform/access/AccessibleDisplay.h"
#include "platform/display/WaylandDisplay.h"
#include "platform/display/X11Display.h"
#include "platform/win/Pump.h"

namespace livebench {

namespace {

// The size a projection window opens at in refhost's default main frame (768 x 576).
constexpr int kFrameWidth = 567;
constexpr int kFrameHeight = 409;
constexpr UINT kGridId = 100;

// The display's figures in refhost's words, and a way to count anew.
struct DisplayFigures {
    std::function<std::string()> text;
    std::function<void()> reset;
};

class Server {
public:
    Server(platform::DisplayBackend& display, DisplayFigures figures, CProjectionGrid& grid)
        : m_display(display), m_figures(std::move(figures)), m_grid(grid)
    {
    }
    bool quit = false;

    // Runs when standard input is readable; a read of zero or an error ends serving. A partial
    // last line waits in m_pending for the next read, and lines after a "quit" in the same chunk
    // are left unrun.
    void Read()
    {
        char chunk[4096];
        const ssize_t got = read(0, chunk, sizeof chunk);
        if (got <= 0) {
            quit = true;
            return;
        }
        m_pending.append(chunk, std::size_t(got));
        for (std::size_t end; !quit && (end = m_pending.find('\n')) != std::string::npos;) {
            const std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            // Pending messages and drawing are handled first, so the command sees the window as it
            // now shows.
            Idle();
            Run(line);
            // Flushing after each line lets the reader on the pipe have the answer at once.
            std::cout << std::flush;
        }
    }
    void Idle()
    {
        platform::RunUntilIdle();
        m_display.Update();
    }

private:
    void Run(const std::string& line)
    {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "quit") {
            quit = true;
        } else if (command == "echo") {
            std::string rest;
            // std::ws drops the spaces after the word, so "echo   mark 3" prints "mark 3".
            std::getline(words >> std::ws, rest);
            std::cout << rest << '\n';
        } else if (command == "table-area") {
            CRect client;
            m_grid.GetClientRect(&client);
            // Client coordinates become screen ones, the same frame the measuring connection reads
            // pixels and gives input in.
            const CPoint at = platform::Automation::ToScreen(m_grid.GetSafeHwnd(), client.TopLeft());
            const CCellBlock shown = m_grid.ShownScrollBlock();
            std::cout << "table area at (" << at.x << ',' << at.y << "), " << client.Width() << " x " << client.Height()
                      << ", rows " << shown.minRow << " to " << shown.maxRow << " shown\n";
        } else if (command == "cell") {
            // Missing numbers stay -1 and are passed to CellBounds as they are.
            int row = -1, col = -1;
            words >> row >> col;
            CRect bounds;
            if (!m_grid.CellBounds(row, col, &bounds)) {
                std::cout << "the table shows no cell " << row << ',' << col << '\n';
                return;
            }
            const CPoint at = platform::Automation::ToScreen(m_grid.GetSafeHwnd(), bounds.CenterPoint());
            std::cout << "cell " << row << ',' << col << " at (" << at.x << ',' << at.y << "), " << bounds.Width() + 1
                      << " x " << bounds.Height() + 1 << ":\n";
        } else if (command == "display-stats") {
            std::string word;
            // "display-stats reset" prints nothing; updating first lets output still pending be
            // counted before the figures go back to zero rather than after.
            if (words >> word && word == "reset") {
                m_display.Update();
                m_figures.reset();
                return;
            }
            m_display.Update();
            std::cout << m_figures.text() << '\n';
        } else if (!command.empty()) {
            std::cout << "unknown command " << command << '\n';
        }
    }

    platform::DisplayBackend& m_display;
    DisplayFigures m_figures;
    CProjectionGrid& m_grid;
    std::string m_pending;
};

} // namespace

int ServeProjection(const std::string& name, int turns, bool wayland)
{
    std::string error;
    std::unique_ptr<platform::X11Display> x11;
    std::unique_ptr<platform::WaylandDisplay> native;
    platform::DisplayBackend* display = nullptr;
    DisplayFigures figures;
    // A failed Open leaves its pointer null, so display stays null and serving ends with the
    // reason on standard error.
    if (wayland) {
        native = platform::WaylandDisplay::Open(name, &error);
        display = native.get();
        // The lambda captures the unique_ptr by reference, so it is valid only while this
        // function's locals live; Server is destroyed before they are.
        figures.text = [&native] {
            const platform::WaylandDisplayStats stats = native->Stats();
            return "display: " + std::to_string(stats.bytesWritten) + " bytes in " + std::to_string(stats.frames) +
                   " frame(s); " + std::to_string(stats.bytesMoved) + " bytes moved by " + std::to_string(stats.moves) +
                   " scroll(s); " + std::to_string(stats.bytesCaughtUp) + " bytes caught up";
        };
        figures.reset = [&native] { native->ResetStats(); };
    } else {
        x11 = platform::X11Display::Open(name, &error);
        display = x11.get();
        figures.text = [&x11] {
            const platform::X11DisplayStats& stats = x11->Stats();
            return "display: " + std::to_string(stats.bytesSent) + " bytes in " + std::to_string(stats.imagesSent) +
                   " image(s), " + std::to_string(stats.sharedBytes) + " of them through shared memory; " +
                   std::to_string(stats.copies) + " copies";
        };
        figures.reset = [&x11] { x11->ResetStats(); };
    }
    if (!display) {
        std::cerr << "bench_live: " << error << '\n';
        return 1;
    }
    // Screen readers are served as refhost serves them (REFHOST_ACCESSIBILITY=1 on a session bus
    // with the accessibility service), so the figures can be taken with the bridge on.
    platform::access::AccessibleDisplay accessible(*display,
                                                   platform::access::AccessModeFrom(std::getenv("REFHOST_ACCESSIBILITY")));
    // The wrapper becomes the backend before any window is created, so the frame and grid draw
    // through it.
    platform::SetDisplayBackend(&accessible);
    bench::ProjectionParent frame;
    frame.CreateEx(0, nullptr, "Projection", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kFrameWidth, kFrameHeight, nullptr,
                   nullptr);
    CRect client;
    frame.GetClientRect(&client);
    CProjectionGrid grid;
    frame.grid = &grid;
    grid.Create(client, &frame, kGridId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    // As the projection window's view configures it.
    grid.ClearSelection();
    grid.SetEditingOn(TRUE);
    grid.SetDragDropOn(TRUE);
    grid.SetCellTipsOn(TRUE);
    grid.SetSelectingOn(FALSE);
    grid.ClearSelection();
    // Seeding has to come before BuildProjection, and FitAll follows so the built projection fits
    // the client area.
    bench::SeedExamplePlanet(grid.Seed(), turns);
    grid.BuildProjection();
    grid.FitAll();
    frame.SetForegroundWindow();
    grid.SetFocus();

    Server server(*display, figures, grid);
    // Descriptor 0 is standard input; each time it is readable, Server::Read consumes what came.
    accessible.Watch(0, [&server] { server.Read(); });
    // The window is drawn once before any command arrives.
    server.Idle();
    // WaitForInput(-1) waits without limit; a false return ends serving as "quit" does.
    while (!server.quit && accessible.WaitForInput(-1))
        server.Idle();
    // The watch is dropped and frame.grid cleared before the grid and frame are destroyed, so
    // nothing reaches them afterwards.
    accessible.Watch(0, {});
    frame.grid = nullptr;
    grid.DestroyWindow();
    frame.DestroyWindow();
    // The backend is cleared because the accessible wrapper is a local that ends with this
    // function.
    platform::SetDisplayBackend(nullptr);
    return 0;
}

} // namespace livebench
