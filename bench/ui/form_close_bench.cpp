// Deleting a shown Form of many Labels (5,000, 10,000 and 20,000), down to its children's
// widgets, as the window's idle collector and event loop would. The time per Label should not
// grow with their number. The peer deletes a shown page of as many QLabels.

#include "../peer_ratios.h"
#include "ui_world.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

using namespace jex;
using bench::UiWorld;

QString formOfLabels(const QString& name, int labels) {
    return QStringLiteral("Form %1 { x = 0; y = 0; width = 1000; height = 800; }\n"
                          "for (var i = 0; i < %2; i++) %1.append(new Label(), \"l\" + i);\n")
        .arg(name)
        .arg(labels);
}

// Never inlined, so that a profiler can count this part alone
// (callgrind --toggle-collect=*closeFormOfLabels*).
__attribute__((noinline)) void closeFormOfLabels(UiWorld& ui, const QString& name) {
    ui.deleteForm(name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_FormOfLabelsDelete(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    const int labels = int(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("c%1").arg(round++);
        benchmark::DoNotOptimize(ui.firstFrame(formOfLabels(name, labels)));
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        closeFormOfLabels(ui, name);
    }
}
BENCHMARK(BM_FormOfLabelsDelete)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Never inlined, for the same count (callgrind --toggle-collect=*deleteQtLabelsPage*).
__attribute__((noinline)) void deleteQtLabelsPage(QWidget* page) {
    delete page;
}

void BM_QtLabelsPageDelete(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    const int labels = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto* page = new QWidget(ui.base.get());
        for (int i = 0; i < labels; ++i)
            new QLabel(page);
        page->setGeometry(0, 0, 1000, 800);
        page->show();
        benchmark::DoNotOptimize(ui.base->grab());
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        deleteQtLabelsPage(page);
    }
}
BENCHMARK(BM_QtLabelsPageDelete)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_FormOfLabelsDelete, BM_QtLabelsPageDelete);

} // namespace
