// A grid Form of 50 x 40 Labels, each placed in its cell: its first layout (declared,
// synchronised, drawn), one relayout after a resize, and its deletion. The peer is a
// QGridLayout of 2000 QLabels, shown, resized and deleted the same way.

#include "../peer_ratios.h"
#include "../script_generator.h"
#include "ui_world.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kColumns = bench::kGridFormColumns;
constexpr int kRows = bench::kGridFormRows;

void BM_GridFormFirstLayout(benchmark::State& state) {
    UiWorld::get().timeFirstFrames(state, bench::gridFormSource);
}
BENCHMARK(BM_GridFormFirstLayout)->Unit(benchmark::kMillisecond);

void BM_GridFormResizeRelayout(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    ui.run(bench::gridFormSource(QStringLiteral("resized")));
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        ui.run(wide ? QStringLiteral("resized.width = 1200;\n") : QStringLiteral("resized.width = 1000;\n"));
        benchmark::DoNotOptimize(ui.base->grab());
    }
    ui.run(QStringLiteral("resized.delete();\n"));
}
BENCHMARK(BM_GridFormResizeRelayout)->Unit(benchmark::kMillisecond);

// The peer's page: the labels in a QGridLayout, shown.
QWidget* qtGridPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            grid->addWidget(new QLabel(QString::number(c), page), r, c);
    }
    page->setGeometry(0, 0, 1000, 800);
    page->show();
    return page;
}

void BM_QtGridFirstLayout(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    for (auto _ : state) {
        QWidget* page = qtGridPage(ui.base.get());
        benchmark::DoNotOptimize(ui.base->grab());
        state.PauseTiming();
        delete page;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QtGridFirstLayout)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_GridFormFirstLayout, BM_QtGridFirstLayout);

// Deletes the Form and all that only it held, down to its children's widgets, which go when
// the collector frees their objects. Both deletions start with nothing posted, as after an
// event loop's turn. Never inlined, so that a profiler can count this part
// alone (callgrind --toggle-collect=*closeGridForm*).
__attribute__((noinline)) void closeGridForm(UiWorld& ui, const QString& name) {
    ui.deleteForm(name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_GridFormDelete(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("d%1").arg(round++);
        benchmark::DoNotOptimize(ui.firstFrame(bench::gridFormSource(name)));
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        closeGridForm(ui, name);
    }
}
BENCHMARK(BM_GridFormDelete)->Unit(benchmark::kMillisecond);

// Never inlined, for the same count (callgrind --toggle-collect=*deleteQtGridPage*).
__attribute__((noinline)) void deleteQtGridPage(QWidget* page) {
    delete page;
}

void BM_QtGridDelete(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    for (auto _ : state) {
        state.PauseTiming();
        QWidget* page = qtGridPage(ui.base.get());
        benchmark::DoNotOptimize(ui.base->grab());
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        deleteQtGridPage(page);
    }
}
BENCHMARK(BM_QtGridDelete)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_GridFormDelete, BM_QtGridDelete);

void BM_QtGridResizeRelayout(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    QWidget* page = qtGridPage(ui.base.get());
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        page->resize(wide ? 1200 : 1000, 800);
        page->layout()->activate();
        benchmark::DoNotOptimize(ui.base->grab());
    }
    delete page;
}
BENCHMARK(BM_QtGridResizeRelayout)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_GridFormResizeRelayout, BM_QtGridResizeRelayout);

} // namespace
