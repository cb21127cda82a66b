// What a screen reader reads in the model: a view that shows one table edited in place is a
// sheet named by its window; a cell's editor goes by its cell's headers; a text's attribute run
// holds the offset asked about; a field with arrows is a spin button with a value; a label is
// the one that lies where a label of its control is read; a check list's items are check boxes;
// a tree's items hang under their parents; a window that draws its own lines is a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "AccessTestSupport.h"
#include "DialogTestSupport.h"
#include "platform/access/AccessModel.h"
#include "platform/win/AccessibleText.h"

using namespace dialogtest;
using namespace platform::access;
using accesstest::FakeTable;
using platform::TableCellPlace;

namespace {

// A table as a sheet or a list shows it: whether it edits its cells in place and selects any,
// its header rows and columns, an in-place editor on one cell.
class SheetTable : public FakeTable {
public:
    bool edits = true;
    bool selects = false;
    int headerRows = 1;
    int headerCols = 1;
    std::map<std::pair<int, int>, std::string> texts;  // cells whose text is not the usual one
    HWND editor = nullptr;
    TableCellPlace edited;

    bool EditsCells() const override { return edits; }
    bool SelectsCells() const override { return selects; }
    int HeaderRowCount() const override { return headerRows; }
    int HeaderColumnCount() const override { return headerCols; }
    std::string CellText(int row, int col) const override
    {
        if (const auto text = texts.find({row, col}); text != texts.end())
            return text->second;
        return FakeTable::CellText(row, col);
    }
    bool IsSelected(int row, int col) const override { return selects && FakeTable::IsSelected(row, col); }
    HWND Editor(TableCellPlace* place) const override
    {
        if (place && editor)
            *place = edited;
        return editor;
    }
};

// A top-level window with a caption, holding a view (a plain child window) that may hold tables.
struct Window {
    CWnd frame;
    CWnd view;
    Window(const char* caption = "Terra projection")
    {
        frame.CreateEx(0, nullptr, caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400, nullptr, nullptr);
        view.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 480, 360, frame.m_hWnd, nullptr);
    }
};

// A view showing one table whose cells are edited in place is a sheet: the view is the document,
// both go by the window's caption, and a table that selects nothing offers no selection, its
// cells none either. Each cell keeps its state across reads: none is transient.
TEST_F(DialogFixture, AViewShowingOneEditedTableIsASheetNamedByItsWindow)
{
    Window window;
    SheetTable table;
    const HWND hwnd = table.Make(window.view.m_hWnd);
    ::SetFocus(hwnd);
    const Node view = Node::Of(window.view.m_hWnd), sheet = Node::Of(hwnd);
    EXPECT_EQ(RoleOf(view), Role::DocumentSpreadsheet);
    EXPECT_EQ(NameOf(view), "Terra projection");
    EXPECT_EQ(RoleOf(sheet), Role::Table);
    EXPECT_EQ(NameOf(sheet), "Terra projection");
    EXPECT_FALSE(HasSelection(sheet));
    EXPECT_FALSE(StatesOf(sheet).Has(State::Multiselectable));
    const Node focused = Node::CellOf(hwnd, 1, 1), other = Node::CellOf(hwnd, 2, 3);
    for (const Node& cell : {focused, other}) {
        SCOPED_TRACE(NameOf(cell));
        const StateSet states = StatesOf(cell);
        EXPECT_FALSE(states.Has(State::Selectable));
        EXPECT_FALSE(states.Has(State::Selected));
        EXPECT_FALSE(states.Has(State::Transient));
        EXPECT_TRUE(states.Has(State::Focusable));
    }
    EXPECT_TRUE(StatesOf(focused).Has(State::Focused));
    EXPECT_FALSE(StatesOf(other).Has(State::Focused));

    // A table that selects offers its selection and selectable cells, still as a sheet.
    table.selects = true;
    EXPECT_TRUE(HasSelection(sheet));
    EXPECT_TRUE(StatesOf(other).Has(State::Selectable));
    EXPECT_TRUE(StatesOf(sheet).Has(State::Multiselectable));
    EXPECT_FALSE(StatesOf(other).Has(State::Transient));
}

