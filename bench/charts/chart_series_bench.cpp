// A line series filled by script, one addItem per point (100,000 points), and a relayout of a
// chart of 10 line series of 10,000 points each. The peer fills the same QLineSeries points in
// C++ with QLineSeries::replace, the fastest way Qt Charts offers to set a series' data.

#include "../widgets_bench_main.h"
#include "../peer_ratios.h"
#include "../resident_memory.h"
#include "../ui/ui_world.h"

#include <benchmark/benchmark.h>

#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <vector>

namespace {

using namespace jex;
using bench::UiWorld;

UiWorld& chartWorld() {
    static UiWorld* world = new UiWorld({string_t(u"jex_ui_extra")});
    return *world;
}

constexpr int kPoints = 100000;
constexpr int kSeries = 10;
constexpr int kSeriesPoints = 10000;

QList<QPointF> points(int count, int offset) {
    QList<QPointF> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(QPointF(i, (i * 7 + offset) % 100));
    return list;
}

void BM_ChartLineAddItem(benchmark::State& state) {
    UiWorld& world = chartWorld();
    const bench::PeakGrowth growth;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("c%1").arg(round++);
        world.run(QStringLiteral("Chart %1(Chart.CHARTTYPE_XY) { }\nvar s = %1.createSeries(Chart.SERIESTYPE_LINE);\n").arg(name));
        state.ResumeTiming();
        world.run(QStringLiteral("var s = %1.getSeries(0);\nfor (var i = 0; i < %2; i++) s.addItem(i, (i * 7) % 100);\n")
                      .arg(name)
                      .arg(kPoints));
        state.PauseTiming();
        world.deleteForm(name);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["peak_MiB"] = growth.mib();
}
BENCHMARK(BM_ChartLineAddItem)->Unit(benchmark::kMillisecond);

void BM_QtLineReplace(benchmark::State& state) {
    const QList<QPointF> data = points(kPoints, 0);
    const bench::PeakGrowth growth;
    for (auto _ : state) {
        QtCharts::QChart chart;
        auto* series = new QtCharts::QLineSeries;
        chart.addSeries(series);
        series->replace(data);
        benchmark::DoNotOptimize(series->count());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["peak_MiB"] = growth.mib();
}
BENCHMARK(BM_QtLineReplace)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_ChartLineAddItem, BM_QtLineReplace);

// The chart's relayout over 10 series, which a script filled once beforehand.
void BM_ChartRelayout(benchmark::State& state) {
    UiWorld& world = chartWorld();
    world.run(QStringLiteral("Chart wide(Chart.CHARTTYPE_XY) { }\n"
                             "for (var k = 0; k < %1; k++) { var s = wide.createSeries(Chart.SERIESTYPE_LINE);\n"
                             "  for (var i = 0; i < %2; i++) s.addItem(i, (i * 7 + k) % 100); }\n")
                  .arg(kSeries)
                  .arg(kSeriesPoints));
    for (auto _ : state)
        world.run(QStringLiteral("wide.relayout();\n"));
    state.SetItemsProcessed(state.iterations() * kSeries * kSeriesPoints);
}
BENCHMARK(BM_ChartRelayout)->Unit(benchmark::kMillisecond);

// The peer: the same 10 series' points set with replace, and their axes fitted by hand.
void BM_QtLineReplaceTenSeries(benchmark::State& state) {
    std::vector<QList<QPointF>> data;
    for (int k = 0; k < kSeries; ++k)
        data.push_back(points(kSeriesPoints, k));
    QtCharts::QChart chart;
    auto* x = new QtCharts::QValueAxis;
    auto* y = new QtCharts::QValueAxis;
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    std::vector<QtCharts::QLineSeries*> series;
    for (int k = 0; k < kSeries; ++k) {
        series.push_back(new QtCharts::QLineSeries);
        chart.addSeries(series.back());
        series.back()->attachAxis(x);
        series.back()->attachAxis(y);
    }
    for (auto _ : state) {
        double high = 0;
        for (int k = 0; k < kSeries; ++k) {
            series[std::size_t(k)]->replace(data[std::size_t(k)]);
            for (const QPointF& p : series[std::size_t(k)]->pointsVector())
                high = std::max(high, p.y());
        }
        x->setRange(0, kSeriesPoints - 1);
        y->setRange(0, high);
    }
    state.SetItemsProcessed(state.iterations() * kSeries * kSeriesPoints);
}
BENCHMARK(BM_QtLineReplaceTenSeries)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_ChartRelayout, BM_QtLineReplaceTenSeries);

// A sync of a chart that nothing changed since its last one (two line series of 100 points and
// a legend), as each script run touching the chart ends with.
void BM_ChartIdleSync(benchmark::State& state) {
    UiWorld& world = chartWorld();
    world.run(QStringLiteral("Chart idle(Chart.CHARTTYPE_XY) { x = 0; y = 0; width = 400; height = 300; }\n"
                             "for (var k = 0; k < 2; k++) { var s = idle.createSeries(Chart.SERIESTYPE_LINE);\n"
                             "  for (var i = 0; i < 100; i++) s.addItem(i, (i * 7 + k) % 100); }\n"));
    const Reference::Local<IJEXObject> chart =
        world.settled(world.context().rootObject()->getChild(symbol_t(string_t(u"idle"))));
    for (auto _ : state)
        world.syncAgain(chart);
    world.deleteForm(QStringLiteral("idle"));
}
BENCHMARK(BM_ChartIdleSync);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
