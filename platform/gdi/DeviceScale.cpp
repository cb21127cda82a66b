/*
 * Makes scales from factors and holds the screen's scale in one function-local static, which
 * Screen reads and SetScreen replaces.
 */
#include "DeviceScale.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

DeviceScale& screenScale()
{
    static DeviceScale scale;
    return scale;
}

} // namespace

DeviceScale DeviceScale::FromFactor(double factor)
{
    if (!std::isfinite(factor))
        return DeviceScale();
    // For example, 1.3 becomes lround(5.2) = 5 quarters, a scale of 1.25.
    return FromQuarters(int(std::lround(std::clamp(factor, 0.0, 8.0) * kOne)));
}

DeviceScale DeviceScale::Screen() { return screenScale(); }

void DeviceScale::SetScreen(DeviceScale scale) { screenScale() = scale; }

} // namespace platform
