// The accessible model, read from the windows as they stand: the class and style of a window say
// what it is, its messages say what it holds. Sections: windows and their kinds; tree; names and
// states; extents; relations; text; tables and selection; actions.
#include "AccessModel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "../automation/Automation.h"
#include "../core/Codepage.h"
#include "../framework/CheckListBox.h"
#include "../framework/ControlConstants.h"
#include "../framework/ControlState.h"
#include "../framework/ControlTypes.h"
#include "../framework/EditControl.h"
#include "../framework/MessageBoxWindow.h"
#include "../gdi/StockObjects.h"
#include "../win/AccessibleText.h"
#include "../win/MenuLayout.h"
#include "../win/WinApi.h"
#include "../win/Wnd.h"
#include "AccessMenus.h"
#include "AccessText.h"

namespace platform::access {

namespace {

// Windows and their kinds.

enum class Kind { Other, Dialog, MessageBox, Frame, Button, CheckBox, Radio, GroupBox, Edit, Label, ListBox, ComboBox,
                  ComboList, Tree, Spin, Table, ShownText };

// Reads the class name into a 64-byte buffer, so a longer name comes back cut short. Every name it
// is compared with in this file is shorter than that.
std::string ClassOf(HWND hwnd)
{
    char name[64] = {};
    GetClassName(hwnd, name, sizeof name);
    return name;
}

DWORD StyleOf(HWND hwnd) { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return DWORD(GetWindowLongPtr(hwnd, GWL_EXSTYLE)); }

std::string WindowText(HWND hwnd)
{
    const int length = GetWindowTextLength(hwnd);
    // One byte more than the reported length holds the terminator. A negative length is taken as
    // zero, so the buffer is never sized from a negative number.
    std::string text(std::size_t(std::max(length, 0)) + 1, '\0');
    // The string is cut to the count GetWindowText actually copied, which can be less than the
    // length asked for first, so no trailing zero bytes remain in the result.
    text.resize(std::size_t(std::max(GetWindowText(hwnd, text.data(), int(text.size())), 0)));
    return text;
}

// Only a window with a permanent framework object can be a message box here. A handle without one
// gives null, and so does an object of another class.
MessageBoxWindow* MessageBoxOf(HWND hwnd) { return dynamic_cast<MessageBoxWindow*>(CWnd::FromHandlePermanent(hwnd)); }

// Decides by class name first, then by the framework object or accessible interface behind the
// window, and last by style. The order of the tests settles windows that would match more than one
// kind.
Kind KindOf(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return Kind::Other;
    const std::string cls = ClassOf(hwnd);
    const DWORD style = StyleOf(hwnd);
    if (cls == "Button") {
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return Kind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return Kind::Radio;
        case BS_GROUPBOX: return Kind::GroupBox;
        default: return Kind::Button;
        }
    }
    if (cls == "Edit")
        return Kind::Edit;
    if (cls == "Static")
        return Kind::Label;
    if (cls == "ListBox")
        return Kind::ListBox;
    if (cls == "ComboBox")
        return Kind::ComboBox;
    if (cls == "ComboLBox")
        return Kind::ComboList;
    if (cls == "SysTreeView32")
        return Kind::Tree;
    if (cls == "msctls_updown32")
        return Kind::Spin;
    // Asked before the dialog class, so a window that is both a message box and of the dialog
    // class goes as a message box.
    if (MessageBoxOf(hwnd))
        return Kind::MessageBox;
    if (cls == "#32770")
        return Kind::Dialog;
    // Tables are asked before shown text, so a window that offers both interfaces is a table.
    if (AccessibleTableOf(hwnd))
        return Kind::Table;
    if (AccessibleTextOf(hwnd))
        return Kind::ShownText;
    // A captioned window is a frame only when it is top-level or an MDI document window. A
    // captioned child of any other sort stays Other.
    if (style & WS_CAPTION && (!(style & WS_CHILD) || ExStyleOf(hwnd) & WS_EX_MDICHILD))
        return Kind::Frame;
    return Kind::Other;
}

// Top-level means lacking WS_CHILD, so popups and owned windows count as top-level too.
bool IsTopLevel(HWND hwnd) { return !(StyleOf(hwnd) & WS_CHILD); }

// The window whose caption a part of it goes by: the nearest one with a caption (a document
// window), else the top-level window.
HWND CaptionedAncestor(HWND hwnd)
{
    // Starts at the parent, so the window itself is never its own answer. Null when no ancestor is
    // a frame or top-level.
    for (HWND up = GetParent(hwnd); up; up = GetParent(up))
        if (KindOf(up) == Kind::Frame || IsTopLevel(up))
            return up;
    return nullptr;
}

// A table whose cells are edited in place, shown alone by a view, is that view's document: a
// sheet, which a reader moves through a cell at a time, with its row and column as it goes.
AccessibleTable* SheetOfView(HWND hwnd)
{
    AccessibleTable* sheet = nullptr;
    // Every visible child must be a table that edits cells, and there may be only one. A second
    // table, or any other visible child, gives null, and so does a view with no visible child at
    // all.
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        AccessibleTable* table = AccessibleTableOf(child);
        if (sheet || !table || !table->EditsCells())
            return nullptr;
        sheet = table;
    }
    return sheet;
}


// The field whose arrows an up-down control is; null for arrows on their own.
HWND BuddyOf(HWND arrows)
{
    // The buddy counts only if it is a live sibling of the arrows. A buddy anywhere else leaves
    // the arrows on their own.
    const HWND buddy = reinterpret_cast<HWND>(SendMessage(arrows, UDM_GETBUDDY));
    return buddy && IsWindow(buddy) && GetParent(buddy) == GetParent(arrows) ? buddy : nullptr;
}

// The arrows of a field, which make it a spin button; null for a field without them.
HWND ArrowsOf(HWND field)
{
    // Scans every sibling from the first, so the arrows are found wherever they sit among the
    // siblings.
    for (HWND sibling = GetWindow(field, GW_HWNDFIRST); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT))
        if (ClassOf(sibling) == "msctls_updown32" && BuddyOf(sibling) == field)
            return sibling;
    return nullptr;
}

// The child windows that are accessible objects of their own: the visible ones, but not a
// table's in-place editor, which lies in its cell, nor a field's arrows, which are the field's.
std::vector<HWND> ChildWindows(HWND parent)
{
    // Children come in GW_CHILD order, which fixes the indices ChildAt and IndexInParent give
    // them. The editor is left out because ChildAt reaches it as the single child of its cell.
    // Arrows with a buddy are left out because their field reports itself as a spin button
    // instead.
    std::vector<HWND> children;
    AccessibleTable* table = AccessibleTableOf(parent);
    const HWND editor = table ? table->Editor(nullptr) : nullptr;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && child != editor && !(KindOf(child) == Kind::Spin && BuddyOf(child)))
            children.push_back(child);
    return children;
}

// Items of lists, combo boxes and trees.

int ItemCount(HWND hwnd, Kind kind)
{
    // Only lists, combo lists and combo boxes have counted items; trees are counted through
    // TreeChildren instead. An error result, which is negative, counts as no items.
    LRESULT count = 0;
    if (kind == Kind::ListBox || kind == Kind::ComboList)
        count = SendMessage(hwnd, LB_GETCOUNT);
    else if (kind == Kind::ComboBox)
        count = SendMessage(hwnd, CB_GETCOUNT);
    return count > 0 ? int(count) : 0;
}

std::string ItemText(HWND hwnd, Kind kind, int index)
{
    const bool combo = kind == Kind::ComboBox;
    const LRESULT length = SendMessage(hwnd, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(index));
    // An error length means there is no such item, which reads as empty text.
    if (length < 0)
        return {};
    std::string text(std::size_t(length) + 1, '\0');
    SendMessage(hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
    // Cut at the first terminator, so the string holds only the characters the control wrote.
    text.resize(std::strlen(text.c_str()));
    return text;
}

HTREEITEM TreeNext(HWND tree, UINT relation, HTREEITEM item)
{
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, relation, LPARAM(item)));
}

