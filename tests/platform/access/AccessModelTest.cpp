#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "AccessTestSupport.h"
#include "DialogTestSupport.h"
#include "platform/access/AccessModel.h"
#include "platform/access/AccessText.h"
#include "platform/framework/Edit.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/TreeCtrl.h"

using namespace dialogtest;
using namespace platform::access;
using accesstest::FakeTable;

namespace {

// What the model says of a dialog's controls while the dialog runs: every control's role and
// name, a field read with its label.
TEST_F(DialogFixture, DialogControlsHaveTheirRolesAndAreNamedByTheirLabels)
{
    struct Case {
        int id;
        Role role;
        const char* name;
    };
    const Case cases[] = {
        {kRace, Role::ComboBox, "With"},
        // Fields with arrows are spin buttons; the arrows are not objects of their own.
        {kFrom, Role::SpinButton, "From turn"},
        {kTill, Role::SpinButton, "till the turn"},
        {kWarn, Role::CheckBox, "Warn me when report loaded"},
        {kStatus, Role::RadioButton, "Status"},
        {kShowAll, Role::ComboBox, "Show all pacts"},
        // A list laid out below its heading, with a button between them in the tab order.
        {kConditions, Role::ListBox, "Additional conditions:"},
        {IDOK, Role::PushButton, "OK"},
        {IDCANCEL, Role::PushButton, "Cancel"},
    };
    TreatyOptionsDialog dialog;
    bool looked = false;
    driver.Queue("look", [&] {
        looked = true;
        const HWND hwnd = ::GetActiveWindow();
        const Node window = Node::Of(hwnd);
        EXPECT_EQ(RoleOf(window), Role::Dialog);
        EXPECT_EQ(NameOf(window), "Treaty options");
        EXPECT_TRUE(StatesOf(window).Has(State::Active));
        EXPECT_EQ(ParentOf(window), Node::Application());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Node control = Node::Of(::GetDlgItem(hwnd, c.id));
            EXPECT_EQ(RoleOf(control), c.role);
            EXPECT_EQ(NameOf(control), c.name);
            EXPECT_EQ(ParentOf(control), window);
            EXPECT_EQ(ChildAt(window, IndexInParent(control)), control);
        }
        // The label and its field point at each other.
        const HWND field = ::GetDlgItem(hwnd, kFrom);
        const HWND label = LabelOf(field);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(RoleOf(Node::Of(label)), Role::Label);
        EXPECT_EQ(RelationsOf(Node::Of(field)), (std::vector<RelationEntry>{{Relation::LabelledBy, Node::Of(label)}}));
        EXPECT_EQ(RelationsOf(Node::Of(label)), (std::vector<RelationEntry>{{Relation::LabelFor, Node::Of(field)}}));
        // A button names itself; no label stands for it.
        EXPECT_TRUE(RelationsOf(Node::Of(::GetDlgItem(hwnd, IDOK))).empty());
        // The combo box's items are its children, the current one selected.
        const Node showAll = Node::Of(::GetDlgItem(hwnd, kShowAll));
        const std::vector<Node> items = Children(showAll);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(NameOf(items[2]), "Always");
        EXPECT_EQ(RoleOf(items[2]), Role::ListItem);
        EXPECT_EQ(SelectedChildren(showAll), std::vector<Node>{items[1]});
    });
    driver.ClickButton(IDCANCEL);
    dialog.DoModal();
    EXPECT_TRUE(looked);
}