// Only a view that shows one table, and one that edits in place, is a sheet; any other view is
// a panel, and its table has no name but a label's.
TEST_F(DialogFixture, OnlyAViewOfOneEditedTableIsASheet)
{
    struct Case {
        const char* name;
        bool edits;
        bool secondTable;
        bool otherChild;
        Role viewRole;
        const char* tableName;
    };
    const Case cases[] = {
        {"one table edited in place", true, false, false, Role::DocumentSpreadsheet, "Terra projection"},
        {"a table that only shows cells", false, false, false, Role::Panel, ""},
        {"two tables", true, true, false, Role::Panel, "Terra projection"},
        {"a table beside another control", true, false, true, Role::Panel, "Terra projection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        SheetTable table, second;
        table.edits = c.edits;
        const HWND hwnd = table.Make(window.view.m_hWnd);
        if (c.secondTable)
            second.Make(window.view.m_hWnd, CRect(10, 150, 210, 250));
        CWnd button;
        if (c.otherChild)
            button.CreateEx(0, "Button", "Recalculate", WS_CHILD | WS_VISIBLE, 10, 300, 80, 20, window.view.m_hWnd, nullptr);
        EXPECT_EQ(RoleOf(Node::Of(window.view.m_hWnd)), c.viewRole);
        EXPECT_EQ(NameOf(Node::Of(window.view.m_hWnd)), c.viewRole == Role::Panel ? "" : "Terra projection");
        EXPECT_EQ(NameOf(Node::Of(hwnd)), c.tableName);
        window.frame.DestroyWindow();
    }
}

// The editor in a cell goes by the cell's column header and row header, as a reader names the
// cell: the last header row's text, then the row's header, either left out when it is not there.
TEST_F(DialogFixture, ACellEditorIsNamedByItsCellsHeaders)
{
    struct Case {
        const char* name;
        int headerRows;
        int headerCols;
        bool emptyRowHeader;
        const char* editorName;
    };
    const Case cases[] = {
        {"column and row headers", 1, 1, false, "Column 2 3"},
        {"the last of two header rows", 2, 1, false, "Column 2 3"},
        {"no header column", 1, 0, false, "Column 2"},
        {"no header row", 0, 1, false, "3"},
        {"an empty row header", 1, 1, true, "Column 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        SheetTable table;
        table.headerRows = c.headerRows;
        table.headerCols = c.headerCols;
        table.texts[{0, 2}] = "Column 2";
        if (c.headerRows == 2) {
            table.texts[{0, 2}] = "Group 2";
            table.texts[{1, 2}] = "Column 2";
        }
        if (c.emptyRowHeader)
            table.texts[{3, 0}] = "";
        const HWND hwnd = table.Make(window.view.m_hWnd);
        CEdit editor;
        ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(100, 60, 150, 80), CWnd::FromHandle(hwnd), 1));
        editor.SetWindowText("52.10");
        table.editor = editor.m_hWnd;
        table.edited = {3, 2};
        const Node field = Node::Of(editor.m_hWnd);
        EXPECT_EQ(NameOf(field), c.editorName);
        EXPECT_EQ(RoleOf(field), Role::Entry);
        EXPECT_EQ(TextOf(field), "52.10");
        EXPECT_EQ(ParentOf(field), Node::CellOf(hwnd, 3, 2));
        table.editor = nullptr;
        window.frame.DestroyWindow();
    }
}

