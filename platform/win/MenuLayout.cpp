/*
 * Text and geometry helpers for menus, kept apart from any window or device. SplitMenuText splits
 * an item's stored text at its first tab. MnemonicOf and ShownLabel read the "&" prefixes, and
 * ItemsForCharacter uses both to answer typed letters. LayOutPopup and LayOutBar turn items and a
 * caller-supplied MeasureText into rectangles indexed like the items. ItemAt and NextItem work
 * over those rectangles and items, and PlacePopup positions a popup of LayOutPopup's size on the
 * screen.
 */
#include "MenuLayout.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// The cast to unsigned char keeps std::toupper defined for bytes above 127, which a plain char
// would pass as negative.
char Upper(char ch) { return char(std::toupper(static_cast<unsigned char>(ch))); }

} // namespace

MenuText SplitMenuText(const std::string& text)
{
    // Only the first tab splits the text; any later tab stays in the accelerator. Text without a
    // tab gives an empty accelerator.
    const auto tab = text.find('\t');
    if (tab == std::string::npos)
        return {text, ""};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

char MnemonicOf(const std::string& label)
{
    // Stopping one short of the end means a trailing "&" underlines nothing. "&&" skips both
    // characters, so "Save && E&xit" yields 'X', and the first single "&" wins.
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] != '&')
            return Upper(label[i + 1]);
        ++i;
    }
    return 0;
}

std::string ShownLabel(const std::string& label)
{
    std::string shown;
    // As drawn: "&&" shows one "&", "&x" shows x, a lone "&" at the end shows nothing.
    for (std::size_t i = 0; i < label.size(); ++i) {
        // The pre-increment steps past the "&" to the character it prefixes. Tracing "A&&B": 'A',
        // then the second '&', then 'B', giving "A&B".
        if (label[i] == '&' && ++i == label.size())
            break;
        shown += label[i];
    }
    return shown;
}

PopupLayout LayOutPopup(const MenuData& menu, const MeasureText& measure)
{
    using namespace popup;
    PopupLayout layout;
    int labelWidth = 0, acceleratorWidth = 0;
    // Measuring "Ay" covers both ascender and descender. The height is that plus 4, but never
    // under 17.
    const int itemHeight = std::max(measure("Ay").cy + 4, 17);
    // The first pass finds the widest label and the widest accelerator, ignoring separators. Every
    // row then shares the same columns.
    for (const MenuItem& item : menu.items) {
        if (item.IsSeparator())
            continue;
        const MenuText text = SplitMenuText(item.text);
        labelWidth = std::max(labelWidth, int(measure(text.label).cx));
        if (!text.accelerator.empty())
            acceleratorWidth = std::max(acceleratorWidth, int(measure(text.accelerator).cx));
    }
    layout.labelLeft = kBorder + kCheckColumn;
    // The gap is added only when some item has an accelerator. Example: labelLeft 3+17=20, widest
    // label 80, widest accelerator 40 gives acceleratorLeft 20+80+16=116.
    layout.acceleratorLeft = layout.labelLeft + labelWidth + (acceleratorWidth ? kAcceleratorGap : 0);
    // Continuing the example, the width is 116+40+17+3=176. An empty menu is 40 wide and 6 high.
    const int width = layout.acceleratorLeft + acceleratorWidth + kArrowColumn + kBorder;
    int y = kBorder;
    for (const MenuItem& item : menu.items) {
        const int height = item.IsSeparator() ? kSeparatorHeight : itemHeight;
        // There is one rectangle per item, separators included, so indexes match menu.items. Each
        // runs from one border to the other.
        layout.items.emplace_back(kBorder, y, width - kBorder, y + height);
        y += height;
    }
    layout.size = CSize(width, y + kBorder);
    return layout;
}

std::vector<CRect> LayOutBar(const MenuData& menu, const CRect& bar, const MeasureText& measure)
{
    std::vector<CRect> items;
    int x = bar.left;
    for (const MenuItem& item : menu.items) {
        // Accelerators are not measured for the bar. A separator still gets a rectangle, only the
        // padding wide.
        const int width = int(measure(SplitMenuText(item.text).label).cx) + 2 * kBarItemPadding;
        items.emplace_back(x, bar.top, x + width, bar.bottom);
        x += width;
    }
    return items;
}

