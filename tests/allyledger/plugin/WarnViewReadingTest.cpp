// A warnings window read without the screen: its lines are a text, and the keys move a reading
// line through them (Up, Down, Home, End, Page Up, Page Down) that the window keeps in sight and
// reports as the text's caret, at the start of the line.
#include <algorithm>
#include <numeric>

#include "PluginFixture.h"
#include "allyledger/plugin/WarnDoc.h"
#include "allyledger/plugin/WarnView.h"
#include "platform/access/AccessEvents.h"
#include "platform/access/AccessModel.h"
#include "platform/automation/Automation.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/MultiDocTemplate.h"
#include "platform/framework/WinApp.h"
#include "platform/win/ClientDC.h"

namespace {

// The program's application object stands for the host's.
CWinApp hostApp("host");

using platform::Automation;
namespace access = platform::access;

class WarnViewReading : public PluginFixture {
protected:
    void SetUp() override
    {
        Automation::Instance().Reset();
        mainFrame = new CMDIFrameWnd;
        mainFrame->Create(nullptr, "Host");
        hostApp.m_pMainWnd = mainFrame;
        mainFrame->ShowWindow(SW_SHOW);
        PluginFixture::SetUp();
        Initialize();
        app->Register.AddCondition("N", "Non-aggression");
        // Twenty pacts ending within the threshold, each with a line of conditions under it: far
        // more lines than the window shows.
        for (int i = 0; i < 20; ++i)
            app->Register.AddPact("Nova/Reds", ("Race" + std::to_string(10 + i)).c_str(), 1, 11 + i, i % 2 ? "N" : "");
        app->Settings.ExpThr = 50;
        app->Settings.WarnRect = CRect(0, 0, 400, 200);
        CMapStringToString map = MapOf({{"GameName", "Nova"}, {"RaceName", "Reds"}, {"Turn", "10"}});
        app->OnReportLoaded(map);
        Automation::Instance().RunUntilIdle();
        POSITION pos = app->WarnTemplate->GetFirstDocPosition();
        doc = static_cast<CWarnDoc*>(app->WarnTemplate->GetNextDoc(pos));
        POSITION first = doc->GetFirstViewPosition();
        view = static_cast<CWarnView*>(doc->GetNextView(first));
        view->SetFocus();
        Automation::Instance().RunUntilIdle();
    }
    void TearDown() override
    {
        app.reset();
        Automation::Instance().Reset();
        hostApp.m_pMainWnd = nullptr;
        PluginFixture::TearDown();
    }

    void Press(int key)
    {
        Automation::Instance().Key(key);
        Automation::Instance().RunUntilIdle();
    }
    int LineCount() const { return int(doc->m_lines.GetSize()); }
    // Where line i starts in the text, in characters: each line ends with '\n', and the code
    // page has one character a byte.
    int StartOf(int line) const
    {
        int offset = 0;
        for (int i = 0; i < line; ++i)
            offset += doc->m_lines[i].GetLength() + 1;
        return offset;
    }
    // The line whose start the caret is at.
    int ReadingLine() const
    {
        const int caret = access::CaretOf(access::Node::Of(view->GetSafeHwnd()));
        for (int line = 0; line < LineCount(); ++line)
            if (StartOf(line) == caret)
                return line;
        ADD_FAILURE() << "the caret " << caret << " is at no line's start";
        return -1;
    }
    // Each line's band as the view lays it out: a line of text with a pixel of room under it,
    // and a pixel above each pact line; a band reaches down to the next line's top, the last
    // one to the bottom.
    int TopOf(int line) const
    {
        CClientDC dc(view);
        const int height = dc.GetTextExtent("Pact").cy + 2;
        int top = 0;
        for (int i = 0; i < LineCount() && i <= line; ++i) {
            const CString& text = doc->m_lines[i];
            top += !text.IsEmpty() && text[0] != ' ' ? 1 : 0;
            if (i < line)
                top += height;
        }
        return top;
    }
    std::pair<int, int> BandOf(int line) const { return {TopOf(line), TopOf(line + 1)}; }
    void ExpectLineInSight(int line)
    {
        CRect client;
        view->GetClientRect(&client);
        const int at = view->GetScrollPosition().y;
        const auto [top, bottom] = BandOf(line);
        EXPECT_GE(top, at) << "line " << line;
        EXPECT_LE(bottom, at + client.Height()) << "line " << line;
    }

