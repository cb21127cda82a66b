// The host's settings window: a tree of pages on the left, the selected page beside it, and OK,
// Cancel and Apply under them, as in a property sheet. The plug-ins hang their pages under the
// item "Plug-ins" (CreateConfig). OK and Apply make every page store its controls, then tell the
// plug-ins (OnOK); OK then closes the window. Cancel, Escape and the close box close it without
// storing anything; Enter is OK.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/Dialog.h"
#include "platform/framework/TreeCtrl.h"

namespace refhost {

class Host;

class SettingsWindow : public CDialog {
public:
    explicit SettingsWindow(Host& host);

    // Makes the window and asks every plug-in for its page.
    BOOL Open();
    // Whether the window is still up: the user may close it at any time.
    BOOL IsOpen() const { return ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd); }
    CTreeCtrl& Tree() { return m_tree; }
    HTREEITEM PluginsItem() const { return m_plugins; }

    // The pages under "Plug-ins", in tree order, with their item texts.
    struct Page {
        std::string name;
        CWnd* window;
    };
    std::vector<Page> Pages() const;
    BOOL ShowPage(const std::string& name);

    // The three buttons. Apply is false when a page refused its values; the window stays open
    // then, with the focus on the refused field.
    BOOL Apply();
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommandNotify(UINT id, UINT code) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void ShowSelected();
    // Makes every page store its controls; the name of a page that refused, if any.
    std::string StorePages();
    void Close();

    Host& m_host;
    CTreeCtrl m_tree;
    HTREEITEM m_plugins = nullptr;
};

} // namespace refhost