// A window that draws its own lines, and tells assistive technology what it shows.
class LinesWindow : public CWnd, public platform::AccessibleText {
public:
    std::string text = "Pact with Vex ends\n  No conditions\n";
    int caret = 19;
    std::string ShownText() const override { return text; }
    int CaretOffset() const override { return caret; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GETOBJECT && lParam == platform::kShownTextObjectId)
            return reinterpret_cast<LRESULT>(static_cast<platform::AccessibleText*>(this));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Such a window is read as a text that cannot be edited, of several lines, its caret where the
// window says the reader is.
TEST_F(DialogFixture, AWindowThatAnswersWithItsShownTextIsAReadOnlyText)
{
    Window window;
    LinesWindow lines;
    lines.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, window.view.m_hWnd, nullptr);
    const Node node = Node::Of(lines.m_hWnd);
    EXPECT_EQ(RoleOf(node), Role::Text);
    const StateSet states = StatesOf(node);
    EXPECT_TRUE(states.Has(State::ReadOnly));
    EXPECT_TRUE(states.Has(State::MultiLine));
    EXPECT_TRUE(states.Has(State::Focusable));
    EXPECT_FALSE(states.Has(State::Editable));
    EXPECT_TRUE(HasText(node));
    EXPECT_TRUE(HasCaret(node));
    EXPECT_FALSE(IsEditableText(node));
    EXPECT_EQ(TextOf(node), "Pact with Vex ends\n  No conditions\n");
    EXPECT_EQ(CaretOf(node), 19);
    lines.caret = 0;
    EXPECT_EQ(CaretOf(node), 0);
    EXPECT_EQ(TextPieceAt(TextOf(node), 19, TextUnit::Line), std::pair(19, 35));
}

// A text is drawn in one font, so it is one run of attributes: the run that holds an offset is
// the whole text, its end included (where the caret stands after the last character), and no
// run holds an offset outside it. Offsets count characters, not the bytes of UTF-8.
TEST_F(DialogFixture, TextAttributeRunsHoldTheOffsetAskedAbout)
{
    TreatyOptionsDialog dialog;
    bool looked = false;
    driver.Queue("look", [&] {
        looked = true;
        const HWND hwnd = ::GetActiveWindow();
        ::SetWindowText(::GetDlgItem(hwnd, kTill), "");
        LinesWindow lines;
        lines.text = "\xCF\xE0\xEA\xF2\n";  // "Пакт" in the code page: 5 characters, 9 bytes of UTF-8
        lines.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 30, 20, hwnd, nullptr);
        using Run = std::optional<std::pair<int, int>>;
        struct Case {
            const char* name;
            Node node;
            std::vector<std::pair<int, Run>> runs;
        };
        const Case cases[] = {
            {"a field", Node::Of(::GetDlgItem(hwnd, kFrom)), {{-1, {}}, {0, {{0, 2}}}, {1, {{0, 2}}}, {2, {{0, 2}}}, {3, {}}}},
            {"an empty field", Node::Of(::GetDlgItem(hwnd, kTill)), {{0, {{0, 0}}}, {1, {}}}},
            {"a label", Node::Of(LabelOf(::GetDlgItem(hwnd, kFrom))), {{8, {{0, 9}}}, {9, {{0, 9}}}, {10, {}}}},
            {"lines of Cyrillic", Node::Of(lines.m_hWnd), {{5, {{0, 5}}}, {6, {}}}},
            {"a button has no text", Node::Of(::GetDlgItem(hwnd, IDOK)), {{0, {}}}},
        };
        for (const Case& c : cases)
            for (const auto& [offset, run] : c.runs) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
                EXPECT_EQ(AttributeRunAt(c.node, offset), run);
            }
        // What the run holds are the defaults: the control's font, and whether it is edited.
        auto attribute = [](const TextAttributes& attributes, const char* name) -> std::string {
            const auto found = std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == name; });
            return found == attributes.end() ? "(none)" : found->second;
        };
        const TextAttributes field = DefaultTextAttributesOf(Node::Of(::GetDlgItem(hwnd, kFrom)));
        EXPECT_EQ(attribute(field, "family-name"), "MS Sans Serif");
        EXPECT_EQ(attribute(field, "editable"), "true");
        EXPECT_NE(attribute(field, "size"), "(none)");
        EXPECT_EQ(attribute(DefaultTextAttributesOf(Node::Of(LabelOf(::GetDlgItem(hwnd, kFrom)))), "editable"), "false");
        EXPECT_EQ(attribute(DefaultTextAttributesOf(Node::Of(lines.m_hWnd)), "editable"), "false");
        EXPECT_TRUE(DefaultTextAttributesOf(Node::Of(::GetDlgItem(hwnd, IDOK))).empty());
        lines.DestroyWindow();
    });
    driver.ClickButton(IDCANCEL);
    dialog.DoModal();
    EXPECT_TRUE(looked);
}

