// One header sort of a sheet of 1,000,000 rows of which 3,000, scattered, hold a value in A and
// D, a height, a tag and a style of their own, as a click in a column's header sorts it:
// recorded for undo, then undone and done again. The counters give how far the resident set
// rose above what the sheet held before, in MiB, at the peak of each step and after it: the
// sort's, its undo's and its redo's cost follows the rows that hold something, not the sheet's
// height. Each iteration starts from the unsorted sheet (the last undo brings it back).

#include "../bench_actor.h"
#include "../resident_memory.h"
#include "spread_style_support.h"

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/widgets/base_widget.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <set>

namespace {

using namespace jex;
using namespace jex::objects::spread;

constexpr std::int64_t kTallRows = 1000000;
constexpr std::int64_t kHeldRows = 3000;
constexpr std::int64_t kTallColumns = 8;

struct TallSheet {
    // A window actor's context, whose class libraries make the style objects.
    TallSheet() : world(false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")}, base.get()) {
        sheet.setMaxRows(kTallRows);
        sheet.setMaxColumns(kTallColumns);
        const SpreadStyleObject::CStrongRef style =
            test::heldStyle(world.context(), [](SpreadStyle& s) { s.setHorizontalAlignment(2); });
        for (std::int64_t k = 0; k < kHeldRows; ++k) {
            const std::int64_t r = (k * 7919 + 13) % kTallRows;
            sheet.cell(r, 0)->setValue(Primitive::Integer(kHeldRows - k));
            sheet.cell(r, 3)->setValue(Primitive::String(string_t(QStringLiteral("row %1").arg(r))));
            SpreadLine& line = *sheet.editRow(r);
            line.setSize(30 + k % 11);
            line.setTag(Primitive::Integer(r));
            line.setStyle(style);
        }
    }

    static TallSheet& get() {
        static TallSheet* made = new TallSheet;
        return *made;
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world;
    SpreadSheet sheet;
};

void BM_SpreadHeaderSortOfAMillionRows(benchmark::State& state) {
    SpreadSheet& sheet = TallSheet::get().sheet;
    const SpreadSheet::SortKeys byA = {{0, constants::SORTORDER_ASCENDING}};
    double sortPeak = 0, sortAfter = 0, undoPeak = 0, redoPeak = 0, redoAfter = 0;
    for (auto _ : state) {
        std::set<SpreadIndex> changed;
        const std::int64_t before = bench::readResidentMemory().rssKb;
        const auto after = [before] { return double(bench::readResidentMemory().rssKb - before) / 1024.0; };
        {
            const bench::PeakGrowth peak;
            sheet.sort(SpreadRange(), constants::SORTBY_ROW, byA, UNDOPUSH_RECORD);
            sortPeak = peak.mib();
        }
        sortAfter = after();
        {
            const bench::PeakGrowth peak;
            sheet.undoBuffer().undo(sheet, changed);
            undoPeak = peak.mib();
        }
        {
            const bench::PeakGrowth peak;
            sheet.undoBuffer().redo(sheet, changed);
            redoPeak = peak.mib();
        }
        redoAfter = after();
        state.PauseTiming();
        sheet.undoBuffer().undo(sheet, changed);
        sheet.undoBuffer().clear();
        state.ResumeTiming();
    }
    state.counters["sortPeakMiB"] = sortPeak;
    state.counters["sortAfterMiB"] = sortAfter;
    state.counters["undoPeakMiB"] = undoPeak;
    state.counters["redoPeakMiB"] = redoPeak;
    state.counters["redoAfterMiB"] = redoAfter;
    state.counters["residentMiB"] = double(bench::readResidentMemory().rssKb) / 1024.0;
    state.SetItemsProcessed(state.iterations() * kTallRows);
}
BENCHMARK(BM_SpreadHeaderSortOfAMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
