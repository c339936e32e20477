// The effective style of every cell of a 10,000 x 100 sheet whose rows, columns and every
// seventh cell have styles of their own: cold (the cache emptied first: every cell combines its
// 22 layers), warm over the whole sheet (the cache keeps 100,000 styles, so a walk over a
// million cells still combines most of them), and warm over a block the cache holds. Each case
// reports the heap the styled sheet holds after it (its cells, lines, styles and caches; also as
// bytes per style held by a cell or line) and the process's peak resident set.

#include "../bench_actor.h"
#include "../resident_memory.h"
#include "spread_style_support.h"
#include "../widgets_bench_main.h"

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/widgets/base_widget.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace jex;
using namespace jex::objects::spread;

constexpr std::int64_t kRows = 10000;
constexpr std::int64_t kColumns = 100;

struct StyledSheet {
    StyledSheet() : world(false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")}, base.get()) {
        heapBefore = bench::heapBytesInUse();
        sheet.setMaxRows(kRows);
        sheet.setMaxColumns(kColumns);
        for (std::int64_t r = 0; r < kRows; ++r)
            sheet.editRow(r)->setStyle(held([r](SpreadStyle& s) { s.setHorizontalAlignment(r % 3); }));
        for (std::int64_t c = 0; c < kColumns; ++c) {
            sheet.editColumn(c)->setStyle(held([c](SpreadStyle& s) {
                s.setNumberFormat(c % 2 ? u"0.00" : u"#,##0");
                s.setBottomBorderIndex(1);
            }));
        }
        for (std::int64_t r = 0; r < kRows; ++r) {
            for (std::int64_t c = 0; c < kColumns; ++c) {
                if ((r * kColumns + c) % 7 == 0) {
                    sheet.cell(r, c)->setStyle(held([](SpreadStyle& s) { s.setTopBorderIndex(2); }));
                    ++styledCells;
                }
            }
        }
    }

    void report(benchmark::State& state) const {
        const double heap = bench::heapBytesInUse() - heapBefore;
        state.counters["heapMiB"] = heap / double(1 << 20);
        state.counters["bytesPerStyle"] = heap / double(styledCells + kRows + kColumns);
        state.counters["peakResidentMiB"] = double(bench::readResidentMemory().peakKb) / 1024.0;
    }

    SpreadStyleObject::CStrongRef held(const std::function<void(SpreadStyle&)>& set) {
        return test::heldStyle(world.context(), set);
    }

    std::int64_t walk(std::int64_t rows) const {
        std::int64_t sum = 0;
        for (std::int64_t r = 0; r < rows; ++r) {
            for (std::int64_t c = 0; c < kColumns; ++c)
                sum += sheet.cellStyle(r, c).topBorderIndex;
        }
        return sum;
    }

    static StyledSheet& get() {
        static StyledSheet* instance = new StyledSheet();
        return *instance;
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world;
    SpreadSheet sheet;
    std::int64_t styledCells = 0;
    double heapBefore = 0;
};

void BM_SpreadCellStyleCold(benchmark::State& state) {
    StyledSheet& styled = StyledSheet::get();
    for (auto _ : state) {
        state.PauseTiming();
        styled.sheet.invalidateCellStyleCache(-1, -1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(styled.walk(kRows));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    styled.report(state);
}
BENCHMARK(BM_SpreadCellStyleCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SpreadCellStyleWarmSheet(benchmark::State& state) {
    StyledSheet& styled = StyledSheet::get();
    styled.walk(kRows);
    for (auto _ : state)
        benchmark::DoNotOptimize(styled.walk(kRows));
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    styled.report(state);
}
BENCHMARK(BM_SpreadCellStyleWarmSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000 rows of 100 cells: as many styles as the cache keeps.
void BM_SpreadCellStyleWarmBlock(benchmark::State& state) {
    StyledSheet& styled = StyledSheet::get();
    styled.sheet.invalidateCellStyleCache(-1, -1);
    styled.walk(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(styled.walk(1000));
    state.SetItemsProcessed(state.iterations() * 1000 * kColumns);
    styled.report(state);
}
BENCHMARK(BM_SpreadCellStyleWarmBlock)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
