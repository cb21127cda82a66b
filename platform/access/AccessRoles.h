// The roles, states and relations of accessible objects, numbered as the accessibility bus
// numbers them, so that the model's values go on the wire as they are.
#pragma once

#include <cstdint>

#include "../core/Types.h"

namespace platform::access {

enum class Role : uint32_t {
    Invalid = 0,
    Alert = 2,
    CheckBox = 7,
    CheckMenuItem = 8,
    ComboBox = 11,
    Dialog = 16,
    Filler = 20,
    Frame = 23,
    InternalFrame = 28,
    Label = 29,
    List = 31,
    ListItem = 32,
    Menu = 33,
    MenuBar = 34,
    MenuItem = 35,
    Panel = 39,
    PushButton = 43,
    RadioButton = 44,
    ScrollBar = 48,
    Separator = 50,
    SpinButton = 52,
    Table = 55,
    TableCell = 56,
    ColumnHeader = 57,
    RowHeader = 58,
    Text = 61,
    Tree = 65,
    Unknown = 67,
    Window = 69,
    Application = 75,
    Entry = 79,
    TreeItem = 91,
    DocumentSpreadsheet = 92,
    ListBox = 98,
    Grouping = 99,
};

// The role's name as the bus spells it.
PLATFORM_API const char* RoleName(Role role);

enum class State : unsigned {
    Active = 1,
    Checked = 4,
    Collapsed = 5,
    Editable = 7,
    Enabled = 8,
    Expandable = 9,
    Expanded = 10,
    Focusable = 11,
    Focused = 12,
    Modal = 16,
    MultiLine = 17,
    Multiselectable = 18,
    Selectable = 22,
    Selected = 23,
    Sensitive = 24,
    Showing = 25,
    SingleLine = 26,
    Transient = 28,
    Visible = 30,
    ManagesDescendants = 31,
    IsDefault = 39,
    Checkable = 41,
    ReadOnly = 43,
};

// A set of states as the bus carries it: bit n of the 64 is state n.
class StateSet {
public:
    StateSet& Add(State state, bool on = true)
    {
        if (on)
            m_bits |= uint64_t(1) << unsigned(state);
        return *this;
    }
    bool Has(State state) const { return (m_bits >> unsigned(state)) & 1; }
    uint32_t Low() const { return uint32_t(m_bits); }
    uint32_t High() const { return uint32_t(m_bits >> 32); }
    bool operator==(const StateSet&) const = default;

private:
    uint64_t m_bits = 0;
};

enum class Relation : uint32_t {
    LabelFor = 1,
    LabelledBy = 2,
    NodeChildOf = 7,
};

} // namespace platform::access
