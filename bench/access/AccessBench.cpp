// What a screen reader's text calls cost on a long edit field, as the accessibility bus answers
// them: GetRangeExtents over 1,000 characters and GetText of the whole text. Each reports its time
// per character answered ("per_char"), which stays the same whatever the text's length: a call
// costs what it answers, not what the field holds.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/access/AccessText.h"
#include "platform/framework/Edit.h"
#include "platform/win/Win.h"

namespace {

using platform::access::Node;

// A field of `length` characters in a window of its own, as long as the program made it.
class LongField {
public:
    explicit LongField(std::size_t length)
    {
        m_frame.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 100, 100, 400, 100, nullptr, nullptr);
        m_edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 390, 34), &m_frame, 1);
        m_edit.LimitText(0);
        std::string text(length, 'x');
        for (std::size_t i = 0; i < length; i += 7)
            text[i] = ' ';
        m_edit.SetWindowText(text.c_str());
    }
    ~LongField() { m_frame.DestroyWindow(); }
    Node Field() const { return Node::Of(m_edit.m_hWnd); }

private:
    CWnd m_frame;
    CEdit m_edit;
};

void PerCharacter(benchmark::State& state, int64_t characters)
{
    state.counters["per_char"] =
        benchmark::Counter(double(characters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// GetRangeExtents(0, 1000) of fields of 10,000 to 1,000,000 characters.
void BM_GetRangeExtents(benchmark::State& state)
{
    const LongField field(std::size_t(state.range(0)));
    const Node node = field.Field();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::access::RangeExtentsOf(node, 0, 1000));
    PerCharacter(state, 1000);
}
BENCHMARK(BM_GetRangeExtents)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// GetText(0, -1) of fields of 1 MB and 10 MB.
void BM_GetText(benchmark::State& state)
{
    const LongField field(std::size_t(state.range(0)));
    const Node node = field.Field();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::access::NodeText(node).Utf8(0, -1));
    PerCharacter(state, state.range(0));
}
BENCHMARK(BM_GetText)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
