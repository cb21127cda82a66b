// One cell of the grid: its state bits, text format, text, picture, colours, font and the
// owner's value. The grid owns every cell; callers reach them through the grid's operations.
//
// A table may hold millions of cells, so a cell is kept small: its font is the number of a
// description the grid holds (0 while the cell uses the grid font). The grid keeps cells by
// value; the cells its hook makes come from a pool, so making one costs no allocation of its
// own. It is a plain record: the grid makes, clears and destroys cells through its hooks, never
// through derived types.
#pragma once

#include <cstddef>

#include "platform/core/String.h"
#include "platform/gdi/GdiTypes.h"

inline constexpr UINT CELLSTATE_FOCUS = 0x01;
inline constexpr UINT CELLSTATE_PICKED = 0x02;
inline constexpr UINT CELLSTATE_DROPTARGET = 0x04;
inline constexpr UINT CELLSTATE_LOCKED = 0x08;
inline constexpr UINT CELLSTATE_CHANGED = 0x20;

struct CGridCellData {
    UINT state = 0;
    // Text drawing flags, handed unchanged to the draw-text operation.
    UINT format = 0;
    CString text;
    // An index into the grid's picture list; negative means no picture.
    int image = -1;
    COLORREF back = CLR_DEFAULT;
    COLORREF fore = CLR_DEFAULT;
    // The number under which the grid holds the cell's font description; 0 while the cell uses
    // the grid font.
    UINT font = 0;
    LPARAM value = 0;

    static void* operator new(std::size_t size);
    static void operator delete(void* cell, std::size_t size);
};
