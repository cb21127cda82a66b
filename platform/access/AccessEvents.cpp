#include "AccessEvents.h"

#include <algorithm>

#include "../framework/ControlConstants.h"
#include "../win/WinApi.h"
#include "AccessMenus.h"

namespace platform::access {

namespace {

using Type = AccessEvent::Type;

AccessEvent Make(Type type, Node source, Node other = {}, std::string name = {}, int detail = 0, std::string text = {})
{
    return {type, source, other, std::move(name), detail, std::move(text)};
}

// The node that has the focus: the item the person is on while a menu is open, the focus cell
// when the focus window is a table.
Node FocusNode()
{
    if (const std::optional<Node> item = menus::HighlightedItem())
        return *item;
    const HWND focus = GetFocus();
    if (!focus)
        return Node::Application();
    // The empty document area of a frame with no document open holds the keys for the frame.
    if (const HWND frame = FrameOfEmptyClient(focus))
        return Node::Of(frame);
    if (const AccessibleTable* table = AccessibleTableOf(focus))
        if (const TableCellPlace cell = table->FocusCell(); cell.Valid())
            return Node::CellOf(focus, cell.row, cell.col);
    // In a list or a tree the item the keys are on.
    const Role role = RoleOf(Node::Of(focus));
    if (role == Role::ListBox)
        if (const LRESULT caret = SendMessage(focus, LB_GETCARETINDEX); caret >= 0 && Exists(Node::ItemOf(focus, caret)))
            return Node::ItemOf(focus, caret);
    if (role == Role::Tree)
        if (const LRESULT caret = SendMessage(focus, TVM_GETNEXTITEM, TVGN_CARET, 0))
            return Node::ItemOf(focus, int64_t(caret));
    return Node::Of(focus);
}

// The document window that is active inside a top-level window that holds documents: the
// topmost child of its MDI client area, null when none shows; none for a window that holds no
// documents (a dialog).
std::optional<HWND> ActiveDocument(HWND topLevel)
{
    for (HWND child = topLevel ? GetWindow(topLevel, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT))
        if (const HWND first = GetWindow(child, GW_CHILD); first && GetWindowLongPtr(first, GWL_EXSTYLE) & WS_EX_MDICHILD)
            return IsWindowVisible(first) ? first : nullptr;
    return std::nullopt;
}

} // namespace

std::string Describe(const AccessEvent& event)
{
    static const char* const names[] = {"focus", "state", "active-descendant", "window-create", "window-destroy",
                                        "window-activate", "window-deactivate", "child-add", "child-remove",
                                        "text-insert", "text-delete", "caret", "name", "selection"};
    auto nodeText = [](const Node& node) {
        return std::string(RoleName(RoleOf(node))) + " '" + NameOf(node) + "'";
    };
    std::string line = std::string(names[int(event.type)]) + ' ' + nodeText(event.source);
    switch (event.type) {
    case Type::StateChanged: line += ' ' + event.name + (event.detail ? " on" : " off"); break;
    case Type::ActiveDescendantChanged:
    case Type::ChildAdded:
    case Type::ChildRemoved: line += " -> " + nodeText(event.other); break;
    case Type::TextInserted:
    case Type::TextDeleted: line += " " + std::to_string(event.detail) + " '" + event.text + "'"; break;
    case Type::CaretMoved: line += " " + std::to_string(event.detail); break;
    case Type::NameChanged: line += " -> '" + event.text + "'"; break;
    default: break;
    }
    return line;
}

std::vector<AccessEvent> EventTracker::CatchUp()
{
    std::vector<AccessEvent> events;
    const bool first = !m_started;
    m_started = true;

    // Windows made and destroyed, in the application's child order.
    const std::vector<HWND> windows = TopLevelWindows();
    for (std::size_t i = 0; i < m_topLevels.size(); ++i)
        if (std::find(windows.begin(), windows.end(), m_topLevels[i]) == windows.end() && !first) {
            const Node gone = Node::Of(m_topLevels[i]);
            events.push_back(Make(Type::ChildRemoved, Node::Application(), gone, {}, int(i)));
            events.push_back(Make(Type::WindowDestroyed, gone));
            m_names.erase(m_topLevels[i]);
        }
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Node window = Node::Of(windows[i]);
        const std::string name = NameOf(window);
        const bool isNew = std::find(m_topLevels.begin(), m_topLevels.end(), windows[i]) == m_topLevels.end();
        if (isNew && !first) {
            events.push_back(Make(Type::ChildAdded, Node::Application(), window, {}, int(i)));
            events.push_back(Make(Type::WindowCreated, window));
        } else if (!isNew && m_names[windows[i]] != name) {
            events.push_back(Make(Type::NameChanged, window, {}, {}, 0, name));
        }
        m_names[windows[i]] = name;
    }
    m_topLevels = windows;