    CMDIFrameWnd* mainFrame = nullptr;
    CWarnDoc* doc = nullptr;
    CWarnView* view = nullptr;
};

// The window is a read-only text of all its lines, the caret on the first.
TEST_F(WarnViewReading, TheLinesAreReadAsATextWithTheCaretOnTheFirst)
{
    ASSERT_GT(LineCount(), 30);
    const access::Node node = access::Node::Of(view->GetSafeHwnd());
    EXPECT_EQ(access::RoleOf(node), access::Role::Text);
    std::string lines;
    for (const CString& line : doc->m_lines)
        lines += line.str() + "\n";
    EXPECT_EQ(access::CodePageTextOf(node), lines);
    EXPECT_EQ(access::CaretOf(node), 0);
    EXPECT_EQ(ReadingLine(), 0);
}

// The keys move the reading line, never past the first or the last line, and the window scrolls
// just enough to keep it in sight.
TEST_F(WarnViewReading, KeysMoveTheReadingLineAndKeepItInSight)
{
    const int last = LineCount() - 1;
    CRect client;
    view->GetClientRect(&client);
    const int shown = client.Height() / (BandOf(1).second - BandOf(1).first);
    ASSERT_LT(shown + 2, last) << "the window shows only part of the lines";
    struct Case {
        const char* name;
        std::vector<int> keys;
        int line;  // -1: the last line
    };
    const Case cases[] = {
        {"Down", {VK_DOWN}, 1},
        {"Down, Down, Up", {VK_DOWN, VK_DOWN, VK_UP}, 1},
        {"Up on the first line", {VK_UP}, 0},
        {"End", {VK_END}, -1},
        {"Down on the last line", {VK_END, VK_DOWN}, -1},
        {"End, Up", {VK_END, VK_UP}, -2},
        {"End, Home", {VK_END, VK_HOME}, 0},
        {"Page Down, Page Up", {VK_NEXT, VK_PRIOR}, 0},
        {"Page Up on the first line", {VK_PRIOR}, 0},
        {"Page Down on the last line", {VK_END, VK_NEXT}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(VK_HOME);
        for (const int key : c.keys)
            Press(key);
        const int expected = c.line < 0 ? last + 1 + c.line : c.line;
        EXPECT_EQ(ReadingLine(), expected);
        ExpectLineInSight(expected);
    }
    // Down past the lines in sight scrolls by as little as it takes: the line lands at the bottom.
    Press(VK_HOME);
    EXPECT_LE(view->GetScrollPosition().y, TopOf(0));
    for (int i = 0; i < shown + 2; ++i)
        Press(VK_DOWN);
    ExpectLineInSight(shown + 2);
    EXPECT_EQ(view->GetScrollPosition().y, BandOf(shown + 2).second - client.Height());
    // Up then brings the lines back as they are reached: the line lands at the top.
    Press(VK_END);
    for (int i = 0; i < shown + 2; ++i)
        Press(VK_UP);
    EXPECT_EQ(view->GetScrollPosition().y, BandOf(last - shown - 2).first);
    // A page is about the lines the window shows.
    Press(VK_HOME);
    Press(VK_NEXT);
    EXPECT_GE(ReadingLine(), shown - 2);
    EXPECT_LE(ReadingLine(), shown + 2);
    ExpectLineInSight(ReadingLine());
}

// A reader follows the reading line as the text's caret moving.
TEST_F(WarnViewReading, AMoveOfTheReadingLineIsToldAsTheCaretMoving)
{
    access::EventTracker tracker;
    tracker.CatchUp();
    Press(VK_DOWN);
    Press(VK_DOWN);
    std::vector<std::string> lines;
    for (const access::AccessEvent& event : tracker.CatchUp())
        lines.push_back(access::Describe(event));
    const std::string caret = "caret text '' " + std::to_string(StartOf(2));
    EXPECT_NE(std::find(lines.begin(), lines.end(), caret), lines.end()) << testing::PrintToString(lines);
}

} // namespace