std::vector<HTREEITEM> TreeChildren(HWND tree, HTREEITEM parent)
{
    std::vector<HTREEITEM> items;
    // A null parent lists the tree's top-level items. Otherwise the walk takes the first child and
    // then each next sibling until there is none.
    for (HTREEITEM item = parent ? TreeNext(tree, TVGN_CHILD, parent) : TreeNext(tree, TVGN_ROOT, nullptr); item;
         item = TreeNext(tree, TVGN_NEXT, item))
        items.push_back(item);
    return items;
}

// Tree item nodes carry the item handle in `item`, widened through intptr_t. This turns it back
// into a handle.
HTREEITEM TreeItemOf(const Node& node) { return reinterpret_cast<HTREEITEM>(intptr_t(node.item)); }

TVITEM TreeItemData(HWND tree, HTREEITEM item, std::string* text)
{
    // Text longer than this buffer comes back cut short.
    char buffer[512] = {};
    TVITEM data;
    // TVIF_HANDLE makes the tree look the item up by hItem, and TVIF_CHILDREN fills cChildren,
    // which StatesOf reads.
    data.mask = TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN | TVIF_HANDLE;
    data.hItem = item;
    data.pszText = buffer;
    data.cchTextMax = sizeof buffer;
    data.stateMask = 0xFFFF;
    SendMessage(tree, TVM_GETITEM, 0, LPARAM(&data));
    if (text)
        *text = buffer;
    return data;
}

// The cell a table's in-place editor edits, when the window is one.
std::optional<Node> EditedCell(HWND hwnd)
{
    // The window is an editor only when its parent is a table whose current editor is this very
    // window. The table tells which cell through the place it fills in.
    const HWND parent = GetParent(hwnd);
    const AccessibleTable* table = parent ? AccessibleTableOf(parent) : nullptr;
    TableCellPlace cell;
    if (!table || table->Editor(&cell) != hwnd)
        return std::nullopt;
    return Node::CellOf(parent, cell.row, cell.col);
}

// A cell goes by its column's and its row's headers ("COL 12"), as a reader names it.
std::string CellHeadersName(const Node& cell)
{
    // Uses the last header row for the column part and the last header column for the row part.
    // With a header row reading COL and a header column reading 12 the name is COL 12. If either
    // part is empty, the other stands alone with no space. It is called with a cell from
    // EditedCell, whose table exists.
    const AccessibleTable* table = AccessibleTableOf(cell.window);
    std::string name;
    if (table->HeaderRowCount() > 0)
        name = table->CellText(table->HeaderRowCount() - 1, cell.col);
    if (table->HeaderColumnCount() > 0) {
        const std::string row = table->CellText(cell.Row(), table->HeaderColumnCount() - 1);
        name += name.empty() || row.empty() ? row : " " + row;
    }
    return Cp1251ToUtf8(name);
}

// Depends on the window's permanent framework object, so a check list without one reads as a plain
// list.
bool IsCheckList(HWND hwnd) { return dynamic_cast<CCheckListBox*>(CWnd::FromHandlePermanent(hwnd)) != nullptr; }

bool NamedByLabel(Kind kind)
{
    // Kinds whose own window text does not name them, so LabelOf looks for a neighbouring label
    // for them.
    return kind == Kind::Edit || kind == Kind::ListBox || kind == Kind::ComboBox || kind == Kind::Tree ||
           kind == Kind::Spin || kind == Kind::Table;
}

CRect ScreenRectOf(HWND hwnd, RECT client)
{
    // Converts the two corners of a client rectangle to screen coordinates one at a time.
    CRect rect(client);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ClientToScreen(hwnd, &corners[0]);
    ClientToScreen(hwnd, &corners[1]);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

// Cells of a table: the node's index among the table's children is row * columns + column.
std::optional<Node> CellAtIndex(HWND hwnd, const AccessibleTable& table, int index)
{
    // Index 9 in a table of 4 columns is row 2, column 1. Rows here count the header rows too, as
    // RowCount does. A negative index, a table without columns, or a row past the end gives
    // nothing.
    const int columns = table.ColumnCount();
    if (index < 0 || columns <= 0 || index / columns >= table.RowCount())
        return std::nullopt;
    return Node::CellOf(hwnd, index / columns, index % columns);
}

} // namespace

// Tree.

// The visible top-level windows in the order they were made, which does not change as they are
// raised, so that a client's indices stay valid. The popups of a bar's menus and of submenus are
// left out: their items are read under the items that opened them.
std::vector<HWND> TopLevelWindows()
{
    // Automation's list is unfiltered. NodeAt uses that list directly, so menu popups still catch
    // points even though they are left out of the tree here.
    std::vector<HWND> windows = Automation::TopLevelWindows();
    // Popups of bars and of submenus are dropped. An open popup menu's root window stays, since
    // its items hang under it.
    std::erase_if(windows, [](HWND hwnd) { return menus::IsMenuWindow(hwnd) && !menus::IsPopupMenuRoot(hwnd); });
    // Sorting by handle value makes the order independent of the z-order, so raising one window
    // does not shift the others' indices.
    std::sort(windows.begin(), windows.end(), [](HWND a, HWND b) { return uintptr_t(a) < uintptr_t(b); });
    return windows;
}

namespace {

// Menu bars and menu items are answered by the menus module throughout this file.
bool IsMenuNode(const Node& node) { return node.kind == Node::Kind::MenuBar || node.kind == Node::Kind::MenuItem; }

} // namespace

bool Exists(const Node& node)
{
    // Tells whether a node still stands for something. StatesOf relies on it to give stale nodes
    // an empty set.
    switch (node.kind) {
    case Node::Kind::Application: return true;
    case Node::Kind::Window: return IsWindow(node.window);
    case Node::Kind::MenuBar:
    case Node::Kind::MenuItem: return menus::Exists(node);
    // The text node lasts only as long as its window is still a message box.
    case Node::Kind::Text: return MessageBoxOf(node.window) != nullptr;
    case Node::Kind::Item: {
        const Kind kind = KindOf(node.window);
        if (kind == Kind::Tree) {
            // A tree item exists while the tree answers TVM_GETITEM for its handle.
            TVITEM data;
            data.mask = TVIF_HANDLE;
            data.hItem = TreeItemOf(node);
            return SendMessage(node.window, TVM_GETITEM, 0, LPARAM(&data)) != 0;
        }
        // List and combo items are indices, so one below zero or at the count or past it no longer
        // exists.
        return node.item >= 0 && node.item < ItemCount(node.window, kind);
    }
    case Node::Kind::Cell: {
        const AccessibleTable* table = AccessibleTableOf(node.window);
        // Rows and columns are checked against counts that include the header rows and columns.
        return table && node.item >= 0 && node.col >= 0 && node.item < table->RowCount() && node.col < table->ColumnCount();
    }
    }
    return false;
}

