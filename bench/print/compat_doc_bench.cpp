// Pages of the compatibility print document, 14 rows of five labels each, drawn from their
// properties by "ShowPage" (pages a second), beside the extra library's own print form with the
// same 14 rows of five text fields rendering the same number of pages with printDocument().

#include "../ui/ui_world.h"
#include "../widgets_bench_main.h"

#include <benchmark/benchmark.h>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kPages = 100;
constexpr int kRows = 14;
constexpr int kColumns = 5;

UiWorld& world() {
    static UiWorld* instance =
        new UiWorld({string_t(u"jex_ui_spread"), string_t(u"jex_ui_extra"), string_t(u"jex_compat")});
    return *instance;
}

// The children of one page: kRows rows of kColumns controls of the class, 20 high, 140 wide.
QString grid(const QString& cls, const QString& text) {
    QString children;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            children += QStringLiteral("  %1 c%2_%3 { x = %4; y = %5; width = 140; height = 20; %6 = \"r%2c%3\"; }\n")
                            .arg(cls)
                            .arg(r)
                            .arg(c)
                            .arg(20 + c * 140)
                            .arg(20 + r * 21)
                            .arg(text);
    return children;
}

void BM_CompatDocShowPage(benchmark::State& state) {
    UiWorld& w = world();
    w.run(QStringLiteral("import \"plugin://jex_compat/Standard/Prepare\";\n"
                         "namespace JEX::Compatible::V51::Standard {\n"
                         "  class Label extends JEX::Common::UI::Label {\n"
                         "    property Value { get { return v; } set(x) { v = x; } var v = \"\"; }\n"
                         "  }\n"
                         "}\n"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("doc%1").arg(round++);
        w.run(QStringLiteral("JEX::Compatible::V51::Standard::Doc %1 {\n").arg(name) +
              grid(QStringLiteral("JEX::Compatible::V51::Standard::Label"), QStringLiteral("Value")) +
              QStringLiteral("}\n"));
        state.ResumeTiming();
        w.run(QStringLiteral("for (var n = 0; n < %1; n++) %2.ShowPage();\n").arg(kPages).arg(name));
        state.PauseTiming();
        w.run(QStringLiteral("%1.Preview = 1; %1.Delete();\n").arg(name));
        state.ResumeTiming();
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CompatDocShowPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintFormSamePages(benchmark::State& state) {
    UiWorld& w = world();
    w.run(QStringLiteral("PrintForm peer { width = 794; height = 1123; pageCount = %1;\n").arg(kPages) +
          grid(QStringLiteral("TextField"), QStringLiteral("value")) + QStringLiteral("}\n"));
    for (auto _ : state)
        w.run(QStringLiteral("var doc = peer.printDocument(); doc = null;\n"));
    state.counters["pages_per_s"] = benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PrintFormSamePages)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
