// A print form with one region: a 5,000-row by 5-column CSV document copied into its record
// array with "<<", then printDocument() rendering every page into SVG (milliseconds a page,
// peak resident memory); the same with 50,000 rows shows whether the cost of a row stays flat. The peer paints the same table, page by page with the same rows a
// page, text and grid, straight onto a QSvgGenerator. Beside them, one picture file given
// to the image field of every row.

#include "../resident_memory.h"
#include "../ui/ui_world.h"
#include "../widgets_bench_main.h"

#include <jex_ui_extra/objects/print_region_object.h>

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kColumns = 5;
constexpr int kRowHeight = 20;
constexpr int kColumnWidth = 140;
constexpr int kRegionHeight = 1000;

UiWorld& printWorld() {
    static UiWorld* world = new UiWorld({string_t(u"jex_ui_extra")});
    return *world;
}

// Wall-clock milliseconds since start for each of the pages printed.
double msPerPage(std::chrono::steady_clock::time_point start, std::int64_t pages) {
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return pages > 0 ? spent.count() / double(pages) : 0;
}

QString cell(int row, int column) { return QStringLiteral("r%1c%2").arg(row).arg(column); }

// The CSV document "table" and a form whose region "r" has an empty record array, both
// declared, so that later scripts of the world reach them.
void makeTableAndForm(UiWorld& world, const QString& form, int rows) {
    QString csv;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            csv += (c ? QStringLiteral(",") : QString()) + cell(r, c);
        csv += QStringLiteral("\\n");
    }
    world.run(QStringLiteral("CsvDocument table;\ntable.parse(\"%1\");\n"
                             "PrintForm %2 { width = 794; height = 1123;\n"
                             "  PrintRegion r { x = 20; y = 20; width = %3; height = %4;\n"
                             "    PrintRecord rows[] { height = %5; TextField c[%6] { width = %7; } } } }\n")
                  .arg(csv, form)
                  .arg(kColumns * kColumnWidth + 2)
                  .arg(kRegionHeight)
                  .arg(kRowHeight)
                  .arg(kColumns)
                  .arg(kColumnWidth));
}

void BM_PrintRegionCopyCsv(benchmark::State& state) {
    UiWorld& world = printWorld();
    const auto rows = int(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString form = QStringLiteral("copy%1").arg(round++);
        makeTableAndForm(world, form, rows);
        bench::resetPeakResidentMemory();
        state.ResumeTiming();
        world.run(form + QStringLiteral(".r << table;\n"));
        state.PauseTiming();
        state.counters["peak_rss_kb"] = double(bench::readResidentMemory().peakKb);
        world.run(form + QStringLiteral(".delete();\n"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_PrintRegionCopyCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(5000)->Arg(50000);

// The rows the region of the root's form holds.
std::int64_t regionRows(UiWorld& world, const QString& form) {
    const Reference::Local<IJEXObject> f = world.context().rootObject()->getChild(symbol_t(string_t(form)));
    const Reference::Local<IJEXObject> r = f ? f->getChild(symbol_t(string_t(u"r"))) : Reference::Local<IJEXObject>();
    auto* region = dynamic_cast<objects::printing::PrintRegionObject*>(r.get());
    return region != nullptr ? region->rowCount() : -1;
}

void BM_PrintFormPrintDocument(benchmark::State& state) {
    UiWorld& world = printWorld();
    const auto rows = int(state.range(0));
    const QString form = QStringLiteral("pages%1").arg(rows);
    makeTableAndForm(world, form, rows);
    world.run(form + QStringLiteral(".r << table;\n"));
    if (regionRows(world, form) != rows) {
        state.SkipWithError("the table did not reach the region");
        return;
    }
    bench::resetPeakResidentMemory();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        world.run(QStringLiteral("var doc = %1.printDocument(); doc = null;\n").arg(form));
    const int perPage = (kRegionHeight - 1) / (kRowHeight + 1);
    const int pages = (rows + perPage - 1) / perPage;
    state.counters["pages"] = pages;
    state.counters["ms_per_page"] = msPerPage(start, state.iterations() * pages);
    state.counters["peak_rss_kb"] = double(bench::readResidentMemory().peakKb);
    world.run(form + QStringLiteral(".delete();\n"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_PrintFormPrintDocument)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(5000)->Arg(50000);

// A 100 x 100 PNG file set as the picture of each row's image field, one script statement a
// row; the "row" counter is the time a row.
void BM_PrintRegionOnePicture(benchmark::State& state) {
    constexpr int kPictureRows = 2000;
    UiWorld& world = printWorld();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    QImage picture(100, 100, QImage::Format_ARGB32);
    picture.fill(QColor(30, 90, 200));
    if (!picture.save(path, "PNG")) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    world.run(QStringLiteral("PrintForm pictures { width = 794; height = 1123;\n"
                             "  PrintRegion r { x = 20; y = 20; width = 200; height = 1000;\n"
                             "    PrintRecord rows[%1] { height = 20; ImageField i { width = 100; } } } }\n")
                  .arg(kPictureRows));
    const QString url = QUrl::fromLocalFile(path).toString();
    for (auto _ : state)
        world.run(QStringLiteral("for (var n = 0; n < %1; n++) pictures.r.rows[n].i.image = \"%2\";\n")
                      .arg(kPictureRows)
                      .arg(url));
    state.counters["row"] = benchmark::Counter(kPictureRows, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
    world.run(QStringLiteral("pictures.delete();\n"));
}
BENCHMARK(BM_PrintRegionOnePicture)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peer: the same pages of the 5,000 rows, each row's texts and the grid painted straight
// onto the SVG.
constexpr int kPeerRows = 5000;

void BM_QSvgGeneratorTablePages(benchmark::State& state) {
    const int perPage = (kRegionHeight - 1) / (kRowHeight + 1);
    const int pages = (kPeerRows + perPage - 1) / perPage;
    bench::resetPeakResidentMemory();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::vector<QByteArray> svgs;
        for (int page = 0; page < pages; ++page) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setSize(QSize(794, 1123));
            generator.setViewBox(QRect(0, 0, 794, 1123));
            generator.setResolution(96);
            QPainter painter(&generator);
            int y = 20;
            for (int r = page * perPage; r < std::min(kPeerRows, (page + 1) * perPage); ++r) {
                painter.drawLine(20, y, 20 + kColumns * kColumnWidth, y);
                for (int c = 0; c < kColumns; ++c)
                    painter.drawText(QRect(21 + c * kColumnWidth, y + 1, kColumnWidth, kRowHeight), cell(r, c));
                y += kRowHeight + 1;
            }
            for (int c = 0; c <= kColumns; ++c)
                painter.drawLine(20 + c * kColumnWidth, 20, 20 + c * kColumnWidth, y);
            painter.end();
            svgs.push_back(std::move(bytes));
        }
        benchmark::DoNotOptimize(svgs.data());
    }
    state.counters["ms_per_page"] = msPerPage(start, state.iterations() * pages);
    state.counters["peak_rss_kb"] = double(bench::readResidentMemory().peakKb);
}
BENCHMARK(BM_QSvgGeneratorTablePages)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