int ChildCount(const Node& node)
{
    // Counts what ChildAt hands out: the menu bar if it is shown, the child windows, and then one
    // more for a message box's text, or else the table's cells, the tree's top items or the list
    // items.
    switch (node.kind) {
    case Node::Kind::Application: return int(TopLevelWindows().size());
    case Node::Kind::Text: return 0;
    case Node::Kind::MenuBar:
    case Node::Kind::MenuItem: return menus::ChildCount(node);
    case Node::Kind::Item:
        // Only tree items have children; list and combo items have none.
        return KindOf(node.window) == Kind::Tree ? int(TreeChildren(node.window, TreeItemOf(node)).size()) : 0;
    case Node::Kind::Cell: {
        TableCellPlace edited;
        const AccessibleTable* table = AccessibleTableOf(node.window);
        // A cell has one child, the in-place editor, but only while the editor sits on that cell.
        return table && table->Editor(&edited) && edited == TableCellPlace{node.Row(), node.col} ? 1 : 0;
    }
    case Node::Kind::Window: break;
    }
    if (!IsWindow(node.window))
        return 0;
    // An open popup menu's window holds menu items, not child windows.
    if (menus::IsPopupMenuRoot(node.window))
        return menus::ChildCount(node);
    const Kind kind = KindOf(node.window);
    int count = int(ChildWindows(node.window).size()) + (menus::HasBar(node.window) ? 1 : 0);
    if (kind == Kind::MessageBox)
        ++count;
    else if (kind == Kind::Table) {
        const AccessibleTable* table = AccessibleTableOf(node.window);
        // Rows times columns may pass the int range. With 3 child windows and 100000 by 50000
        // cells the product is 5000000000, clamped to INT32_MAX - 3 so the sum is exactly
        // INT32_MAX.
        const int64_t cells = int64_t(table->RowCount()) * table->ColumnCount();
        count += int(std::min<int64_t>(cells, INT32_MAX - count));
    } else if (kind == Kind::Tree)
        count += int(TreeChildren(node.window, nullptr).size());
    else
        count += ItemCount(node.window, kind);
    return count;
}

std::optional<Node> ChildAt(const Node& node, int index)
{
    if (index < 0)
        return std::nullopt;
    switch (node.kind) {
    case Node::Kind::Application: {
        const std::vector<HWND> windows = TopLevelWindows();
        return std::size_t(index) < windows.size() ? std::optional(Node::Of(windows[std::size_t(index)])) : std::nullopt;
    }
    case Node::Kind::Text: return std::nullopt;
    case Node::Kind::MenuBar:
    case Node::Kind::MenuItem: return menus::ChildAt(node, index);
    case Node::Kind::Item: {
        if (KindOf(node.window) != Kind::Tree)
            return std::nullopt;
        const std::vector<HTREEITEM> items = TreeChildren(node.window, TreeItemOf(node));
        if (std::size_t(index) >= items.size())
            return std::nullopt;
        // The item handle becomes the node's item number, as TreeItemOf expects.
        return Node::ItemOf(node.window, int64_t(reinterpret_cast<intptr_t>(items[std::size_t(index)])));
    }
    case Node::Kind::Cell: {
        TableCellPlace edited;
        const AccessibleTable* table = AccessibleTableOf(node.window);
        const HWND editor = table ? table->Editor(&edited) : nullptr;
        // Only index 0 is valid, and only while the editor is on this very cell.
        if (index == 0 && editor && edited == TableCellPlace{node.Row(), node.col})
            return Node::Of(editor);
        return std::nullopt;
    }
    case Node::Kind::Window: break;
    }
    if (!IsWindow(node.window))
        return std::nullopt;
    if (menus::IsPopupMenuRoot(node.window))
        return menus::ChildAt(node, index);
    // A window's menu bar comes first.
    if (menus::HasBar(node.window)) {
        if (index == 0)
            return Node::MenuBarOf(node.window, GetMenu(node.window));
        // Once the bar is taken out, later indices shift down by one.
        --index;
    }
    const std::vector<HWND> windows = ChildWindows(node.window);
    const Kind kind = KindOf(node.window);
    // A message box's text comes first, as it is read before its buttons.
    if (kind == Kind::MessageBox)
        return index == 0 ? Node::TextOf(node.window)
                          : std::size_t(index - 1) < windows.size() ? std::optional(Node::Of(windows[std::size_t(index - 1)]))
                                                                     : std::nullopt;
    // Child windows come before any items or cells.
    if (std::size_t(index) < windows.size())
        return Node::Of(windows[std::size_t(index)]);
    // `part` counts from the first child that is not a window, so part 0 is the first cell, tree
    // item or list item.
    const int part = index - int(windows.size());
    if (kind == Kind::Table)
        return CellAtIndex(node.window, *AccessibleTableOf(node.window), part);
    if (kind == Kind::Tree) {
        const std::vector<HTREEITEM> items = TreeChildren(node.window, nullptr);
        if (std::size_t(part) >= items.size())
            return std::nullopt;
        return Node::ItemOf(node.window, int64_t(reinterpret_cast<intptr_t>(items[std::size_t(part)])));
    }
    // `part` is at least zero here, since every smaller index went to a window.
    if (part < ItemCount(node.window, kind))
        return Node::ItemOf(node.window, part);
    return std::nullopt;
}

std::vector<Node> Children(const Node& node)
{
    // Any index ChildAt cannot resolve is skipped, so the result may hold fewer than ChildCount
    // nodes if the windows change in the meantime.
    std::vector<Node> children;
    const int count = ChildCount(node);
    children.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        if (auto child = ChildAt(node, i))
            children.push_back(*child);
    return children;
}

Node ParentOf(const Node& node)
{
    switch (node.kind) {
    // The application is its own parent, which ends any walk up the tree.
    case Node::Kind::Application: return node;
    case Node::Kind::Text:
    // Text and cells sit directly under their window.
    case Node::Kind::Cell: return Node::Of(node.window);
    case Node::Kind::MenuBar:
    case Node::Kind::MenuItem: return menus::ParentOf(node);
    case Node::Kind::Item:
        // A tree item's parent is its parent item, or the tree itself for a top item.
        if (KindOf(node.window) == Kind::Tree)
            if (HTREEITEM parent = TreeNext(node.window, TVGN_PARENT, TreeItemOf(node)))
                return Node::ItemOf(node.window, int64_t(reinterpret_cast<intptr_t>(parent)));
        return Node::Of(node.window);
    case Node::Kind::Window: break;
    }
    // A vanished window is put under the application rather than left without a parent.
    if (!IsWindow(node.window) || IsTopLevel(node.window))
        return Node::Application();
    const HWND parent = GetParent(node.window);
    TableCellPlace edited;
    // An in-place editor's parent is the cell it edits, matching ChildAt on that cell.
    if (const AccessibleTable* table = AccessibleTableOf(parent); table && table->Editor(&edited) == node.window)
        return Node::CellOf(parent, edited.row, edited.col);
    return Node::Of(parent);
}

int IndexInParent(const Node& node)
{
    // Works out the index directly where ChildAt's layout allows it, and otherwise searches the
    // parent's children one by one.
    const Node parent = ParentOf(node);
    if (node.kind == Node::Kind::Application)
        return -1;
    if (node.kind == Node::Kind::MenuBar)
        return 0;
    // A menu item's position in its menu is kept in `col`.
    if (node.kind == Node::Kind::MenuItem)
        return node.col;
    if (node.kind == Node::Kind::Cell) {
        const AccessibleTable* table = AccessibleTableOf(node.window);
        // Cells follow the child windows. With 2 child windows and 10 columns, row 3, column 4 is
        // 2 + 30 + 4 = 36. Past the int range the answer is -1.
        const int64_t index = int64_t(ChildWindows(node.window).size()) + int64_t(node.Row()) * table->ColumnCount() + node.col;
        return index > INT32_MAX ? -1 : int(index);
    }
    if (node.kind == Node::Kind::Item && KindOf(node.window) != Kind::Tree)
        return int(ChildWindows(node.window).size()) + node.Row();
    // The editor is the one child of its cell.
    if (parent.kind == Node::Kind::Cell)
        return 0;
    // A linear search through ChildAt, which gives -1 when the node is no longer among the
    // parent's children.
    const int count = ChildCount(parent);
    for (int i = 0; i < count; ++i)
        if (ChildAt(parent, i) == node)
            return i;
    return -1;
}

HWND FrameOfEmptyClient(HWND hwnd)
{
    // An MDI client with no document windows stands for its frame, so keys on the client count as
    // keys on the frame. Any other window gives null.
    if (!hwnd || ClassOf(hwnd) != "MDICLIENT" || GetWindow(hwnd, GW_CHILD))
        return nullptr;
    return GetParent(hwnd);
}

