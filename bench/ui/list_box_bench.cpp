// A list box loaded by a script with 10 000 titled items, of which it then removes the first
// 1000, synchronised; the peer is a QListWidget given the same rows with addItem and takeItem.
// The list box's synchronisation lets Qt lay its rows out, which the first peer never does (it
// processes no events); the second peer does, as a program's list does before its rows show.
// Then the closing of a Form holding a shown list of 10 000 items (the Form deleted and
// collected), beside deleting a shown QListWidget of as many rows.

#include "../peer_ratios.h"
#include "../resident_memory.h"
#include "ui_world.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPixmap>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kItems = 10000;
constexpr int kRemoved = 1000;

void BM_ListBoxLoadAndRemove(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    const bench::PeakGrowth growth;
    ui.timeScript(state, QStringLiteral("lb"), [](const QString& name) {
        return QStringLiteral("Form %1 { ListBox b { x = 0; y = 0; width = 300; height = 400; } }\n"
                              "var items = [];\n"
                              "for (var i = 0; i < %2; i++) {\n"
                              "  var item = new ListItem(); %1.b.append(item); item.title = i; items.push(item); }\n"
                              "for (var j = 0; j < %3; j++) items[j].delete();\n")
            .arg(name)
            .arg(kItems)
            .arg(kRemoved);
    });
    state.counters["peak_MiB"] = growth.mib();
}
BENCHMARK(BM_ListBoxLoadAndRemove)->Unit(benchmark::kMillisecond);

// The peer's timed part: a shown list given the rows, then the first ones taken away; with
// `layOut`, its pending events processed once so that Qt lays the rows out.
void loadAndRemove(benchmark::State& state, bool layOut) {
    UiWorld& ui = UiWorld::get();
    const bench::PeakGrowth growth;
    for (auto _ : state) {
        auto* list = new QListWidget(ui.base.get());
        list->setGeometry(0, 0, 300, 400);
        list->show();
        for (int i = 0; i < kItems; ++i)
            list->addItem(QString::number(i));
        for (int i = 0; i < kRemoved; ++i)
            delete list->takeItem(0);
        if (layOut)
            QCoreApplication::processEvents();
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = growth.mib();
}

void BM_QListWidgetLoadAndRemove(benchmark::State& state) {
    loadAndRemove(state, false);
}
BENCHMARK(BM_QListWidgetLoadAndRemove)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_ListBoxLoadAndRemove, BM_QListWidgetLoadAndRemove);

void BM_QListWidgetLoadRemoveAndLayOut(benchmark::State& state) {
    loadAndRemove(state, true);
}
BENCHMARK(BM_QListWidgetLoadRemoveAndLayOut)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_ListBoxLoadAndRemove, BM_QListWidgetLoadRemoveAndLayOut);

void BM_ListBoxClose(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("lc") + QString::number(round++);
        ui.run(QStringLiteral("Form %1 { ListBox b { x = 0; y = 0; width = 300; height = 400; } }\n"
                              "for (var i = 0; i < %2; i++) {\n"
                              "  var item = new ListItem(); %1.b.append(item); item.title = i; }\n")
                   .arg(name)
                   .arg(kItems));
        const QPixmap drawn = ui.base->grab();
        (void)drawn;
        state.ResumeTiming();
        ui.deleteForm(name);
    }
}
BENCHMARK(BM_ListBoxClose)->Unit(benchmark::kMillisecond);

void BM_QListWidgetClose(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    for (auto _ : state) {
        state.PauseTiming();
        auto* list = new QListWidget(ui.base.get());
        list->setGeometry(0, 0, 300, 400);
        list->show();
        for (int i = 0; i < kItems; ++i)
            list->addItem(QString::number(i));
        const QPixmap drawn = ui.base->grab();
        (void)drawn;
        state.ResumeTiming();
        delete list;
    }
}
BENCHMARK(BM_QListWidgetClose)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_ListBoxClose, BM_QListWidgetClose);

} // namespace
