// A script fills a 1,000 by 20 block of the previous generation's spreadsheet control cell by
// cell, 20,000 "Text" writes through Col and Row; the peer is the control library alone,
// driven from C++ with the same 20,000 cell writes.

#include "../widgets_bench_main.h"
#include "../ui/ui_world.h"

#include <jex_compat/objects/sspread_base_object.h>
#include <jex_compat/vendor/spread_api.h>

#include <benchmark/benchmark.h>

#include <QString>

#include <vector>

namespace {

using namespace jex;
using bench::UiWorld;

UiWorld& world() {
    static UiWorld* instance = [] {
        auto* made = new UiWorld({string_t(u"jex_ui_spread"), string_t(u"jex_ui_extra"), string_t(u"jex_compat")}, true);
        made->run(QStringLiteral(
            "namespace JEX::Compatible::V51::System { mixin class GenericEventHookDropped { } }\n"
            "import \"plugin://jex_compat/Standard/Prepare\";\n"
            "import \"plugin://jex_compat/Extension5/Prepare\";\n"
            "JEX::Common::UI::Form f { x = 0; y = 0; width = 400; height = 300;\n"
            "  JEX::Compatible::V51::Extension5::SSpreadBase s { x = 0; y = 0; width = 400; height = 300; }\n"
            "}\n"
            // Room for the block's thousand rows.
            "f.s.MaxRows = 1000;\n"));
        return made;
    }();
    return *instance;
}

SS_HWND spreadWindow(UiWorld& ui) {
    const Reference::Local<IJEXObject> f = ui.context().rootObject()->getChild(symbol_t(string_t(u"f")));
    const Reference::Local<IJEXObject> s = f ? f->getChild(symbol_t(string_t(u"s"))) : Reference::Local<IJEXObject>();
    auto* sheet = s ? dynamic_cast<objects::compatible::SSpreadBaseObject*>(s.get()) : nullptr;
    return sheet && sheet->spreadWidget() ? sheet->spreadWidget()->nativeWindow() : nullptr;
}

void BM_SpreadScriptFillsBlock(benchmark::State& state) {
    UiWorld& ui = world();
    if (!spreadWindow(ui)) {
        state.SkipWithError("no spreadsheet control");
        return;
    }
    const QString fill = QStringLiteral("for (var r = 1; r <= 1000; r++) for (var c = 1; c <= 20; c++)"
                                        " { f.s.Col = c; f.s.Row = r; f.s.Text = \"x\"; }\n");
    for (auto _ : state)
        ui.run(fill);
    state.counters["calls/s"] = benchmark::Counter(20000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpreadScriptFillsBlock)->Unit(benchmark::kMillisecond);

void BM_SpreadLayerFillsBlock(benchmark::State& state) {
    SS_HWND w = spreadWindow(world());
    if (!w) {
        state.SkipWithError("no spreadsheet control");
        return;
    }
    for (auto _ : state)
        for (std::int32_t row = 1; row <= 1000; ++row)
            for (std::int32_t col = 1; col <= 20; ++col)
                benchmark::DoNotOptimize(SSSetData(w, col, row, u"x"));
    state.counters["calls/s"] = benchmark::Counter(20000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpreadLayerFillsBlock)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
