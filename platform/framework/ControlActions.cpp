/*
 * Queues scripted actions on the controls of dialogs and windows for the automation runner. Each
 * public method builds a readable description and an action and hands both to OnControl. OnControl
 * wraps them so that the control is looked up by its id only when the queued step runs. A control
 * or item that cannot be found is reported through Missed, and the step then does nothing more.
 * Items are found by exact text or by index and changed through messages the controls handle.
 */
#include "ControlActions.h"

#include <functional>

#include "../automation/Automation.h"
#include "ControlState.h"
#include "ControlTypes.h"

namespace platform {

namespace {

// Queues an action on a control that is looked up when the action is reached.
void OnControl(int id, HWND within, std::string description, std::function<void(HWND)> action)
{
    // The lookup happens when the step runs, not when it is queued, so earlier steps may have
    // opened the dialog that holds the control. The id, window and action are captured by value.
    Automation::Instance().Queue(std::move(description), [=] {
        HWND control = Automation::FindControl(id, within);
        if (!control) {
            Automation::Instance().Missed("no control " + std::to_string(id));
            return;
        }
        action(control);
    });
}

std::string TreeItemText(HWND tree, HTREEITEM item)
{
    // The text is read into a zeroed 1024-byte buffer, so only what fits in it takes part in a
    // comparison.
    char buffer[1024] = {};
    TVITEM record;
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = buffer;
    record.cchTextMax = int(sizeof buffer);
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&record));
    return buffer;
}

// Searches depth first: each item, then its children, then its next sibling. The first match in
// that order wins among duplicates, and a null first item gives null.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM first, const std::string& text)
{
    for (HTREEITEM item = first; item;
         item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        if (TreeItemText(tree, item) == text)
            return item;
        auto child = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        if (HTREEITEM found = FindTreeItem(tree, child, text))
            return found;
    }
    return nullptr;
}

} // namespace

void ControlActions::TickItem(int listId, std::string itemText, BOOL ticked, HWND within)
{
    OnControl(listId, within, std::string(ticked ? "tick" : "untick") + " '" + itemText + "' in list " + std::to_string(listId),
              [itemText, ticked](HWND list) {
                  // WPARAM(-1) searches from the start of the list; with duplicate texts, the item
                  // LB_FINDSTRINGEXACT finds first is the one ticked.
                  const LRESULT index = SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(itemText.c_str()));
                  if (index == LB_ERR) {
                      Automation::Instance().Missed("no item '" + itemText + "'");
                      return;
                  }
                  SendMessage(list, kUserSetItemCheck, WPARAM(index), ticked ? BST_CHECKED : BST_UNCHECKED);
              });
}

void ControlActions::TickItem(int listId, int index, BOOL ticked, HWND within)
{
    OnControl(listId, within,
              std::string(ticked ? "tick" : "untick") + " item " + std::to_string(index) + " in list " + std::to_string(listId),
              [index, ticked](HWND list) {
                  // The index is checked against the item count before anything is sent. For
                  // example, a list of 3 items accepts only 0 to 2.
                  if (index < 0 || index >= int(SendMessage(list, LB_GETCOUNT, 0, 0))) {
                      Automation::Instance().Missed("no item " + std::to_string(index));
                      return;
                  }
                  SendMessage(list, kUserSetItemCheck, WPARAM(index), ticked ? BST_CHECKED : BST_UNCHECKED);
              });
}

void ControlActions::PickComboItem(int comboId, std::string itemText, HWND within)
{
    OnControl(comboId, within, "pick '" + itemText + "' in combo box " + std::to_string(comboId), [itemText](HWND combo) {
        // CB_ERR, not a valid index, is what marks an item that is not found; the index found is
        // then picked with kUserPickItem.
        const LRESULT index = SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(itemText.c_str()));
        if (index == CB_ERR) {
            Automation::Instance().Missed("no item '" + itemText + "'");
            return;
        }
        SendMessage(combo, kUserPickItem, WPARAM(index), 0);
    });
}

void ControlActions::PickRadio(int id, HWND within)
{
    // BM_CLICK goes through the button's own click handling, rather than just setting its check
    // state.
    OnControl(id, within, "pick radio button " + std::to_string(id), [](HWND button) { SendMessage(button, BM_CLICK, 0, 0); });
}

void ControlActions::ClickSpinArrow(int id, BOOL up, HWND within)
{
    // The kUserStep message gets wParam 1 for the up arrow and 0 for the down arrow.
    OnControl(id, within, std::string("click the ") + (up ? "up" : "down") + " arrow of " + std::to_string(id),
              [up](HWND spin) { SendMessage(spin, kUserStep, up ? 1 : 0, 0); });
}

void ControlActions::SelectTreeItem(int treeId, std::string itemText, HWND within)
{
    OnControl(treeId, within, "select '" + itemText + "' in tree " + std::to_string(treeId), [itemText](HWND tree) {
        // The search starts at the root item; an empty tree gives a null root, so the item is
        // reported missing.
        auto root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        HTREEITEM item = FindTreeItem(tree, root, itemText);
        if (!item) {
            Automation::Instance().Missed("no item '" + itemText + "'");
            return;
        }
        // TVGN_CARET makes the item found the selected one.
        SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    });
}

} // namespace platform
