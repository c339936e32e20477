// Writing the copy buffer of a block: 10,000 x 10 cells of numbers and texts, and a block of
// 1,000 x 100 cells that were made but hold nothing, each written and cut off again.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

using namespace jex;
using namespace jex::objects::spread;

void BM_SpreadCopyBufferOfValues(benchmark::State& state) {
    constexpr std::int64_t rows = 10000, columns = 10;
    SpreadSheet sheet;
    sheet.setMaxRows(rows);
    sheet.setMaxColumns(columns);
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::int64_t c = 0; c < columns; ++c)
            sheet.cell(r, c)->setValue(c % 2 ? Primitive::Number(double(r) / 7) : Primitive::String(u"text"));
    }
    QByteArray bytes;
    for (auto _ : state) {
        sheet.saveToCopyBufferXml(SpreadRange(1, 1, rows, columns), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * rows * columns);
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_SpreadCopyBufferOfValues)->Unit(benchmark::kMillisecond);

void BM_SpreadCopyBufferOfEmptyCells(benchmark::State& state) {
    constexpr std::int64_t rows = 1000, columns = 100;
    SpreadSheet sheet;
    sheet.setMaxRows(rows);
    sheet.setMaxColumns(columns);
    for (std::int64_t r = 0; r < rows; ++r)
        sheet.cell(r, columns - 1);
    QByteArray bytes;
    for (auto _ : state) {
        sheet.saveToCopyBufferXml(SpreadRange(1, 2, rows, columns), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * rows * columns);
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_SpreadCopyBufferOfEmptyCells)->Unit(benchmark::kMillisecond);

} // namespace
