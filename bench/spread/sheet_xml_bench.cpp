// The sheet XML document of 100,000 cells (10,000 x 10 numbers and texts): written, and read
// into a sheet of a window actor (loading clears and grows the sheet, rebuilds every cell from
// its element and may make style objects, which the actor holds). With JEX_SHEET_XML_OUT set,
// the document is also written to that file, for a peer such as Python's xml module to read.

#include "../bench_actor.h"

#include <jex_ui_spread/extras/spread_sheet.h>

#include <jexrt/widgets/base_widget.h>

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>

#include <cstdlib>

#include <memory>

namespace {

using namespace jex;
using namespace jex::objects::spread;

constexpr std::int64_t kRows = 10000;
constexpr std::int64_t kColumns = 10;

struct XmlWorld {
    XmlWorld() : world(false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")}, base.get()) {
        sheet.setMaxRows(kRows);
        sheet.setMaxColumns(kColumns);
        for (std::int64_t r = 0; r < kRows; ++r)
            for (std::int64_t c = 0; c < kColumns; ++c)
                sheet.cell(r, c)->setValue(c % 2 ? Primitive::Number(double(r) / 7) : Primitive::String(u"text"));
        sheet.saveXml(SpreadRange(), document);
        if (const char* out = std::getenv("JEX_SHEET_XML_OUT")) {
            QFile file(QString::fromLocal8Bit(out));
            if (file.open(QIODevice::WriteOnly))
                file.write(document);
        }
    }
    static XmlWorld& get() {
        static XmlWorld* instance = new XmlWorld();
        return *instance;
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world;
    SpreadSheet sheet;
    QByteArray document;
};

void BM_SpreadSheetXmlSave(benchmark::State& state) {
    XmlWorld& w = XmlWorld::get();
    QByteArray bytes;
    for (auto _ : state) {
        w.sheet.saveXml(SpreadRange(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_SpreadSheetXmlSave)->Unit(benchmark::kMillisecond);

void BM_SpreadSheetXmlLoad(benchmark::State& state) {
    XmlWorld& w = XmlWorld::get();
    SpreadSheet target;
    for (auto _ : state)
        benchmark::DoNotOptimize(target.loadXml(*w.world.context().rootObject(), SpreadRange(), w.document));
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    state.counters["bytes"] = double(w.document.size());
}
BENCHMARK(BM_SpreadSheetXmlLoad)->Unit(benchmark::kMillisecond);

} // namespace
