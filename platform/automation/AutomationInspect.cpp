// The driver's looking side: finding windows, pictures, the log and the clipboard.
#include "Automation.h"

#include <algorithm>
#include <map>

#include "../gdi/Png.h"
#include "../gdi/TextRecorder.h"
#include "../win/Clipboard.h"
#include "../win/Compose.h"
#include "../win/EventLog.h"
#include "../win/WindowTable.h"

namespace platform {

// Every window in the table is offered to match once, and the ones it accepts come back in the
// reverse of AllWindows' order, so found[0] is the topmost match.
std::vector<HWND> Automation::FindAll(const std::function<BOOL(HWND)>& match)
{
    // AllWindows lists bottom first; the search answers topmost first.
    std::vector<HWND> all = WindowTable::Instance().AllWindows();
    std::vector<HWND> found;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (match(*it))
            found.push_back(*it);
    return found;
}

// The walk from GetTopWindow along GW_HWNDNEXT runs from top to bottom and skips hidden windows.
// The reverse then gives bottom first, the same order AllWindows uses.
std::vector<HWND> Automation::TopLevelWindows()
{
    std::vector<HWND> windows;
    for (HWND hwnd = GetTopWindow(nullptr); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT))
        if (IsWindowVisible(hwnd))
            windows.push_back(hwnd);
    std::reverse(windows.begin(), windows.end());
    return windows;
}

// A window without a record never matches, and a null within searches everywhere. The first of
// FindAll's list is returned, so among several matches the topmost wins, and null is returned when
// none matches.
static HWND FindFirst(HWND within, const std::function<BOOL(const WindowRecord&)>& match)
{
    auto found = Automation::FindAll([&](HWND hwnd) {
        const WindowRecord* record = FindWindowRecord(hwnd);
        return record && (!within || IsChild(within, hwnd)) && match(*record);
    });
    return found.empty() ? nullptr : found.front();
}

// A class name that the registry does not know gives null at once, without any search. Records are
// compared by the identity of their registry entry, not by name.
HWND Automation::FindByClass(const char* className, HWND within)
{
    auto windowClass = WindowClassRegistry::Instance().Find(className);
    if (!windowClass)
        return nullptr;
    return FindFirst(within, [&](const WindowRecord& record) { return record.windowClass == windowClass; });
}

// A null title is read as the empty string, so it finds a window whose text is empty.
HWND Automation::FindByTitle(const char* title, HWND within)
{
    const std::string wanted = title ? title : "";
    return FindFirst(within, [&](const WindowRecord& record) { return record.text == wanted; });
}

Surface Automation::Capture(HWND hwnd) { return ComposeWindow(hwnd); }

// The lines of DrawnLines are flattened in their order, so the window order and the top-to-bottom,
// left-to-right reading are kept.
std::vector<std::string> Automation::DrawnText(HWND hwnd, BOOL withOwn)
{
    std::vector<std::string> texts;
    for (const std::vector<std::string>& line : DrawnLines(hwnd, withOwn))
        texts.insert(texts.end(), line.begin(), line.end());
    return texts;
}