HWND TopLevelOf(const Node& node)
{
    // Climbs parents until it reaches a window without WS_CHILD; null when the climb runs out
    // first.
    HWND hwnd = node.window;
    while (hwnd && !IsTopLevel(hwnd))
        hwnd = GetParent(hwnd);
    return hwnd;
}

// Names and states.

Role RoleOf(const Node& node)
{
    switch (node.kind) {
    case Node::Kind::Application: return Role::Application;
    case Node::Kind::Text: return Role::Label;
    case Node::Kind::MenuBar:
    case Node::Kind::MenuItem: return menus::RoleOf(node);
    case Node::Kind::Item:
        if (KindOf(node.window) == Kind::Tree)
            return Role::TreeItem;
        // The items of a check list are its check boxes.
        return IsCheckList(node.window) ? Role::CheckBox : Role::ListItem;
    case Node::Kind::Cell: {
        const AccessibleTable* table = AccessibleTableOf(node.window);
        if (!table)
            return Role::TableCell;
        // Header rows give column headers and header columns give row headers, while a cell in
        // both, the corner, is a plain cell. With one header row and one header column, (0, 2) is
        // a column header, (3, 0) a row header and (0, 0) a plain cell.
        if (node.Row() < table->HeaderRowCount())
            return node.col < table->HeaderColumnCount() ? Role::TableCell : Role::ColumnHeader;
        return node.col < table->HeaderColumnCount() ? Role::RowHeader : Role::TableCell;
    }
    case Node::Kind::Window: break;
    }
    if (menus::IsPopupMenuRoot(node.window))
        return menus::RoleOf(node);
    switch (KindOf(node.window)) {
    // A dialog embedded as a child is only a panel.
    case Kind::Dialog: return IsTopLevel(node.window) ? Role::Dialog : Role::Panel;
    case Kind::MessageBox: return Role::Alert;
    case Kind::Frame: return Role::Frame;
    case Kind::Button: return Role::PushButton;
    case Kind::CheckBox: return Role::CheckBox;
    case Kind::Radio: return Role::RadioButton;
    case Kind::GroupBox: return Role::Grouping;
    case Kind::Edit:
        // A field with arrows is a spin button; the arrows themselves are not listed among the
        // children.
        if (ArrowsOf(node.window))
            return Role::SpinButton;
        return StyleOf(node.window) & ES_MULTILINE ? Role::Text : Role::Entry;
    case Kind::Label: return Role::Label;
    case Kind::ListBox: return Role::ListBox;
    case Kind::ComboBox: return Role::ComboBox;
    case Kind::ComboList: return Role::List;
    case Kind::Tree: return Role::Tree;
    case Kind::Spin: return Role::SpinButton;
    case Kind::Table: return Role::Table;
    case Kind::ShownText: return Role::Text;
    case Kind::Other: break;
    }
    // Windows of no known kind: top-level ones are windows, children that show a sheet are
    // spreadsheet documents, and the rest are panels.
    if (IsTopLevel(node.window))
        return Role::Window;
    return SheetOfView(node.window) ? Role::DocumentSpreadsheet : Role::Panel;
}

std::string NameOf(const Node& node)
{
    switch (node.kind) {
    case Node::Kind::Application: return "refhost";
    case Node::Kind::Text: return TextOf(node);
    case Node::Kind::MenuBar:
    case Node::Kind::MenuItem: return menus::NameOf(node);
    case Node::Kind::Item: {
        const Kind kind = KindOf(node.window);
        std::string text;
        if (kind == Kind::Tree)
            TreeItemData(node.window, TreeItemOf(node), &text);
        else
            text = ItemText(node.window, kind, node.Row());
        // Item text is in the one-byte code page and is converted like every other name.
        return Cp1251ToUtf8(text);
    }
    case Node::Kind::Cell: {
        const AccessibleTable* table = AccessibleTableOf(node.window);
        return table ? Cp1251ToUtf8(table->CellText(node.Row(), node.col)) : std::string();
    }
    case Node::Kind::Window: break;
    }
    if (!IsWindow(node.window))
        return {};
    const Kind kind = KindOf(node.window);
    // A cell's editor is named by the cell it edits.
    if (kind == Kind::Edit)
        if (const std::optional<Node> cell = EditedCell(node.window))
            return CellHeadersName(*cell);
    // Controls that do not name themselves take a nearby label's text, passed through ShownLabel.
    if (NamedByLabel(kind)) {
        const HWND label = LabelOf(node.window);
        if (label)
            return Cp1251ToUtf8(ShownLabel(WindowText(label)));
        // A sheet without a label, its document, and a tree without one go by the window that
        // shows them.
        if ((kind == Kind::Table && AccessibleTableOf(node.window)->EditsCells()) || kind == Kind::Tree)
            if (const HWND window = CaptionedAncestor(node.window))
                return Cp1251ToUtf8(WindowText(window));
        // A labelled kind with no label, and not one of the kinds above, has no name; its own
        // window text is not used.
        return {};
    }
    // A view that shows a sheet is named like the sheet, by its captioned window.
    if (kind == Kind::Other && !IsTopLevel(node.window) && SheetOfView(node.window))
        if (const HWND window = CaptionedAncestor(node.window))
            return Cp1251ToUtf8(WindowText(window));
    // Controls whose text is their caption go through ShownLabel, the same as the labels that name
    // other controls.
    if (kind == Kind::Button || kind == Kind::CheckBox || kind == Kind::Radio || kind == Kind::GroupBox || kind == Kind::Label)
        return Cp1251ToUtf8(ShownLabel(WindowText(node.window)));
    // Everything else, frames and dialogs among them, is named by its window text as it stands.
    return Cp1251ToUtf8(WindowText(node.window));
}

// Nothing has a description: what a window says is in its children (a message box's text is
// its first child), and a reader speaks a description besides them.
std::string DescriptionOf(const Node&) { return {}; }

