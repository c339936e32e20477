// Sorting 100,000 rows of four columns by two keys (a column of 100 repeating integers
// ascending, then a text column descending) as a user's sort runs: recorded for undo, then the
// key look-up, the stable order and the rewriting of every cell of the range. Each run sorts
// a fresh copy of the same sheet.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <benchmark/benchmark.h>

namespace {

using namespace jex;
using namespace jex::objects::spread;

constexpr std::int64_t kRows = 100000;
constexpr std::int64_t kColumns = 4;

const SpreadSheet& unsortedSheet() {
    static const SpreadSheet* sheet = [] {
        auto* made = new SpreadSheet();
        made->setMaxRows(kRows);
        made->setMaxColumns(kColumns);
        std::uint32_t seed = 12345;
        for (std::int64_t r = 0; r < kRows; ++r) {
            seed = seed * 1664525u + 1013904223u;
            made->cell(r, 0)->setValue(Primitive::Integer(std::int64_t(seed >> 8) % 100));
            made->cell(r, 1)->setValue(Primitive::String(QString::number(seed % 9973)));
            made->cell(r, 2)->setValue(Primitive::Number(double(r) / 3));
            made->cell(r, 3)->setValue(Primitive::Integer(r));
        }
        return made;
    }();
    return *sheet;
}

void BM_SpreadSortRowsByTwoKeys(benchmark::State& state) {
    const SpreadSheet::SortKeys keys = {{0, constants::SORTORDER_ASCENDING}, {1, constants::SORTORDER_DESCENDING}};
    for (auto _ : state) {
        state.PauseTiming();
        SpreadSheet sheet = unsortedSheet();
        state.ResumeTiming();
        sheet.sort(SpreadRange(1, 1, kRows, kColumns), constants::SORTBY_ROW, keys, UNDOPUSH_RECORD);
        benchmark::DoNotOptimize(sheet.cellRef(0, 3));
        state.PauseTiming();
        sheet = SpreadSheet();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SpreadSortRowsByTwoKeys)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
