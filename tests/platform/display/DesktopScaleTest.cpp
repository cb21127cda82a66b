// The scale a desktop asks for: GDK_SCALE before Xft.dpi, each read as the toolkits read it.
#include <gtest/gtest.h>

#include "platform/display/DesktopScale.h"

TEST(DesktopScale, GdkScaleFirstThenXftDpiToAQuarterElseOne)
{
    const struct {
        const char* gdkScale;
        const char* resources;
        int quarters;
    } cases[] = {
        {nullptr, nullptr, 4},
        {"", "", 4},
        {"2", nullptr, 8},
        {"2", "Xft.dpi:\t96\n", 8},           // the variable wins over the resource
        {"3", nullptr, 12},
        {"5", nullptr, 12},                    // at most three
        {"1.5", nullptr, 4},                   // a whole number only, as the toolkits take it
        {"0", "Xft.dpi:\t144\n", 6},           // no scale of the variable: the resource speaks
        {"x", nullptr, 4},
        {nullptr, "Xft.dpi:\t192\n", 8},
        {nullptr, "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 6},
        {nullptr, "Xft.dpi: 120", 5},          // the last line needs no line end
        {nullptr, "Xft.dpi:\t110\n", 5},       // 1.146 is nearest 1.25
        {nullptr, "Xft.dpi:\t96\n", 4},
        {nullptr, "Xft.dpi:\t72\n", 4},        // never below one
        {nullptr, "Xft.dpi:\tlarge\n", 4},
        {nullptr, "*Xft.dpi:\t192\n", 4},      // another resource's name
        {nullptr, "Xft.dpi:\t96\nXft.dpi:\t168\n", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::DesktopScaleOf(c.gdkScale, c.resources).Quarters(), c.quarters)
            << (c.gdkScale ? c.gdkScale : "(none)") << " / " << (c.resources ? c.resources : "(none)");
}