StateSet StatesOf(const Node& node)
{
    StateSet states;
    // The application node has no states, and neither does a stale node, not even enabled.
    if (node.kind == Node::Kind::Application)
        return states;
    if (!Exists(node))
        return states;
    // Menu nodes get their states from the menus module, which is told whether the top-level
    // window takes input.
    if (IsMenuNode(node))
        return menus::StatesOf(node, IsWindowEnabled(TopLevelOf(node)));
    const HWND hwnd = node.window;
    // A control counts as enabled only if both it and its top-level window are, so controls under
    // a disabled owner read as disabled.
    const bool enabled = IsWindowEnabled(hwnd) && IsWindowEnabled(TopLevelOf(node));
    const bool shown = IsWindowVisible(hwnd);
    states.Add(State::Enabled, enabled).Add(State::Sensitive, enabled).Add(State::Visible, shown);
    switch (node.kind) {
    case Node::Kind::Text: return states.Add(State::Showing, shown).Add(State::MultiLine);
    case Node::Kind::MenuBar:
    case Node::Kind::MenuItem: return states;
    case Node::Kind::Item: {
        const Kind kind = KindOf(hwnd);
        // An item is selectable whenever its list or tree has a selection at all, as HasSelection
        // decides.
        states.Add(State::Selectable, HasSelection(Node::Of(hwnd))).Add(State::Showing, shown);
        if (kind == Kind::Tree) {
            const TVITEM data = TreeItemData(hwnd, TreeItemOf(node), nullptr);
            states.Add(State::Selected, data.state & TVIS_SELECTED).Add(State::Focusable);
            // Focused only while the tree has the focus and this item is its caret item.
            states.Add(State::Focused, GetFocus() == hwnd && TreeNext(hwnd, TVGN_CARET, nullptr) == TreeItemOf(node));
            // Expandable if the tree says the item has children, or if a child is already there.
            if (data.cChildren > 0 || TreeNext(hwnd, TVGN_CHILD, TreeItemOf(node)))
                states.Add(State::Expandable).Add(data.state & TVIS_EXPANDED ? State::Expanded : State::Collapsed);
            return states;
        }
        if (kind == Kind::ComboBox)
            return states.Add(State::Selected, SendMessage(hwnd, CB_GETCURSEL) == node.item);
        // LB_GETSEL is positive for a selected item and negative on error, so only a positive
        // result counts.
        states.Add(State::Selected, SendMessage(hwnd, LB_GETSEL, WPARAM(node.item)) > 0);
        // The item the list's keys are on has the focus while the list has it.
        if (kind == Kind::ListBox)
            states.Add(State::Focusable).Add(State::Focused, GetFocus() == hwnd && SendMessage(hwnd, LB_GETCARETINDEX) == node.item);
        if (IsCheckList(hwnd))
            states.Add(State::Checkable)
                .Add(State::Checked, static_cast<CCheckListBox*>(CWnd::FromHandlePermanent(hwnd))->GetCheck(node.Row()) == BST_CHECKED);
        return states;
    }
    case Node::Kind::Cell: {
        const AccessibleTable* table = AccessibleTableOf(hwnd);
        // Showing needs the cell's rectangle to overlap the window's, both in screen coordinates,
        // so cells scrolled out of view are not showing.
        const CRect cell = ExtentsOf(node);
        CRect client;
        GetWindowRect(hwnd, &client);
        CRect meet;
        states.Add(State::Showing, shown && meet.IntersectRect(cell, client) != 0);
        // A cell keeps its path while the table keeps its shape, and its changes are told: it is
        // no transient object, which clients would ask about again for every word they say.
        states.Add(State::Selectable, table->SelectsCells()).Add(State::Focusable);
        states.Add(State::Selected, table->IsSelected(node.Row(), node.col));
        states.Add(State::Focused, GetFocus() == hwnd && table->FocusCell() == TableCellPlace{node.Row(), node.col});
        return states;
    }
    case Node::Kind::Application:
    case Node::Kind::Window: break;
    }
    // Showing needs every window up to the top-level one to be visible. The walk stops there, so
    // owners do not count.
    bool showing = shown;
    for (HWND up = hwnd; showing && up; up = IsTopLevel(up) ? nullptr : GetParent(up))
        showing = IsWindowVisible(up);
    states.Add(State::Showing, showing);
    const DWORD style = StyleOf(hwnd);
    const Kind kind = KindOf(hwnd);
    if (IsTopLevel(hwnd)) {
        // Active, focused and modal are decided only for top-level windows, which end here.
        states.Add(State::Active, GetActiveWindow() == hwnd);
        // A frame holds the keys itself after its menu bar lets them go, or through its empty
        // document area.
        const HWND focus = GetFocus();
        const bool focused = focus == hwnd || FrameOfEmptyClient(focus) == hwnd;
        if (focused)
            states.Add(State::Focusable).Add(State::Focused);
        // A dialog whose owner waits for it (the owner is disabled while it is up) is modal.
        const HWND owner = GetWindow(hwnd, GW_OWNER);
        if ((kind == Kind::Dialog || kind == Kind::MessageBox) && owner && !IsWindowEnabled(owner))
            states.Add(State::Modal);
        return states;
    }
    // An MDI document window is active when it is its client's first child in GW_CHILD order.
    if (ExStyleOf(hwnd) & WS_EX_MDICHILD) {
        HWND client = GetParent(hwnd);
        states.Add(State::Active, client && GetWindow(client, GW_CHILD) == hwnd);
    }
    // Focusable if it is a tab stop, or of a kind that takes keys whatever its tab-stop style.
    if (style & WS_TABSTOP || kind == Kind::Edit || kind == Kind::Table || kind == Kind::Button || kind == Kind::CheckBox ||
        kind == Kind::Radio || kind == Kind::ListBox || kind == Kind::ComboBox || kind == Kind::Tree)
        states.Add(State::Focusable);
    const HWND focus = GetFocus();
    states.Add(State::Focused, focus == hwnd);
    switch (kind) {
    case Kind::CheckBox:
    case Kind::Radio: states.Add(State::Checkable).Add(State::Checked, SendMessage(hwnd, BM_GETCHECK) == BST_CHECKED); break;
    case Kind::Button: states.Add(State::IsDefault, (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON); break;
    case Kind::Edit:
        states.Add(style & ES_MULTILINE ? State::MultiLine : State::SingleLine);
        states.Add(style & ES_READONLY ? State::ReadOnly : State::Editable);
        break;
    case Kind::ComboBox:
        // The edit field inside a combo box has the focus for the combo box.
        states.Add(State::Focused, focus && GetParent(focus) == hwnd);
        // CB_GETDROPPEDSTATE is nonzero while the list is dropped down.
        states.Add(SendMessage(hwnd, CB_GETDROPPEDSTATE) ? State::Expanded : State::Collapsed).Add(State::Expandable);
        break;
    // Several items can be selected with either the multiple or the extended selection style.
    case Kind::ListBox: states.Add(State::Multiselectable, style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)); break;
    case Kind::ShownText: states.Add(State::Focusable).Add(State::MultiLine).Add(State::ReadOnly); break;
    case Kind::Table: {
        const AccessibleTable* table = AccessibleTableOf(hwnd);
        // Multiselectable only when the table selects cells and can hold more than one selected at
        // a time.
        states.Add(State::ManagesDescendants).Add(State::Multiselectable, table->SelectsCells() && table->SelectsSeveral());
        break;
    }
    default: break;
    }
    return states;
}

// Extents.

CRect ExtentsOf(const Node& node)
{
    // The application and vanished windows have an empty rectangle.
    if (node.kind == Node::Kind::Application || !IsWindow(node.window))
        return CRect();
    if (IsMenuNode(node))
        return menus::ExtentsOf(node);
    CRect window;
    // The window rectangle is in screen coordinates and is also the fallback for items that cannot
    // be placed.
    GetWindowRect(node.window, &window);
    switch (node.kind) {
    case Node::Kind::Cell: {
        const AccessibleTable* table = AccessibleTableOf(node.window);
        const std::optional<RECT> cell = table ? table->CellRect(node.Row(), node.col) : std::nullopt;
        return cell ? ScreenRectOf(node.window, *cell) : CRect();
    }
    case Node::Kind::Item: {
        const Kind kind = KindOf(node.window);
        RECT rect{};
        if (kind == Kind::Tree) {
            const HTREEITEM item = TreeItemOf(node);
            // TVM_GETITEMRECT takes the item handle in the first bytes of the rectangle. TRUE asks
            // for the rectangle of the item's text alone.
            std::memcpy(static_cast<void*>(&rect), &item, sizeof item);
            if (SendMessage(node.window, TVM_GETITEMRECT, TRUE, LPARAM(&rect)))
                return ScreenRectOf(node.window, rect);
            return CRect();
        }
        // Combo box items get no rectangle of their own and take the combo box's window rectangle,
        // as does a list item the list cannot place.
        if (kind != Kind::ComboBox && SendMessage(node.window, LB_GETITEMRECT, WPARAM(node.item), LPARAM(&rect)) != LB_ERR)
            return ScreenRectOf(node.window, rect);
        return window;
    }
    default: return window;
    }
}

