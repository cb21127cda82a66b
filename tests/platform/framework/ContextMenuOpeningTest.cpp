// Where a context menu opens: asked for by the keys (Shift+F10, the menu key) on its first item,
// so that the keys go on from there and a screen reader says where they are; by the mouse on no
// item, as the pointer picks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/Automation.h"
#include "platform/framework/FrameWnd.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/MenuTracking.h"

namespace {

using platform::Automation;

enum : UINT { kCopy = 201, kCut = 202, kPaste = 203 };

// A frame whose context menu offers Copy, Cut and Paste, and which writes down the menu's lines
// as it opens and the command picked.
class ContextFrame : public CFrameWnd {
public:
    std::vector<std::string> opened;
    std::vector<UINT> commands;

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override
    {
        if (id < kCopy || id > kPaste)
            return CFrameWnd::OnCmdMsg(id, code, extra, info);
        if (code == int(CN_UPDATE_COMMAND_UI))
            static_cast<CCmdUI*>(extra)->Enable(TRUE);
        else if (code == CN_COMMAND)
            commands.push_back(id);
        return TRUE;
    }

protected:
    void OnContextMenu(CWnd*, CPoint point) override
    {
        if (point.x == -1 && point.y == -1) {
            point = CPoint(20, 20);
            ClientToScreen(&point);
        }
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kCopy, "&Copy");
        menu.AppendMenu(MF_STRING, kCut, "Cu&t");
        menu.AppendMenu(MF_STRING, kPaste, "&Paste");
        menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
    }
};

class ContextMenuOpening : public ::testing::Test {
protected:
    void SetUp() override
    {
        Automation::Instance().Reset();
        frame = new ContextFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Races", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        frame->ShowWindow(SW_SHOW);
        frame->SetFocus();
        platform::SetMenuObserver({[this] {
                                       if (frame->opened.empty())
                                           frame->opened = platform::OpenMenuLines();
                                   },
                                   nullptr});
        Automation::Instance().RunUntilIdle();
    }
    void TearDown() override
    {
        platform::SetMenuObserver({});
        Automation::Instance().Reset();
    }
    ContextFrame* frame = nullptr;
};

TEST_F(ContextMenuOpening, ByTheKeysOnItsFirstItemByTheMouseOnNone)
{
    struct Case {
        const char* name;
        std::function<void()> ask;
        std::vector<std::string> opened;
        UINT downEnter;  // what Down and Enter pick from there
    };
    const Case cases[] = {
        {"Shift+F10", [] { Automation::Instance().Key(VK_F10, MK_SHIFT); }, {"menu:", "* Copy", "  Cut", "  Paste"}, kCut},
        {"the menu key", [] { Automation::Instance().Key(VK_APPS); }, {"menu:", "* Copy", "  Cut", "  Paste"}, kCut},
        {"the right button",
         [this] { Automation::Instance().Click(Automation::ToScreen(frame->m_hWnd, CPoint(30, 40)), 0, platform::MouseButton::Right); },
         {"menu:", "  Copy", "  Cut", "  Paste"}, kCopy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->opened.clear();
        frame->commands.clear();
        c.ask();
        Automation::Instance().Key(VK_DOWN);
        Automation::Instance().Key(VK_RETURN);
        Automation::Instance().RunUntilIdle();
        EXPECT_FALSE(platform::MenuIsOpen());
        EXPECT_EQ(frame->opened, c.opened);
        EXPECT_EQ(frame->commands, std::vector<UINT>{c.downEnter});
    }
}

} // namespace