// A field with arrows beside it is one spin button with a value: the number it shows, and the
// arrows' range, whichever way round the arrows count; the arrows are no object of their own.
// A value set from outside is typed in when the dialog's loop comes to it, and one outside the
// range is refused.
TEST_F(DialogFixture, AFieldWithArrowsIsASpinButtonWithAValue)
{
    TreatyOptionsDialog dialog;
    Node from, till;
    bool looked = false;
    std::string before, after, tillAfter;
    driver.Queue("look", [&] {
        looked = true;
        const HWND hwnd = ::GetActiveWindow();
        from = Node::Of(::GetDlgItem(hwnd, kFrom));
        till = Node::Of(::GetDlgItem(hwnd, kTill));
        EXPECT_EQ(RoleOf(from), Role::SpinButton);
        // The bus's number for a spin button.
        EXPECT_EQ(uint32_t(RoleOf(from)), 52u);
        struct Case {
            const char* name;
            Node node;
            double current, minimum, maximum;
        };
        // Till's arrows count down, from 999 at the bottom to 0 at the top.
        static_cast<CSpinButtonCtrl*>(CWnd::FromHandle(::GetDlgItem(hwnd, kTillSpin)))->SetRange32(999, 0);
        const Case cases[] = {{"From turn", from, 10, 0, 50}, {"till the turn", till, 20, 0, 999}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::optional<ValueRange> value = ValueOf(c.node);
            ASSERT_TRUE(value);
            EXPECT_EQ(value->current, c.current);
            EXPECT_EQ(value->minimum, c.minimum);
            EXPECT_EQ(value->maximum, c.maximum);
        }
        // The arrows are the field's: neither among the dialog's children nor found at a point.
        const std::vector<Node> children = Children(Node::Of(hwnd));
        for (const int arrows : {kFromSpin, kTillSpin}) {
            const HWND spin = ::GetDlgItem(hwnd, arrows);
            EXPECT_EQ(std::count(children.begin(), children.end(), Node::Of(spin)), 0);
            CRect rect;
            ::GetWindowRect(spin, &rect);
            EXPECT_NE(NodeAt(Node::Of(hwnd), rect.CenterPoint()), std::optional(Node::Of(spin)));
        }
        // A field without arrows, and a button, have no value.
        EXPECT_FALSE(ValueOf(Node::Of(::GetDlgItem(hwnd, IDOK))));
        EXPECT_FALSE(ValueOf(Node::Of(LabelOf(::GetDlgItem(hwnd, kFrom)))));

        EXPECT_FALSE(SetValue(from, 51));
        EXPECT_FALSE(SetValue(from, -1));
        EXPECT_TRUE(SetValue(from, 50));
        EXPECT_TRUE(SetValue(till, 0));
        before = TextOf(from);
        // After the values set, which were queued just now.
        driver.Queue("look after", [&] {
            after = TextOf(from);
            tillAfter = TextOf(till);
        });
        driver.ClickButton(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(looked);
    EXPECT_EQ(before, "10") << "set when the loop comes to it, not inside the request";
    EXPECT_EQ(after, "50");
    EXPECT_EQ(tillAfter, "0");
}

// A plain field has no value: only arrows that step it make it a spin button.
TEST_F(DialogFixture, AFieldWithoutArrowsIsAnEntryWithoutAValue)
{
    NotificationSink sink;
    sink.Make();
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &sink, 1));
    edit.SetWindowText("12");
    CSpinButtonCtrl loose;
    ASSERT_TRUE(loose.Create(WS_CHILD | WS_VISIBLE, CRect(70, 10, 80, 30), &sink, 2));
    EXPECT_EQ(RoleOf(Node::Of(edit.m_hWnd)), Role::Entry);
    EXPECT_FALSE(ValueOf(Node::Of(edit.m_hWnd)));
    EXPECT_FALSE(SetValue(Node::Of(edit.m_hWnd), 5));
    // Arrows that step no field are an object of their own.
    const std::vector<Node> children = Children(Node::Of(sink.m_hWnd));
    EXPECT_EQ(std::count(children.begin(), children.end(), Node::Of(loose.m_hWnd)), 1);
}

// A control is named by the label that lies where its label is read: the one just before it on
// its line to its left, or right above it. A label before it that lies elsewhere (the end of
// the line above, a unit after another field) gives way to a heading right above the control;
// with no such heading it still names the control.
TEST_F(DialogFixture, AControlIsNamedByTheLabelWhereItLies)
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    constexpr DWORD list = child | WS_BORDER | WS_TABSTOP | LBS_NOSEL;
    using Item = platform::DialogItemTemplate;
    const Item field{"Edit", "", 100, 60, 30, 40, 12, child | WS_BORDER | WS_TABSTOP};
    struct Case {
        const char* name;
        std::vector<Item> items;
        const char* controlName;
    };
    const Case cases[] = {
        {"the label before it on its line", {{"Static", "Turn", -1, 7, 32, 40, 8, child}, field}, "Turn"},
        {"the label right above it", {{"Static", "Turn", -1, 60, 20, 40, 8, child}, field}, "Turn"},
        {"a heading above, not the unit of the field before",
         {{"Edit", "", 101, 7, 10, 30, 12, child | WS_BORDER}, {"Static", "(inclusive)", -1, 40, 10, 40, 8, child},
          {"ListBox", "", 100, 7, 40, 140, 40, list}, {"Static", "Additional conditions:", -1, 7, 29, 80, 8, child},
          {"Button", "Add", 102, 100, 27, 30, 11, child | WS_TABSTOP}},
         "Additional conditions:"},
        {"a heading above, not a unit to its right on its line",
         {{"Static", "Length", -1, 60, 20, 40, 8, child}, {"Static", "turns", -1, 104, 32, 30, 8, child}, field},
         "Length"},
        {"the label before it wherever it lies, with no heading",
         {{"Static", "(inclusive)", -1, 100, 5, 40, 8, child}, {"ListBox", "", 100, 7, 40, 140, 40, list}},
         "(inclusive)"},
    };
    NotificationSink parent;
    parent.Make(CRect(0, 0, 600, 400));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DialogTemplate layout("Layout", 0, 0, 200, 100, WS_POPUP | WS_CAPTION, c.items);
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(layout, &parent));
        const HWND control = ::GetDlgItem(dialog.m_hWnd, 100);
        EXPECT_EQ(NameOf(Node::Of(control)), c.controlName);
        const HWND label = LabelOf(control);
        ASSERT_TRUE(label);
        EXPECT_EQ(RelationsOf(Node::Of(control)), (std::vector<RelationEntry>{{Relation::LabelledBy, Node::Of(label)}}));
        // Every other label names nothing in the control's place.
        for (HWND other = ::GetWindow(control, GW_HWNDFIRST); other; other = ::GetWindow(other, GW_HWNDNEXT)) {
            if (other != label) {
                EXPECT_NE(LabelledBy(other), control);
            }
        }
        EXPECT_EQ(LabelledBy(label), control);
        dialog.DestroyWindow();
    }
}

