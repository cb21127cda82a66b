// The scale a window is drawn at on a compositor: an output's whole scale through the buffer
// scale, a fractional one (in 120ths) to the nearest quarter through a viewport, and one scale
// for every window, the largest any of them wants.
#include <gtest/gtest.h>

#include "platform/display/SurfaceScale.h"

using platform::SurfaceScaling;

TEST(SurfaceScale, WholeAndFractionalScalesMapToBufferScaleOrViewport)
{
    const struct {
        int outputScale;
        std::optional<int> preferred120;
        bool viewporter;
        int quarters, bufferScale;
        bool viewport;
        CSize logical, buffer;
    } cases[] = {
        {1, std::nullopt, true, 4, 1, false, CSize(960, 640), CSize(960, 640)},
        {2, std::nullopt, true, 8, 2, false, CSize(960, 640), CSize(1920, 1280)},
        {3, std::nullopt, false, 12, 3, false, CSize(10, 10), CSize(30, 30)},
        {4, std::nullopt, false, 12, 3, false, CSize(10, 10), CSize(30, 30)},     // at most three
        {1, 180, true, 6, 1, true, CSize(960, 640), CSize(1440, 960)},           // 1.5 through a viewport
        {1, 150, true, 5, 1, true, CSize(101, 33), CSize(126, 41)},              // 1.25, halves rounded up
        {2, 160, true, 5, 1, true, CSize(4, 4), CSize(5, 5)},                    // 1.333 is nearest 1.25
        {1, 240, true, 8, 2, false, CSize(3, 3), CSize(6, 6)},                   // a whole preference: buffer scale
        {2, 120, true, 4, 1, false, CSize(3, 3), CSize(3, 3)},                   // the preference wins over the output
        {2, 180, false, 8, 2, false, CSize(3, 3), CSize(6, 6)},                  // no viewports: the output's scale
        {1, 0, true, 4, 1, false, CSize(0, 0), CSize(1, 1)},                     // never an empty buffer
    };
    for (const auto& c : cases) {
        const SurfaceScaling s = platform::ScalingFor(c.outputScale, c.preferred120, c.viewporter);
        const std::string shown = std::to_string(c.outputScale) + " / " + std::to_string(c.preferred120.value_or(-1));
        EXPECT_EQ(s.scale.Quarters(), c.quarters) << shown;
        EXPECT_EQ(s.bufferScale, c.bufferScale) << shown;
        EXPECT_EQ(s.viewport, c.viewport) << shown;
        EXPECT_EQ(platform::BufferSizeOf(c.logical, s), c.buffer) << shown;
    }
}

TEST(SurfaceScale, EveryWindowAtTheLargestScaleItsSurfacesWant)
{
    const SurfaceScaling one = platform::ScalingFor(1, std::nullopt, true);
    const SurfaceScaling two = platform::ScalingFor(2, std::nullopt, true);
    const SurfaceScaling oneAndHalf = platform::ScalingFor(1, 180, true);
    EXPECT_EQ(platform::ProgramScaling({}, {}).scale.Quarters(), 4);
    EXPECT_EQ(platform::ProgramScaling({}, {one, two}).scale.Quarters(), 8);           // nothing shown: the outputs
    EXPECT_EQ(platform::ProgramScaling({one}, {one, two}).scale.Quarters(), 4);        // shown on the scale-1 output
    EXPECT_EQ(platform::ProgramScaling({one, oneAndHalf}, {one}), oneAndHalf);
}