TEST_F(DialogFixture, TypedTextIsReadBackWithItsCaret)
{
    TreatyOptionsDialog dialog;
    driver.SetControlText(kTill, "");
    driver.FocusControl(kTill);
    driver.Type("42");
    bool looked = false;
    driver.Queue("look", [&] {
        looked = true;
        const Node field = Node::Of(::GetDlgItem(::GetActiveWindow(), kTill));
        EXPECT_TRUE(HasText(field));
        EXPECT_TRUE(IsEditableText(field));
        EXPECT_TRUE(StatesOf(field).Has(State::Focused));
        EXPECT_TRUE(StatesOf(field).Has(State::Editable));
        EXPECT_EQ(TextOf(field), "42");
        EXPECT_EQ(CaretOf(field), 2);
        // Each character where it is drawn, side by side on one line; a point finds it again.
        const CRect four = CharacterExtentsOf(field, 0), two = CharacterExtentsOf(field, 1);
        EXPECT_FALSE(four.IsRectEmpty());
        EXPECT_EQ(two.left, four.right);
        EXPECT_EQ(two.top, four.top);
        EXPECT_TRUE(ExtentsOf(field).PtInRect(two.CenterPoint()));
        EXPECT_EQ(OffsetAtPoint(field, CPoint(two.left + 1, two.CenterPoint().y)), 1);
        EXPECT_TRUE(CharacterExtentsOf(field, 2).IsRectEmpty()) << "past the text";
        EXPECT_EQ(OffsetAtPoint(field, CPoint(0, 0)), -1);
    });
    driver.ClickButton(IDCANCEL);
    dialog.DoModal();
    EXPECT_TRUE(looked);
}

// A client selects, copies, cuts and pastes a field's text as the person's keys would, and
// cannot change a field that is read only.
TEST_F(DialogFixture, TextIsSelectedCopiedAndPastedByAClient)
{
    TreatyOptionsDialog dialog;
    driver.SetControlText(kTill, "42");
    Node field;
    std::optional<std::pair<int, int>> selected;
    driver.Queue("select", [&] {
        field = Node::Of(::GetDlgItem(::GetActiveWindow(), kTill));
        EXPECT_TRUE(SelectText(field, 0, 1));
    });
    driver.Queue("copy and paste", [&] {
        selected = TextSelectionOf(field);
        EXPECT_TRUE(EditThroughClipboard(field, ClipboardEdit::Copy, 0, 1));
        EXPECT_TRUE(EditThroughClipboard(field, ClipboardEdit::Paste, 2, 2));
    });
    std::string pasted, cut;
    driver.Queue("cut", [&] {
        pasted = TextOf(field);
        EXPECT_TRUE(EditThroughClipboard(field, ClipboardEdit::Cut, 1, 3));
    });
    driver.Queue("look", [&] {
        cut = TextOf(field);
        ::SendMessage(field.window, EM_SETREADONLY, TRUE, 0);
        EXPECT_FALSE(EditThroughClipboard(field, ClipboardEdit::Paste, 0, 0));
        EXPECT_TRUE(EditThroughClipboard(field, ClipboardEdit::Copy, 0, 1)) << "a read-only text is still copied";
    });
    driver.ClickButton(IDCANCEL);
    dialog.DoModal();
    EXPECT_EQ(selected, std::optional(std::pair(0, 1)));
    EXPECT_EQ(pasted, "424");
    EXPECT_EQ(cut, "4");
}

