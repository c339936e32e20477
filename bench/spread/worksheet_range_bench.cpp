// Worksheet aggregates over a range of 10,000 cells, beside a plain loop that reads the same
// cells from the sheet: SUM of numbers, over the block and over the whole column, COUNTIF with
// a number criterion and with a wildcard criterion over text cells; and a whole-column formula
// linked to and unlinked from every cell of its column.

#include "../bench_actor.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

namespace {

using namespace jex;
using namespace jex::objects::spread;

constexpr std::int64_t kRangeRows = 10000;

// Column A holds the numbers 1 to 10,000, column B the texts "a1", "b2", "a3" ...
struct RangeSheet {
    RangeSheet()
        : world(false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")}, base.get(), true) {
        const Class& cls = world.context().classManager().get(SpreadObject::spec());
        object = cls.instantiation({}, symbol_t(), symbol_t(), true);
        sheet = dynamic_cast<SpreadObject*>(object.get());
        sheet->setMaxRows(kRangeRows);
        sheet->setMaxColumns(2);
        for (std::int64_t r = 0; r < kRangeRows; ++r) {
            sheet->sheet().cell(r, 0)->setValue(Primitive::Integer(r + 1));
            sheet->sheet().cell(r, 1)->setValue(
                Primitive::String(string_t(QString(r % 2 ? QChar('b') : QChar('a')) + QString::number(r + 1))));
        }
        numbers = sheet->createRange();
        numbers->setRange(1, 1, kRangeRows, 1);
        texts = sheet->createRange();
        texts->setRange(1, 2, kRangeRows, 2);
        wholeColumn = sheet->createRangeColumn();
        SpreadRange first;
        first.setRow(-1, -1);
        first.setColumn(1, 1);
        wholeColumn->setRange(first);
    }

    static RangeSheet& get() {
        static RangeSheet* instance = new RangeSheet();
        return *instance;
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world;
    Reference::Local<IJEXObject> object;
    SpreadObject* sheet = nullptr;
    Reference::Local<SpreadRangeObject> numbers, texts;
    Reference::Local<SpreadColumnObject> wholeColumn;
};

void BM_WorksheetSumOverRange(benchmark::State& state) {
    RangeSheet& f = RangeSheet::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.sheet->spread_SUM({Variant(f.numbers)}));
    state.counters["cells"] = double(kRangeRows);
}
BENCHMARK(BM_WorksheetSumOverRange)->Unit(benchmark::kMicrosecond);

// Column A as a whole: the same cells as the block, reached through the column's bounds.
void BM_WorksheetSumOverWholeColumn(benchmark::State& state) {
    RangeSheet& f = RangeSheet::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.sheet->spread_SUM({Variant(f.wholeColumn)}));
    state.counters["cells"] = double(kRangeRows);
}
BENCHMARK(BM_WorksheetSumOverWholeColumn)->Unit(benchmark::kMicrosecond);

// A formula over column A set in B1 and removed again: one link into every cell of the column
// and out of it.
void BM_WholeColumnFormulaLinkedAndUnlinked(benchmark::State& state) {
    RangeSheet& f = RangeSheet::get();
    SpreadSheet& sheet = f.sheet->sheet();
    const string_t formula(u"SUM(A:A)"), none;
    for (auto _ : state) {
        sheet.setFormula(0, 1, formula);
        sheet.setFormula(0, 1, none);
    }
    state.counters["cells"] = double(kRangeRows);
}
BENCHMARK(BM_WholeColumnFormulaLinkedAndUnlinked)->Unit(benchmark::kMicrosecond);

void BM_WorksheetCountifNumberOverRange(benchmark::State& state) {
    RangeSheet& f = RangeSheet::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            f.sheet->spread_COUNTIF({Variant(f.numbers), Variant(Primitive::String(u">5000"))}));
    state.counters["cells"] = double(kRangeRows);
}
BENCHMARK(BM_WorksheetCountifNumberOverRange)->Unit(benchmark::kMicrosecond);

void BM_WorksheetCountifWildcardOverRange(benchmark::State& state) {
    RangeSheet& f = RangeSheet::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.sheet->spread_COUNTIF({Variant(f.texts), Variant(Primitive::String(u"a*"))}));
    state.counters["cells"] = double(kRangeRows);
}
BENCHMARK(BM_WorksheetCountifWildcardOverRange)->Unit(benchmark::kMicrosecond);

// The floor: the same cells read straight from the sheet and summed.
void BM_PlainLoopSumOfTheSameCells(benchmark::State& state) {
    RangeSheet& f = RangeSheet::get();
    const SpreadSheet& sheet = std::as_const(f.sheet->sheet());
    for (auto _ : state) {
        double sum = 0;
        for (std::int64_t r = 0; r < kRangeRows; ++r)
            sum += sheet.cellRef(r, 0)->value().toNumber();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["cells"] = double(kRangeRows);
}
BENCHMARK(BM_PlainLoopSumOfTheSameCells)->Unit(benchmark::kMicrosecond);

} // namespace
