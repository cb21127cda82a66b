// The accessible model: what assistive technology (a screen reader, a braille display) is told
// about the program's windows and controls, derived from the window system as it stands, never
// written per dialog. It knows nothing of the bus that carries it (AccessBus does), so it is
// tested with the headless window system alone.
//
// An accessible object is a Node: the application, a window, or a part of a window that has no
// window of its own (an item of a list, combo box or tree, a cell of a table, the text of a
// message box). Nodes are values; nothing is kept per node, so a table of a million rows costs
// what its shown part costs. Texts leave the model in UTF-8; the windows keep the code page.
//
// Sections: nodes; tree; what a node is; text; tables and selection; actions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../core/Geometry.h"
#include "../win/WinTypes.h"
#include "AccessRoles.h"
#include "../win/AccessibleTable.h"

namespace platform::access {

// Nodes.
struct Node {
    enum class Kind : uint8_t { Application, Window, Item, Cell, Text, MenuBar, MenuItem };
    Kind kind = Kind::Application;
    // MenuBar: the window whose bar it is. MenuItem: the window its menus descend from, or the
    // open popup menu's window.
    HWND window = nullptr;
    // Item: the index in a list or combo box, or the tree item's handle. Cell: the row.
    // MenuBar, MenuItem: the menu's handle.
    int64_t item = -1;
    int col = -1;  // Cell: the column. MenuItem: the position in its menu.

