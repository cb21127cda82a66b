/*
 * Turns the toolkit's cursor names into shapes from the desktop's cursor theme. One theme is
 * loaded per scale, on first use, at XCURSOR_SIZE times that scale. Show sets the theme's first
 * image on a single surface reused for every cursor and hands that surface to the pointer with the
 * hotspot.
 */
#include "../../win/Cursor.h"

#include "WaylandCursors.h"

#include <wayland-cursor.h>

#include <cstdlib>

namespace platform {

namespace {

// The theme's names for the toolkit's cursors; a theme without one gives the arrow.
const char* ThemeNameOf(const std::string& name)
{
    static const std::map<std::string, const char*> names = {
        {"IDC_ARROW", "left_ptr"},          {"IDC_IBEAM", "xterm"},         {"IDC_WAIT", "watch"},
        {"IDC_CROSS", "crosshair"},         {"IDC_UPARROW", "sb_up_arrow"}, {"IDC_SIZE", "fleur"},
        {"IDC_SIZEALL", "fleur"},           {"IDC_SIZENWSE", "bottom_right_corner"},
        {"IDC_SIZENESW", "bottom_left_corner"}, {"IDC_SIZEWE", "sb_h_double_arrow"},
        {"IDC_SIZENS", "sb_v_double_arrow"}, {"IDC_NO", "X_cursor"},        {"IDC_HAND", "hand2"},
        {"IDC_APPSTARTING", "left_ptr_watch"}, {"IDC_HELP", "question_arrow"}, {"IDC_ICON", "icon"},
        {"drag-move", "fleur"},             {"drag-copy", "plus"},
    };
    const auto found = names.find(name);
    // Any name not in the table gives the arrow.
    return found == names.end() ? "left_ptr" : found->second;
}

int ThemeSize()
{
    const char* size = std::getenv("XCURSOR_SIZE");
    const int value = size ? std::atoi(size) : 0;
    // Sizes outside 1 to 256, an unset variable and non-numeric text all give 24; for example
    // "abc" reads as 0 and becomes 24.
    return value > 0 && value <= 256 ? value : 24;
}

} // namespace

WaylandCursors::WaylandCursors(WaylandConnection& connection) : m_x(connection)
{
    m_surface = wl_compositor_create_surface(m_x.compositor);
}

WaylandCursors::~WaylandCursors()
{
    for (auto& [scale, theme] : m_themes)
        wl_cursor_theme_destroy(theme);
    wl_surface_destroy(m_surface);
}

wl_cursor_theme* WaylandCursors::ThemeAt(int scale)
{
    // operator[] inserts a null entry first; a failed load stays null and is tried again on the
    // next call.
    auto& theme = m_themes[scale];
    if (!theme)
        theme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), ThemeSize() * scale, m_x.shm);
    return theme;
}

void WaylandCursors::Show(wl_pointer* pointer, uint32_t serial, HCURSOR cursor, int scale)
{
    wl_cursor_theme* theme = ThemeAt(scale);
    // A shape missing from the theme falls back to the arrow.
    wl_cursor* shape = theme ? wl_cursor_theme_get_cursor(theme, ThemeNameOf(cursor ? CursorName(cursor) : "IDC_ARROW")) : nullptr;
    if (!shape && theme)
        shape = wl_cursor_theme_get_cursor(theme, "left_ptr");
    if (!shape || shape->image_count == 0) {
        // With no theme or no image, the pointer gets no surface and the cursor is hidden over our
        // surfaces.
        wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
        return;
    }
    // Only the first image is shown, so animated shapes stay on their first frame.
    wl_cursor_image* image = shape->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    // The hotspot is in surface coordinates: a hotspot of 10 at scale 2 becomes 5.
    wl_pointer_set_cursor(pointer, serial, m_surface, int32_t(image->hotspot_x) / scale, int32_t(image->hotspot_y) / scale);
    // The buffer scale makes the larger image show at the logical cursor size.
    wl_surface_set_buffer_scale(m_surface, scale);
    wl_surface_attach(m_surface, buffer, 0, 0);
    wl_surface_damage_buffer(m_surface, 0, 0, int32_t(image->width), int32_t(image->height));
    wl_surface_commit(m_surface);
}

} // namespace platform