int ItemAt(const std::vector<CRect>& items, CPoint point)
{
    // PtInRect excludes the right and bottom edges, so a point on the seam between two neighbours
    // matches only one of them.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].PtInRect(point))
            return int(i);
    return -1;
}

int NextItem(const MenuData& menu, int from, int step)
{
    const int count = int(menu.items.size());
    if (count == 0)
        return -1;
    // With no current item, stepping forward starts just before index 0 and stepping back starts
    // just past the last. Either way, the first step lands on an end.
    int at = from < 0 ? (step > 0 ? -1 : count) : from;
    // At most count steps, so a menu of only separators ends with -1. The current item itself is
    // reached last.
    for (int tries = 0; tries < count; ++tries) {
        // The second modulo keeps a negative step in range. With count 5 at 0, step -1 gives (-1 %
        // 5 + 5) % 5 = 4.
        at = ((at + step) % count + count) % count;
        if (!menu.items[std::size_t(at)].IsSeparator())
            return at;
    }
    return -1;
}

std::vector<int> ItemsForCharacter(const MenuData& menu, char ch, int from)
{
    const char wanted = Upper(ch);
    const int count = int(menu.items.size());
    std::vector<int> underlined, beginning;
    // Visits each index once, starting after `from` and wrapping round. The results are therefore
    // ordered from the current item onward, and an empty menu returns empty without dividing by
    // zero.
    for (int n = 1; n <= count; ++n) {
        const int i = ((from < 0 ? -1 : from) + n) % count;
        const MenuItem& item = menu.items[std::size_t(i)];
        if (item.IsSeparator())
            continue;
        const std::string label = SplitMenuText(item.text).label;
        if (MnemonicOf(label) == wanted)
            underlined.push_back(i);
        const std::string shown = ShownLabel(label);
        if (!shown.empty() && Upper(shown[0]) == wanted)
            beginning.push_back(i);
    }
    // Underlined matches take precedence over first-letter matches.
    return underlined.empty() ? beginning : underlined;
}

CPoint PlacePopup(CSize size, const CRect& anchor, PopupAnchor how, UINT flags, const CRect& screen)
{
    CPoint at;
    switch (how) {
    case PopupAnchor::Below:
        at = CPoint(anchor.left, anchor.bottom);
        // The popup flips above the anchor only when it overflows the bottom and fits above.
        // Otherwise the final clamp moves it.
        if (at.y + size.cy > screen.bottom && anchor.top - size.cy >= screen.top)
            at.y = anchor.top - size.cy;
        break;
    case PopupAnchor::Beside:
        // A submenu's border lies over its parent's, so their items line up.
        at = CPoint(anchor.right - popup::kBorder, anchor.top - popup::kBorder);
        // The popup flips to the parent's left side only when it overflows the right edge and fits
        // on the left. Example: kBorder 3, anchor.left 100, width 150 gives x = -47, which is
        // refused when screen.left is 0.
        if (at.x + size.cx > screen.right && anchor.left + popup::kBorder - size.cx >= screen.left)
            at.x = anchor.left + popup::kBorder - size.cx;
        break;
    case PopupAnchor::AtPoint:
        at = anchor.TopLeft();
        if (flags & TPM_RIGHTALIGN)
            at.x -= size.cx;
        else if (flags & TPM_CENTERALIGN)
            at.x -= size.cx / 2;
        if (flags & TPM_BOTTOMALIGN)
            at.y -= size.cy;
        else if (flags & TPM_VCENTERALIGN)
            at.y -= size.cy / 2;
        // A menu that would leave the screen opens the other way from its point.
        if (at.x + size.cx > screen.right && anchor.left - size.cx >= screen.left)
            at.x = anchor.left - size.cx;
        if (at.y + size.cy > screen.bottom && anchor.top - size.cy >= screen.top)
            at.y = anchor.top - size.cy;
        break;
    }
    // The final clamp keeps the popup inside the screen. Screen right 1024, width 200 and x 900
    // become 824. A popup wider than the screen ends at screen.left, because std::max is applied
    // last.
    at.x = std::max(screen.left, std::min(at.x, screen.right - size.cx));
    at.y = std::max(screen.top, std::min(at.y, screen.bottom - size.cy));
    return at;
}

} // namespace platform