    static Node Application() { return {}; }
    static Node Of(HWND hwnd) { return {Kind::Window, hwnd, -1, -1}; }
    static Node ItemOf(HWND hwnd, int64_t item) { return {Kind::Item, hwnd, item, -1}; }
    static Node CellOf(HWND hwnd, int row, int col) { return {Kind::Cell, hwnd, row, col}; }
    static Node TextOf(HWND hwnd) { return {Kind::Text, hwnd, -1, -1}; }
    static Node MenuBarOf(HWND hwnd, HMENU bar) { return {Kind::MenuBar, hwnd, int64_t(reinterpret_cast<intptr_t>(bar)), -1}; }
    static Node MenuItemOf(HWND root, HMENU menu, int position)
    {
        return {Kind::MenuItem, root, int64_t(reinterpret_cast<intptr_t>(menu)), position};
    }
    HMENU Menu() const { return reinterpret_cast<HMENU>(intptr_t(item)); }
    int Row() const { return int(item); }
    bool operator==(const Node&) const = default;
};

// Whether the node still stands for something: its window lives, its item or cell exists.
PLATFORM_API bool Exists(const Node& node);

// Tree. The application's children are the visible top-level windows, in the order they were
// made (an open popup menu's first window among them; its submenus' windows are not); a
// window's children are its menu bar, its visible child windows in z-order, then its parts
// (items, cells, a message box's text). A table's in-place editor is the child of the cell it
// edits.
PLATFORM_API std::vector<HWND> TopLevelWindows();
PLATFORM_API int ChildCount(const Node& node);
PLATFORM_API std::optional<Node> ChildAt(const Node& node, int index);
PLATFORM_API std::vector<Node> Children(const Node& node);
// The application is its own parent.
PLATFORM_API Node ParentOf(const Node& node);
PLATFORM_API int IndexInParent(const Node& node);

// What a node is.
PLATFORM_API Role RoleOf(const Node& node);
PLATFORM_API std::string NameOf(const Node& node);
PLATFORM_API std::string DescriptionOf(const Node& node);
PLATFORM_API StateSet StatesOf(const Node& node);
// In screen coordinates; empty for the application.
PLATFORM_API CRect ExtentsOf(const Node& node);
// The deepest node under a screen point, within `node`; none when the point is outside it.
PLATFORM_API std::optional<Node> NodeAt(const Node& node, CPoint screen);
struct RelationEntry {
    Relation type;
    Node target;
    bool operator==(const RelationEntry&) const = default;
};
PLATFORM_API std::vector<RelationEntry> RelationsOf(const Node& node);
// The static label that names a control, for a control that has no text of its own (an edit
// field, a list): the label just before it among its siblings.
PLATFORM_API HWND LabelOf(HWND control);
// The control a static label names.
PLATFORM_API HWND LabelledBy(HWND label);
// The frame whose document area a window is, when the window is that area; null otherwise.
PLATFORM_API HWND FrameOfEmptyClient(HWND hwnd);
// The top-level window a node lies in (itself for one); null for the application.
PLATFORM_API HWND TopLevelOf(const Node& node);

// Text: edit fields, labels, a message box's text and a cell's in-place editor.
PLATFORM_API bool HasText(const Node& node);
PLATFORM_API bool IsEditableText(const Node& node);
// Whether the text has a caret a reader follows (an edit field's, a shown text's reading line).
PLATFORM_API bool HasCaret(const Node& node);
PLATFORM_API std::string TextOf(const Node& node);
// The same text in the windows' one-byte code page, in which a character is a byte.
PLATFORM_API std::string CodePageTextOf(const Node& node);
// Offsets count characters (code points), as the bus does.
PLATFORM_API int CaretOf(const Node& node);
// The selected range as [start, end), none when nothing is selected.
PLATFORM_API std::optional<std::pair<int, int>> TextSelectionOf(const Node& node);
// The piece of a text that holds a character offset, as [start, end) in characters: the
// character; the word with the blanks after it; the sentence with the blanks after it; the line
// with its line break (a paragraph is a line here).
enum class TextUnit { Character, Word, Sentence, Line };
PLATFORM_API std::pair<int, int> TextPieceAt(const std::string& utf8, int offset, TextUnit unit);
// Where a character is drawn on the screen: in an edit field each character's own rectangle,
// elsewhere the node's; and the character drawn at a screen point, -1 where none is.
PLATFORM_API CRect CharacterExtentsOf(const Node& node, int offset);
// Attributes of text, as (name, value) pairs. A text is drawn in one font and one pair of
// colours, so it is one run: the run that holds an offset is the whole text (its end included),
// none for an offset outside it; its attributes are the defaults.
using TextAttributes = std::vector<std::pair<std::string, std::string>>;
PLATFORM_API std::optional<std::pair<int, int>> AttributeRunAt(const Node& node, int offset);
PLATFORM_API TextAttributes DefaultTextAttributesOf(const Node& node);
PLATFORM_API int OffsetAtPoint(const Node& node, CPoint screen);
// The offsets of a character count converted to bytes of the window's text and back.
PLATFORM_API int CharacterCount(const std::string& utf8);
PLATFORM_API std::string CharacterRange(const std::string& utf8, int start, int end);

// Tables and selection.
PLATFORM_API AccessibleTable* TableOfNode(const Node& node);
// The node of a cell given in table coordinates, which leave the header rows and columns out.
PLATFORM_API std::optional<Node> TableCellNode(HWND table, int row, int col);
PLATFORM_API bool HasSelection(const Node& node);
PLATFORM_API std::vector<Node> SelectedChildren(const Node& node, std::size_t limit = 1u << 16);
PLATFORM_API int SelectedChildCount(const Node& node);

// Values: a field with arrows holds a number in a range.
struct ValueRange {
    double current = 0;
    double minimum = 0;
    double maximum = 0;
    double step = 1;
};
PLATFORM_API std::optional<ValueRange> ValueOf(const Node& node);
// Sets the field's number, as typing it would (queued); FALSE for a node without a value or a
// number outside its range.
PLATFORM_API bool SetValue(const Node& node, double value);

// Actions. The action asked for is queued as input and runs when the program's loop takes it,
// never while the request is answered; TRUE when it was queued.
struct ActionInfo {
    std::string name;
    std::string description;
    // The keys that do it, as the bus writes them: "mnemonic;;shortcut" ("x;;<Control>o").
    std::string keys;
};
PLATFORM_API std::vector<ActionInfo> ActionsOf(const Node& node);
PLATFORM_API bool DoAction(const Node& node, int index);
PLATFORM_API bool GrabFocus(const Node& node);
PLATFORM_API bool SelectChild(const Node& node, int index);
// Puts a text into an editable field; FALSE, changing nothing, when the field cannot take that
// many characters from a client (its limit, kLongestClientText at most) or too many actions
// wait already.
PLATFORM_API bool SetText(const Node& node, const std::string& utf8);
// Replaces the characters [start, end) of an editable field with a text, checked as SetText's,
// and again when the change is made: a range that by then leaves the field changes nothing.
PLATFORM_API bool ReplaceText(const Node& node, int start, int end, const std::string& utf8);
// Selects the characters [start, end) of an edit field (start == end: puts the caret there).
PLATFORM_API bool SelectText(const Node& node, int start, int end);
// The clipboard's commands on the characters [start, end) of an edit field: copies them, cuts
// them, or pastes over them (start == end: at that offset). Cut and paste change editable
// fields only.
enum class ClipboardEdit { Copy, Cut, Paste };
PLATFORM_API bool EditThroughClipboard(const Node& node, ClipboardEdit edit, int start, int end);

} // namespace platform::access
