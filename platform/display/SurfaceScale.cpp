/*
 * Chooses how a surface is scaled: the compositor's preferred fractional scale when viewports
 * exist, else the output's whole scale. It also picks the largest of several scalings as the scale
 * for the whole program.
 */
#include "SurfaceScale.h"

#include <algorithm>

namespace platform {

SurfaceScaling ScalingFor(int outputScale, std::optional<int> preferred120, bool viewporter)
{
    SurfaceScaling s;
    // Without viewports a fractional scale cannot be shown, so the output's scale is used even
    // when a preference is given. For example, a preferred120 of 180 is a factor of 1.5, which
    // needs a viewport.
    if (preferred120 && *preferred120 > 0 && viewporter) {
        s.scale = DeviceScale::FromFactor(*preferred120 / 120.0);
        // A whole scale needs no viewport: the buffer scale says it.
        if (s.scale.IsWhole())
            s.bufferScale = s.scale.Quarters() / DeviceScale::kOne;
        else
            s.viewport = true;
        return s;
    }
    // An output scale of 0 or less counts as 1.
    s.scale = DeviceScale::FromQuarters(std::max(1, outputScale) * DeviceScale::kOne);
    s.bufferScale = s.scale.Quarters() / DeviceScale::kOne;
    return s;
}

CSize BufferSizeOf(CSize logical, const SurfaceScaling& scaling)
{
    // Each side gets at least one pixel, so even a zero-sized window has a buffer.
    return CSize(std::max<LONG>(1, scaling.scale.Length(logical.cx)), std::max<LONG>(1, scaling.scale.Length(logical.cy)));
}

SurfaceScaling ProgramScaling(const std::vector<SurfaceScaling>& surfaces, const std::vector<SurfaceScaling>& outputs)
{
    const std::vector<SurfaceScaling>& from = surfaces.empty() ? outputs : surfaces;
    SurfaceScaling best;
    for (const SurfaceScaling& s : from)
        if (s.scale.Quarters() > best.scale.Quarters())
            best = s;
    return best;
}

} // namespace platform
