// Formula recalculation of a Spread object over 10,000 rows of 10 columns: a value in A, in B
// =ROUND(A*1.1,2)+IF(A>0,1,0), in C the running total =C(n-1)+B (a chain 10,000 deep), and in
// D to J copies of the B formula: 90,000 formulas. Timed: a full
// recalculation in which every formula's value changes, the same when none changes, and a change
// of A1, which reaches the first row and the whole C chain; each also with a script "Change"
// handler on the sheet that reads the event's row, and the change of A1 with one that also
// calls a script function by its name and reads a property of the sheet: the names a handler
// finds on the tree, which the event's arguments must not make it look up again. The heap the filled sheet holds is reported beside them ("MiB",
// "bytesPerCell"), and the same sheet 20 columns wide at growing heights shows time and memory
// per cell as the sheet grows.

#include "../bench_actor.h"
#include "../resident_memory.h"

#include <jex_ui_spread/objects/spread_object.h>

#include <jexc/common/source_holder.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/widgets/base_widget.h>

#include <benchmark/benchmark.h>


#include <memory>

namespace {

using namespace jex;
using namespace jex::objects::spread;

constexpr std::int64_t kRecalcRows = 10000;
constexpr std::int64_t kRecalcColumns = 10;

// The "Change" handler of the sheet: none, one that reads the event's row, or one that also
// calls a global function and reads the sheet's own property.
enum class Handler { None, ReadsEvent, CallsByName };

const char16_t* handlerScript(Handler handler) {
    if (handler == Handler::ReadsEvent)
        return u"Spread s { function onChange(e) { var row = e.row; } }\n";
    return u"namespace Bench { function cellOf(row, column) { return row * 100 + column; } }\n"
           u"using function Bench.cellOf;\n"
           u"Spread s { function onChange(e) { var at = cellOf(e.row, e.column) + maxRows; } }\n";
}

struct RecalcSheet {
    // With a handler the sheet is a script's Spread whose "Change" handler runs for every changed cell.
    RecalcSheet(Handler handler, std::int64_t rows, std::int64_t columns)
        : world(false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")}, base.get(), true),
          rows(rows), columns(columns) {
        if (handler != Handler::None) {
            world.context().engine().login(compiler::common::SourceHolder(
                QUrl(QStringLiteral("file:///bench/recalc.jex")), string_t(handlerScript(handler))));
            object = world.context().rootObject()->getChild(symbol_t(string_t(u"s")));
        } else {
            const Class& cls = world.context().classManager().get(SpreadObject::spec());
            object = cls.instantiation({}, symbol_t(), symbol_t(), true);
        }
        sheet = dynamic_cast<SpreadObject*>(object.get());
        const double before = bench::heapBytesInUse();
        sheet->setMaxRows(rows);
        sheet->setMaxColumns(columns);
        sheet->setAutoCalc(false);
        for (std::int64_t r = 0; r < rows; ++r) {
            const QString n = QString::number(r + 1), previous = QString::number(r);
            const auto rounded = [](const QString& cell) {
                return string_t(QStringLiteral("=ROUND(%1*1.1,2)+IF(%1>0,1,0)").arg(cell));
            };
            sheet->setFormula(r, 1, rounded(QStringLiteral("A") + n), false);
            sheet->setFormula(r, 2, string_t(r == 0 ? QStringLiteral("=B1") : QStringLiteral("=C%1+B%2").arg(previous, n)),
                              false);
            for (std::int64_t c = 3; c < columns; ++c)
                sheet->setFormula(r, c, rounded(QStringLiteral("A") + n), false);
        }
        setValues(0);
        sheet->setAutoCalc(true);
        sheet->updateDependencyExec();
        heapBytes = bench::heapBytesInUse() - before;
    }

    void setValues(std::int64_t offset) {
        for (std::int64_t r = 0; r < rows; ++r)
            sheet->sheet().cell(r, 0)->setValue(Primitive::Integer(r + 1 + offset));
    }

    void fullRecalculation() {
        sheet->updateDependency(SpreadRange(), true);
        sheet->updateDependencyExec();
    }

    void report(benchmark::State& state) const {
        state.counters["formulas"] = double(rows * (columns - 1));
        state.counters["MiB"] = heapBytes / double(1 << 20);
        state.counters["bytesPerCell"] = heapBytes / double(rows * columns);
    }

    static RecalcSheet& get(Handler handler) {
        static RecalcSheet* made[3] = {};
        RecalcSheet*& instance = made[static_cast<int>(handler)];
        if (!instance)
            instance = new RecalcSheet(handler, kRecalcRows, kRecalcColumns);
        return *instance;
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world;
    Reference::Local<IJEXObject> object;
    SpreadObject* sheet = nullptr;
    std::int64_t rows;
    std::int64_t columns;
    double heapBytes = 0;
};

// Full recalculations in which every value changes, the new values set outside the timing.
void timeChangingRecalculations(benchmark::State& state, RecalcSheet& fixture) {
    std::int64_t offset = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.setValues(++offset);
        state.ResumeTiming();
        fixture.fullRecalculation();
    }
    fixture.report(state);
}

// Argument: the "Change" handler (Handler).
void BM_SpreadFullRecalculation(benchmark::State& state) {
    timeChangingRecalculations(state, RecalcSheet::get(static_cast<Handler>(state.range(0))));
}
BENCHMARK(BM_SpreadFullRecalculation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same run when no value changes: no "Change" is sent.
void BM_SpreadFullRecalculationUnchanged(benchmark::State& state) {
    RecalcSheet& fixture = RecalcSheet::get(Handler::None);
    for (auto _ : state)
        fixture.fullRecalculation();
}
BENCHMARK(BM_SpreadFullRecalculationUnchanged)->Unit(benchmark::kMillisecond);

void BM_SpreadChangeOfA1(benchmark::State& state) {
    RecalcSheet& fixture = RecalcSheet::get(static_cast<Handler>(state.range(0)));
    std::int64_t value = 1;
    for (auto _ : state) {
        fixture.sheet->setFormulaOrValue(0, 0, Primitive::Integer(++value % 7 + 1), false, 1, false);
        fixture.sheet->updateDependencyExec();
    }
    std::int64_t reached = 0;
    fixture.sheet->sheet().updateDependency(std::set<SpreadIndex>{SpreadIndex(1, 1)},
                                            [&reached](const SpreadIndex&, SpreadSheet::UpdateDependencyCallbackStatus) {
                                                ++reached;
                                            });
    state.counters["cells"] = double(reached);
}
BENCHMARK(BM_SpreadChangeOfA1)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The sheet 20 columns wide at the height given, filled and then recalculated in full once per
// iteration: "perFormula" (seconds) and "bytesPerCell" should not grow with the height.
void BM_SpreadSheetGrowth(benchmark::State& state) {
    RecalcSheet fixture(Handler::None, state.range(0), 20);
    timeChangingRecalculations(state, fixture);
    state.counters["perFormula"] = benchmark::Counter(double(state.range(0) * 19) * double(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpreadSheetGrowth)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Iterations(2)->Unit(
    benchmark::kMillisecond);

} // namespace
