// A Form with 1000 Buttons: its first frame (declared, synchronised, drawn) and one change of
// its horizontal scale (every button's frame again, drawn). The peer is the same window made
// of 1000 QPushButtons given their style sheets and geometries directly.

#include "../widgets_bench_main.h"
#include "../peer_ratios.h"
#include "ui_world.h"

#include <jex_ui/objects/form_object.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include <memory>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kButtons = 1000;

// Rows of 20 buttons, each with its own colour.
QString formSource(const QString& name) {
    QString source = QStringLiteral("Form %1 { x = 0; y = 0; width = 1000; height = 800;\n").arg(name);
    for (int i = 0; i < kButtons; ++i)
        source += QStringLiteral("  Button b%1 { x = %2; y = %3; width = 48; height = 14; title = \"%1\"; "
                                 "bgColor = %4; }\n")
                      .arg(i)
                      .arg((i % 20) * 50)
                      .arg((i / 20) * 16)
                      .arg(0xFF000000u + unsigned(i) * 97u);
    return source + QStringLiteral("}\n");
}


void BM_FormButtonsFirstFrame(benchmark::State& state) {
    UiWorld::get().timeFirstFrames(state, formSource);
}
BENCHMARK(BM_FormButtonsFirstFrame)->Unit(benchmark::kMillisecond);

void BM_FormButtonsScaleChange(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    ui.run(formSource(QStringLiteral("scaled")));
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        ui.run(wide ? QStringLiteral("scaled.horizontalScale = 1.5;\n") : QStringLiteral("scaled.horizontalScale = 1.0;\n"));
        benchmark::DoNotOptimize(ui.base->grab());
    }
}
BENCHMARK(BM_FormButtonsScaleChange)->Unit(benchmark::kMillisecond);

// The peer: the same buttons made and placed by hand.
void BM_QtButtonsFirstFrame(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    for (auto _ : state) {
        auto* page = new QWidget(ui.base.get());
        page->setGeometry(0, 0, 1000, 800);
        for (int i = 0; i < kButtons; ++i) {
            auto* button = new QPushButton(QString::number(i), page);
            button->setObjectName(QStringLiteral("b%1").arg(i));
            button->setStyleSheet(QStringLiteral("#b%1 {background-color: %2; } ")
                                      .arg(i)
                                      .arg(QColor::fromRgba(0xFF000000u + unsigned(i) * 97u).name(QColor::HexArgb)));
            button->setGeometry((i % 20) * 50, (i / 20) * 16, 48, 14);
        }
        page->show();
        benchmark::DoNotOptimize(ui.base->grab());
        state.PauseTiming();
        delete page;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QtButtonsFirstFrame)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_FormButtonsFirstFrame, BM_QtButtonsFirstFrame);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
