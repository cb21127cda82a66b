/*
 * Tests drive windows through the Automation instance (clicks, drags, queued actions, text and
 * focus on controls, message box answers, system colour and wheel settings, screenshots, window
 * lookups) and then check what the windows received or what the log says. Filler, Button and
 * Dialog are Recorder windows that give a screenshot known colours and give a modal loop something
 * to end it. Actions queued before a modal loop or RunUntilIdle run only when that loop reaches
 * them. A loop whose queued input runs out ends as RanDry rather than waiting.
 */
#include "tests/platform/win/WindowTestSupport.h"

#include <filesystem>

#include "platform/automation/Automation.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/SysColors.h"

using namespace wintest;
using platform::Automation;

namespace {

// Fills its client area with one colour.
class Filler : public Recorder {
public:
    // The colour is kept so that every later paint fills the whole client area with it; only a
    // child window covers it.
    explicit Filler(COLORREF colour) : Recorder("filler"), m_colour(colour) {}

protected:
    void OnPaint() override
    {
        // CPaintDC begins and ends the paint, which validates the area; without it the window
        // would keep getting WM_PAINT.
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, m_colour);
    }
    COLORREF m_colour;
};

class AutomationTest : public WindowSystemTest {
protected:
    // Each test uses the one instance that Instance returns, through this reference.
    Automation& auto_ = Automation::Instance();
};

