// The script methods that walk a range, over a sheet of the worksheet's full size holding
// 3,000 values in scattered rows: Spread.sort of the rows by column 1 over the first 16 and over
// all 16,384 columns, and Spread.copyRange of column 16 or 16,384 onto column 1. The iteration
// fills a fresh sheet (not timed) and times the one call; the counter gives how far the resident
// set rose above what the process held before it, in MiB. What each costs follows the cells the
// range holds, so the two widths cost the same.

#include "../resident_memory.h"
#include "../ui/ui_world.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

using namespace jex;
using bench::UiWorld;

UiWorld& world() {
    static UiWorld* instance = [] {
        auto* made = new UiWorld({string_t(u"jex_ui_spread")});
        made->run(QStringLiteral("Form walks { Spread s { maxRows = 1; maxColumns = 1; } }\n"));
        return made;
    }();
    return *instance;
}

// A fresh sheet of the full size with the values in the column (1-based).
void freshSheet(std::int64_t column) {
    world().run(QStringLiteral("var s = walks.s; s.maxRows = 0; s.maxColumns = 0;\n"
                               "s.maxRows = 1048576; s.maxColumns = 16384;\n"
                               "for (var k = 0; k < 3000; k++) s.cell((k * 7919 + 13) % 1048576 + 1, %1).value = 3000 - k;\n")
                    .arg(column));
}

void walk(benchmark::State& state, std::int64_t column, const QString& call) {
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshSheet(column);
        const bench::PeakGrowth growth;
        state.ResumeTiming();
        world().run(call);
        state.PauseTiming();
        peak = growth.mib();
        state.ResumeTiming();
    }
    state.counters["peakMiB"] = peak;
}

void BM_SpreadSortOfScatteredRows(benchmark::State& state) {
    walk(state, 1, QStringLiteral("walks.s.sort(walks.s.range(1, 1, 1048576, %1), 0, [1], [1]);\n").arg(state.range(0)));
}
BENCHMARK(BM_SpreadSortOfScatteredRows)->Arg(16)->Arg(16384)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SpreadCopyOfAColumnOntoTheFirst(benchmark::State& state) {
    walk(state, state.range(0),
         QStringLiteral("walks.s.copyRange(1, %1, 1048576, %1, 1, 1);\n").arg(state.range(0)));
}
BENCHMARK(BM_SpreadCopyOfAColumnOntoTheFirst)->Arg(16)->Arg(16384)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
