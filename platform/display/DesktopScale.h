// The scale a desktop asks of its programs, read as the toolkits read it: GDK_SCALE, a whole
// number, first; else the Xft.dpi resource over 96, to the nearest quarter; else one. No Xlib
// here: the caller hands over the variable and the resource text the server held at connect.
#pragma once

#include "../gdi/DeviceScale.h"

namespace platform {

PLATFORM_API DeviceScale DesktopScaleOf(const char* gdkScale, const char* resources);

} // namespace platform
