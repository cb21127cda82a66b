// The device pixel ratio of a surface: how many device pixels stand for one logical pixel, in
// quarters (1, 1.25, 1.5, ... 3). Everything above the surfaces and the display speaks logical
// pixels; a surface is its logical size times the scale, and every edge of a rectangle is mapped
// by the same rounding, so that neighbouring rectangles share their device edges: no gaps, no
// double lines, whatever the scale.
#pragma once

#include <cstdint>

#include "../core/Geometry.h"
#include "../core/Types.h"

namespace platform {

class PLATFORM_API DeviceScale {
public:
    static constexpr int kOne = 4;      // quarters in one
    static constexpr int kMost = 12;    // three device pixels a logical one

    constexpr DeviceScale() = default;
    // The nearest quarter, kept between 1 and 3.
    static DeviceScale FromFactor(double factor);
    static constexpr DeviceScale FromQuarters(int quarters)
    {
        DeviceScale scale;
        scale.m_quarters = quarters < kOne ? kOne : quarters > kMost ? kMost : quarters;
        return scale;
    }

    constexpr int Quarters() const { return m_quarters; }
    constexpr double Factor() const { return m_quarters / double(kOne); }
    constexpr bool IsOne() const { return m_quarters == kOne; }
    constexpr bool IsWhole() const { return m_quarters % kOne == 0; }
    constexpr bool operator==(const DeviceScale& other) const { return m_quarters == other.m_quarters; }
    constexpr bool operator!=(const DeviceScale& other) const { return m_quarters != other.m_quarters; }

    // The device coordinate of a logical one, halves rounded up.
    constexpr LONG Map(LONG logical) const { return FloorDiv(int64_t(logical) * m_quarters + kOne / 2, kOne); }
    CPoint Map(POINT p) const { return CPoint(Map(p.x), Map(p.y)); }
    CRect Map(const RECT& r) const { return CRect(Map(r.left), Map(r.top), Map(r.right), Map(r.bottom)); }
    // A length at the scale, for sizes that have no position (a pen, a surface).
    constexpr LONG Length(LONG logical) const { return Map(logical); }
    // The logical pixel that a device pixel lies in: the last whose mapped edge is at or before it.
    constexpr LONG Unmap(LONG device) const { return FloorDiv(int64_t(device) * kOne + kOne / 4, m_quarters); }
    CPoint Unmap(POINT p) const { return CPoint(Unmap(p.x), Unmap(p.y)); }
    // Whether a logical distance is a whole number of device pixels, so that moving pixels by it
    // puts them where a fresh paint would.
    constexpr bool WholeDistance(LONG logical) const { return (int64_t(logical) * m_quarters) % kOne == 0; }

    // The scale of the screen: new window surfaces take it. Set once, before the first window.
    static DeviceScale Screen();
    static void SetScreen(DeviceScale scale);

private:
    static constexpr LONG FloorDiv(int64_t a, int64_t b) { return LONG(a >= 0 ? a / b : -((-a + b - 1) / b)); }

    int m_quarters = kOne;
};

} // namespace platform
