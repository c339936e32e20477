// A 200-page A4 print stream (3,000 characters and a 100 KB PNG a page, written by the tests'
// stream writer) from bytes to thumbnails: decoded in 16 KiB pieces, each page flattened,
// normalised for Qt's SVG renderer and drawn as a 90 x 128 thumbnail. Each stage is a case of
// its own beside the whole road; the "page" counter is the time per page.
//
// With JEX_PRINT_BENCH_PAGES set to a folder, the program first writes the flattened pages
// there (page001.svg, ...) for bench/run_print_pages to draw with rsvg-convert.
#include "../widgets_bench_main.h"

#include <printwell/print_stream_decoder.h>

#include "svg_rewriting.h"
#include "thumbnails.h"

#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace {

const QSizeF printPagesA4(210, 297);
constexpr qsizetype printPagesPiece = 16 << 10;

const QByteArray& printRunStream()
{
    static const QByteArray stream = [] {
        QProcess writer;
        writer.start("/usr/bin/python3", {PRINTWELL_MAKE_STREAM, "print_run"});
        writer.waitForFinished(-1);
        QByteArray bytes = writer.readAllStandardOutput();
        if (writer.exitCode() != 0 || bytes.isEmpty()) {
            std::fprintf(stderr, "the stream writer failed: %s\n", writer.readAllStandardError().constData());
            std::exit(1);
        }
        return bytes;
    }();
    return stream;
}

void decodeInPieces(PrintStreamDecoder& decoder, const QByteArray& s)
{
    decoder.setStallTimeout(0); // no event loop runs here
    for (qsizetype pos = 0; pos < s.size(); pos += printPagesPiece)
        decoder.load(QByteArray::fromRawData(s.constData() + pos, int(qMin(printPagesPiece, s.size() - pos))));
}

QList<SvgPage> decodedPages()
{
    PrintStreamDecoder decoder;
    decodeInPieces(decoder, printRunStream());
    QList<SvgPage> pages;
    for (int i = 0; i < decoder.pageCount(); ++i)
        pages << *decoder.getPage(i);
    return pages;
}

QStringList flatPages()
{
    QStringList flat;
    for (const SvgPage& page : decodedPages())
        flat << QString::fromUtf8(page.flatData());
    return flat;
}

void countPages(benchmark::State& state, int pages)
{
    state.counters["page"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_PrintPagesDecode(benchmark::State& state)
{
    const QByteArray& s = printRunStream();
    int pages = 0;
    for (auto _ : state) {
        PrintStreamDecoder decoder;
        decodeInPieces(decoder, s);
        pages = decoder.pageCount();
    }
    countPages(state, pages);
    state.SetBytesProcessed(state.iterations() * s.size());
}
BENCHMARK(BM_PrintPagesDecode)->Unit(benchmark::kMillisecond);

void BM_PrintPagesFlatten(benchmark::State& state)
{
    const QList<SvgPage> pages = decodedPages();
    for (auto _ : state)
        for (const SvgPage& page : pages)
            benchmark::DoNotOptimize(page.flatData());
    countPages(state, pages.size());
}
BENCHMARK(BM_PrintPagesFlatten)->Unit(benchmark::kMillisecond);

void BM_PrintPagesNormalize(benchmark::State& state)
{
    const QStringList flat = flatPages();
    for (auto _ : state)
        for (const QString& page : flat)
            benchmark::DoNotOptimize(normalizeSvgForRenderer(page, 1, 1));
    countPages(state, flat.size());
}
BENCHMARK(BM_PrintPagesNormalize)->Unit(benchmark::kMillisecond);

// Normalising is part of the thumbnail, as the preview draws it.
void BM_PrintPagesThumbnail(benchmark::State& state)
{
    const QStringList flat = flatPages();
    QGraphicsScene scene;
    for (auto _ : state)
        for (const QString& page : flat)
            benchmark::DoNotOptimize(renderThumbnailImage(page, &scene, printPagesA4, {}, 128));
    countPages(state, flat.size());
}
BENCHMARK(BM_PrintPagesThumbnail)->Unit(benchmark::kMillisecond);

void BM_PrintPagesStreamToThumbnails(benchmark::State& state)
{
    const QByteArray& s = printRunStream();
    QGraphicsScene scene;
    int pages = 0;
    for (auto _ : state) {
        PrintStreamDecoder decoder;
        decodeInPieces(decoder, s);
        pages = decoder.pageCount();
        for (int i = 0; i < pages; ++i) {
            const QString flat = QString::fromUtf8(decoder.getPage(i)->flatData());
            benchmark::DoNotOptimize(renderThumbnailImage(flat, &scene, printPagesA4, {}, 128));
        }
    }
    countPages(state, pages);
}
BENCHMARK(BM_PrintPagesStreamToThumbnails)->Unit(benchmark::kMillisecond);

bool writeFlatPages(const QString& folder)
{
    const QStringList flat = flatPages();
    QDir().mkpath(folder);
    for (int i = 0; i < flat.size(); ++i) {
        QFile file(QDir(folder).filePath(QString("page%1.svg").arg(i + 1, 3, 10, QChar('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(flat[i].toUtf8()) < 0)
            return false;
    }
    return !flat.isEmpty();
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray folder = qgetenv("JEX_PRINT_BENCH_PAGES");
    if (!folder.isEmpty()) {
        if (!writeFlatPages(QString::fromLocal8Bit(folder))) {
            std::fprintf(stderr, "could not write the flattened pages to %s\n", folder.constData());
            return 1;
        }
    }
    return runWidgetBenchmarks(argc, argv);
}