// A client's edits of a field: a range outside the text, or a text past the field's limit
// (30,000 characters, as dialogs leave it), changes nothing and answers false; an edit is made
// against the text as it stands when its turn comes, so one that no longer fits changes nothing.
TEST_F(DialogFixture, ClientEditsKeepToTheFieldsTextAndLimit)
{
    const std::string ten = "0123456789", full(30000, 'x');
    struct Case {
        const char* name;
        std::string before;
        std::function<bool(const Node&)> edit;
        bool answer;
        std::string after;
    };
    const Case cases[] = {
        {"insert before the text", "abc", [](const Node& f) { return ReplaceText(f, -1, -1, "x"); }, false, "abc"},
        {"insert past the text", "abc", [](const Node& f) { return ReplaceText(f, 4, 4, "x"); }, false, "abc"},
        {"insert at the end", "abc", [](const Node& f) { return ReplaceText(f, 3, 3, "x"); }, true, "abcx"},
        {"delete backwards", ten, [](const Node& f) { return ReplaceText(f, 6, 2, ""); }, false, ten},
        {"delete the widest range", ten, [](const Node& f) { return ReplaceText(f, INT_MIN, INT_MAX, ""); }, false, ten},
        {"delete within", ten, [](const Node& f) { return ReplaceText(f, 2, 6, ""); }, true, "016789"},
        {"a text past the limit", "abc", [](const Node& f) { return SetText(f, std::string(30001, 'x')); }, false, "abc"},
        {"a text at the limit", "abc", [&](const Node& f) { return SetText(f, full); }, true, full},
        {"an insert past the limit", full, [](const Node& f) { return ReplaceText(f, 0, 0, "y"); }, false, full},
        {"a delete from a full field", full, [](const Node& f) { return ReplaceText(f, 0, 29990, ""); }, true, std::string(10, 'x')},
        {"characters the code page lacks", "abc", [](const Node& f) { return SetText(f, "Пакт 日本"); }, true, "Пакт ??"},
        // Both fit when asked for; by the second's turn the first has left two characters.
        {"a second edit that no longer fits", ten,
         [](const Node& f) { return ReplaceText(f, 0, 8, "") && ReplaceText(f, 5, 10, ""); }, true, "89"},
    };
    TreatyOptionsDialog dialog;
    std::vector<std::pair<bool, std::string>> seen(std::size(cases));
    // Each case is queued by the one before, so that the edits it queues come before its look.
    std::function<void(std::size_t)> run = [&](std::size_t i) {
        if (i == std::size(cases)) {
            driver.ClickButton(IDCANCEL);
            return;
        }
        const HWND field = ::GetDlgItem(::GetActiveWindow(), kTill);
        ::SetWindowText(field, cases[i].before.c_str());
        seen[i].first = cases[i].edit(Node::Of(field));
        driver.Queue("look", [&, i, field] {
            seen[i].second = TextOf(Node::Of(field));
            run(i + 1);
        });
    };
    driver.Queue("edit", [&] { run(0); });
    dialog.DoModal();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(seen[i].first, cases[i].answer);
        EXPECT_EQ(seen[i].second, cases[i].after);
    }
}

// A field scrolled far into a long text: each character is placed where it is drawn, which a
// position cut to 16 bits would lose, and a point finds it again; reads cost what they answer.
TEST_F(DialogFixture, ALongFieldIsReadAndPlacedWhereItIsDrawn)
{
    NotificationSink sink;
    sink.Make();
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 210, 34), &sink, 1));
    edit.LimitText(0);
    std::string text(100000, 'w');
    text.replace(99990, 10, "end words.");
    edit.SetWindowText(text.c_str());
    edit.SetSel(100000, 100000);
    const Node field = Node::Of(edit.m_hWnd);
    const CRect box = ExtentsOf(field);
    for (const int offset : {99990, 99995, 99999}) {
        SCOPED_TRACE(offset);
        const CRect character = CharacterExtentsOf(field, offset);
        EXPECT_TRUE(box.PtInRect(character.CenterPoint()));
        EXPECT_EQ(OffsetAtPoint(field, character.CenterPoint()), offset);
        EXPECT_EQ(RangeExtentsOf(field, offset, 100000).right, CharacterExtentsOf(field, 99999).right);
    }
    EXPECT_LT(CharacterExtentsOf(field, 0).right, box.left) << "scrolled out on the left";
    const NodeText read(field);
    EXPECT_EQ(read.Count(), 100000);
    EXPECT_EQ(read.Utf8(99990, -1), "end words.");
    EXPECT_EQ(read.PieceAt(99995, TextUnit::Word), std::optional(std::pair(99994, 100000)));
    EXPECT_EQ(read.PieceAt(100001, TextUnit::Word), std::nullopt);
    EXPECT_EQ(read.CharacterAt(99999), std::optional(U'.'));
    EXPECT_EQ(read.CharacterAt(INT_MAX), std::nullopt);
    EXPECT_TRUE(RangeExtentsOf(field, INT_MAX, int64_t(INT_MAX) + 1).IsRectEmpty());
}

