// A FlexView of 100 000 rows and 10 columns (labels and text boxes in turn, each cell holding
// its column's text): the script's insertRow and the first sync pass that lays the rows out,
// then one full paint of the 1280 x 1024 grid, and 100 scroll positions spread over the rows,
// each painted; the peer is a QTableView over a QStandardItemModel of the same size, filled,
// painted and scrolled alike.

#include "../peer_ratios.h"
#include "../resident_memory.h"
#include "ui_world.h"

#include <jex_ui/objects/flex_view_object.h>

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kRows = 100000;
constexpr int kColumns = 10;

QString flexGridSource(const QString& name) {
    QString items;
    for (int c = 0; c < kColumns; ++c)
        items += QStringLiteral("FlexLabel c%1 { width = 100; value = \"x\"; }\n").arg(c);
    for (int c = 1; c < kColumns; c += 2)
        items.replace(QStringLiteral("FlexLabel c%1 ").arg(c), QStringLiteral("FlexTextBox c%1 ").arg(c));
    return QStringLiteral("Form %1 { x = 0; y = 0; width = 1280; height = 1024;\n"
                          "  FlexView v { x = 0; y = 0; width = 1280; height = 1024; FlexRecord rec {\n%2} } }\n")
        .arg(name, items);
}

objects::ui::FlexViewObject& flexView(UiWorld& ui, const QString& name) {
    const auto form = ui.context().rootObject()->getChild(symbol_t(string_t(name)));
    return dynamic_cast<objects::ui::FlexViewObject&>(*form->getChild(symbol_t(string_t(u"v"))));
}

void BM_FlexViewInsertRowsAndFirstSync(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    ui.base->resize(1300, 1100);
    const bench::PeakGrowth growth;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("fv%1").arg(round++);
        ui.run(flexGridSource(name));
        state.ResumeTiming();
        ui.run(QStringLiteral("%1.v.insertRow(%2);\n").arg(name).arg(kRows));
        state.PauseTiming();
        benchmark::DoNotOptimize(flexView(ui, name).grid().totalHeight);
        ui.deleteForm(name);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = growth.mib();
}
BENCHMARK(BM_FlexViewInsertRowsAndFirstSync)->Unit(benchmark::kMillisecond);

void BM_FlexViewPaint(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    ui.base->resize(1300, 1100);
    const QString name = QStringLiteral("fvp");
    ui.run(flexGridSource(name));
    ui.run(QStringLiteral("%1.v.insertRow(%2);\n").arg(name).arg(kRows));
    QWidget* viewport = flexView(ui, name).view()->viewport();
    for (auto _ : state)
        benchmark::DoNotOptimize(viewport->grab());
    ui.deleteForm(name);
}
BENCHMARK(BM_FlexViewPaint)->Unit(benchmark::kMillisecond);

constexpr int kScrolls = 100;

void BM_FlexViewScrollAndPaint(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    ui.base->resize(1300, 1100);
    const QString name = QStringLiteral("fvs");
    ui.run(flexGridSource(name));
    ui.run(QStringLiteral("%1.v.insertRow(%2);\n").arg(name).arg(kRows));
    QWidget* viewport = flexView(ui, name).view()->viewport();
    for (auto _ : state)
        for (int i = 0; i < kScrolls; ++i) {
            ui.run(QStringLiteral("%1.v.setScrollPos(%2);\n").arg(name).arg(i * (kRows / kScrolls)));
            benchmark::DoNotOptimize(viewport->grab());
        }
    ui.deleteForm(name);
}
BENCHMARK(BM_FlexViewScrollAndPaint)->Unit(benchmark::kMillisecond);

std::unique_ptr<QStandardItemModel> tableModel() {
    auto model = std::make_unique<QStandardItemModel>(kRows, kColumns);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("x")));
    return model;
}

void BM_QTableViewFill(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    const bench::PeakGrowth growth;
    for (auto _ : state) {
        auto* view = new QTableView(ui.base.get());
        view->setGeometry(0, 0, 1280, 1024);
        std::unique_ptr<QStandardItemModel> model = tableModel();
        view->setModel(model.get());
        view->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete view;
        model.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = growth.mib();
}
BENCHMARK(BM_QTableViewFill)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_FlexViewInsertRowsAndFirstSync, BM_QTableViewFill);

void BM_QTableViewPaint(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    auto* view = new QTableView(ui.base.get());
    view->setGeometry(0, 0, 1280, 1024);
    std::unique_ptr<QStandardItemModel> model = tableModel();
    view->setModel(model.get());
    for (int c = 0; c < kColumns; ++c)
        view->setColumnWidth(c, 100);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(view->viewport()->grab());
    delete view;
}
BENCHMARK(BM_QTableViewPaint)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_FlexViewPaint, BM_QTableViewPaint);

void BM_QTableViewScrollAndPaint(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    auto* view = new QTableView(ui.base.get());
    view->setGeometry(0, 0, 1280, 1024);
    std::unique_ptr<QStandardItemModel> model = tableModel();
    view->setModel(model.get());
    view->verticalHeader()->setDefaultSectionSize(20);
    view->show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        for (int i = 0; i < kScrolls; ++i) {
            view->scrollTo(model->index(i * (kRows / kScrolls), 0), QAbstractItemView::PositionAtTop);
            benchmark::DoNotOptimize(view->viewport()->grab());
        }
    delete view;
}
BENCHMARK(BM_QTableViewScrollAndPaint)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_FlexViewScrollAndPaint, BM_QTableViewScrollAndPaint);

} // namespace
