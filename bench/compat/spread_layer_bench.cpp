// The spreadsheet control library alone: a 1,000 by 20 block filled cell by cell with text, as
// a script's 20,000 "Text" writes reach it, with the call log off and on.

#include <jex_compat/vendor/spread_api.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <vector>

namespace {

void fillBlock(benchmark::State& state) {
    QWidget parent;
    SS_HWND w = SSCreateWindow(&parent);
    SSCallLogEnable(int(state.range(0)));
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
BENCHMARK(fillBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