TEST_F(AutomationTest, ScreenshotComposesAParentWithItsOverlappingChildrenInZOrder)
{
    Filler parent(RGB(200, 0, 0)), lower(RGB(0, 0, 200)), upper(RGB(0, 160, 0));
    MakeTop(parent, CRect(50, 50, 250, 170), WS_POPUP | WS_VISIBLE | WS_BORDER);
    MakeChild(lower, parent, CRect(20, 20, 120, 80), 1);
    // Upper runs to x 260 inside a parent 200 pixels wide, so its right part must be clipped at
    // the parent's client edge.
    MakeChild(upper, parent, CRect(100, 60, 260, 140), 2); // overlaps lower, sticks out of the parent
    // Pending messages, the paints among them, run here, before the capture reads the windows.
    auto_.RunUntilIdle();

    const std::string path = (std::filesystem::temp_directory_path() / "automation_screenshot.png").string();
    // The picture is the parent's whole window, border included: 250 - 50 = 200 wide and 170 - 50
    // = 120 high. Pixel (199, 100) is therefore the border, black, even though the upper child
    // reaches that far.
    ASSERT_TRUE(auto_.Screenshot(parent, path));
    platform::Surface picture;
    ASSERT_TRUE(platform::ReadPng(path.c_str(), picture));
    ASSERT_EQ(picture.width, 200);
    ASSERT_EQ(picture.height, 120);
    struct Case {
        int x, y;
        COLORREF expected;
        const char* what;
    } cases[] = {
        {0, 0, RGB(0, 0, 0), "border"},          {10, 10, RGB(200, 0, 0), "parent"},
        {30, 30, RGB(0, 0, 200), "lower child"}, {110, 70, RGB(0, 160, 0), "upper child over the lower"},
        {150, 110, RGB(0, 160, 0), "upper child"}, {199, 100, RGB(0, 0, 0), "child clipped at the parent's client edge"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelAt(picture, c.x, c.y), c.expected) << c.what;
    EXPECT_TRUE(auto_.LogContains("screenshot of"));
}

// A dialog-like window whose modal loop runs until its OK child is clicked.
class Button : public Recorder {
public:
    Button() : Recorder("ok") {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A mouse-up and BM_CLICK both post the same IDOK command to the parent, so a click at a
        // point and a click by id end the loop alike.
        if (message == WM_LBUTTONUP || message == BM_CLICK)
            GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
        return Recorder::WindowProc(message, wParam, lParam);
    }
};

class Dialog : public Recorder {
public:
    Dialog() : Recorder("dialog") {}
    int result = 0;
    platform::LoopEnd Run()
    {
        MakeTop(*this, CRect(300, 300, 500, 400), WS_POPUP | WS_VISIBLE | WS_CAPTION);
        MakeChild(ok, *this, CRect(10, 10, 80, 40), IDOK);
        // The loop ends once result is nonzero, which only OnCommand sets; the quoted label is the
        // name the log uses for this loop.
        const auto end = platform::RunModalLoop([&] { return result != 0; }, "dialog 'Sign treaty'");
        // Any end other than Ended counts as a cancel, so result is never left at zero. The window
        // is destroyed either way.
        if (end != platform::LoopEnd::Ended)
            result = IDCANCEL;
        DestroyWindow();
        return end;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // The low word is the command id (IDOK from the button), and storing it ends the modal
        // loop.
        result = LOWORD(wParam);
        return TRUE;
    }
    Button ok;
};

TEST_F(AutomationTest, ModalLoopTakesItsInputFromTheQueueAndEndsItselfWhenItRunsDry)
{
    Dialog clicked;
    // The point falls inside the OK child, so the button gets the click through the queue once Run
    // starts the loop.
    auto_.Click(CPoint(300 + 3 + 20, 300 + 3 + 18 + 20));
    EXPECT_EQ(clicked.Run(), platform::LoopEnd::Ended);
    EXPECT_EQ(clicked.result, IDOK);

    Dialog byId;
    auto_.ClickButton(IDOK);
    EXPECT_EQ(byId.Run(), platform::LoopEnd::Ended);
    EXPECT_EQ(byId.result, IDOK);
    EXPECT_TRUE(auto_.LogContains("action: click button 1"));

    // Nothing is queued for this dialog, so its loop runs dry, returns RanDry and takes IDCANCEL.
    Dialog abandoned;
    EXPECT_EQ(abandoned.Run(), platform::LoopEnd::RanDry);
    EXPECT_EQ(abandoned.result, IDCANCEL);
    EXPECT_TRUE(auto_.LogContains("dialog 'Sign treaty': input ran dry, cancelled"));
}

TEST_F(AutomationTest, ControlActionsFindTheirControlWhenReached)
{
    Recorder dialog("dialog"), edit("edit");
    // The dialog and its edit exist only once this action runs. The control actions queued after
    // it look up 8003 when they are reached, so they find it.
    auto_.Queue("open the dialog", [&] {
        MakeTop(dialog, CRect(0, 0, 200, 100));
        MakeChild(edit, dialog, CRect(0, 0, 100, 20), 8003);
    });
    auto_.SetControlText(8003, "12");
    auto_.FocusControl(8003);
    auto_.SetControlText(9999, "lost");
    std::vector<std::string> misses;
    // The observer is set after queuing but before the queue runs, so it sees the miss for 9999 as
    // the action and its reason.
    auto_.SetMissObserver([&](const std::string& action, const std::string& what) { misses.push_back(action + ": " + what); });
    auto_.RunUntilIdle();
    auto_.SetMissObserver(nullptr);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "12");
    EXPECT_EQ(::GetFocus(), edit.m_hWnd);
    EXPECT_TRUE(auto_.LogContains("no control 9999"));
    EXPECT_EQ(misses, std::vector<std::string>{"set text of control 9999 to 'lost': no control 9999"});
}

TEST_F(AutomationTest, MessageBoxesTakeQueuedAnswersAndOtherwiseTheWayOut)
{
    // Only one answer is queued, and the first box takes it. Each later box has none and gets its
    // way out: IDOK for MB_OK, IDNO for yes/no, IDCANCEL wherever a cancel button exists.
    auto_.QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(::MessageBox(nullptr, "Break the treaty?", "Allyledger", MB_YESNO | MB_ICONQUESTION), IDYES);
    struct Case {
        UINT type;
        int answer;
    } cases[] = {{MB_OK, IDOK}, {MB_YESNO, IDNO}, {MB_YESNOCANCEL, IDCANCEL}, {MB_OKCANCEL, IDCANCEL}};
    for (const Case& c : cases)
        EXPECT_EQ(auto_.AnswerMessageBox("Select planet,pls.", "Growthmark", c.type), c.answer);
    EXPECT_TRUE(auto_.LogContains("message box 'Allyledger': Break the treaty? -> IDYES"));
    EXPECT_TRUE(auto_.LogContains("message box 'Growthmark': Select planet,pls. -> no answer queued, IDOK"));
}

