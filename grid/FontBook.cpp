/*
 * Numbers font descriptions from 1 in the order they are first held and looks them up by number.
 * Each font form is made on first request and cached until Clear.
 */
#include "FontBook.h"

#include <cstring>

namespace grid {

// Descriptions compare by their bytes, with the face name's bytes after its end zeroed.
std::string FontBook::KeyOf(const LOGFONT& description)
{
    LOGFONT clean = description;
    const std::size_t length = strnlen(clean.lfFaceName, LF_FACESIZE - 1);
    // Bytes after the face name's zero may differ between equal descriptions; zeroing them gives
    // equal keys.
    std::memset(clean.lfFaceName + length, 0, LF_FACESIZE - length);
    return std::string(reinterpret_cast<const char*>(&clean), sizeof clean);
}

UINT FontBook::Hold(const LOGFONT& description)
{
    // Number 1 goes to the first description held; holding the same description again returns its
    // existing number.
    const auto [entry, added] = m_numbers.try_emplace(KeyOf(description), UINT(m_descriptions.size() + 1));
    if (added)
        m_descriptions.push_back(description);
    return entry->second;
}

const LOGFONT* FontBook::Find(UINT number) const
{
    if (number == kGridFont || number > m_descriptions.size())
        return nullptr;
    return &m_descriptions[number - 1];
}

void FontBook::Clear()
{
    m_descriptions.clear();
    m_numbers.clear();
    m_fonts.clear();
}

CFont* FontBook::FontFor(UINT number, const LOGFONT& gridFont, bool heavy)
{
    // Each number has two cache slots: number 3 uses key 6 and its heavy form key 7.
    std::unique_ptr<CFont>& font = m_fonts[number * 2 + (heavy ? 1 : 0)];
    if (!font) {
        const LOGFONT* own = Find(number);
        LOGFONT made = own ? *own : gridFont;
        if (heavy)
            made.lfWeight = 600;
        font = std::make_unique<CFont>();
        font->CreateFontIndirect(&made);
    }
    return font.get();
}

} // namespace grid
