// The font descriptions that cells of one grid use besides the grid font, each held once under a
// number, and the fonts made from them for drawing. A cell keeps the number of its description,
// or 0 for the grid font, so that a cell costs four bytes for its font, not a whole description.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/GdiTypes.h"

namespace grid {

class FontBook {
public:
    static constexpr UINT kGridFont = 0;

    // The number of a description, held from now on; never kGridFont.
    UINT Hold(const LOGFONT& description);
    // The description of a number the book holds, else null.
    const LOGFONT* Find(UINT number) const;
    // Forgets every description and font; no cell may keep a number of the book's then.
    void Clear();

    // A font made from the description of a number (the grid font's for kGridFont), or its
    // weight-600 form, kept until the book is emptied.
    CFont* FontFor(UINT number, const LOGFONT& gridFont, bool heavy);

private:
    static std::string KeyOf(const LOGFONT& description);

    std::vector<LOGFONT> m_descriptions;
    std::unordered_map<std::string, UINT> m_numbers;
    std::unordered_map<UINT, std::unique_ptr<CFont>> m_fonts;
};

} // namespace grid
