// How a window's pixels are scaled on a compositor: an output's whole scale through the surface's
// buffer scale, and a fractional scale (preferred by the compositor, in 120ths) through a buffer
// of the device size that a viewport shows at the logical size. The window system draws at
// quarters, so a fractional scale is taken to the nearest quarter. Plain code, tested alone.
#pragma once

#include <optional>
#include <vector>

#include "../core/Geometry.h"
#include "../gdi/DeviceScale.h"

namespace platform {

struct SurfaceScaling {
    DeviceScale scale;     // what the windows are drawn at
    int bufferScale = 1;   // the surface's buffer scale
    bool viewport = false; // the buffer is the device size and a viewport gives the logical size

    bool operator==(const SurfaceScaling& other) const
    {
        return scale == other.scale && bufferScale == other.bufferScale && viewport == other.viewport;
    }
};

// The scaling for a surface on an output of `outputScale`, with the fractional scale the
// compositor prefers for it (when it offers fractional scaling) and whether it offers viewports.
PLATFORM_API SurfaceScaling ScalingFor(int outputScale, std::optional<int> preferred120, bool viewporter);
// The size of a surface's buffer for its logical size.
PLATFORM_API CSize BufferSizeOf(CSize logical, const SurfaceScaling& scaling);
// The one scale the window system draws every window at: the largest any shown surface wants,
// so that none is blurred by the compositor; the outputs' largest before anything is shown.
PLATFORM_API SurfaceScaling ProgramScaling(const std::vector<SurfaceScaling>& surfaces, const std::vector<SurfaceScaling>& outputs);

} // namespace platform