// A client's click is queued: the request is answered first, and the button acts when the
// dialog's loop takes it.
TEST_F(DialogFixture, ClickActionIsQueuedAndRunsInTheDialogsLoop)
{
    TreatyOptionsDialog dialog;
    bool stillOpen = false;
    driver.Queue("click through the model", [&] {
        const Node ok = Node::Of(::GetDlgItem(::GetActiveWindow(), IDOK));
        ASSERT_EQ(ActionsOf(ok).size(), 1u);
        EXPECT_EQ(ActionsOf(ok)[0].name, "click");
        EXPECT_TRUE(DoAction(ok, 0));
        stillOpen = ::IsWindow(dialog.m_hWnd);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
}

// The text is read once, from its child: a description that repeats it is read twice.
TEST_F(DialogFixture, MessageBoxIsAnAlertWhoseTextIsItsFirstChild)
{
    bool looked = false;
    platform::SetMessageBoxObserver([&](HWND hwnd) {
        looked = true;
        const Node box = Node::Of(hwnd);
        EXPECT_EQ(RoleOf(box), Role::Alert);
        EXPECT_EQ(NameOf(box), "Allyledger");
        EXPECT_EQ(DescriptionOf(box), "");
        const std::optional<Node> text = ChildAt(box, 0);
        ASSERT_TRUE(text);
        EXPECT_EQ(RoleOf(*text), Role::Label);
        EXPECT_EQ(TextOf(*text), "The pact file cannot be written.");
        EXPECT_EQ(ParentOf(*text), box);
        EXPECT_EQ(RoleOf(*ChildAt(box, 1)), Role::PushButton);
    });
    platform::ShowMessageBox(nullptr, "The pact file cannot be written.", "Allyledger", MB_OK | MB_ICONEXCLAMATION);
    platform::SetMessageBoxObserver(nullptr);
    EXPECT_TRUE(looked);
}

TEST_F(DialogFixture, TextLeavesTheModelInUtf8)
{
    NotificationSink sink;
    const HWND hwnd = sink.Make();
    ::SetWindowText(hwnd, "\xCF\xEB\xE0\xED\xE5\xF2\xFB");  // "Планеты" in the code page
    EXPECT_EQ(NameOf(Node::Of(hwnd)), "Планеты");
    EXPECT_EQ(CharacterCount(NameOf(Node::Of(hwnd))), 7);
    EXPECT_EQ(CharacterRange("Планеты", 2, 4), "ан");
    EXPECT_EQ(CharacterRange("Планеты", 5, -1), "ты");
}

// Pieces of text as a screen reader moves through them: a word with the blanks after it, a
// sentence with its blanks, a line with its break; the code points of UTF-8 counted.
TEST(TextPieces, AreFoundAroundAnOffset)
{
    const std::string text = "Pact signed. Ends at turn 30!\nБрак  ok";
    struct Case {
        int offset;
        TextUnit unit;
        const char* piece;
    };
    const Case cases[] = {
        {0, TextUnit::Character, "P"},   {31, TextUnit::Character, "р"},  {0, TextUnit::Word, "Pact "},
        {7, TextUnit::Word, "signed. "}, {28, TextUnit::Word, "30!\n"},   {32, TextUnit::Word, "Брак  "},
        {35, TextUnit::Word, "Брак  "},  {36, TextUnit::Word, "ok"},     {3, TextUnit::Sentence, "Pact signed. "},
        {13, TextUnit::Sentence, "Ends at turn 30!\n"}, {5, TextUnit::Line, "Pact signed. Ends at turn 30!\n"},
        {30, TextUnit::Line, "Брак  ok"}, {38, TextUnit::Word, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(int(c.unit)));
        const auto [start, end] = TextPieceAt(text, c.offset, c.unit);
        EXPECT_LE(start, c.offset);
        EXPECT_EQ(CharacterRange(text, start, end), c.piece);
    }
}

// A tree (the settings window's) gives its items as nested children, with their expanded and
// selected states, and the selected item as its selection.
TEST_F(DialogFixture, TreeItemsAreNestedChildrenWithTheirStates)
{
    NotificationSink sink;
    sink.Make();
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(10, 10, 200, 200), &sink, 300));
    const HTREEITEM plugins = tree.InsertItem("Plug-ins");
    const HTREEITEM ledger = tree.InsertItem("Allyledger", plugins);
    tree.InsertItem("Growthmark", plugins);
    tree.InsertItem("Display");
    tree.Expand(plugins, TVE_EXPAND);
    tree.SelectItem(ledger);
    const Node node = Node::Of(tree.m_hWnd);
    EXPECT_EQ(RoleOf(node), Role::Tree);
    const std::vector<Node> top = Children(node);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(NameOf(top[0]), "Plug-ins");
    EXPECT_EQ(RoleOf(top[0]), Role::TreeItem);
    EXPECT_TRUE(StatesOf(top[0]).Has(State::Expanded));
    EXPECT_FALSE(StatesOf(top[1]).Has(State::Expandable));
    const std::vector<Node> inner = Children(top[0]);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(NameOf(inner[0]), "Allyledger");
    EXPECT_EQ(ParentOf(inner[0]), top[0]);
    EXPECT_EQ(IndexInParent(inner[1]), 1);
    EXPECT_TRUE(StatesOf(inner[0]).Has(State::Selected));
    EXPECT_EQ(SelectedChildren(node), std::vector<Node>{inner[0]});
    EXPECT_FALSE(ExtentsOf(inner[0]).IsRectEmpty());
}

