// Sorting a FlexView of 10 000 rows by an integer column holding the same shuffled values
// each round: the quick variant ("aq") and the stable default, each with the sync pass that
// lays the new order out; the peer is a QTableView over a QStandardItemModel of the same
// values, sorted by its model. Then the same rows exchanged with a CSV document of two
// columns: "<<" by column name, the generic copy (the document's ">>") and ">>" into it; the
// peer fills a QStandardItemModel with the texts.

#include "ui_world.h"

#include <jex_ui/objects/flex_view_object.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QStandardItemModel>
#include <QTableView>

#include <vector>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kRows = 10000;

// Values with many repeats, in a fixed shuffled order.
std::vector<int> shuffledValues() {
    std::vector<int> values(kRows);
    std::uint32_t seed = 12345;
    for (int& v : values) {
        seed = seed * 1103515245u + 12345u;
        v = int((seed >> 8) % 1000);
    }
    return values;
}

objects::ui::FlexViewObject& flexView(UiWorld& ui, const QString& name) {
    const auto form = ui.context().rootObject()->getChild(symbol_t(string_t(name)));
    return dynamic_cast<objects::ui::FlexViewObject&>(*form->getChild(symbol_t(string_t(u"v"))));
}

void fillFlex(objects::ui::FlexViewObject& view, const std::vector<int>& values) {
    std::size_t i = 0;
    for (objects::ui::FlexRow* r = view.grid().rowTop; r; r = r->next)
        r->cells[0]->value = Primitive::Integer(values[i++]);
}

void flexSort(benchmark::State& state, const char* arr) {
    UiWorld& ui = UiWorld::get();
    const QString name = QStringLiteral("fsort");
    ui.run(QStringLiteral("Form %1 { x = 0; y = 0; width = 800; height = 600;\n"
                          "  FlexView v { x = 0; y = 0; width = 800; height = 600; FlexRecord rec {\n"
                          "    FlexLabel a { width = 100; } FlexLabel b { width = 100; value = \"x\"; } } } }\n"
                          "%1.v.insertRow(%2);\n")
               .arg(name)
               .arg(kRows));
    objects::ui::FlexViewObject& view = flexView(ui, name);
    const std::vector<int> values = shuffledValues();
    const QString call = QStringLiteral("%1.v.sort(0, \"%2\");\n").arg(name, QLatin1String(arr));
    for (auto _ : state) {
        state.PauseTiming();
        fillFlex(view, values);
        state.ResumeTiming();
        ui.run(call);
    }
    ui.run(name + QStringLiteral(".delete();\n"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_FlexViewSortQuick(benchmark::State& state) { flexSort(state, "aq"); }
BENCHMARK(BM_FlexViewSortQuick)->Unit(benchmark::kMillisecond);

void BM_FlexViewSortStable(benchmark::State& state) { flexSort(state, "a"); }
BENCHMARK(BM_FlexViewSortStable)->Unit(benchmark::kMillisecond);

void flexExchange(benchmark::State& state, const char* call) {
    UiWorld& ui = UiWorld::get();
    const QString name = QStringLiteral("fexchange");
    QString csv;
    for (const int v : shuffledValues())
        csv += QStringLiteral("%1,x\\n").arg(v);
    ui.run(QStringLiteral("Form %1 { x = 0; y = 0; width = 800; height = 600;\n"
                          "  FlexView v { x = 0; y = 0; width = 800; height = 600; FlexRecord rec {\n"
                          "    FlexLabel a { width = 100; } FlexLabel b { width = 100; } } } }\n"
                          "var c = new CsvDocument(); c.parse(\"%2\"); c.setColumnName(0, \"a\"); c.setColumnName(1, \"b\");\n"
                          "%1.v << c; %1.append(c, \"c\");\n")
               .arg(name, csv));
    const QString source = QString::fromLatin1(call).arg(name);
    objects::ui::FlexViewObject& view = flexView(ui, name);
    ui.run(source);
    if (view.grid().rowCount != kRows || view.grid().rowTop->cells[0]->value.toInteger() != shuffledValues()[0])
        state.SkipWithError("the rows did not arrive");
    for (auto _ : state)
        ui.run(source);
    ui.run(name + QStringLiteral(".delete();\n"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_FlexViewImportByName(benchmark::State& state) { flexExchange(state, "var c = %1.c; %1.v << c;\n"); }
BENCHMARK(BM_FlexViewImportByName)->Unit(benchmark::kMillisecond);

void BM_FlexViewGenericCopyIn(benchmark::State& state) { flexExchange(state, "var c = %1.c; c >> %1.v;\n"); }
BENCHMARK(BM_FlexViewGenericCopyIn)->Unit(benchmark::kMillisecond);

void BM_FlexViewExport(benchmark::State& state) {
    flexExchange(state, "var d = new CsvDocument(); %1.v >> d;\n");
}
BENCHMARK(BM_FlexViewExport)->Unit(benchmark::kMillisecond);

void BM_QStandardItemModelFill(benchmark::State& state) {
    const std::vector<int> values = shuffledValues();
    for (auto _ : state) {
        QStandardItemModel model(kRows, 2);
        for (int r = 0; r < kRows; ++r) {
            model.setItem(r, 0, new QStandardItem(QString::number(values[std::size_t(r)])));
            model.setItem(r, 1, new QStandardItem(QStringLiteral("x")));
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_QStandardItemModelFill)->Unit(benchmark::kMillisecond);

void BM_QTableViewSort(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    const std::vector<int> values = shuffledValues();
    QStandardItemModel model(kRows, 2);
    for (int r = 0; r < kRows; ++r)
        model.setItem(r, 1, new QStandardItem(QStringLiteral("x")));
    auto* view = new QTableView(ui.base.get());
    view->setGeometry(0, 0, 800, 600);
    view->setModel(&model);
    view->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 0; r < kRows; ++r)
            model.setData(model.index(r, 0), values[std::size_t(r)]);
        state.ResumeTiming();
        model.sort(0);
        QCoreApplication::processEvents();
    }
    delete view;
}
BENCHMARK(BM_QTableViewSort)->Unit(benchmark::kMillisecond);

} // namespace
