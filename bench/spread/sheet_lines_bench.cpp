// Inserting one row at the top of a sheet whose last column is a running total (each row adds
// its own value to the total above), as a user's insertion runs: recorded for undo, every cell
// moved and every formula re-based with its links. Two heights show the cost growing with the
// cells moved. Each run edits a fresh copy of the same sheet.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <benchmark/benchmark.h>

#include <map>

namespace {

using namespace jex;
using namespace jex::objects::spread;

constexpr std::int64_t kColumns = 10;

const SpreadSheet& totalledSheet(std::int64_t rows) {
    static std::map<std::int64_t, const SpreadSheet*> made;
    const SpreadSheet*& sheet = made[rows];
    if (!sheet) {
        auto* building = new SpreadSheet();
        building->setMaxRows(rows);
        building->setMaxColumns(kColumns);
        for (std::int64_t r = 0; r < rows; ++r) {
            for (std::int64_t c = 0; c + 1 < kColumns; ++c)
                building->cell(r, c)->setValue(Primitive::Integer(r * kColumns + c));
            const QString total = r == 0 ? QStringLiteral("A1")
                                         : QStringLiteral("J%1+A%2").arg(r).arg(r + 1);
            building->setFormula(r, kColumns - 1, string_t(total));
        }
        sheet = building;
    }
    return *sheet;
}

void BM_SpreadInsertRowAtTopOfRunningTotal(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    const SpreadSheet& original = totalledSheet(rows);
    for (auto _ : state) {
        state.PauseTiming();
        SpreadSheet sheet = original;
        std::set<SpreadIndex> dependents;
        state.ResumeTiming();
        sheet.insertRows(0, 1, dependents, UNDOPUSH_RECORD);
        benchmark::DoNotOptimize(sheet.cellRef(rows, kColumns - 1));
        state.PauseTiming();
        sheet = SpreadSheet();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows * kColumns);
}
BENCHMARK(BM_SpreadInsertRowAtTopOfRunningTotal)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