// A table's cells are nodes made from their coordinates: a million rows cost nothing, the fixed
// row and column are the headers, and table coordinates leave them out.
TEST_F(DialogFixture, TableCellsAreMadeFromTheirCoordinates)
{
    NotificationSink sink;
    sink.Make();
    FakeTable table;
    const HWND hwnd = table.Make(sink.m_hWnd);
    const Node node = Node::Of(hwnd);
    EXPECT_EQ(RoleOf(node), Role::Table);
    EXPECT_EQ(ChildCount(node), 1000001 * 4);
    struct Case {
        int index;
        int row;
        int col;
        Role role;
        const char* name;
    };
    const Case cases[] = {
        {1, 0, 1, Role::ColumnHeader, "Column 1"},
        {4, 1, 0, Role::RowHeader, "1"},
        {5, 1, 1, Role::TableCell, "1.1"},
        {1000001 * 4 - 1, 1000000, 3, Role::TableCell, "1000000.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Node> cell = ChildAt(node, c.index);
        ASSERT_TRUE(cell);
        EXPECT_EQ(*cell, Node::CellOf(hwnd, c.row, c.col));
        EXPECT_EQ(RoleOf(*cell), c.role);
        EXPECT_EQ(NameOf(*cell), c.name);
        EXPECT_EQ(IndexInParent(*cell), c.index);
        EXPECT_EQ(ParentOf(*cell), node);
    }
    EXPECT_FALSE(ChildAt(node, 1000001 * 4));
    EXPECT_EQ(TableCellNode(hwnd, 0, 0), Node::CellOf(hwnd, 1, 1));
    EXPECT_EQ(TableCellNode(hwnd, 999999, 2), Node::CellOf(hwnd, 1000000, 3));
    EXPECT_FALSE(TableCellNode(hwnd, 1000000, 0));
    EXPECT_FALSE(TableCellNode(hwnd, 0, 3));
    // Numbers near the largest int name no cell, rather than wrapping round with the headers.
    EXPECT_FALSE(TableCellNode(hwnd, INT_MAX, 0));
    EXPECT_FALSE(TableCellNode(hwnd, 0, INT_MAX));
    EXPECT_FALSE(TableCellNode(hwnd, INT_MIN, INT_MIN));
}

TEST_F(DialogFixture, TableCellExtentsAndHitTestingFollowTheTablesGeometry)
{
    NotificationSink sink;
    sink.Make(CRect(100, 100, 500, 400));
    FakeTable table;
    const HWND hwnd = table.Make(sink.m_hWnd, CRect(10, 10, 210, 110));
    table.firstShownRow = 500;
    const CRect client = ExtentsOf(Node::Of(hwnd));
    const CRect cell = ExtentsOf(Node::CellOf(hwnd, 501, 2));
    EXPECT_EQ(cell, CRect(client.left + 100, client.top + 40, client.left + 150, client.top + 60));
    EXPECT_TRUE(StatesOf(Node::CellOf(hwnd, 501, 2)).Has(State::Showing));
    EXPECT_FALSE(StatesOf(Node::CellOf(hwnd, 10, 2)).Has(State::Showing));
    EXPECT_EQ(NodeAt(Node::Application(), cell.CenterPoint()), Node::CellOf(hwnd, 501, 2));
    EXPECT_EQ(NodeAt(Node::Of(hwnd), CPoint(client.left + 60, client.top + 5)), Node::CellOf(hwnd, 0, 1));
}

} // namespace
