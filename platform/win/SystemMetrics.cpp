/*
 * Keeps the desktop settings as a text map and answers GetSystemMetrics. DesktopSettings::Instance
 * builds one shared object, and Reset fills its map with the default wheel setting.
 * WheelScrollLines reads that text, and SetWheelScrollLinesText writes or erases it.
 * GetSystemMetrics takes screen and work-area sizes from ScreenArea::Current and every other
 * answer from a fixed table.
 */
#include "SystemMetrics.h"

#include <cstdlib>
#include <unordered_map>

#include "WinApi.h"

namespace platform {

DesktopSettings& DesktopSettings::Instance()
{
    // Reset runs once before the first caller gets the object, so WheelScrollLines holds "3" from
    // the start.
    static DesktopSettings settings = [] {
        DesktopSettings fresh;
        fresh.Reset();
        return fresh;
    }();
    return settings;
}

// Replaces the whole map, dropping any other stored value.
void DesktopSettings::Reset() { values = {{"WheelScrollLines", "3"}}; }

UINT DesktopSettings::WheelScrollLines() const
{
    auto it = values.find("WheelScrollLines");
    if (it == values.end())
        return 3;
    // Text that is not a number reads as 0.
    return UINT(std::strtoul(it->second.c_str(), nullptr, 10));
}

void DesktopSettings::SetWheelScrollLinesText(std::optional<std::string> text)
{
    if (text)
        values["WheelScrollLines"] = *text;
    else
        values.erase("WheelScrollLines");
}

} // namespace platform

int GetSystemMetrics(int index)
{
    const platform::ScreenArea& area = platform::ScreenArea::Current();
    switch (index) {
    case SM_CXSCREEN: return area.screen.cx;
    case SM_CYSCREEN: return area.screen.cy;
    // A maximised window's client area below its caption, and a maximised window with its frame
    // beyond the work area's edges.
    case SM_CXFULLSCREEN: return area.work.Width();
    // A 740-pixel-high work area with an 18-pixel caption gives 722.
    case SM_CYFULLSCREEN: return area.work.Height() - GetSystemMetrics(SM_CYCAPTION);
    // A 1024-pixel-wide work area with 4-pixel frames gives 1032.
    case SM_CXMAXIMIZED: return area.work.Width() + 2 * GetSystemMetrics(SM_CXFRAME);
    case SM_CYMAXIMIZED: return area.work.Height() + 2 * GetSystemMetrics(SM_CYFRAME);
    default: break;
    }
    // Classic desktop values.
    static const std::unordered_map<int, int> metrics = {
        {SM_CXVSCROLL, 16},    {SM_CYHSCROLL, 16},   {SM_CYCAPTION, 18},
        {SM_CXBORDER, 1},    {SM_CYBORDER, 1},      {SM_CXDLGFRAME, 3},    {SM_CYDLGFRAME, 3},   {SM_CYVTHUMB, 16},
        {SM_CXHTHUMB, 16},   {SM_CXICON, 32},       {SM_CYICON, 32},       {SM_CXCURSOR, 32},    {SM_CYCURSOR, 32},
        {SM_CYMENU, 19},     {SM_MOUSEPRESENT, 1}, {SM_CYVSCROLL, 16},
        {SM_CXHSCROLL, 16},  {SM_SWAPBUTTON, 0},    {SM_CXMIN, 112},       {SM_CYMIN, 27},       {SM_CXSIZE, 18},
        {SM_CYSIZE, 18},     {SM_CXFRAME, 4},       {SM_CYFRAME, 4},       {SM_CXMINTRACK, 112}, {SM_CYMINTRACK, 27},
        {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4},   {SM_CMOUSEBUTTONS, 3}, {SM_CXEDGE, 2},       {SM_CYEDGE, 2},
        {SM_CXSMICON, 16},   {SM_CYSMICON, 16},     {SM_CYSMCAPTION, 15},
        {SM_CXDRAG, 4},      {SM_CYDRAG, 4},        {SM_MOUSEWHEELPRESENT, 1},
    };
    auto it = metrics.find(index);
    // An index in neither list answers 0.
    return it == metrics.end() ? 0 : it->second;
}
