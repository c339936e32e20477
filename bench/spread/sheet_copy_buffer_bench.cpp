// Writing the copy buffer of a block: 10,000 x 10 cells of numbers and texts, and a block of
// 1,000 x 100 cells that were made but hold nothing, each written and cut off again.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <functional>

namespace {

using namespace jex;
using namespace jex::objects::spread;

// The buffer of the whole sheet but its first column, written again and again.
void writeCopyBuffers(benchmark::State& state, std::int64_t rows, std::int64_t columns,
                      const std::function<void(SpreadSheet&, std::int64_t, std::int64_t)>& fill) {
    SpreadSheet sheet;
    sheet.setMaxRows(rows);
    sheet.setMaxColumns(columns);
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::int64_t c = 0; c < columns; ++c)
            fill(sheet, r, c);
    }
    QByteArray bytes;
    for (auto _ : state) {
        sheet.saveToCopyBufferXml(SpreadRange(1, 2, rows, columns), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * rows * (columns - 1));
    state.counters["bytes"] = double(bytes.size());
}

void BM_SpreadCopyBufferOfValues(benchmark::State& state) {
    writeCopyBuffers(state, 10000, 11, [](SpreadSheet& sheet, std::int64_t r, std::int64_t c) {
        sheet.cell(r, c)->setValue(c % 2 ? Primitive::Number(double(r) / 7) : Primitive::String(u"text"));
    });
}
BENCHMARK(BM_SpreadCopyBufferOfValues)->Unit(benchmark::kMillisecond);

void BM_SpreadCopyBufferOfEmptyCells(benchmark::State& state) {
    writeCopyBuffers(state, 1000, 101, [](SpreadSheet& sheet, std::int64_t r, std::int64_t c) { sheet.cell(r, c); });
}
BENCHMARK(BM_SpreadCopyBufferOfEmptyCells)->Unit(benchmark::kMillisecond);

} // namespace
