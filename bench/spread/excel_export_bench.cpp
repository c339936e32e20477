// A sheet of the worksheet's full height (1,048,576 rows) holding two cells, written as a
// workbook through the sheet's export: the time, the size of its worksheet part
// (sheetXmlBytes), and how far the resident set rose above what the process held before
// (peakMiB). Beside it, 3,000 values in column 16,384 of a sheet of the worksheet's full size,
// written and read back into a sheet, whose transfer bound counts the cells, not the used area.
// What an export costs follows the rows that hold something.

#include "../bench_actor.h"
#include "../resident_memory.h"

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_core/extras/excel_document.h>
#include <jex_core/objects/excel_sheet_object.h>

#include <jex/archive/zip_package.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <benchmark/benchmark.h>

#include <QBuffer>

#include <memory>

namespace {

using namespace jex;
using namespace jex::objects::spread;
using objects::core::ExcelDocument;
using objects::core::ExcelSheetObject;

constexpr std::int64_t kFarValues = 3000;

struct ExportWorld {
    ExportWorld()
        : world(false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")}, base.get(), true) {}

    // A new sheet of the size.
    Reference::Local<IJEXObject> sheet(std::int64_t rows, std::int64_t columns) {
        const Class& cls = world.context().classManager().get(SpreadObject::spec());
        Reference::Local<IJEXObject> object = cls.instantiation({}, symbol_t(), symbol_t(), true);
        auto* s = dynamic_cast<SpreadObject*>(object.get());
        s->setMaxRows(rows);
        s->setMaxColumns(columns);
        return object;
    }
    // The workbook file of the sheet, and the size of its worksheet part.
    QByteArray written(const SpreadObject& s, std::int64_t& sheetXmlBytes) {
        ExcelDocument document;
        document.clear();
        s.exportToExcel(*ExcelSheetObject::fromExcelSheet(world.context(), document.getSheet(0)));
        QBuffer buffer;
        document.save(buffer);
        archive::ZipReader zip(binary_t(buffer.data()), std::size_t(1) << 31, std::size_t(1) << 31);
        binary_t part;
        sheetXmlBytes = zip.open() && zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), part) ? part.size() : -1;
        return buffer.data();
    }

    static ExportWorld& get() {
        static ExportWorld* instance = new ExportWorld();
        return *instance;
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world;
};

void BM_ExcelExportOfAFullHeightSheetOfTwoCells(benchmark::State& state) {
    ExportWorld& w = ExportWorld::get();
    double peak = 0;
    std::int64_t sheetXml = 0, file = 0;
    for (auto _ : state) {
        const bench::PeakGrowth growth;
        {
            Reference::Local<IJEXObject> object = w.sheet(SpreadSheet::MAX_ROWS, 4);
            auto* s = dynamic_cast<SpreadObject*>(object.get());
            s->sheet().cell(0, 0)->setValue(Primitive::Integer(1));
            s->sheet().cell(SpreadSheet::MAX_ROWS - 1, 3)->setValue(Primitive::Integer(2));
            file = w.written(*s, sheetXml).size();
        }
        peak = growth.mib();
    }
    state.counters["sheetXmlBytes"] = double(sheetXml);
    state.counters["fileBytes"] = double(file);
    state.counters["peakMiB"] = peak;
}
BENCHMARK(BM_ExcelExportOfAFullHeightSheetOfTwoCells)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExcelFarColumnWrittenAndReadBack(benchmark::State& state) {
    ExportWorld& w = ExportWorld::get();
    double peak = 0;
    std::int64_t sheetXml = 0;
    std::int64_t read = 0;
    for (auto _ : state) {
        const bench::PeakGrowth growth;
        {
            Reference::Local<IJEXObject> object = w.sheet(SpreadSheet::MAX_ROWS, SpreadSheet::MAX_COLUMNS);
            auto* s = dynamic_cast<SpreadObject*>(object.get());
            for (std::int64_t k = 0; k < kFarValues; ++k)
                s->sheet()
                    .cell((k * 7919 + 13) % SpreadSheet::MAX_ROWS, SpreadSheet::MAX_COLUMNS - 1)
                    ->setValue(Primitive::Integer(k));
            const QByteArray bytes = w.written(*s, sheetXml);
            ExcelDocument document;
            QBuffer buffer;
            buffer.setData(bytes);
            document.load(buffer);
            Reference::Local<IJEXObject> back = w.sheet(1, 1);
            auto* target = dynamic_cast<SpreadObject*>(back.get());
            try {
                target->importFromExcel(*ExcelSheetObject::fromExcelSheet(w.world.context(), document.getSheet(0)));
                target->sheet().eachMadeCell([&read](const SpreadIndex&) { ++read; });
            } catch (const jex_exception&) {
                read = -1; // refused
            }
        }
        peak = growth.mib();
    }
    state.counters["sheetXmlBytes"] = double(sheetXml);
    state.counters["cellsReadBack"] = double(read);
    state.counters["peakMiB"] = peak;
}
BENCHMARK(BM_ExcelFarColumnWrittenAndReadBack)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
