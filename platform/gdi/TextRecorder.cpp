/*
 * Records drawn text into whichever recorder is currently installed. Each recorder installs itself
 * on construction and restores the previous one on destruction, so recorders must end in reverse
 * order of creation. Copied duplicates a recorded text onto the destination when its box meets the
 * copied area.
 */
#include "TextRecorder.h"

namespace platform {

namespace {

TextRecorder* s_recorder = nullptr;

} // namespace

TextRecorder::TextRecorder() : m_previous(s_recorder) { s_recorder = this; }

TextRecorder::~TextRecorder() { s_recorder = m_previous; }

void TextRecorder::Report(const Surface* target, const CRect& box, const char* text, int length)
{
    if (!s_recorder || !text || length <= 0)
        return;
    s_recorder->m_texts.push_back({target, box, std::string(text, std::size_t(length))});
}

void TextRecorder::Copied(const Surface* source, const CRect& from, const Surface* target, CPoint to)
{
    // A copy within one surface adds nothing.
    if (!s_recorder || source == target)
        return;
    std::vector<DrawnText>& texts = s_recorder->m_texts;
    // The count is taken before the loop, so entries appended during it are not themselves copied
    // again.
    const std::size_t count = texts.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (texts[i].target != source || !CRect().IntersectRect(texts[i].box, from))
            continue;
        DrawnText copy = texts[i];
        copy.target = target;
        // The box keeps its offset from the copied area's corner. It is not clipped to that area.
        copy.box.OffsetRect(to.x - from.left, to.y - from.top);
        texts.push_back(copy);
    }
}

} // namespace platform
