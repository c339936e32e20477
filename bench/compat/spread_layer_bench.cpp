// The spreadsheet control library alone: a 1,000 by 20 block filled cell by cell with text, as
// a script's 20,000 "Text" writes reach it, with the call log off and on, and with ten formulas
// beside it that AutoCalc calculates again after each write; and a full window of cells drawn,
// with columns of their own widths, hidden ones, aligned texts and spans; and a book of the
// older Excel format of a million texts read.

#include <jex_compat/vendor/spread_api.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <vector>

namespace {

// The argument: 0 plain, 1 with the call log, 2 with the formulas.
void fillBlock(benchmark::State& state) {
    QWidget parent;
    SS_HWND w = SSCreateWindow(&parent);
    SSCallLogEnable(state.range(0) == 1 ? 1 : 0);
    if (state.range(0) == 2)
        for (std::int32_t row = 1; row <= 10; ++row)
            SSSetFormula(w, 22, row, u"SUM(A1:A10)*2", 1);
    std::vector<QString> texts;
    for (int i = 0; i < 20000; ++i)
        texts.push_back(QString::number(i));
    for (auto _ : state) {
        int k = 0;
        for (std::int32_t row = 1; row <= 1000; ++row)
            for (std::int32_t col = 1; col <= 20; ++col)
                benchmark::DoNotOptimize(
                    SSSetData(w, col, row, reinterpret_cast<const char16_t*>(texts[std::size_t(k++)].utf16())));
        SSCallLogClear();
    }
    SSCallLogEnable(0);
    state.counters["calls/s"] = benchmark::Counter(20000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    SSDestroyWindow(w);
}
BENCHMARK(fillBlock)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One paint of a 1200 by 800 window: every cell holds a text, every third column has a width of
// its own, every seventh is hidden, the texts alternate between right and centre alignment, and
// the argument's number of 2 by 2 spans lies in view.
void paintWindow(benchmark::State& state) {
    QWidget parent;
    SS_HWND w = SSCreateWindow(&parent);
    QWidget* grid = static_cast<QWidget*>(w);
    grid->resize(1200, 800);
    for (std::int32_t col = 1; col <= 40; ++col) {
        if (col % 3 == 0)
            SSSetColWidthInPixels(w, col, 40 + col);
        if (col % 7 == 0)
            SSShowCol(w, col, 0);
        SS_CELLTYPE type{};
        SSSetTypeEdit(w, &type, col % 2 ? 0x400000 : 0x200000 | 0x20000, 60, 0, 0);
        SSSetCellType(w, col, -1, &type);
        for (std::int32_t row = 1; row <= 50; ++row)
            SSSetData(w, col, row, u"1234");
    }
    for (std::int32_t k = 0; k < state.range(0); ++k)
        SSAddCellSpan(w, 1 + 2 * (k % 10), 1 + 2 * (k / 10), 2, 2);
    QImage image(grid->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        grid->render(&image);
        benchmark::ClobberMemory();
    }
    state.counters["paints/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    SSDestroyWindow(w);
}
BENCHMARK(paintWindow)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

// A book of the older Excel format read through its sheet list: 65,536 rows of the argument's
// number of columns, every cell a text of its own, so that the shared texts run over a thousand
// continuation records and more.
void readBook(benchmark::State& state) {
    QWidget parent;
    SS_HWND w = SSCreateWindow(&parent);
    SSSetMaxRows(w, 65536);
    for (std::int32_t row = 1; row <= 65536; ++row)
        for (std::int32_t col = 1; col <= state.range(0); ++col)
            SSSetData(w, col, row, reinterpret_cast<const char16_t*>(QStringLiteral("t%1-%2").arg(row).arg(col).utf16()));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.xls"));
    const auto* file = reinterpret_cast<const char16_t*>(path.utf16());
    if (!SSExportToExcel(w, file, u"Data", nullptr)) {
        state.SkipWithError("the book could not be written");
        SSDestroyWindow(w);
        return;
    }
    for (auto _ : state) {
        char16_t* list = nullptr;
        std::int16_t count = 0;
        void* book = nullptr;
        benchmark::DoNotOptimize(SSGetExcelSheetList(w, file, &list, &count, nullptr, &book, 1));
        SSFree(list);
    }
    state.counters["cells/s"] =
        benchmark::Counter(65536.0 * double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
    SSDestroyWindow(w);
}
BENCHMARK(readBook)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