// A check list's items are its check boxes, ticked or not, each focusable and the one the list's
// keys are on focused while the list has the focus; a list that selects nothing offers no
// selection, and its items are not selectable. A plain list's items stay list items.
TEST_F(DialogFixture, ACheckListsItemsAreCheckBoxesWithTheirMarks)
{
    TreatyOptionsDialog dialog;
    driver.FocusControl(kConditions);
    driver.Key(VK_DOWN);
    bool looked = false;
    driver.Queue("look", [&] {
        looked = true;
        const HWND hwnd = ::GetDlgItem(::GetActiveWindow(), kConditions);
        const Node list = Node::Of(hwnd);
        EXPECT_EQ(RoleOf(list), Role::ListBox);
        EXPECT_FALSE(HasSelection(list));
        const std::vector<Node> items = Children(list);
        ASSERT_EQ(items.size(), 4u);
        // Sorted: Non-aggression, Passage, Research, Trade; Trade ticked, the keys on Passage.
        const char* const names[] = {"Non-aggression", "Passage", "Research", "Trade"};
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(names[i]);
            const StateSet states = StatesOf(items[i]);
            EXPECT_EQ(NameOf(items[i]), names[i]);
            EXPECT_EQ(RoleOf(items[i]), Role::CheckBox);
            EXPECT_TRUE(states.Has(State::Checkable));
            EXPECT_EQ(states.Has(State::Checked), i == 3);
            EXPECT_TRUE(states.Has(State::Focusable));
            EXPECT_EQ(states.Has(State::Focused), i == 1);
            EXPECT_FALSE(states.Has(State::Selectable));
        }
        ::SetFocus(::GetDlgItem(::GetActiveWindow(), IDOK));
        EXPECT_FALSE(StatesOf(items[1]).Has(State::Focused)) << "only while the list has the focus";
    });
    driver.ClickButton(IDCANCEL);
    dialog.DoModal();
    EXPECT_TRUE(looked);

    NotificationSink sink;
    sink.Make();
    CListBox plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(10, 10, 200, 100), &sink, 1));
    plain.AddString("Krell");
    plain.AddString("Vex");
    const Node item = Node::ItemOf(plain.m_hWnd, 1);
    EXPECT_TRUE(HasSelection(Node::Of(plain.m_hWnd)));
    EXPECT_EQ(RoleOf(item), Role::ListItem);
    EXPECT_TRUE(StatesOf(item).Has(State::Selectable));
    EXPECT_FALSE(StatesOf(item).Has(State::Checkable));
}

