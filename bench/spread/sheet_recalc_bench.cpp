// Formula recalculation of a Spread object over 10,000 rows of 10 columns: a value in A, in B
// =ROUND(A*1.1,2)+IF(A>0,1,0), in C the running total =C(n-1)+B (a chain 10,000 deep), and in
// D to J copies of the B formula: 90,000 formulas. Timed: a full
// recalculation in which every formula's value changes, the same when none changes, and a change
// of A1, which reaches the first row and the whole C chain.

#include "../bench_actor.h"

#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace jex;
using namespace jex::objects::spread;

constexpr std::int64_t kRecalcRows = 10000;
constexpr std::int64_t kRecalcColumns = 10;

struct RecalcSheet {
    RecalcSheet()
        : world(false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")}, base.get(), true) {
        const Class& cls = world.context().classManager().get(SpreadObject::spec());
        object = cls.instantiation({}, symbol_t(), symbol_t(), true);
        sheet = dynamic_cast<SpreadObject*>(object.get());
        sheet->setMaxRows(kRecalcRows);
        sheet->setMaxColumns(kRecalcColumns);
        sheet->setAutoCalc(false);
        for (std::int64_t r = 0; r < kRecalcRows; ++r) {
            const QString n = QString::number(r + 1), previous = QString::number(r);
            const auto rounded = [](const QString& cell) {
                return string_t(QStringLiteral("=ROUND(%1*1.1,2)+IF(%1>0,1,0)").arg(cell));
            };
            sheet->setFormula(r, 1, rounded(QStringLiteral("A") + n), false);
            sheet->setFormula(r, 2, string_t(r == 0 ? QStringLiteral("=B1") : QStringLiteral("=C%1+B%2").arg(previous, n)),
                              false);
            for (std::int64_t c = 3; c < kRecalcColumns; ++c)
                sheet->setFormula(r, c, rounded(QStringLiteral("A") + n), false);
        }
        setValues(0);
        sheet->setAutoCalc(true);
        sheet->updateDependencyExec();
    }

    void setValues(std::int64_t offset) {
        for (std::int64_t r = 0; r < kRecalcRows; ++r)
            sheet->sheet().cell(r, 0)->setValue(Primitive::Integer(r + 1 + offset));
    }

    static RecalcSheet& get() {
        static RecalcSheet* instance = new RecalcSheet();
        return *instance;
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world;
    Reference::Local<IJEXObject> object;
    SpreadObject* sheet = nullptr;
};

void BM_SpreadFullRecalculation(benchmark::State& state) {
    RecalcSheet& fixture = RecalcSheet::get();
    std::int64_t offset = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.setValues(++offset);
        state.ResumeTiming();
        fixture.sheet->updateDependency(SpreadRange(), true);
        fixture.sheet->updateDependencyExec();
    }
    state.counters["formulas"] = double(kRecalcRows * (kRecalcColumns - 1));
}
BENCHMARK(BM_SpreadFullRecalculation)->Unit(benchmark::kMillisecond);

// The same run when no value changes: no "Change" is sent.
void BM_SpreadFullRecalculationUnchanged(benchmark::State& state) {
    RecalcSheet& fixture = RecalcSheet::get();
    for (auto _ : state) {
        fixture.sheet->updateDependency(SpreadRange(), true);
        fixture.sheet->updateDependencyExec();
    }
}
BENCHMARK(BM_SpreadFullRecalculationUnchanged)->Unit(benchmark::kMillisecond);

void BM_SpreadChangeOfA1(benchmark::State& state) {
    RecalcSheet& fixture = RecalcSheet::get();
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
BENCHMARK(BM_SpreadChangeOfA1)->Unit(benchmark::kMillisecond);

} // namespace
