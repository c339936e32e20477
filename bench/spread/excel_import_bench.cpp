// A workbook of 20,000 rows of 10 columns, with a formula in every row (=A*2+C in column B) and
// numbers and texts elsewhere, read into a Spread object: the whole way from the file's bytes
// to the end of the first recalculation (where "AfterCalc" is raised), and the sheet's own part
// alone (worksheet to sheet, from a workbook already in memory). The file is the one named by
// JEX_EXCEL_IMPORT_FILE (bench/run_excel_import passes openpyxl's), else one written here.
// Beside it, a worksheet whose only value is one number at A1048576, the last row.

#include "../bench_actor.h"
#include "../resident_memory.h"

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_core/extras/excel_document.h>
#include <jex_core/objects/excel_sheet_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>

#include <cstdlib>
#include <memory>

namespace {

using namespace jex;
using namespace jex::objects::spread;
using objects::core::ExcelDocument;
using objects::core::ExcelFormat;
using objects::core::ExcelSheetObject;

constexpr int kImportRows = 20000;
constexpr int kImportColumns = 10;

QByteArray writtenWorkbook() {
    ExcelDocument document;
    document.clear();
    objects::core::ExcelSheet* sheet = document.getSheet(0);
    const ExcelFormat plain;
    for (int r = 1; r <= kImportRows; ++r) {
        sheet->setCellData(r, 1, r, plain);
        sheet->setCellData(r, 2, QStringLiteral("=A%1*2+C%1").arg(r), plain);
        for (int c = 3; c <= kImportColumns; ++c) {
            if (c % 2)
                sheet->setCellData(r, c, r * c * 0.5, plain);
            else
                sheet->setCellData(r, c, QStringLiteral("text %1").arg((r * c) % 997), plain);
        }
    }
    QBuffer buffer;
    document.save(buffer);
    return buffer.data();
}

QByteArray workbookBytes() {
    if (const char* path = std::getenv("JEX_EXCEL_IMPORT_FILE")) {
        QFile file(QFile::decodeName(path));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return writtenWorkbook();
}

struct ImportFixture {
    ImportFixture()
        : world(false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")}, base.get(), true),
          bytes(workbookBytes()) {
        const Class& cls = world.context().classManager().get(SpreadObject::spec());
        object = cls.instantiation({}, symbol_t(), symbol_t(), true);
        sheet = dynamic_cast<SpreadObject*>(object.get());
    }

    void load(ExcelDocument& document) const {
        QBuffer buffer;
        buffer.setData(bytes);
        document.load(buffer);
    }
    void import(ExcelDocument& document) {
        const auto worksheet = ExcelSheetObject::fromExcelSheet(world.context(), document.getSheet(0));
        sheet->importFromExcel(*worksheet);
        sheet->updateDependencyExec();
    }

    static ImportFixture& get() {
        static ImportFixture* instance = new ImportFixture();
        return *instance;
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world;
    QByteArray bytes;
    Reference::Local<IJEXObject> object;
    SpreadObject* sheet = nullptr;
};

void BM_ExcelImportToFirstCalculation(benchmark::State& state) {
    ImportFixture& fixture = ImportFixture::get();
    for (auto _ : state) {
        ExcelDocument document;
        fixture.load(document);
        fixture.import(document);
    }
    state.counters["cells"] = double(fixture.sheet->maxRows() * fixture.sheet->maxColumns());
}
BENCHMARK(BM_ExcelImportToFirstCalculation)->Unit(benchmark::kMillisecond);

void BM_ExcelWorksheetIntoSheet(benchmark::State& state) {
    ImportFixture& fixture = ImportFixture::get();
    ExcelDocument document;
    fixture.load(document);
    for (auto _ : state)
        fixture.import(document);
    state.counters["cells"] = double(fixture.sheet->maxRows() * fixture.sheet->maxColumns());
}
BENCHMARK(BM_ExcelWorksheetIntoSheet)->Unit(benchmark::kMillisecond);

void BM_ExcelWorkbookLoadOnly(benchmark::State& state) {
    ImportFixture& fixture = ImportFixture::get();
    for (auto _ : state) {
        ExcelDocument document;
        fixture.load(document);
        benchmark::DoNotOptimize(document.getSheetNames());
    }
}
BENCHMARK(BM_ExcelWorkbookLoadOnly)->Unit(benchmark::kMillisecond);

// The last-row worksheet read into a Spread of its own five times (the sheet takes the
// worksheet's full height each time): the time of one transfer to the end of its
// recalculation, and how far the peak memory rose over the five. With 200, cells B1:B200
// also hold =SUM(A:A), each summing the whole column.
void BM_ExcelLastRowCellIntoSpread(benchmark::State& state) {
    ImportFixture& fixture = ImportFixture::get();
    const Class& cls = fixture.world.context().classManager().get(SpreadObject::spec());
    const Reference::Local<IJEXObject> object = cls.instantiation({}, symbol_t(), symbol_t(), true);
    auto* sheet = dynamic_cast<SpreadObject*>(object.get());
    ExcelDocument document;
    document.clear();
    objects::core::ExcelSheet* cells = document.getSheet(0);
    const ExcelFormat plain;
    cells->setCellData(1048576, 1, 7, plain);
    for (int r = 1; r <= int(state.range(0)); ++r)
        cells->setCellData(r, 2, QStringLiteral("=SUM(A:A)"), plain);
    const auto worksheet = ExcelSheetObject::fromExcelSheet(fixture.world.context(), document.getSheet(0));
    const bench::PeakGrowth growth;
    for (auto _ : state) {
        sheet->importFromExcel(*worksheet);
        sheet->updateDependencyExec();
    }
    state.counters["peak_mib"] = growth.mib();
    state.counters["rows"] = double(sheet->maxRows());
}
BENCHMARK(BM_ExcelLastRowCellIntoSpread)->Arg(0)->Arg(200)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
