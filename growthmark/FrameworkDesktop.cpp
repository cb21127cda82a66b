#include "FrameworkDesktop.h"

#include <vector>

#include "GridView.h"
#include "GrowthmarkApp.h"
#include "GrowthmarkTexts.h"
#include "ProjectionDoc.h"
#include "ProjectionFrame.h"
#include "TurnCountPage.h"
#include "TurnCountSetting.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/ModuleState.h"
#include "platform/framework/MultiDocTemplate.h"
#include "platform/framework/ResourceTable.h"
#include "platform/framework/TreeCtrl.h"
#include "resources/growthmark/GrowthmarkResources.h"

namespace growthmark {

namespace {

resources::DialogLanguage pageLanguage()
{
    return PageLanguageOfProcess() == PageLanguage::Russian ? resources::DialogLanguage::Russian
                                                            : resources::DialogLanguage::English;
}

class FrameworkDesktop : public Desktop {
public:
    void RegisterProjectionWindows() override
    {
        platform::ResourceScope ownResources(resources::ResourceHandle(pageLanguage()));
        m_template = new CMultiDocTemplate(resources::kProjectionDocument, RUNTIME_CLASS(CDoc), RUNTIME_CLASS(CFrame),
                                           RUNTIME_CLASS(CGridView));
        theApp.AddDocTemplate(m_template);
    }

    // One window for a planet, game and turn: an open window whose title holds the new one is
    // brought forward instead of opening another.
    void OpenProjection(const char* gameName) override
    {
        if (!m_template)
            return;
        const PlanetSnapshot& planet = theApp.Snapshot;
        CString title;
        title.Format(kWindowTitleFormat, planet.number.GetString(), planet.name.GetString(), gameName,
                     planet.turn.GetString());
        for (POSITION pos = m_template->GetFirstDocPosition(); pos;) {
            auto* doc = static_cast<CDoc*>(m_template->GetNextDoc(pos));
            if (doc->GetTitle().Find(title) < 0)
                continue;
            if (CFrameWnd* frame = FrameOf(*doc))
                frame->ActivateFrame();
            return;
        }
        // The window belongs in the host's main frame.
        platform::HostModuleScope hostContext;
        auto* doc = static_cast<CDoc*>(m_template->OpenDocumentFile(nullptr));
        if (!doc)
            return;
        doc->Frame = theApp.LastFrame;
        doc->SetTitle(title);
    }

    void ShowMessage(const char* text) override { AfxMessageBox(text, MB_OK); }

    SettingsPage* CreateSettingsPage(intptr_t treeCtrl, intptr_t item, unsigned value) override
    {
        auto* tree = reinterpret_cast<CTreeCtrl*>(treeCtrl);
        const auto parentItem = reinterpret_cast<HTREEITEM>(item);
        platform::ResourceScope ownResources(resources::ResourceHandle(pageLanguage()));
        // The host keeps each page as its tree item's data for as long as its dialog lives; a
        // page whose window is gone with that dialog is released when the next one is made.
        std::erase_if(m_pages, [](const auto& old) { return !old->GetSafeHwnd(); });
        m_pages.push_back(std::make_unique<CTurnCountPage>());
        CTurnCountPage* page = m_pages.back().get();
        page->SetValue(value);
        page->Create(resources::kSettingsDialog, tree->GetParent());
        tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM, kTreeItemText, 0, 0,
                         0, 0, reinterpret_cast<LPARAM>(page), parentItem, TVI_LAST);
        return page;
    }

private:
    static CFrameWnd* FrameOf(CDoc& doc)
    {
        if (doc.Frame && doc.Frame->GetSafeHwnd())
            return doc.Frame;
        POSITION pos = doc.GetFirstViewPosition();
        CView* view = pos ? doc.GetNextView(pos) : nullptr;
        return view ? view->GetParentFrame() : nullptr;
    }

    std::vector<std::unique_ptr<CTurnCountPage>> m_pages;
    // The application owns the template once it is added.
    CMultiDocTemplate* m_template = nullptr;
};

} // namespace

std::unique_ptr<Desktop> MakeFrameworkDesktop() { return std::make_unique<FrameworkDesktop>(); }

} // namespace growthmark
