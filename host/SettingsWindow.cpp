#include "SettingsWindow.h"

#include <ostream>

#include "Host.h"
#include "platform/framework/DialogBuilder.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/win/WinApi.h"

namespace refhost {

namespace {

constexpr int kTreeId = 100;

constexpr DWORD kControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// In dialog units of the classic dialog font: the tree on the left, the pages beside it, and the
// buttons under both.
platform::DialogTemplate windowTemplate()
{
    return platform::DialogTemplate(
        "Settings", 53, 37, 370, 210, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        {{"SysTreeView32", "", kTreeId, 4, 4, 100, 180, kControl | WS_BORDER | TVS_HASLINES | TVS_SHOWSELALWAYS}});
}

// The buttons are made after the plug-ins' pages: controls are tabbed through in the order they
// were made, so Tab goes from the tree into the page shown, and from the page to OK.
platform::DialogTemplate buttonsTemplate()
{
    return platform::DialogTemplate("", 0, 0, 0, 0, 0,
                                    {
                                        {"Button", "OK", IDOK, 202, 191, 50, 14, kControl | BS_DEFPUSHBUTTON},
                                        {"Button", "Cancel", IDCANCEL, 256, 191, 50, 14, kControl | BS_PUSHBUTTON},
                                        {"Button", "Apply", ID_APPLY_NOW, 310, 191, 50, 14, kControl | BS_PUSHBUTTON},
                                    });
}

} // namespace

SettingsWindow::SettingsWindow(Host& host) : m_host(host) {}

BOOL SettingsWindow::Open()
{
    if (!CreateIndirect(windowTemplate()))
        return FALSE;
    for (auto& plugin : m_host.Plugins()) {
        CMapStringToString map = m_host.GetWorld().CurrentGameMap();
        map["TreeCtrl"] = std::to_string(reinterpret_cast<intptr_t>(&m_tree)).c_str();
        map["Item"] = std::to_string(reinterpret_cast<intptr_t>(m_plugins)).c_str();
        m_host.Call(*plugin, &EntryPoints::CreateConfig, map);
    }
    const auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (IsOpen() && !platform::BuildDialogControls(m_hWnd, buttonsTemplate(), font, platform::BaseUnitsOf(font))) {
        Close();
        return FALSE;
    }
    // The window opens ready to use: the plug-ins' pages listed and the first one shown.
    if (IsOpen()) {
        m_tree.Expand(m_plugins, TVE_EXPAND);
        if (HTREEITEM first = m_tree.GetChildItem(m_plugins))
            m_tree.SelectItem(first);
    }
    return IsOpen();
}

void SettingsWindow::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTreeId, m_tree);
}

BOOL SettingsWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_plugins = m_tree.InsertItem("Plug-ins");
    return TRUE;
}

std::vector<SettingsWindow::Page> SettingsWindow::Pages() const
{
    std::vector<Page> pages;
    for (HTREEITEM item = m_tree.GetChildItem(m_plugins); item; item = m_tree.GetNextSiblingItem(item))
        pages.push_back({m_tree.GetItemText(item).str(), reinterpret_cast<CWnd*>(m_tree.GetItemData(item))});
    return pages;
}

BOOL SettingsWindow::ShowPage(const std::string& name)
{
    for (HTREEITEM item = m_tree.GetChildItem(m_plugins); item; item = m_tree.GetNextSiblingItem(item))
        if (m_tree.GetItemText(item) == name.c_str())
            return m_tree.SelectItem(item);
    return FALSE;
}

std::string SettingsWindow::StorePages()
{
    for (const Page& page : Pages()) {
        auto* dialog = dynamic_cast<CDialog*>(page.window);
        if (dialog && ::IsWindow(dialog->GetSafeHwnd()) && !dialog->UpdateData(TRUE))
            return page.name;
    }
    return {};
}

BOOL SettingsWindow::Apply()
{
    const std::string refused = StorePages();
    if (!refused.empty()) {
        m_host.Out() << "host: the page " << refused << " refused its values; the window stays open\n";
        return FALSE;
    }
    for (auto& plugin : m_host.Plugins()) {
        CMapStringToString map = m_host.GetWorld().CurrentGameMap();
        m_host.Call(*plugin, &EntryPoints::OnOK, map);
    }
    return TRUE;
}

void SettingsWindow::OnOK()
{
    if (Apply())
        Close();
}

// The focus goes to Cancel first, as a click on it moves it there, so that a page whose field
// holds a value it would refuse does not check it on the way out.
void SettingsWindow::OnCancel()
{
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->SetFocus();
    Close();
}

void SettingsWindow::Close()
{
    ShowWindow(SW_HIDE);
    DestroyWindow();
}

BOOL SettingsWindow::OnCommandNotify(UINT id, UINT code)
{
    if (id == ID_APPLY_NOW && code == BN_CLICKED) {
        Apply();
        return TRUE;
    }
    return CDialog::OnCommandNotify(id, code);
}

BOOL SettingsWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == kTreeId && header->code == TVN_SELCHANGED)
        ShowSelected();
    return CDialog::OnNotify(wParam, lParam, result);
}

void SettingsWindow::ShowSelected()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    CRect tree;
    m_tree.GetWindowRect(&tree);
    ScreenToClient(&tree);
    for (const Page& page : Pages()) {
        if (!page.window || !::IsWindow(page.window->GetSafeHwnd()))
            continue;
        const bool shown = selected && reinterpret_cast<CWnd*>(m_tree.GetItemData(selected)) == page.window;
        if (shown)
            page.window->SetWindowPos(nullptr, tree.right + 4, tree.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        page.window->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

} // namespace refhost
