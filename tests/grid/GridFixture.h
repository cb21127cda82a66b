// A grid in a window for the tests that paint it or drive it through the input queue: one fixed
// row and column, cells of known sizes (row r starts at y = 20 r and column c at x = 60 c while
// nothing is scrolled), no border, so that window and client pixels coincide. The host window
// keeps what the grid tells it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"
#include "platform/automation/Automation.h"
#include "platform/gdi/Png.h"
#include "platform/win/Compose.h"
#include "platform/win/Pump.h"
#include "platform/win/WindowSystem.h"

namespace gridtest {

constexpr int kRowHeight = 20;
constexpr int kColumnWidth = 60;

class Host : public CWnd {
public:
    struct Note {
        UINT code;
        int row, col;
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> notes;
    int commands = 0;

    Host() { CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const auto* note = reinterpret_cast<const GridNotify*>(lParam);
            notes.push_back({note->hdr.code, note->row, note->col});
            return 0;
        }
        if (message == WM_COMMAND) {
            ++commands;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Keeps the vertical scroll requests it is sent and the edits it finishes.
class RecordingGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    std::vector<UINT> verticalRequests;
    std::vector<std::string> finishedEdits;

    void EditFinished(int row, int col, LPCTSTR text) override
    {
        finishedEdits.push_back(std::to_string(row) + "," + std::to_string(col) + "=" + text);
        CGridCtrl::EditFinished(row, col, text);
    }

protected:
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override
    {
        verticalRequests.push_back(code);
        CGridCtrl::OnVScroll(code, pos, bar);
    }
};

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ResetWindowSystem();
        host = std::make_unique<Host>();
    }
    void TearDown() override
    {
        grid.reset();
        host.reset();
        platform::ResetWindowSystem();
    }

    void Make(int rows, int cols, CSize size = CSize(300, 200))
    {
        grid = std::make_unique<RecordingGrid>(rows, cols, 1, 1);
        ASSERT_TRUE(grid->Create(CRect(CPoint(0, 0), size), host.get(), 100, WS_CHILD | WS_VISIBLE));
        for (int row = 0; row < rows; ++row) {
            grid->ResizeRow(row, kRowHeight);
            for (int col = 0; col < cols; ++col)
                grid->SetCellText(row, col, (std::to_string(row) + "," + std::to_string(col)).c_str());
        }
        for (int col = 0; col < cols; ++col)
            grid->ResizeColumn(col, kColumnWidth);
        grid->Invalidate();
        platform::RunUntilIdle();
        host->notes.clear();
        host->commands = 0;
    }

    platform::Automation& Input() { return platform::Automation::Instance(); }
    // A client point of the grid on the screen.
    CPoint At(int x, int y) const { return platform::Automation::ToScreen(grid->m_hWnd, CPoint(x, y)); }
    // The middle of a cell on the screen.
    CPoint Middle(int row, int col) const
    {
        CRect rect;
        EXPECT_TRUE(grid->CellBounds(row, col, &rect));
        return At((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    void Run() { platform::RunUntilIdle(); }

    platform::Surface Picture()
    {
        Run();
        return platform::ComposeWindow(grid->m_hWnd);
    }
    // The same grid painted anew from nothing: what any sequence of changes must leave on screen.
    platform::Surface FreshPicture()
    {
        grid->Invalidate();
        return Picture();
    }
    static COLORREF PixelOf(const platform::Surface& s, int x, int y)
    {
        const uint32_t p = s.Row(y)[x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Where two pictures of the grid differ, as "x,y: colour != colour" for the first few pixels;
    // empty when they are the same.
    static std::string Differences(const platform::Surface& a, const platform::Surface& b)
    {
        if (a.width != b.width || a.height != b.height)
            return "the pictures differ in size";
        std::string found;
        int count = 0;
        char line[64];
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (PixelOf(a, x, y) != PixelOf(b, x, y) && ++count <= 8) {
                    std::snprintf(line, sizeof line, "%d,%d: %06X != %06X; ", x, y, unsigned(PixelOf(a, x, y)),
                                  unsigned(PixelOf(b, x, y)));
                    found += line;
                }
        return count ? std::to_string(count) + " pixels differ: " + found : std::string();
    }
    // Pixels of a colour inside a rectangle.
    static int Count(const platform::Surface& s, const CRect& r, COLORREF colour)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += PixelOf(s, x, y) == colour;
        return n;
    }
    // Writes a picture of the grid into the folder GRID_SCREENSHOTS names, when it is set.
    void Save(const char* name)
    {
        if (const char* dir = std::getenv("GRID_SCREENSHOTS"))
            platform::WritePng(Picture(), (std::string(dir) + "/" + name + ".png").c_str());
    }
    // The open in-place editor, if any.
    CWnd* Editor() const { return CWnd::FromHandle(platform::Automation::FindControl(kCellEditorId, grid->m_hWnd)); }

    std::unique_ptr<Host> host;
    std::unique_ptr<RecordingGrid> grid;
};

} // namespace gridtest
