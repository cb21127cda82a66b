/*
 * Turns a Role into the name the accessibility bus gives it. The switch maps each named role to
 * its own string, and any other value falls back to "unknown".
 */
#include "AccessRoles.h"

namespace platform::access {

const char* RoleName(Role role)
{
    // The enumerators in the header match these cases one for one, so a role added there also
    // needs its own case here.
    switch (role) {
    case Role::Invalid: return "invalid";
    case Role::Alert: return "alert";
    case Role::CheckBox: return "check box";
    case Role::CheckMenuItem: return "check menu item";
    case Role::ComboBox: return "combo box";
    case Role::Dialog: return "dialog";
    case Role::Filler: return "filler";
    case Role::Frame: return "frame";
    case Role::InternalFrame: return "internal frame";
    case Role::Label: return "label";
    case Role::List: return "list";
    case Role::ListItem: return "list item";
    case Role::Menu: return "menu";
    case Role::MenuBar: return "menu bar";
    case Role::MenuItem: return "menu item";
    case Role::Panel: return "panel";
    case Role::PushButton: return "push button";
    case Role::RadioButton: return "radio button";
    case Role::ScrollBar: return "scroll bar";
    case Role::Separator: return "separator";
    case Role::SpinButton: return "spin button";
    case Role::Table: return "table";
    case Role::TableCell: return "table cell";
    case Role::ColumnHeader: return "column header";
    case Role::RowHeader: return "row header";
    case Role::Text: return "text";
    case Role::Tree: return "tree";
    case Role::Unknown: return "unknown";
    case Role::Window: return "window";
    case Role::Application: return "application";
    case Role::Entry: return "entry";
    case Role::TreeItem: return "tree item";
    case Role::DocumentSpreadsheet: return "document spreadsheet";
    case Role::ListBox: return "list box";
    case Role::Grouping: return "grouping";
    }
    // Reached only by a value outside the named roles, such as a number cast to Role. It gets the
    // same name as Role::Unknown.
    return "unknown";
}

} // namespace platform::access
