/*
 * Tests the emulated clipboard and the global memory blocks that carry its data. Text is put in
 * with SetClipboardData between OpenClipboard, EmptyClipboard and CloseClipboard, then read back
 * with GetClipboardData and through platform::Clipboard. The tests check that changes need the
 * clipboard open, that a second window cannot open it while one holds it, and how GlobalAlloc,
 * GlobalReAlloc, GlobalLock and GlobalFree treat locked, freed and fixed blocks. The last test
 * attaches an ExchangeDisplay and checks that it is told of each completed change and is asked
 * before each read.
 */
#include "WindowTestSupport.h"

#include <cstring>

#include "platform/win/Clipboard.h"

using namespace wintest;

namespace {

using ClipboardTest = WindowSystemTest;

// Builds a moveable, shareable block sized strlen + 1, so the terminating zero fits; "x" takes 2
// bytes.
HGLOBAL TextBlock(const char* text)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, std::strlen(text) + 1);
    // The lock is undone at once, so the handle is returned with no lock held.
    std::strcpy(static_cast<char*>(GlobalLock(memory)), text);
    GlobalUnlock(memory);
    return memory;
}

TEST_F(ClipboardTest, TextMakesARoundTripThroughTheClipboard)
{
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 10, 10));
    ASSERT_TRUE(OpenClipboard(w));
    ASSERT_TRUE(EmptyClipboard());
    // Tabs, a space between tabs and a newline check that the text comes back byte for byte,
    // neither trimmed nor split.
    HGLOBAL memory = TextBlock("a\t \tc\nd\te\tf");
    EXPECT_EQ(SetClipboardData(CF_TEXT, memory), memory);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    // The window that held the clipboard open while it was filled is reported as its owner.
    EXPECT_EQ(GetClipboardOwner(), w.m_hWnd);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "reading needs the clipboard open";
    // A null window is enough to open the clipboard for reading.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL read = GetClipboardData(CF_TEXT);
    ASSERT_NE(read, nullptr);
    // The 11 characters plus the zero give 12, so the block keeps its exact size.
    EXPECT_EQ(GlobalSize(read), std::strlen("a\t \tc\nd\te\tf") + 1);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(read)), "a\t \tc\nd\te\tf");
    GlobalUnlock(read);
    EXPECT_EQ(GlobalFree(read), read) << "the clipboard's block is not the reader's to free";
    CloseClipboard();
    // platform::Clipboard::Text reads the same contents that the Win32 calls wrote.
    EXPECT_EQ(platform::Clipboard::Instance().Text(), std::optional<std::string>("a\t \tc\nd\te\tf"));
}

TEST_F(ClipboardTest, ChangingTheClipboardNeedsItOpenAndAnotherWindowCannotOpenIt)
{
    Recorder a("a"), b("b");
    MakeTop(a, CRect(0, 0, 10, 10));
    MakeTop(b, CRect(0, 0, 10, 10));
    HGLOBAL memory = TextBlock("x");
    // Neither emptying nor setting data succeeds before a window opens the clipboard.
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, memory), nullptr);
    ASSERT_TRUE(OpenClipboard(a));
    // The clipboard has one holder at a time, so b is refused while a has it open.
    EXPECT_FALSE(OpenClipboard(b));
    EXPECT_EQ(SetClipboardData(CF_TEXT, reinterpret_cast<HGLOBAL>(uintptr_t(0x1234))), nullptr) << "no such block";
    // Destroying the holder closes the clipboard, so a needs no CloseClipboard of its own.
    a.DestroyWindow();
    EXPECT_TRUE(OpenClipboard(b)) << "a destroyed window leaves the clipboard closed";
    CloseClipboard();
    // The clipboard never accepted memory, so the test still has to free it; GlobalFree returns
    // null on success.
    EXPECT_EQ(GlobalFree(memory), nullptr);
}