    // The active window, and the active document window inside it, as the person moves between
    // them.
    auto activation = [&](HWND& was, HWND now) {
        if (now != was && !first) {
            if (was && IsWindow(was)) {
                events.push_back(Make(Type::StateChanged, Node::Of(was), {}, "active", 0));
                events.push_back(Make(Type::WindowDeactivated, Node::Of(was)));
            }
            if (now) {
                events.push_back(Make(Type::StateChanged, Node::Of(now), {}, "active", 1));
                events.push_back(Make(Type::WindowActivated, Node::Of(now)));
            }
        }
        was = now;
    };
    const HWND active = GetActiveWindow();
    activation(m_active, active);
    // A dialog over the frame leaves its active document as it was: coming back from the dialog
    // is the frame's activation alone, not the document's again.
    if (const std::optional<HWND> document = ActiveDocument(active))
        activation(m_document, *document);

    // The focus: a control, or a cell of a table.
    const Node focus = FocusNode();
    if (!(focus == m_focus) && !first) {
        // Within a table or a list the focus moves from part to part of one window.
        const bool sameTable = (focus.kind == Node::Kind::Cell || focus.kind == Node::Kind::Item) && m_focus.kind == focus.kind &&
                               focus.window == m_focus.window;
        // A menu item the person is on is selected, as well as focused, while they are on it.
        if (m_focus.kind != Node::Kind::Application && Exists(m_focus)) {
            if (m_focus.kind == Node::Kind::MenuItem)
                events.push_back(Make(Type::StateChanged, m_focus, {}, "selected", 0));
            events.push_back(Make(Type::StateChanged, m_focus, {}, "focused", 0));
        }
        if (sameTable)
            events.push_back(Make(Type::ActiveDescendantChanged, Node::Of(focus.window), focus));
        if (focus.kind != Node::Kind::Application) {
            if (focus.kind == Node::Kind::MenuItem)
                events.push_back(Make(Type::StateChanged, focus, {}, "selected", 1));
            events.push_back(Make(Type::StateChanged, focus, {}, "focused", 1));
            events.push_back(Make(Type::Focus, focus));
        }
    }
    m_focus = focus;

    // What the focused control holds: its text and caret, its selection, its check mark, the
    // focused table's shown cells.
    const HWND focusWindow = GetFocus();
    const Node focusNode = Node::Of(focusWindow);
    const bool selects = focusWindow && HasSelection(focusNode) && !AccessibleTableOf(focusWindow);
    // The edit field of a combo box has the focus for the combo box.
    const HWND selectionWindow = selects ? focusWindow
                                 : focusWindow && HasSelection(Node::Of(GetParent(focusWindow))) ? GetParent(focusWindow)
                                                                                                  : nullptr;
    const std::vector<Node> selection = selectionWindow ? SelectedChildren(Node::Of(selectionWindow), 64) : std::vector<Node>();
    const bool selectionChanged = selectionWindow && selectionWindow == m_selectionWindow && selection != m_selection;
    // A combo box's field takes the text of the item picked: that is the pick, told as the new
    // text put in (a reader says it), not as the old one deleted.
    CompareText(focusNode, events, selectionChanged && selectionWindow != focusWindow ? TextChanges::Picked : TextChanges::Typed);
    CompareTable(focusWindow, true, events);
    if (selectionChanged)
        events.push_back(Make(Type::SelectionChanged, Node::Of(selectionWindow)));
    m_selectionWindow = selectionWindow;
    m_selection = selection;
    // The check mark of the focused control, or of the focused item of a check list.
    const Node checkNode = focus.kind == Node::Kind::Item ? focus : focusNode;
    const bool checkable = focusWindow && StatesOf(checkNode).Has(State::Checkable);
    const bool checked = checkable && StatesOf(checkNode).Has(State::Checked);
    if (checkable && checkNode == m_checkNode && checked != m_checked)
        events.push_back(Make(Type::StateChanged, checkNode, {}, "checked", checked));
    m_checkNode = checkable ? checkNode : Node::Application();
    m_checked = checked;
    return events;
}