std::optional<Node> NodeAt(const Node& node, CPoint screen)
{
    if (node.kind == Node::Kind::Application) {
        // In z-order, the top first: an open menu's popups lie over every window.
        const std::vector<HWND> windows = Automation::TopLevelWindows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (ExtentsOf(Node::Of(*it)).PtInRect(screen))
                return NodeAt(Node::Of(*it), screen);
        return std::nullopt;
    }
    if (!ExtentsOf(node).PtInRect(screen))
        return std::nullopt;
    // Nodes other than windows have no finer parts to search.
    if (node.kind != Node::Kind::Window)
        return node;
    // Menu items, of a bar or an open popup, are tried before child windows.
    if (auto item = menus::ItemAt(node.window, screen))
        return item;
    // The first child window in child order whose rectangle holds the point is searched further.
    for (const HWND child : ChildWindows(node.window))
        if (ExtentsOf(Node::Of(child)).PtInRect(screen))
            return NodeAt(Node::Of(child), screen);
    if (const AccessibleTable* table = AccessibleTableOf(node.window)) {
        POINT client = screen;
        ScreenToClient(node.window, &client);
        // The table finds the cell from client coordinates. A cell under edit answers with its
        // editor, the window lying over it.
        if (const TableCellPlace cell = table->CellAt(client); cell.Valid()) {
            const Node found = Node::CellOf(node.window, cell.row, cell.col);
            TableCellPlace edited;
            if (const HWND editor = table->Editor(&edited); editor && edited == cell)
                return Node::Of(editor);
            return found;
        }
    }
    // When nothing finer holds the point, the window itself is the answer.
    return node;
}

// Relations.

bool IsTextLabel(HWND hwnd)
{
    // Only static controls that have text and a text style can label, so icons, pictures and
    // frames never do.
    if (!hwnd || KindOf(hwnd) != Kind::Label || GetWindowTextLength(hwnd) == 0)
        return false;
    const DWORD type = StyleOf(hwnd) & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

HWND LabelOf(HWND control)
{
    if (!control || !NamedByLabel(KindOf(control)))
        return nullptr;
    // The label just before the control names it, as dialogs are laid out, when it lies where
    // a label of the control is read: on its line to its left, or right above it.
    CRect rect;
    // Three tries in turn. For a control spanning 100 to 120 from the top, with its left edge at
    // 80, a label at left 10 spanning 102 to 118 is on its line, and a label whose bottom lies
    // between 92 and 102 and starts left of the control's right edge is above it.
    GetWindowRect(control, &rect);
    const HWND before = GetWindow(control, GW_HWNDPREV);
    if (IsTextLabel(before)) {
        CRect label;
        GetWindowRect(before, &label);
        const bool onLineBefore = label.top < rect.bottom && label.bottom > rect.top && label.left < rect.left;
        const bool above = label.bottom <= rect.top + 2 && label.bottom >= rect.top - 8 && label.left < rect.right;
        if (onLineBefore || above)
            return before;
    }
    // Else a label right above the control, starting where it starts, that names nothing else:
    // a list placed before its heading.
    for (HWND sibling = GetWindow(control, GW_HWNDFIRST); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (!IsTextLabel(sibling))
            continue;
        CRect label;
        GetWindowRect(sibling, &label);
        // A label whose next sibling is a labelled kind is taken to name that control instead.
        // Among the rest, the first in sibling order whose bottom lies from 8 pixels above to 2
        // below the control's top, and whose left edge is within 8 pixels of the control's, is
        // chosen.
        const HWND after = GetWindow(sibling, GW_HWNDNEXT);
        const bool namesNext = after && NamedByLabel(KindOf(after));
        if (!namesNext && label.bottom <= rect.top + 2 && label.bottom >= rect.top - 8 && std::abs(label.left - rect.left) <= 8)
            return sibling;
    }
    // Else the label before it, wherever it lies.
    return IsTextLabel(before) ? before : nullptr;
}

HWND LabelledBy(HWND label)
{
    // The inverse of LabelOf: the first sibling that LabelOf would give this label to. Each
    // sibling runs LabelOf, which scans the siblings again, so the work grows with the square of
    // the sibling count.
    if (!IsTextLabel(label))
        return nullptr;
    for (HWND sibling = GetWindow(label, GW_HWNDFIRST); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT))
        if (sibling != label && LabelOf(sibling) == label)
            return sibling;
    return nullptr;
}

std::vector<RelationEntry> RelationsOf(const Node& node)
{
    // Labels are related only for window nodes, and both ways: a control to its label and a label
    // to the control it names.
    std::vector<RelationEntry> relations;
    // A tree's item is a node under its parent item, or under the tree at the top: the chain
    // of them is its level.
    if (node.kind == Node::Kind::Item && KindOf(node.window) == Kind::Tree)
        relations.push_back({Relation::NodeChildOf, ParentOf(node)});
    if (node.kind != Node::Kind::Window)
        return relations;
    if (const HWND label = LabelOf(node.window))
        relations.push_back({Relation::LabelledBy, Node::Of(label)});
    if (const HWND control = LabelledBy(node.window))
        relations.push_back({Relation::LabelFor, Node::Of(control)});
    return relations;
}

// Text.

bool HasText(const Node& node)
{
    // Cells and message box text always have text. Among windows, only fields, labels and shown
    // text do.
    if (node.kind == Node::Kind::Text)
        return true;
    if (node.kind == Node::Kind::Cell)
        return true;
    if (node.kind != Node::Kind::Window)
        return false;
    const Kind kind = KindOf(node.window);
    return kind == Kind::Edit || kind == Kind::Label || kind == Kind::ShownText;
}

bool HasCaret(const Node& node)
{
    if (node.kind != Node::Kind::Window)
        return false;
    const Kind kind = KindOf(node.window);
    return kind == Kind::Edit || kind == Kind::ShownText;
}

bool IsEditableText(const Node& node)
{
    return node.kind == Node::Kind::Window && KindOf(node.window) == Kind::Edit && !(StyleOf(node.window) & ES_READONLY);
}

std::string CodePageTextOf(const Node& node)
{
    // Returns the text in the window's one-byte code page, which TextOf converts. Label text
    // passes through ShownLabel, as label names do.
    if (node.kind == Node::Kind::Text) {
        const MessageBoxWindow* box = MessageBoxOf(node.window);
        return box ? box->Text() : std::string();
    }
    if (node.kind == Node::Kind::Cell) {
        const AccessibleTable* table = AccessibleTableOf(node.window);
        return table ? table->CellText(node.Row(), node.col) : std::string();
    }
    if (!HasText(node))
        return {};
    if (KindOf(node.window) == Kind::ShownText)
        return AccessibleTextOf(node.window)->ShownText();
    const std::string text = WindowText(node.window);
    return KindOf(node.window) == Kind::Label ? ShownLabel(text) : text;
}

std::string TextOf(const Node& node) { return Cp1251ToUtf8(CodePageTextOf(node)); }