// A tree's items are nodes under their parent item, or under the tree at the top, which gives a
// reader their level; the item the keys are on is focused while the tree has the focus; a tree
// without a label goes by its window.
TEST_F(DialogFixture, TreeItemsAreNodesUnderTheirParentsAndTheCaretItemIsFocused)
{
    CWnd settings;
    settings.CreateEx(0, nullptr, "Settings", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr);
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(10, 10, 200, 200), &settings, 300));
    const HTREEITEM plugins = tree.InsertItem("Plug-ins");
    const HTREEITEM ledger = tree.InsertItem("Allyledger", plugins);
    const HTREEITEM display = tree.InsertItem("Display");
    tree.Expand(plugins, TVE_EXPAND);
    tree.SelectItem(ledger);
    const Node node = Node::Of(tree.m_hWnd);
    auto itemNode = [&](HTREEITEM item) { return Node::ItemOf(tree.m_hWnd, int64_t(reinterpret_cast<intptr_t>(item))); };
    EXPECT_EQ(NameOf(node), "Settings");
    struct Case {
        const char* name;
        HTREEITEM item;
        Node parent;
    };
    const Case cases[] = {
        {"Plug-ins", plugins, node},
        {"Allyledger", ledger, itemNode(plugins)},
        {"Display", display, node},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RelationsOf(itemNode(c.item)), (std::vector<RelationEntry>{{Relation::NodeChildOf, c.parent}}));
        EXPECT_TRUE(StatesOf(itemNode(c.item)).Has(State::Focusable));
        EXPECT_FALSE(StatesOf(itemNode(c.item)).Has(State::Focused)) << "the tree has no focus";
    }
    tree.SetFocus();
    EXPECT_TRUE(StatesOf(itemNode(ledger)).Has(State::Focused));
    EXPECT_FALSE(StatesOf(itemNode(plugins)).Has(State::Focused));
    tree.SelectItem(display);
    EXPECT_TRUE(StatesOf(itemNode(display)).Has(State::Focused));
    EXPECT_FALSE(StatesOf(itemNode(ledger)).Has(State::Focused));
}

// A message box's text is read once, from the text it holds: the box describes nothing besides.
TEST_F(DialogFixture, AMessageBoxSaysItsTextOnce)
{
    const std::string text = "The pact file cannot be written.";
    int found = -1;
    platform::SetMessageBoxObserver([&](HWND hwnd) {
        const Node box = Node::Of(hwnd);
        std::vector<std::string> read{NameOf(box), DescriptionOf(box)};
        for (const Node& child : Children(box)) {
            read.push_back(NameOf(child));
            read.push_back(DescriptionOf(child));
        }
        found = int(std::count(read.begin(), read.end(), text));
        EXPECT_EQ(DescriptionOf(box), "");
    });
    platform::ShowMessageBox(nullptr, text.c_str(), "Allyledger", MB_OK | MB_ICONEXCLAMATION);
    platform::SetMessageBoxObserver(nullptr);
    EXPECT_EQ(found, 1);
}

} // namespace
