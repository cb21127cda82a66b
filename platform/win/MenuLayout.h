// Where a menu's items are, as pure functions of its items and a text measure: the items of a
// menu bar side by side, a popup's items one under the other, the item at a point, the item a
// typed letter picks, the next item an arrow key reaches, and where a popup goes on the screen.
// No device context and no window: tests call them with a measure of their own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MenuTable.h"

namespace platform {

// The size a text takes in the menu font, "&" prefixes taken out.
using MeasureText = std::function<CSize(const std::string&)>;

// The parts of an item's text: the label ("&Open game data...") and the accelerator shown at the
// right ("Ctrl+O"), which a tab sets off.
struct MenuText {
    std::string label;
    std::string accelerator;
};
PLATFORM_API MenuText SplitMenuText(const std::string& text);
// The letter a label underlines ("E&xit": 'X'), upper-cased; 0 when it underlines none.
PLATFORM_API char MnemonicOf(const std::string& label);
// A label as menus and controls draw it, without its "&" prefixes ("&&" is one ampersand; a
// lone "&" at the end shows nothing).
PLATFORM_API std::string ShownLabel(const std::string& label);

// Popup geometry, in the popup window's coordinates.
namespace popup {
constexpr int kBorder = 3;         // the raised edge and a pixel of room inside it
constexpr int kCheckColumn = 17;   // the column of check marks, left of the labels
constexpr int kArrowColumn = 17;   // the column of submenu arrows, right of the accelerators
constexpr int kAcceleratorGap = 16;
constexpr int kSeparatorHeight = 9;
} // namespace popup

struct PopupLayout {
    CSize size;                // the popup window's size
    std::vector<CRect> items;  // one an item, separators included
    int labelLeft = 0;         // where labels begin
    int acceleratorLeft = 0;   // where accelerators begin (they are left-aligned in their column)
};
PLATFORM_API PopupLayout LayOutPopup(const MenuData& menu, const MeasureText& measure);

// A menu bar's items, left to right in the bar's rectangle; an item that does not fit begins
// past the bar's right edge and cannot be reached by the pointer.
constexpr int kBarItemPadding = 6;
PLATFORM_API std::vector<CRect> LayOutBar(const MenuData& menu, const CRect& bar, const MeasureText& measure);

// The item whose rectangle holds the point; -1 for none (separators count as items here).
PLATFORM_API int ItemAt(const std::vector<CRect>& items, CPoint point);

// The next item from `from` (-1: before the first) that an arrow key selects, `step` +1 down
// or right, -1 up or left, going round; separators are passed over, disabled items are not.
// -1 when the menu has nothing to select.
PLATFORM_API int NextItem(const MenuData& menu, int from, int step);

// The items a typed character names, starting after `from`: those whose label underlines it;
// when none does, those whose shown label begins with it. Compared without regard to case.
PLATFORM_API std::vector<int> ItemsForCharacter(const MenuData& menu, char ch, int from);

// Where a popup of `size` goes on the screen: under a menu bar item (Below), beside a popup's
// item (Beside: a submenu), or at a point (AtPoint, aligned by the TPM_ flags); it is moved or
// flipped to stay on the screen.
enum class PopupAnchor { Below, Beside, AtPoint };
PLATFORM_API CPoint PlacePopup(CSize size, const CRect& anchor, PopupAnchor how, UINT flags, const CRect& screen);

} // namespace platform