std::vector<std::vector<std::string>> Automation::DrawnLines(HWND hwnd, BOOL withOwn)
{
    if (!IsWindow(hwnd))
        return {};
    // The recorder exists before the redraw and the compose below, so the text they draw is what
    // Texts() returns afterwards.
    TextRecorder recorder;
    // RDW_ALLCHILDREN invalidates the whole window and every child, so each of them paints again,
    // not only the parts that were already dirty.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    ComposeWindow(hwnd);
    // The windows inside hwnd, in z-order, by the surface they paint into.
    std::map<const Surface*, std::size_t> order;
    std::vector<HWND> inside = FindAll([&](HWND h) { return IsChild(hwnd, h); });
    // With withOwn, hwnd takes index 0, so its own text sorts ahead of that of every window inside
    // it.
    if (withOwn)
        inside.insert(inside.begin(), hwnd);
    // If two windows paint into the same surface, the later index overwrites the earlier one in
    // the map.
    for (std::size_t i = 0; i < inside.size(); ++i)
        if (const WindowRecord* record = FindWindowRecord(inside[i]))
            order[&record->surface] = i;
    // The window's own caption is drawn into its surface too, but is no text it shows.
    const WindowRecord* self = FindWindowRecord(hwnd);
    // Text drawn into another window's surface always passes. Text on hwnd's own surface passes
    // only when its top-left corner lies in laidOutClient. If hwnd has no record, nothing passes
    // at all.
    auto inOwnClientArea = [&](const platform::DrawnText& text) {
        return self && (text.target != &self->surface || self->laidOutClient.PtInRect(text.box.TopLeft()));
    };
    std::vector<const platform::DrawnText*> texts;
    // Text drawn into the surface of any window outside the set is dropped here.
    for (const platform::DrawnText& text : recorder.Texts())
        if (order.count(text.target) && inOwnClientArea(text))
            texts.push_back(&text);
    // The sort orders by window, then by top, then by left. Being stable, it keeps the drawing
    // order for texts at the same spot.
    std::stable_sort(texts.begin(), texts.end(), [&](const platform::DrawnText* a, const platform::DrawnText* b) {
        const auto wa = order[a->target], wb = order[b->target];
        if (wa != wb)
            return wa < wb;
        return a->box.top != b->box.top ? a->box.top < b->box.top : a->box.left < b->box.left;
    });
    // Texts of one window whose boxes start above the middle of the first box of a line are read
    // as that line, from left to right, so cells of a row that place their text a pixel higher or lower
    // still read as one line in their order.
    std::vector<std::vector<std::string>> lines;
    // For a head box with top 10 and bottom 20, the middle is 15. A following text of the same
    // window with top 14 joins the line, while one with top 15 starts the next line.
    for (std::size_t first = 0; first < texts.size();) {
        const platform::DrawnText& head = *texts[first];
        const int middle = (head.box.top + head.box.bottom) / 2;
        std::size_t end = first + 1;
        while (end < texts.size() && order[texts[end]->target] == order[head.target] && texts[end]->box.top < middle)
            ++end;
        // Within a line only left decides the order, because the earlier sort put a text one pixel
        // higher first even if it lies further right.
        std::stable_sort(texts.begin() + std::ptrdiff_t(first), texts.begin() + std::ptrdiff_t(end),
                         [](const platform::DrawnText* a, const platform::DrawnText* b) { return a->box.left < b->box.left; });
        std::vector<std::string>& line = lines.emplace_back();
        for (std::size_t i = first; i < end; ++i)
            line.push_back(texts[i]->text);
        first = end;
    }
    return lines;
}

// A handle that is not a window gives FALSE with no log entry. Otherwise the attempt is logged
// whether or not it succeeded, with "(failed)" appended on failure.
BOOL Automation::Screenshot(HWND hwnd, const std::string& path)
{
    if (!IsWindow(hwnd))
        return FALSE;
    const BOOL written = WritePng(ComposeWindow(hwnd), path.c_str());
    EventLog::Instance().Add("screenshot of " + WindowTable::Describe(hwnd) + " -> " + path + (written ? "" : " (failed)"));
    return written;
}

// The whole composed screen is written, and the attempt is always logged, marked "(failed)" when
// the write did not succeed.
BOOL Automation::ScreenshotScreen(const std::string& path)
{
    const BOOL written = WritePng(ComposeScreen(), path.c_str());
    EventLog::Instance().Add("screenshot of the screen -> " + path + (written ? "" : " (failed)"));
    return written;
}

// These methods only forward to the one process-wide event log, so every Automation reads and
// clears the same lines.
const std::vector<std::string>& Automation::Log() const { return EventLog::Instance().Lines(); }
BOOL Automation::LogContains(const std::string& text) const { return EventLog::Instance().Contains(text); }
void Automation::ClearLog() { EventLog::Instance().Clear(); }
void Automation::Note(std::string line) { EventLog::Instance().Add(std::move(line)); }
void Automation::SetLogSink(std::function<void(const std::string&)> sink) { EventLog::Instance().SetSink(std::move(sink)); }
// The clipboard is likewise the one process-wide instance.
std::optional<std::string> Automation::ClipboardText() const { return Clipboard::Instance().Text(); }
BOOL Automation::SetClipboardText(const std::string& text) { return Clipboard::Instance().SetText(text); }

} // namespace platform
