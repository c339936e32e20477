// A CSV document of n rows × 10 columns loaded with "<<" into a compatibility sheet's row
// array whose first column is a key column (a new group every 10 rows), then the sheet's one
// full update from its row objects at the next synchronisation. Two sizes show the growth.

#include "../widgets_bench_main.h"
#include "../ui/ui_world.h"

#include <benchmark/benchmark.h>

namespace {

using namespace jex;
using bench::UiWorld;

UiWorld& world() {
    static UiWorld* instance = [] {
        auto* made = new UiWorld({string_t(u"jex_ui_spread"), string_t(u"jex_ui_extra"), string_t(u"jex_compat")});
        made->run(QStringLiteral("import \"plugin://jex_compat/Standard/Prepare\";\n"));
        return made;
    }();
    return *instance;
}

// The document "csv<rows>", made once per size.
QString documentFor(UiWorld& ui, std::int64_t rows) {
    const QString name = QStringLiteral("csv%1").arg(rows);
    if (ui.context().rootObject()->getChild(symbol_t(string_t(name))))
        return name;
    QString text;
    text.reserve(int(rows) * 40);
    for (std::int64_t r = 0; r < rows; ++r) {
        text += QStringLiteral("k%1").arg(r / 10);
        for (int c = 1; c < 10; ++c)
            text += QStringLiteral(",%1").arg(r * 10 + c);
        text += QStringLiteral("\\n");
    }
    ui.run(QStringLiteral("CsvDocument %1;\n%1.parse(\"%2\");\n").arg(name, text));
    return name;
}

void BM_CompatSheetKeyBreakLoad(benchmark::State& state) {
    UiWorld& ui = world();
    const QString csv = documentFor(ui, state.range(0));
    QString columns = QStringLiteral("JEX::Compatible::V51::Standard::SpreadColumn c0 { BreakKey = 1; }\n");
    for (int c = 1; c < 10; ++c)
        columns += QStringLiteral("JEX::Compatible::V51::Standard::SpreadColumn c%1;\n").arg(c);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString form = QStringLiteral("f%1").arg(round++);
        ui.run(QStringLiteral("Form %1 { width = 600; height = 400;\n"
                              "  JEX::Compatible::V51::Standard::SpreadBase s { width = 600; height = 400;\n"
                              "    JEX::Compatible::V51::Standard::SpreadRow r[] { %2 } } }\n")
                   .arg(form, columns));
        state.ResumeTiming();
        ui.run(QStringLiteral("%1.s.r << %2;\n").arg(form, csv));
        state.PauseTiming();
        ui.deleteForm(form);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompatSheetKeyBreakLoad)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
