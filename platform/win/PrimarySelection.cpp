/*
 * Keeps the primary selection's text in one shared instance, and tells the current display, if
 * there is one, of each offer and each read.
 */
#include "PrimarySelection.h"

#include "Display.h"

namespace platform {

PrimarySelection& PrimarySelection::Instance()
{
    // Never deleted, so it outlives static destruction at exit.
    static PrimarySelection& selection = *new PrimarySelection;
    return selection;
}

void PrimarySelection::Reset() { m_text.reset(); }

void PrimarySelection::Offer(const std::string& text)
{
    m_text = text;
    if (DisplayBackend* display = CurrentDisplayBackend())
        display->PrimaryChanged();
}

std::optional<std::string> PrimarySelection::Text()
{
    if (DisplayBackend* display = CurrentDisplayBackend())
        display->PrimaryWanted();
    // Read only after the display is asked, so text it brings in through ReplaceFromOutside is
    // returned.
    return m_text;
}

// Unlike Offer, this does not tell the display.
void PrimarySelection::ReplaceFromOutside(const std::optional<std::string>& text) { m_text = text; }

} // namespace platform
