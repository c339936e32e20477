// Loading and saving a workbook of 100,000 cells (10,000 rows of 10 columns: numbers, texts
// that repeat, dates and formulas) through ExcelDocument. bench/run_excel times openpyxl on
// the same file beside it: it names the file in JEX_EXCEL_BENCH_FILE; without it the workbook
// is made here.

#include <jex_core/extras/excel_document.h>
#include <jex_core/extras/excel_sheet.h>

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>

#include <cstdlib>

namespace {

using jex::objects::core::ExcelDocument;
using jex::objects::core::ExcelFormat;
using jex::objects::core::ExcelSheet;

constexpr int kRows = 10000;
constexpr int kColumns = 10;

QByteArray makeWorkbook() {
    ExcelDocument document;
    ExcelSheet* sheet = document.addSheet(QStringLiteral("Data"));
    const QDateTime start(QDate(2024, 1, 1), QTime(9, 0));
    for (int r = 1; r <= kRows; ++r) {
        sheet->setCell(r, 1, r);
        sheet->setCell(r, 2, r * 1.25);
        sheet->setCell(r, 3, QStringLiteral("item %1").arg(r % 500));
        sheet->setCell(r, 4, start.addSecs(r * 3600));
        sheet->setCell(r, 5, QStringLiteral("=A%1*B%1").arg(r));
        for (int c = 6; c <= kColumns; ++c)
            sheet->setCell(r, c, c % 2 ? QVariant(QStringLiteral("text %1").arg((r * c) % 997)) : QVariant(r * c));
    }
    QBuffer buffer;
    document.save(buffer);
    return buffer.data();
}

const QByteArray& workbookBytes() {
    static const QByteArray bytes = [] {
        const char* path = std::getenv("JEX_EXCEL_BENCH_FILE");
        if (path != nullptr && *path) {
            QFile file(QString::fromLocal8Bit(path));
            if (file.open(QIODevice::ReadOnly))
                return file.readAll();
        }
        return makeWorkbook();
    }();
    return bytes;
}

void loadInto(ExcelDocument& document) {
    QBuffer buffer;
    buffer.setData(workbookBytes());
    document.load(buffer);
}

void BM_ExcelLoad100kCells(benchmark::State& state) {
    for (auto _ : state) {
        ExcelDocument document;
        loadInto(document);
        benchmark::DoNotOptimize(document.getSheetNames());
    }
    state.SetBytesProcessed(state.iterations() * workbookBytes().size());
}
BENCHMARK(BM_ExcelLoad100kCells)->Unit(benchmark::kMillisecond);

void BM_ExcelSave100kCells(benchmark::State& state) {
    ExcelDocument document;
    loadInto(document);
    for (auto _ : state) {
        QBuffer buffer;
        benchmark::DoNotOptimize(document.save(buffer));
    }
}
BENCHMARK(BM_ExcelSave100kCells)->Unit(benchmark::kMillisecond);

} // namespace
