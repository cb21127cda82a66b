// Costs of the grid control and of the projection grid built on it.
//
// The grid figures are taken on a table of 1,000,001 rows x 14 columns with one fixed row and
// column, shown in an 800 x 600 window, every cell holding a number like "1234.56":
// - a full paint with the table scrolled to its last row against the same paint at its first
//   row (the ratio should stay near 1: painting follows the visible cells only);
// - the pixels the paint after one line scroll writes, against the band the scroll uncovered;
// - a full paint of the grid against the graphics layer's own scene of 600 cells, timed in the
//   same run;
// - a full paint of an 800 x 600 grid at twice the scale against the same at scale one;
// - a pointer move over the table scrolled to its end against the same move at its start;
// - SetRows(1000001) on a 14-column grid, and the memory a cell takes at 100,000 x 14;
// - assistive technology's answers about cells anywhere in the table, and the memory they take.
//
// The projection figures: a recomputation from a row on 50 turns, and on a projection of 9,999
// turns shown in its window one typed addition against a block of 300 dropped at once (the
// block should cost about what the one typed addition costs).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "../ExampleProjection.h"
#include "../gdi/PaintScene.h"
#include "grid/GridCtrl.h"
#include "grid/GridItem.h"
#include "growthmark/ProjectionGrid.h"
#include "platform/access/AccessModel.h"
#include "platform/gdi/DeviceScale.h"
#include "platform/win/OleData.h"
#include "platform/win/Pump.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::DeviceScale;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kBigRows = 1000001;
constexpr int kColumns = 14;

class Host : public CWnd {
public:
    Host() { CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr); }
};

// The large table, built once for every benchmark that needs it. The cells share a thousand
// texts, as copies of one string share its characters.
struct BigTable {
    Host host;
    CGridCtrl grid{kBigRows, kColumns, 1, 1};

    BigTable()
    {
        grid.Create(CRect(0, 0, 800, 600), &host, 100, WS_CHILD | WS_VISIBLE);
        grid.SetFocus();
        std::vector<CString> texts;
        for (int i = 0; i < 1000; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%.2f", 1000 + (i * 7919 % 900000) / 100.0);
            texts.emplace_back(text);
        }
        for (int row = 0; row < kBigRows; ++row)
            for (int col = 0; col < kColumns; ++col)
                grid.SetCellText(row, col, texts[std::size_t(row * kColumns + col) % texts.size()]);
        platform::RunUntilIdle();
    }

    void Scroll(UINT code) { grid.SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0); }
    double FullPaint()
    {
        grid.Invalidate();
        const Clock::time_point start = Clock::now();
        grid.UpdateWindow();
        return millisecondsSince(start);
    }
};

BigTable& big()
{
    static auto* table = new BigTable;
    return *table;
}

// The memory the process holds in its pages, as the system counts it: whatever allocates it, the
// heap's free lists or blocks mapped apart.
std::size_t residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE));
}

// Bytes per cell that a grid of 100,000 rows and 14 columns adds to the process's resident
// memory; the target is at most 64. It runs first, before any other table is built.
void MemoryPerCell(benchmark::State& state)
{
    constexpr int rows = 100000;
    double perCell = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = residentBytes();
        auto grid = std::make_unique<CGridCtrl>(rows, kColumns, 1, 1);
        const std::size_t after = residentBytes();
        perCell = double(after - before) / (double(rows) * kColumns);
        benchmark::DoNotOptimize(grid->CellText(rows - 1, kColumns - 1));
    }
    state.counters["bytes_per_cell"] = perCell;
}
BENCHMARK(MemoryPerCell)->Iterations(1)->Unit(benchmark::kMillisecond);

