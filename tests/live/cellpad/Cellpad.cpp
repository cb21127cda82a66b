// Cellpad: a plug-in of the live check only. Its one command ("Cellpad") opens a window with a
// small table in which cells can be selected, edited, copied, cut, pasted and dragged, as in a
// spreadsheet, so that the exchange with other programs can be shown on a table that allows
// selection (the projection does not). Row 0 and column 0 are headers; cell 5,3 is locked.
#include "grid/GridCtrl.h"
#include "grid/GridCellData.h"
#include "hostlink/PluginApp.h"
#include "hostlink/PluginExports.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"

namespace {

constexpr hostlink::HostLinkPolicy kLinkPolicy{};
constexpr UINT kGridId = 100;
constexpr int kRows = 6, kColumns = 4;

class CCellpadFrame : public CMDIChildWnd {
public:
    CGridCtrl grid;

    void MakeTable()
    {
        CRect client;
        GetClientRect(&client);
        if (!grid.Create(client, this, kGridId))
            return;
        grid.SetRows(kRows);
        grid.SetColumns(kColumns);
        grid.SetHeaderRows(1);
        grid.SetHeaderColumns(1);
        const char* headers[kColumns] = {"", "A", "B", "C"};
        for (int col = 0; col < kColumns; ++col)
            grid.SetCellText(0, col, headers[col]);
        for (int row = 1; row < kRows; ++row) {
            grid.SetCellText(row, 0, CString(char('0' + row)).GetString());
            for (int col = 1; col < kColumns; ++col) {
                CString text;
                text.Format("%c%d", char('a' + col - 1), row);
                grid.SetCellText(row, col, text.GetString());
            }
        }
        grid.SetCellState(5, 3, grid.CellState(5, 3) | CELLSTATE_LOCKED);
        grid.SetEditingOn(TRUE);
        grid.SetDragDropOn(TRUE);
        grid.SetSelectingOn(TRUE);
        for (int col = 0; col < kColumns; ++col)
            grid.ResizeColumn(col, col == 0 ? 40 : 140);
        grid.SetFocus();
    }

protected:
    void OnSize(UINT type, int cx, int cy) override
    {
        CMDIChildWnd::OnSize(type, cx, cy);
        if (grid.GetSafeHwnd())
            grid.MoveWindow(0, 0, cx, cy);
    }

    // The Edit commands go to the table first, as they go to a view.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override
    {
        if (grid.GetSafeHwnd() && grid.OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
        return CMDIChildWnd::OnCmdMsg(id, code, extra, handlerInfo);
    }
};

class CCellpadApp : public CPluginApp {
public:
    CCellpadApp() : CPluginApp(kLinkPolicy) {}

    void OnInitialize(CMapStringToString& map) override
    {
        CPluginApp::OnInitialize(map);
        map["MenuItem"] = "Cellpad";
    }

    void OnUserCommand(CMapStringToString&) override
    {
        auto* mainFrame = reinterpret_cast<CMDIFrameWnd*>(MainFramePtr);
        auto* frame = new CCellpadFrame;
        if (!frame->Create(nullptr, "Cellpad", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 510, 200),
                           mainFrame))
            return;
        frame->MakeTable();
    }
};

CCellpadApp theApp;

} // namespace

PLUGIN_EXPORT void OnLoad() { theApp.OnLoad(); }
PLUGIN_EXPORT void OnInitialize(CMapStringToString& map) { theApp.OnInitialize(map); }
PLUGIN_EXPORT void OnClose() { theApp.OnClose(); }
PLUGIN_EXPORT void OnDataChanged(CMapStringToString& map) { theApp.OnDataChanged(map); }
PLUGIN_EXPORT void OnGamesListModified(CMapStringToString& map) { theApp.OnGamesListModified(map); }
PLUGIN_EXPORT void OnTurnChanged(CMapStringToString& map) { theApp.OnTurnChanged(map); }
PLUGIN_EXPORT void OnReportLoaded(CMapStringToString& map) { theApp.OnReportLoaded(map); }
PLUGIN_EXPORT void OnUserCommand(CMapStringToString& map) { theApp.OnUserCommand(map); }
PLUGIN_EXPORT void OnPlanetChanged(CMapStringToString& map) { theApp.OnPlanetChanged(map); }
PLUGIN_EXPORT void OnAbout(CMapStringToString& map) { theApp.OnAbout(map); }
PLUGIN_EXPORT void OnTableProcessor(CMapStringToString& map, CStringArray& row) { theApp.OnTableProcessor(map, row); }
PLUGIN_EXPORT int OnTableFilter(CMapStringToString& map, CStringArray& row) { return theApp.OnTableFilter(map, row); }
PLUGIN_EXPORT void CreateConfig(CMapStringToString& map) { theApp.CreateConfig(map); }
PLUGIN_EXPORT void OnOK(CMapStringToString& map) { theApp.OnOK(map); }