TEST_F(AutomationTest, ClicksOnAScrollBarSendScrollRequests)
{
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 200, 216), WS_POPUP | WS_VISIBLE);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 399;
    info.nPage = 100;
    w.SetScrollInfo(SB_VERT, &info);
    std::vector<std::pair<UINT, int>> requests;
    // Each scroll request is recorded as its code and position. Track requests take nTrackPos; the
    // rest take the high word. On SB_THUMBPOSITION the handler moves the bar, which is why the
    // position ends at 100.
    w.onMessage = [&](UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_VSCROLL)
            return std::nullopt;
        SCROLLINFO track;
        w.GetScrollInfo(SB_VERT, &track, SIF_TRACKPOS);
        requests.emplace_back(LOWORD(wParam), LOWORD(wParam) == SB_THUMBTRACK ? track.nTrackPos : HIWORD(wParam));
        if (LOWORD(wParam) == SB_THUMBPOSITION)
            w.SetScrollPos(SB_VERT, HIWORD(wParam));
        return 0;
    };
    using platform::ScrollPart;
    auto_.Click(Automation::ScrollBarPoint(w, SB_VERT, ScrollPart::LineDown));
    auto_.Click(Automation::ScrollBarPoint(w, SB_VERT, ScrollPart::PageDown));
    const CPoint thumb = Automation::ScrollBarPoint(w, SB_VERT, ScrollPart::Thumb);
    // Dragging the thumb down by its own height gives two track requests, at 50 and at 100, then a
    // thumb position on release.
    auto_.Drag(thumb, thumb + CSize(0, 46), 0, 2);
    auto_.RunUntilIdle();
    // The track is 216 - 32 = 184 pixels and the thumb 46, so 46 pixels are 100 positions.
    EXPECT_EQ(requests, (std::vector<std::pair<UINT, int>>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0},
                                                           {SB_ENDSCROLL, 0}, {SB_THUMBTRACK, 50}, {SB_THUMBTRACK, 100},
                                                           {SB_THUMBPOSITION, 100}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(w.GetScrollPos(SB_VERT), 100);
}

TEST_F(AutomationTest, DesktopChangesReachEveryWindow)
{
    Recorder top("top"), child("child"), other("other");
    MakeTop(top, CRect(0, 0, 100, 100));
    MakeChild(child, top, CRect(0, 0, 10, 10), 1);
    MakeTop(other, CRect(0, 0, 100, 100), WS_POPUP);
    // Three windows each get both watched messages, so the two changes below make 6 journal lines,
    // 3 of them WM_SYSCOLORCHANGE.
    TheJournal().Watch({WM_SYSCOLORCHANGE, WM_SETTINGCHANGE});

    auto_.SetSysColor(COLOR_WINDOW, RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
    auto_.SetWheelScrollLines("-1");
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(int(lines), -1);
    EXPECT_EQ(TheJournal().lines.size(), 6u);
    EXPECT_EQ(top.Count(WM_SYSCOLORCHANGE) + child.Count(WM_SYSCOLORCHANGE) + other.Count(WM_SYSCOLORCHANGE), 3);

    // Passing nullopt removes the registry value, and the system then reports 3 lines.
    auto_.SetWheelScrollLines(std::nullopt);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &key), ERROR_SUCCESS);
    char text[128];
    DWORD size = sizeof text;
    EXPECT_EQ(RegQueryValueEx(key, "WheelScrollLines", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
}

TEST_F(AutomationTest, WindowsAreFoundByClassTitleAndId)
{
    Recorder top("top"), child("child");
    MakeTop(top, CRect(0, 0, 100, 100));
    top.SetWindowText("Pact warnings");
    MakeChild(child, top, CRect(0, 0, 10, 10), 100);
    EXPECT_EQ(Automation::FindByTitle("Pact warnings"), top.m_hWnd);
    // With top as the scope the search returns the child of that class, not top itself.
    EXPECT_EQ(Automation::FindByClass(TestClass(), top), child.m_hWnd);
    EXPECT_EQ(Automation::FindControl(100, top), child.m_hWnd);
    EXPECT_EQ(Automation::FindByClass("MFCGridCtrl"), nullptr);
}

} // namespace