void FullPaintAtLastRowAgainstFirst(benchmark::State& state)
{
    BigTable& table = big();
    double first = 0, last = 0;
    for (auto _ : state) {
        table.Scroll(SB_TOP);
        first += table.FullPaint();
        table.Scroll(SB_BOTTOM);
        last += table.FullPaint();
    }
    const double n = double(state.iterations());
    state.counters["first_row_ms"] = first / n;
    state.counters["last_row_ms"] = last / n;
    state.counters["ratio"] = last / first;
}
BENCHMARK(FullPaintAtLastRowAgainstFirst)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void PaintAfterLineDown(benchmark::State& state)
{
    BigTable& table = big();
    table.Scroll(SB_TOP);
    platform::RunUntilIdle();
    double written = 0, uncovered = 0;
    for (auto _ : state) {
        const int firstRow = table.grid.FirstScrolledCell().row;
        table.Scroll(SB_LINEDOWN);
        CRect update, client;
        table.grid.GetUpdateRect(&update);
        table.grid.GetClientRect(&client);
        written += double(update.Width()) * update.Height();
        uncovered += double(client.Width()) * table.grid.RowHeightOf(firstRow);
        table.grid.UpdateWindow();
    }
    state.counters["written_per_uncovered"] = written / uncovered;
}
BENCHMARK(PaintAfterLineDown)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A full paint of the grid, warm, against the graphics layer's scene, alternating.
void FullPaintAgainstGraphicsScene(benchmark::State& state)
{
    BigTable& table = big();
    table.Scroll(SB_TOP);
    bench::PaintScene scene;
    scene.Paint();
    table.FullPaint();
    double gridTime = 0, sceneTime = 0;
    for (auto _ : state) {
        gridTime += table.FullPaint();
        const Clock::time_point start = Clock::now();
        scene.Paint();
        benchmark::ClobberMemory();
        sceneTime += millisecondsSince(start);
    }
    const double n = double(state.iterations());
    state.counters["grid_ms"] = gridTime / n;
    state.counters["scene_ms"] = sceneTime / n;
    state.counters["ratio"] = gridTime / sceneTime;
}
BENCHMARK(FullPaintAgainstGraphicsScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A table of 2,001 rows in an 800 x 600 window on a screen of the given scale.
struct ScaledTable {
    DeviceScale scale;
    std::unique_ptr<Host> host;
    std::unique_ptr<CGridCtrl> grid;

    explicit ScaledTable(DeviceScale at) : scale(at)
    {
        DeviceScale::SetScreen(scale);
        host = std::make_unique<Host>();
        grid = std::make_unique<CGridCtrl>(2001, kColumns, 1, 1);
        grid->Create(CRect(0, 0, 800, 600), host.get(), 100, WS_CHILD | WS_VISIBLE);
        for (int row = 0; row < 2001; ++row)
            for (int col = 0; col < kColumns; ++col) {
                char text[16];
                std::snprintf(text, sizeof text, "%.2f", 1000 + ((row * kColumns + col) * 7919 % 900000) / 100.0);
                grid->SetCellText(row, col, text);
            }
        platform::RunUntilIdle();
        DeviceScale::SetScreen(DeviceScale());
    }
    double FullPaint()
    {
        grid->Invalidate();
        const Clock::time_point start = Clock::now();
        grid->UpdateWindow();
        return millisecondsSince(start);
    }
};

// A full paint of the 800 x 600 grid at twice the scale (four times the pixels) against the same
// paint at scale one, alternating; the target is a ratio of at most 4.5.
void FullPaintAtTwiceTheScale(benchmark::State& state)
{
    ScaledTable plain{DeviceScale()};
    ScaledTable twice(DeviceScale::FromQuarters(8));
    plain.FullPaint();
    twice.FullPaint();
    double plainTime = 0, twiceTime = 0;
    for (auto _ : state) {
        plainTime += plain.FullPaint();
        twiceTime += twice.FullPaint();
    }
    const double n = double(state.iterations());
    state.counters["scale1_ms"] = plainTime / n;
    state.counters["scale2_ms"] = twiceTime / n;
    state.counters["ratio"] = twiceTime / plainTime;
}
BENCHMARK(FullPaintAtTwiceTheScale)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Moves over cells of the middle of the window, as a hand does, at one scroll position.
double PointerMoves(BigTable& table, int moves)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < moves; ++i) {
        const int x = 100 + (i * 37) % 600, y = 100 + (i * 53) % 400;
        table.grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    return millisecondsSince(start) / moves;
}

