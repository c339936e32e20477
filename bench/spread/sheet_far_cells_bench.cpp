// 3,000 values in one column of scattered rows of a sheet of the worksheet's full size
// (1,048,576 x 16,384), in column 1 and in column 16,384: written, each read back, the sheet's
// last column of data found and the sheet saved as its XML document. Each iteration makes the
// sheet anew; the counters give how far the resident set rose above what the process held
// before (peakMiB) and the document's size. What a row costs follows the cells it holds, not
// the column they stand in.

#include "../resident_memory.h"

#include <jex_ui_spread/extras/spread_sheet.h>

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

using namespace jex;
using namespace jex::objects::spread;

constexpr std::int64_t kHeldRows = 3000;

void BM_SpreadScatteredValuesInOneColumn(benchmark::State& state) {
    const std::int64_t column = state.range(0) - 1;
    double peak = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const bench::PeakGrowth growth;
        {
            SpreadSheet sheet;
            sheet.setMaxRows(SpreadSheet::MAX_ROWS);
            sheet.setMaxColumns(SpreadSheet::MAX_COLUMNS);
            for (std::int64_t k = 0; k < kHeldRows; ++k)
                sheet.cell((k * 7919 + 13) % SpreadSheet::MAX_ROWS, column)->setValue(Primitive::Integer(k));
            std::int64_t sum = 0;
            for (std::int64_t k = 0; k < kHeldRows; ++k)
                sum += sheet.cellRef((k * 7919 + 13) % SpreadSheet::MAX_ROWS, column)->value().toInteger();
            benchmark::DoNotOptimize(sum);
            benchmark::DoNotOptimize(sheet.lastDataColumn(false));
            QByteArray document;
            sheet.saveXml(SpreadRange(), document);
            bytes = document.size();
        }
        peak = growth.mib();
    }
    state.counters["peakMiB"] = peak;
    state.counters["documentBytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * kHeldRows);
}
BENCHMARK(BM_SpreadScatteredValuesInOneColumn)->Arg(1)->Arg(16384)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
