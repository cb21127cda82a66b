// Every text in the plug-ins' dialogs fits on one line in the dialog font: built from their
// templates, laid out in the dialog units of the face that is drawn, each label, check box, radio
// button, group box and push button has room for its text. A label that the classic dialog font
// holds on one line must not be cut or wrapped here.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/automation/Automation.h"
#include "platform/framework/ControlConstants.h"
#include "platform/framework/ControlDrawing.h"
#include "platform/framework/Dialog.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "resources/allyledger/DialogTemplates.h"
#include "resources/growthmark/SettingsDialogTemplate.h"

namespace {

std::string classOf(HWND hwnd)
{
    char name[64] = {};
    ::GetClassName(hwnd, name, int(sizeof name));
    return name;
}

// The room a control leaves its text, in pixels: a label's whole width, a check box's or radio
// button's width beside its box, a group box's between its corners, a push button's within its
// edges. None for the other controls.
std::optional<int> textRoom(HWND control)
{
    CRect client;
    ::GetClientRect(control, &client);
    const int width = client.Width();
    const std::string kind = classOf(control);
    if (strcasecmp(kind.c_str(), "Static") == 0)
        return width;
    if (strcasecmp(kind.c_str(), "Button") != 0)
        return std::nullopt;
    switch (::GetWindowLongPtr(control, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return width - platform::kCheckBoxSize - 4;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return width - platform::kRadioSize - 4;
    case BS_GROUPBOX: return width - 16;
    default: return width - 4;
    }
}

class DialogLabels : public ::testing::Test {
protected:
    void SetUp() override { platform::Automation::Instance().Reset(); }
    void TearDown() override { platform::Automation::Instance().Reset(); }
};

} // namespace

TEST_F(DialogLabels, EveryTextFitsOnOneLineInTheDialogFont)
{
    using growthmark::resources::DialogLanguage;
    const struct {
        const char* name;
        platform::DialogTemplate dialog;
    } dialogs[] = {
        {"Sign treaty", allyledger::resources::SignTreatyTemplate()},
        {"New condition", allyledger::resources::NewConditionTemplate()},
        {"Allyledger settings", allyledger::resources::SettingsPageTemplate()},
        {"Growthmark settings", growthmark::resources::SettingsDialogTemplate(DialogLanguage::English)},
        {"Growthmark settings, Russian", growthmark::resources::SettingsDialogTemplate(DialogLanguage::Russian)},
    };
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    for (const auto& [name, dialog] : dialogs) {
        CDialog window;
        ASSERT_TRUE(window.CreateIndirect(dialog, &parent)) << name;
        int checked = 0;
        for (HWND control = ::GetWindow(window.m_hWnd, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
            CString text;
            CWnd::FromHandle(control)->GetWindowText(text);
            const auto room = textRoom(control);
            if (!room || text.IsEmpty())
                continue;
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(CWnd::FromHandle(control)->GetFont());
            const int needed = dc.GetTextExtent(text).cx;
            EXPECT_LE(needed, *room) << name << ": \"" << text.str() << "\" needs " << needed << " pixels, has " << *room;
            ++checked;
        }
        EXPECT_GT(checked, 0) << name;
        window.DestroyWindow();
    }
    parent.DestroyWindow();
}

TEST_F(DialogLabels, TheDialogFontIsTheClassicFaceOfThirteenPixels)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(80, "MS Sans Serif"));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&font);
    TEXTMETRIC metrics;
    dc.GetTextMetrics(&metrics);
    EXPECT_EQ(metrics.tmHeight, 13);
    EXPECT_EQ(metrics.tmInternalLeading, 2);
    // The dialog units' base: the average width of the 52 letters, rounded, is 6 pixels.
    const CSize letters = dc.GetTextExtent(CString("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ((letters.cx / 26 + 1) / 2, 6);
    char face[LF_FACESIZE] = {};
    dc.GetTextFace(LF_FACESIZE, face);
    EXPECT_STREQ(face, "MS Sans Serif");
}