void PointerMoveAtEndAgainstStart(benchmark::State& state)
{
    BigTable& table = big();
    constexpr int moves = 200;
    double start = 0, end = 0;
    for (auto _ : state) {
        table.Scroll(SB_TOP);
        start += PointerMoves(table, moves);
        table.Scroll(SB_BOTTOM);
        end += PointerMoves(table, moves);
    }
    const double n = double(state.iterations());
    state.counters["start_us"] = 1000 * start / n;
    state.counters["end_us"] = 1000 * end / n;
    state.counters["ratio"] = end / start;
}
BENCHMARK(PointerMoveAtEndAgainstStart)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Assistive technology reading cells of the big table: each answer (the cell's node from its
// table coordinates, its role, name, states, extents and index) in under a millisecond wherever
// the cell lies, and the process's resident memory not growing as cells all over the 1,000,001
// rows are answered: no object is kept per cell.
void AccessibleCellsOfTheBigTable(benchmark::State& state)
{
    using namespace platform::access;
    BigTable& table = big();
    const HWND hwnd = table.grid.m_hWnd;
    unsigned seed = 12345;
    auto nextRow = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int(seed % unsigned(kBigRows - 1));
    };
    auto answer = [&](int row, int col) {
        const std::optional<Node> cell = TableCellNode(hwnd, row, col);
        benchmark::DoNotOptimize(RoleOf(*cell));
        benchmark::DoNotOptimize(NameOf(*cell));
        benchmark::DoNotOptimize(StatesOf(*cell));
        benchmark::DoNotOptimize(ExtentsOf(*cell));
        benchmark::DoNotOptimize(IndexInParent(*cell));
    };
    answer(0, 0);
    // The times are written into memory taken before the resident size is read.
    std::vector<double> times(std::size_t(state.max_iterations), 0.0);
    std::size_t count = 0;
    malloc_trim(0);
    const std::size_t before = residentBytes();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        answer(nextRow(), int(seed % unsigned(kColumns - 1)));
        times[count++] = millisecondsSince(start);
    }
    times.resize(count);
    malloc_trim(0);
    // The slowest answers on a shared machine include the times the process was not running;
    // the 99.9th percentile shows what an answer costs.
    std::sort(times.begin(), times.end());
    state.counters["p999_ms"] = times.empty() ? 0 : times[times.size() * 999 / 1000];
    state.counters["slowest_ms"] = times.empty() ? 0 : times.back();
    state.counters["resident_growth_bytes"] = double(residentBytes()) - double(before);
}
BENCHMARK(AccessibleCellsOfTheBigTable)->Unit(benchmark::kMicrosecond)->Iterations(100000);

void SetRowsOnFourteenColumns(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<CGridCtrl>(0, kColumns);
        state.ResumeTiming();
        grid->SetRows(kBigRows);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(SetRowsOnFourteenColumns)->Unit(benchmark::kMillisecond)->Iterations(3);


std::unique_ptr<CProjectionGrid> projection(int turns)
{
    auto grid = std::make_unique<CProjectionGrid>();
    bench::SeedExamplePlanet(grid->Seed(), turns);
    grid->BuildProjection();
    return grid;
}

// A recomputation of the projection from a table row on, on a projection of 50 turns: the cost
// follows the rows recomputed.
void RecalculateFrom(benchmark::State& state)
{
    const auto grid = projection(50);
    const int first = int(state.range(0));
    for (auto _ : state) {
        grid->Recalculate(first);
        benchmark::DoNotOptimize(grid->CellText(50, 11));
    }
    state.counters["rows"] = double(50 - std::max(first, 1) + 1);
}
BENCHMARK(RecalculateFrom)->Arg(50)->Arg(25)->Arg(1);

constexpr int kLongProjection = 9999;

struct ShownProjection {
    bench::ProjectionParent host;
    std::unique_ptr<CProjectionGrid> grid = std::make_unique<CProjectionGrid>();

    ShownProjection()
    {
        host.CreateEx(0, nullptr, "projection", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr);
        bench::SeedExamplePlanet(grid->Seed(), kLongProjection);
        host.grid = grid.get();
        grid->Create(CRect(0, 0, 900, 600), &host, 100, WS_CHILD | WS_VISIBLE);
        grid->SetEditingOn(TRUE);
        grid->BuildProjection();
        platform::RunUntilIdle();
    }
};

// One addition typed into the second turn: every later turn is computed anew.
void TypedAdditionOnLongProjection(benchmark::State& state)
{
    ShownProjection shown;
    int round = 0;
    for (auto _ : state)
        shown.grid->EditFinished(2, 1, ++round % 2 ? "5" : "7");
    state.counters["turns"] = kLongProjection;
}
BENCHMARK(TypedAdditionOnLongProjection)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 300 additions, 100 turns of three columns from the second turn on, dropped at once.
void DroppedBlockOnLongProjection(benchmark::State& state)
{
    ShownProjection shown;
    std::string texts[2];
    for (int set = 0; set < 2; ++set)
        for (int row = 0; row < 100; ++row)
            texts[set] += std::to_string(row + set) + "\t" + std::to_string(2 * row + set) + "\t" +
                          std::to_string(3 * row + set) + "\n";
    int round = 0;
    for (auto _ : state) {
        COleDataObject data;
        data.Attach(platform::DataStore::OfText(texts[++round % 2]));
        shown.grid->PasteClipData(CCellRef(2, 1), &data);
    }
    state.counters["cells"] = 300;
    state.counters["turns"] = kLongProjection;
}
BENCHMARK(DroppedBlockOnLongProjection)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
