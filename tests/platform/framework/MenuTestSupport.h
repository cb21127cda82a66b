// A frame with a menu bar, for tests of menus: File (Open... with Ctrl+O, Save, a separator, the
// Recent submenu, Exit), Edit (Copy, Cut checked, Paste, Select all) and Help (Contents, Keys,
// Commands, About: two items begin with C and none underlines a letter). Its commands are all
// answered by the frame: the disabled ones say so through the command-UI route, and every
// command carried out is written down.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/framework/FrameWnd.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"

namespace menutest {

enum : UINT {
    kOpen = 101, kSave = 102, kExit = 103, kOne = 111, kTwo = 112,
    kCopy = 201, kCut = 202, kPaste = 203, kSelectAll = 204,
    kContents = 301, kKeys = 302, kCommands = 303, kAbout = 304,
};

class MenuFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    std::set<UINT> disabled;
    std::vector<HMENU> initialised;
    std::vector<CPoint> contextPoints;

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override
    {
        if (id < kOpen || id > kAbout)
            return CFrameWnd::OnCmdMsg(id, code, extra, info);
        if (code == int(CN_UPDATE_COMMAND_UI)) {
            static_cast<CCmdUI*>(extra)->Enable(!disabled.count(id));
            return TRUE;
        }
        if (code == CN_COMMAND)
            commands.push_back(id);
        return TRUE;
    }

protected:
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override
    {
        initialised.push_back(popup->m_hMenu);
        CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
    }
    void OnContextMenu(CWnd*, CPoint point) override { contextPoints.push_back(point); }
};

// Made, given its bar and accelerator, shown and given the focus; the window system owns it.
inline MenuFrame* MakeMenuFrame()
{
    auto* frame = new MenuFrame;
    EXPECT_TRUE(frame->Create(nullptr, "Menus", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    CMenu bar, file, recent, edit, help;
    bar.CreateMenu();
    file.CreatePopupMenu();
    recent.CreatePopupMenu();
    edit.CreatePopupMenu();
    help.CreatePopupMenu();
    recent.AppendMenu(MF_STRING, kOne, "&One");
    recent.AppendMenu(MF_STRING, kTwo, "&Two");
    file.AppendMenu(MF_STRING, kOpen, "&Open...\tCtrl+O");
    file.AppendMenu(MF_STRING, kSave, "&Save");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(recent.Detach()), "&Recent");
    file.AppendMenu(MF_STRING, kExit, "E&xit");
    // Copy and Cut both begin with C, Copy underlines it; Paste and Select all underline none.
    edit.AppendMenu(MF_STRING, kCopy, "&Copy");
    edit.AppendMenu(MF_STRING | MF_CHECKED, kCut, "Cu&t");
    edit.AppendMenu(MF_STRING, kPaste, "Paste");
    edit.AppendMenu(MF_STRING, kSelectAll, "Select all");
    for (const auto& [id, text] : {std::pair{kContents, "Contents"}, {kKeys, "Keys"}, {kCommands, "Commands"}, {kAbout, "About"}})
        help.AppendMenu(MF_STRING, id, text);
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(edit.Detach()), "&Edit");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), "&Help");
    EXPECT_TRUE(frame->SetMenu(&bar));
    bar.Detach();
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, WORD('O'), WORD(kOpen)}};
    frame->m_hAccelTable = CreateAcceleratorTable(keys, 1);
    frame->ShowWindow(SW_SHOW);
    frame->SetForegroundWindow();
    frame->SetFocus();
    return frame;
}

} // namespace menutest
