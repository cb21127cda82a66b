// What assistive technology is told as the windows change: the focus moving (to a control, from
// cell to cell of a table, from item to item of an open menu), windows made, destroyed, activated
// and renamed (document windows too, as the active one changes), text typed and
// the caret moved in an edit field, a selection changed, a shown cell's text changed. The tracker
// compares the windows with what it saw the last time it looked, so the window system tells it
// nothing and pays nothing while no assistive technology listens; the bridge looks before the
// program waits for input, when whatever the last input caused has happened.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "AccessModel.h"

namespace platform::access {

struct AccessEvent {
    enum class Type {
        Focus,                    // the node took the focus
        StateChanged,             // `name` on (detail 1) or off (0)
        ActiveDescendantChanged,  // the table's focus moved to `other`
        WindowCreated,
        WindowDestroyed,
        WindowActivated,
        WindowDeactivated,
        ChildAdded,               // `other` at index `detail`
        ChildRemoved,
        TextInserted,             // `text` at `detail`
        TextDeleted,
        CaretMoved,               // to `detail`
        NameChanged,              // to `text`
        SelectionChanged,
    };
    Type type;
    Node source;
    Node other;
    std::string name;
    int detail = 0;
    std::string text;
};

// A readable line for an event, for logs and tests: "focus entry 'From turn'".
PLATFORM_API std::string Describe(const AccessEvent& event);

class PLATFORM_API EventTracker {
public:
    // Looks at the windows and returns what changed since the last look; the first look only
    // takes note.
    std::vector<AccessEvent> CatchUp();
    // The active window and the focus as they stand, told as if they had just come: for a
    // client that has just learnt of the program.
    std::vector<AccessEvent> Announce() const;
    void Forget() { *this = EventTracker(); }

private:
    struct TextState {
        std::string text;
        int caret = 0;
    };
    struct TableState {
        TableCellPlace focus;
        int selected = 0;
        std::map<std::pair<int, int>, std::string> shown;
    };
    enum class TextChanges { Typed, Picked };
    void CompareText(const Node& node, std::vector<AccessEvent>& events, TextChanges changes);
    void CompareTable(HWND hwnd, bool focused, std::vector<AccessEvent>& events);

    bool m_started = false;
    std::vector<HWND> m_topLevels;
    std::map<HWND, std::string> m_names;
    HWND m_active = nullptr;
    HWND m_document = nullptr;
    Node m_focus;
    HWND m_textWindow = nullptr;
    TextState m_text;
    HWND m_tableWindow = nullptr;
    TableState m_table;
    HWND m_selectionWindow = nullptr;
    std::vector<Node> m_selection;
    Node m_checkNode;
    bool m_checked = false;
};

} // namespace platform::access
