// A workbook whose only value is one number at A1048576, the last row, read into one Spread
// object again and again (the sheet takes the worksheet's full height each time): the time of
// one transfer from the worksheet to the end of its recalculation, and how far the process's
// peak memory rose over all of them. With a second argument of 200, cells B1:B200 also hold
// =SUM(A:A), each summing the whole column.

#include "../bench_actor.h"
#include "../resident_memory.h"

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_core/extras/excel_document.h>
#include <jex_core/objects/excel_sheet_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace jex;
using namespace jex::objects::spread;
using objects::core::ExcelDocument;
using objects::core::ExcelFormat;
using objects::core::ExcelSheetObject;

constexpr int kLastRow = 1048576;

struct FarCellWorld {
    FarCellWorld()
        : world(false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")}, base.get(), true) {
        const Class& cls = world.context().classManager().get(SpreadObject::spec());
        object = cls.instantiation({}, symbol_t(), symbol_t(), true);
        sheet = dynamic_cast<SpreadObject*>(object.get());
    }

    static FarCellWorld& get() {
        static FarCellWorld* instance = new FarCellWorld();
        return *instance;
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world;
    Reference::Local<IJEXObject> object;
    SpreadObject* sheet = nullptr;
};

void BM_ExcelLastRowCellIntoSpread(benchmark::State& state) {
    FarCellWorld& far = FarCellWorld::get();
    ExcelDocument document;
    document.clear();
    objects::core::ExcelSheet* cells = document.getSheet(0);
    const ExcelFormat plain;
    cells->setCellData(kLastRow, 1, 7, plain);
    for (int r = 1; r <= int(state.range(0)); ++r)
        cells->setCellData(r, 2, QStringLiteral("=SUM(A:A)"), plain);
    const auto worksheet = ExcelSheetObject::fromExcelSheet(far.world.context(), document.getSheet(0));
    const bench::PeakGrowth growth;
    for (auto _ : state) {
        far.sheet->importFromExcel(*worksheet);
        far.sheet->updateDependencyExec();
    }
    state.counters["peak_mib"] = growth.mib();
    state.counters["rows"] = double(far.sheet->maxRows());
}
BENCHMARK(BM_ExcelLastRowCellIntoSpread)->Arg(0)->Arg(200)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