TEST_F(ClipboardTest, GlobalBlocksGrowShrinkAndRefuseUnknownHandles)
{
    // GHND is moveable and zero-initialised, so the last of the 4096 bytes reads 0.
    HGLOBAL memory = GlobalAlloc(GHND, 4096);
    ASSERT_NE(memory, nullptr);
    char* bytes = static_cast<char*>(GlobalLock(memory));
    EXPECT_EQ(bytes[4095], 0) << "zero-initialised";
    EXPECT_EQ(GlobalReAlloc(memory, 8192, GMEM_MOVEABLE), nullptr) << "a locked block cannot grow";
    // One lock was taken, so this unlock drops the count to zero and GlobalUnlock reports FALSE.
    EXPECT_FALSE(GlobalUnlock(memory));
    // Once unlocked, the moveable block grows to 8192 and then shrinks to 3 while keeping the same
    // handle, and GlobalSize follows the new size.
    EXPECT_EQ(GlobalReAlloc(memory, 8192, GMEM_MOVEABLE), memory);
    EXPECT_EQ(GlobalReAlloc(memory, 3, GMEM_MOVEABLE), memory);
    EXPECT_EQ(GlobalSize(memory), 3u);
    EXPECT_EQ(GlobalFree(memory), nullptr);
    EXPECT_EQ(GlobalLock(memory), nullptr) << "a freed handle names nothing";
    EXPECT_EQ(GlobalSize(memory), 0u);

    // GPTR gives a fixed, zeroed block.
    HGLOBAL fixed = GlobalAlloc(GPTR, 8);
    EXPECT_EQ(GlobalLock(fixed), fixed) << "a fixed block's handle is its address";
    GlobalUnlock(fixed);
    GlobalFree(fixed);
}

} // namespace

// With a display, other programs hear of each change once it is complete, and reading lets the
// display bring another program's text in first; what the display brings in is no change of
// the program's own.
TEST_F(ClipboardTest, ADisplayHearsOfChangesAndIsAskedBeforeReads)
{
    Recorder w("w");
    MakeTop(w, CRect(0, 0, 10, 10));
    ExchangeDisplay display;
    auto& clipboard = platform::Clipboard::Instance();

    // Two changes are expected: SetText, and the empty-and-set of w, each heard only when
    // complete.
    ASSERT_TRUE(clipboard.SetText("ours"));
    ASSERT_TRUE(OpenClipboard(w));
    ASSERT_TRUE(CloseClipboard());
    ASSERT_TRUE(OpenClipboard(w));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(CF_TEXT, TextBlock("two"));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(display.calls, (std::vector<std::string>{"changed", "changed"})) << "an open and close alone changes nothing";

    display.calls.clear();
    // From here each read first runs display.wanted, which replaces the contents from outside
    // through ReplaceFromOutside.
    display.wanted = [&] { clipboard.ReplaceFromOutside(std::string("\xC6\xF3\xEA")); };
    EXPECT_EQ(clipboard.Text(), std::optional<std::string>("\xC6\xF3\xEA"));
    // Contents brought in from outside have no owner window.
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL block = GetClipboardData(CF_TEXT);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "\xC6\xF3\xEA");
    GlobalUnlock(block);
    CloseClipboard();
    // Text and GetClipboardData each asked the display once, and the replacement added no
    // "changed" call.
    EXPECT_EQ(display.calls, (std::vector<std::string>{"wanted 1", "wanted 1"})) << "bringing text in is no change";

    display.wanted = [&] { clipboard.ReplaceFromOutside(std::nullopt); };
    EXPECT_EQ(clipboard.Text(), std::nullopt) << "another program's clipboard without text";

    // Whether text is there: the display's word while another program holds the clipboard,
    // the program's own otherwise.
    ASSERT_TRUE(clipboard.SetText("own"));
    // SetText("own") has just put text in, yet with offers at FALSE CF_TEXT reads as unavailable;
    // setting offers back to nullopt restores the program's own answer.
    display.offers = FALSE;
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    display.offers = std::nullopt;
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
}