std::vector<AccessEvent> EventTracker::Announce() const
{
    std::vector<AccessEvent> events;
    if (m_active && IsWindow(m_active)) {
        events.push_back(Make(Type::StateChanged, Node::Of(m_active), {}, "active", 1));
        events.push_back(Make(Type::WindowActivated, Node::Of(m_active)));
    }
    if (m_focus.kind != Node::Kind::Application && Exists(m_focus)) {
        events.push_back(Make(Type::StateChanged, m_focus, {}, "focused", 1));
        events.push_back(Make(Type::Focus, m_focus));
    }
    return events;
}

void EventTracker::CompareText(const Node& node, std::vector<AccessEvent>& events, TextChanges changes)
{
    if (node.kind != Node::Kind::Window || !node.window || !HasCaret(node)) {
        m_textWindow = nullptr;
        return;
    }
    TextState now{TextOf(node), CaretOf(node)};
    if (node.window == m_textWindow && changes == TextChanges::Picked && now.text != m_text.text)
        events.push_back(Make(Type::TextInserted, node, {}, {}, 0, now.text));
    else if (node.window == m_textWindow) {
        const std::string& was = m_text.text;
        if (was != now.text) {
            // The changed part is what lies between the common start and the common end.
            std::size_t head = 0;
            while (head < was.size() && head < now.text.size() && was[head] == now.text[head])
                ++head;
            while (head > 0 && (static_cast<unsigned char>(was[head]) & 0xC0) == 0x80)
                --head;
            std::size_t tail = 0;
            while (tail < was.size() - head && tail < now.text.size() - head &&
                   was[was.size() - 1 - tail] == now.text[now.text.size() - 1 - tail])
                ++tail;
            while (tail > 0 && (static_cast<unsigned char>(was[was.size() - tail]) & 0xC0) == 0x80)
                --tail;
            const int at = CharacterCount(was.substr(0, head));
            if (const std::string gone = was.substr(head, was.size() - head - tail); !gone.empty())
                events.push_back(Make(Type::TextDeleted, node, {}, {}, at, gone));
            if (const std::string added = now.text.substr(head, now.text.size() - head - tail); !added.empty())
                events.push_back(Make(Type::TextInserted, node, {}, {}, at, added));
        }
        if (now.caret != m_text.caret)
            events.push_back(Make(Type::CaretMoved, node, {}, {}, now.caret));
    }
    m_textWindow = node.window;
    m_text = std::move(now);
}

void EventTracker::CompareTable(HWND hwnd, bool focused, std::vector<AccessEvent>& events)
{
    const AccessibleTable* table = hwnd ? AccessibleTableOf(hwnd) : nullptr;
    if (!table || !focused) {
        m_tableWindow = nullptr;
        return;
    }
    TableState now;
    now.focus = table->FocusCell();
    now.selected = table->SelectedCount();
    // The shown cells' texts, so that a cell recomputed while it is on screen is told.
    const auto [from, to] = table->ShownCells();
    for (int row = from.row; from.Valid() && row <= to.row; ++row)
        for (int col = from.col; col <= to.col; ++col)
            now.shown[{row, col}] = table->CellText(row, col);
    if (hwnd == m_tableWindow) {
        if (now.selected != m_table.selected || (now.selected && now.focus != m_table.focus))
            events.push_back(Make(Type::SelectionChanged, Node::Of(hwnd)));
        for (const auto& [place, text] : now.shown) {
            const auto was = m_table.shown.find(place);
            if (was != m_table.shown.end() && was->second != text) {
                const Node cell = Node::CellOf(hwnd, place.first, place.second);
                events.push_back(Make(Type::NameChanged, cell, {}, {}, 0, NameOf(cell)));
            }
        }
    }
    m_tableWindow = hwnd;
    m_table = std::move(now);
}

} // namespace platform::access
