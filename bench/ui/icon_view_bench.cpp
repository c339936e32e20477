// An icon view loaded by a script with 10 000 titled items (each with the style's file icon),
// synchronised; the peer is a QListWidget in icon mode given the same icons and titles with
// addItem.

#include "../peer_ratios.h"
#include "ui_world.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QStyle>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kIconItems = 10000;

void BM_IconViewLoad(benchmark::State& state) {
    UiWorld::get().timeScript(state, QStringLiteral("iv"), [](const QString& name) {
        return QStringLiteral("Form %1 { IconView v { x = 0; y = 0; width = 600; height = 400; } }\n"
                              "for (var i = 0; i < %2; i++) {\n"
                              "  var item = new IconViewItem(); %1.v.append(item); item.title = i; }\n")
            .arg(name)
            .arg(kIconItems);
    });
}
BENCHMARK(BM_IconViewLoad)->Unit(benchmark::kMillisecond);

void BM_QListWidgetIconModeLoad(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    for (auto _ : state) {
        auto* list = new QListWidget(ui.base.get());
        list->setViewMode(QListView::IconMode);
        list->setGeometry(0, 0, 600, 400);
        list->show();
        for (int i = 0; i < kIconItems; ++i)
            list->addItem(new QListWidgetItem(
                QIcon(QApplication::style()->standardPixmap(QStyle::SP_FileIcon, nullptr, nullptr)), QString::number(i)));
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QListWidgetIconModeLoad)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_IconViewLoad, BM_QListWidgetIconModeLoad);

} // namespace