// The window keeps its text in a one-byte code page, so a byte offset there is a character
// offset here.
int CaretOf(const Node& node)
{
    if (node.kind == Node::Kind::Window && KindOf(node.window) == Kind::ShownText)
        return AccessibleTextOf(node.window)->CaretOffset();
    // Anything that is not a field or shown text has its caret at zero.
    if (!IsEditableText(node) && !(node.kind == Node::Kind::Window && KindOf(node.window) == Kind::Edit))
        return 0;
    // The caret is taken to be the end of the selection that EM_GETSEL reports.
    DWORD start = 0, end = 0;
    SendMessage(node.window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return int(end);
}

std::optional<std::pair<int, int>> TextSelectionOf(const Node& node)
{
    if (node.kind != Node::Kind::Window || KindOf(node.window) != Kind::Edit)
        return std::nullopt;
    DWORD start = 0, end = 0;
    SendMessage(node.window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    // An empty selection counts as none, and the pair is put in order, smaller first.
    if (start == end)
        return std::nullopt;
    return std::pair(int(std::min(start, end)), int(std::max(start, end)));
}

int CharacterCount(const std::string& utf8)
{
    // Counts every byte that does not continue a UTF-8 sequence (10xxxxxx), so each ASCII byte and
    // each lead byte is one character.
    int count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string CharacterRange(const std::string& utf8, int start, int end)
{
    // A negative or too large end means the end of the text, and start is clamped into 0 through
    // end. For an a followed by an e-acute in two bytes, start 1 and end 2 give from byte 1 and to
    // byte 3, the accented letter.
    const int count = CharacterCount(utf8);
    if (end < 0 || end > count)
        end = count;
    start = std::clamp(start, 0, end);
    std::size_t from = utf8.size(), to = utf8.size();
    int index = 0;
    // The loop runs to one past the last byte, so an end equal to the character count still finds
    // its position.
    for (std::size_t i = 0; i <= utf8.size(); ++i) {
        if (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            continue;
        if (index == start && from == utf8.size())
            from = i;
        if (index == end) {
            to = i;
            break;
        }
        ++index;
    }
    return from <= to ? utf8.substr(from, to - from) : std::string();
}

std::pair<int, int> TextPieceAt(const std::string& utf8, int offset, TextUnit unit)
{
    // Decodes one code point per character, putting a question mark wherever NextUtf8 gives
    // nothing, so offsets still count characters. The offset is clamped into the text before
    // PieceAround looks for the piece.
    std::u32string text;
    for (std::size_t at = 0; at < utf8.size();)
        text.push_back(NextUtf8(utf8, at).value_or(U'?'));
    return PieceAround(text, std::clamp(offset, 0, int(text.size())), unit);
}

// A character's extents are those of the range from it to the next offset. The widening keeps
// offset + 1 from overflowing at the largest int.
CRect CharacterExtentsOf(const Node& node, int offset) { return RangeExtentsOf(node, offset, int64_t(offset) + 1); }

std::optional<std::pair<int, int>> AttributeRunAt(const Node& node, int offset)
{
    // The whole text is one run, as DefaultTextAttributesOf gives one set of attributes for all of
    // it. An offset equal to the length, the end, is still accepted.
    if (!HasText(node))
        return std::nullopt;
    const int count = CharacterCount(TextOf(node));
    if (offset < 0 || offset > count)
        return std::nullopt;
    return std::pair(0, count);
}

TextAttributes DefaultTextAttributesOf(const Node& node)
{
    if (!HasText(node))
        return {};
    TextAttributes attributes;
    // Only window nodes have a font to read, so cells and message box text get just the editable
    // and direction attributes.
    HFONT font = node.kind == Node::Kind::Window ? reinterpret_cast<HFONT>(SendMessage(node.window, WM_GETFONT)) : nullptr;
    LOGFONT face{};
    // The font is used only when GetObject fills the whole LOGFONT. A height of -13 pixels becomes
    // (13 * 72 + 48) / 96 = 10 points, rounded to the nearest point.
    if (font && GetObject(font, sizeof face, &face) == sizeof face) {
        attributes.emplace_back("family-name", Cp1251ToUtf8(face.lfFaceName));
        // Points at the classic 96 pixels an inch.
        attributes.emplace_back("size", std::to_string((std::abs(face.lfHeight) * 72 + 48) / 96));
        // A weight of zero, which leaves the weight open, is reported as normal.
        attributes.emplace_back("weight", std::to_string(face.lfWeight ? face.lfWeight : FW_NORMAL));
        attributes.emplace_back("style", face.lfItalic ? "italic" : "normal");
    }
    attributes.emplace_back("editable", IsEditableText(node) ? "true" : "false");
    attributes.emplace_back("direction", "ltr");
    return attributes;
}

int OffsetAtPoint(const Node& node, CPoint screen)
{
    // Gives -1 for a point outside the object, and for a field without its control state. Text
    // objects other than fields answer 0.
    if (!HasText(node) || !ExtentsOf(node).PtInRect(screen))
        return -1;
    if (node.kind != Node::Kind::Window || KindOf(node.window) != Kind::Edit)
        return 0;
    const EditControl* edit = FindControlState<EditControl>(node.window);
    if (!edit)
        return -1;
    POINT client = screen;
    ScreenToClient(node.window, &client);
    // Only the x coordinate is passed to the field.
    return edit->CharacterAt(client.x);
}

// Tables and selection.

AccessibleTable* TableOfNode(const Node& node)
{
    if (node.kind != Node::Kind::Window)
        return nullptr;
    return AccessibleTableOf(node.window);
}

std::optional<Node> TableCellNode(HWND hwnd, int row, int col)
{
    // Client rows and columns leave out the headers. With one header row, client row 0 is table
    // row 1.
    const AccessibleTable* table = AccessibleTableOf(hwnd);
    if (!table || row < 0 || col < 0)
        return std::nullopt;
    // A client's numbers near the largest int would overflow with the headers added.
    const int64_t tableRow = int64_t(row) + table->HeaderRowCount(), tableCol = int64_t(col) + table->HeaderColumnCount();
    if (tableRow >= table->RowCount() || tableCol >= table->ColumnCount())
        return std::nullopt;
    return Node::CellOf(hwnd, int(tableRow), int(tableCol));
}

bool HasSelection(const Node& node)
{
    if (node.kind != Node::Kind::Window)
        return false;
    const Kind kind = KindOf(node.window);
    if (kind == Kind::Table)
        return AccessibleTableOf(node.window)->SelectsCells();
    // A list that selects nothing (its items may still be ticked) has no selection.
    if (kind == Kind::ListBox && StyleOf(node.window) & LBS_NOSEL)
        return false;
    return kind == Kind::ListBox || kind == Kind::ComboBox || kind == Kind::ComboList || kind == Kind::Tree;
}

std::vector<Node> SelectedChildren(const Node& node, std::size_t limit)
{
    std::vector<Node> selected;
    if (!HasSelection(node))
        return selected;
    // The limit caps table cells and list items. A combo box gives its current item and a tree its
    // caret item, one at most.
    const Kind kind = KindOf(node.window);
    if (kind == Kind::Table) {
        for (const TableCellPlace& cell : AccessibleTableOf(node.window)->SelectedCells(limit))
            selected.push_back(Node::CellOf(node.window, cell.row, cell.col));
        return selected;
    }
    if (kind == Kind::ComboBox) {
        const LRESULT current = SendMessage(node.window, CB_GETCURSEL);
        // CB_GETCURSEL is negative when no item is current.
        if (current >= 0)
            selected.push_back(Node::ItemOf(node.window, current));
        return selected;
    }
    if (kind == Kind::Tree) {
        if (HTREEITEM caret = TreeNext(node.window, TVGN_CARET, nullptr))
            selected.push_back(Node::ItemOf(node.window, int64_t(reinterpret_cast<intptr_t>(caret))));
        return selected;
    }
    // Lists are scanned item by item with LB_GETSEL, stopping once the limit is reached.
    const int count = ItemCount(node.window, kind);
    for (int i = 0; i < count && selected.size() < limit; ++i)
        if (SendMessage(node.window, LB_GETSEL, WPARAM(i)) > 0)
            selected.push_back(Node::ItemOf(node.window, i));
    return selected;
}

int SelectedChildCount(const Node& node)
{
    // Tables report their count directly, instead of building a capped list of cells to count.
    if (const AccessibleTable* table = TableOfNode(node))
        return table->SelectedCount();
    return int(SelectedChildren(node).size());
}

// Values.

std::optional<ValueRange> ValueOf(const Node& node)
{
    // Only a field with arrows has a value.
    if (node.kind != Node::Kind::Window || KindOf(node.window) != Kind::Edit)
        return std::nullopt;
    const HWND arrows = ArrowsOf(node.window);
    if (!arrows)
        return std::nullopt;
    int low = 0, high = 0;
    // The range may be given high to low, so it is put in order below.
    SendMessage(arrows, UDM_GETRANGE32, WPARAM(&low), LPARAM(&high));
    // atof reads zero from text that does not begin with a number.
    ValueRange value;
    // What the field shows is its value, typed or stepped to.
    value.current = std::atof(WindowText(node.window).c_str());
    value.minimum = std::min(low, high);
    value.maximum = std::max(low, high);
    return value;
}

bool SetValue(const Node& node, double value)
{
    const std::optional<ValueRange> range = ValueOf(node);
    // The range test is written negated so that NaN, which fails every comparison, is refused.
    if (!range || !(value >= range->minimum && value <= range->maximum))
        return false;
    const HWND hwnd = node.window;
    // The value is cut toward zero, so 3.9 is written as 3. The text is set later from the
    // automation queue, once the window is checked again; true means only that the request was
    // queued.
    const std::string text = std::to_string(static_cast<long long>(value));
    Automation::Instance().Queue("value from assistive technology", [hwnd, text] {
        if (IsWindow(hwnd))
            SetWindowText(hwnd, text.c_str());
    });
    return true;
}

// Actions.

namespace {

// Actions asked for while the loop cannot run them (a message box up) wait in the input queue;
// clients may add to it only this far.
constexpr std::size_t kMostWaitingActions = 1024;

// Checked before queueing each request, so a full queue makes the request fail at once.
bool RoomToQueue() { return Automation::Instance().PendingInput() < kMostWaitingActions; }

// Whether a client's edit may leave `length` characters in a field that now holds `now`: no
// more than the field's limit (kLongestClientText at most), or than it holds already.
bool FitsField(HWND field, std::size_t length, int now)
{
    // The limit is clamped to 0 through kLongestClientText. With a limit of 30 and 40 characters
    // already there, a result of up to 40 is allowed, so an overlong field can still be shortened.
    const LRESULT limit = std::clamp<LRESULT>(SendMessage(field, EM_GETLIMITTEXT), 0, kLongestClientText);
    return length <= std::size_t(std::max<LRESULT>(limit, now));
}

} // namespace

std::vector<ActionInfo> ActionsOf(const Node& node)
{
    // Menu nodes get their actions from the menus module. Among windows, only buttons, check boxes
    // and radio buttons have one action each.
    if (IsMenuNode(node))
        return menus::ActionsOf(node);
    if (node.kind != Node::Kind::Window)
        return {};
    // A control's underlined letter works it with Alt.
    const char mnemonic = MnemonicOf(WindowText(node.window));
    // The key is Alt with the mnemonic in lower case; with no mnemonic the key binding is empty.
    const std::string keys = mnemonic ? std::string("<Alt>") + char(std::tolower(static_cast<unsigned char>(mnemonic))) : std::string();
    switch (KindOf(node.window)) {
    case Kind::Button: return {{"click", "Presses the button", keys}};
    case Kind::CheckBox: return {{"toggle", "Ticks or clears the check box", keys}};
    case Kind::Radio: return {{"click", "Picks the option", keys}};
    default: return {};
    }
}

bool DoAction(const Node& node, int index)
{
    // The index is checked against ActionsOf, so windows of other kinds are refused here, and for
    // windows only index 0 passes.
    if (index < 0 || std::size_t(index) >= ActionsOf(node).size())
        return false;
    // Menu actions go through the input queue, so they need room in it.
    if (IsMenuNode(node))
        return RoomToQueue() && menus::DoAction(node);
    // A posted click runs in whichever loop takes the window's messages next, a dialog's or a
    // message box's included, after the request has been answered.
    return PostMessage(node.window, BM_CLICK, 0, 0) != FALSE;
}

bool GrabFocus(const Node& node)
{
    // Only live windows can take the focus, and only while the queue has room.
    if (node.kind != Node::Kind::Window || !IsWindow(node.window) || !RoomToQueue())
        return false;
    const HWND hwnd = node.window;
    // The window is checked again when the request runs, since it may have gone away or been
    // disabled meanwhile.
    Automation::Instance().Queue("focus from assistive technology", [hwnd] {
        if (IsWindow(hwnd) && IsWindowEnabled(hwnd))
            SetFocus(hwnd);
    });
    return true;
}

bool SelectChild(const Node& node, int index)
{
    const std::optional<Node> child = ChildAt(node, index);
    // Only items qualify, so table cells cannot be selected this way.
    if (!child || child->kind != Node::Kind::Item || !HasSelection(node) || !RoomToQueue())
        return false;
    const HWND hwnd = node.window;
    const Kind kind = KindOf(hwnd);
    // For a tree the item number is the item handle; for lists and combo boxes it is the index.
    const int64_t item = child->item;
    Automation::Instance().Queue("select from assistive technology", [hwnd, kind, item] {
        if (!IsWindow(hwnd))
            return;
        if (kind == Kind::ComboBox)
            SendMessage(hwnd, CB_SETCURSEL, WPARAM(item));
        else if (kind == Kind::Tree)
            SendMessage(hwnd, TVM_SELECTITEM, TVGN_CARET, LPARAM(item));
        else
            SendMessage(hwnd, LB_SETCURSEL, WPARAM(item));
    });
    return true;
}

bool SetText(const Node& node, const std::string& utf8)
{
    // A character takes four bytes of UTF-8 at most: a text that long is refused unread.
    if (!IsEditableText(node) || !RoomToQueue() || utf8.size() / 4 > std::size_t(kLongestClientText))
        return false;
    const HWND hwnd = node.window;
    // Converted before the check, so the limit is measured in the field's own one-byte characters.
    std::string text = Utf8ToCp1251(utf8);
    if (!FitsField(hwnd, text.size(), GetWindowTextLength(hwnd)))
        return false;
    Automation::Instance().Queue("text from assistive technology", [hwnd, text = std::move(text)] {
        if (IsWindow(hwnd))
            SetWindowText(hwnd, text.c_str());
    });
    return true;
}

// The edit is checked again when it is made, against the text as it then stands: other edits
// asked for before may have changed it meanwhile.
bool ReplaceText(const Node& node, int start, int end, const std::string& utf8)
{
    if (!IsEditableText(node) || !RoomToQueue() || utf8.size() / 4 > std::size_t(kLongestClientText))
        return false;
    const HWND hwnd = node.window;
    // `fits` is copied into the request and run twice, now and again when the edit is made.
    // Offsets are in the field's one-byte characters: for 10 characters, with start 2, end 5 and 4
    // added, the result holds 10 - 3 + 4 = 11.
    auto fits = [hwnd, start, end](std::size_t added) {
        const int now = GetWindowTextLength(hwnd);
        return 0 <= start && start <= end && end <= now && FitsField(hwnd, std::size_t(now - (end - start)) + added, now);
    };
    std::string added = Utf8ToCp1251(utf8);
    if (!fits(added.size()))
        return false;
    Automation::Instance().Queue("edit from assistive technology", [hwnd, start, end, fits, added = std::move(added)] {
        if (!IsWindow(hwnd) || !fits(added.size()))
            return;
        std::string text = WindowText(hwnd);
        // The earlier check ran against the text as it stands now, so start and end lie inside it.
        text.replace(std::size_t(start), std::size_t(end - start), added);
        SetWindowText(hwnd, text.c_str());
    });
    return true;
}

// The field keeps its text in a one-byte code page, so character offsets are its offsets. The
// messages are posted, so they reach the field in whichever loop takes its messages next.
bool SelectText(const Node& node, int start, int end)
{
    // Only negative starts and reversed ranges are refused here, before the message is posted.
    if (node.kind != Node::Kind::Window || KindOf(node.window) != Kind::Edit || start < 0 || end < start)
        return false;
    return PostMessage(node.window, EM_SETSEL, WPARAM(start), LPARAM(end)) != FALSE;
}

bool EditThroughClipboard(const Node& node, ClipboardEdit edit, int start, int end)
{
    // Copying needs no editable field, but cutting and pasting do.
    if (edit != ClipboardEdit::Copy && !IsEditableText(node))
        return false;
    if (!SelectText(node, start, end))
        return false;
    // Both messages are posted to the same window, so the field takes the new selection before the
    // clipboard command.
    const UINT message = edit == ClipboardEdit::Copy ? WM_COPY : edit == ClipboardEdit::Cut ? WM_CUT : WM_PASTE;
    return PostMessage(node.window, message, 0, 0) != FALSE;
}

} // namespace platform::access
