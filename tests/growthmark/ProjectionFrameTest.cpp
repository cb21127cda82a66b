#include <gtest/gtest.h>

#include "FakeHost.h"
#include "growthmark/GrowthmarkApp.h"
#include "growthmark/ProjectionFrame.h"

using namespace growthmark_test;

// The stored numbers are the client area's, as the resize notification gave them; the window
// is made larger by its frame (4 pixels each side) and caption (18), so that it opens at the
// size the last one was closed with.
TEST(ProjectionFrame, StartsAtTheStoredClientSizeUnlessNoWindowCouldHaveIt)
{
    FakeHost host;
    FakeHost::current() = &host;
    CMapStringToString init;
    init["DataManager"] = FakeHost::Address().c_str();
    theApp.OnInitialize(init);
    struct Case {
        const char* width;
        const char* height;
        int cx, cy;  // 0: the size the frame is made with
    } cases[] = {
        {"640", "480", 648, 506},
        {"1024", "768", 1032, 794},
        {"2147483648", "99999999999999999999", 0, 0},
        {"1025", "300", 0, 326},
    };
    for (const auto& c : cases) {
        host.answer = [&c](const Entries& request) -> Entries {
            if (request.at("Name") == "Growthmark\\CX")
                return {{"Growthmark\\CX", c.width}};
            return {{"Growthmark\\CY", c.height}};
        };
        CFrame frame;
        CREATESTRUCT cs{};
        cs.style = WS_OVERLAPPEDWINDOW;
        cs.cx = 0;
        cs.cy = 0;
        frame.PreCreateWindow(cs);
        EXPECT_EQ(cs.cx, c.cx) << c.width;
        EXPECT_EQ(cs.cy, c.cy) << c.height;
    }
    FakeHost::current() = nullptr;
}
