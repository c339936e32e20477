// The flexible grid's model at 100 000 rows of 10 label columns: making the rows, measuring
// their heights and tops, and hit-testing the bottom corner of a 1280×1024 client area, which
// walks every visible row.

#include <jex_ui/objects/flex_grid.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace jex::objects::ui;

constexpr int kRows = 100000;
constexpr int kColumns = 10;

struct FlexModelWorld {
    std::vector<std::unique_ptr<FlexTemplateItem>> items;
    FlexGrid grid;

    FlexModelWorld() {
        items.push_back(std::make_unique<FlexTemplateItem>(FlexItemKind::Record, QStringLiteral("rec")));
        for (int i = 0; i < kColumns; ++i) {
            items.push_back(std::make_unique<FlexTemplateItem>(FlexItemKind::Label, QStringLiteral("c%1").arg(i)));
            items.back()->itemId = jex::Handle::Id(std::uint64_t(i + 1), {});
            items.back()->width = 120;
            items.front()->append(items.back().get());
        }
        grid.setRecord(items.front().get());
        grid.collectColumns();
        grid.layoutItems();
    }

    void mapAll() {
        for (FlexRow* r = grid.rowTop; r; r = r->next)
            r->flags = RowMapped;
        grid.calcTotalHeight();
    }
};

void BM_FlexModelInsertRows(benchmark::State& state) {
    for (auto _ : state) {
        FlexModelWorld w;
        benchmark::DoNotOptimize(w.grid.insertRows(-1, kRows));
        w.mapAll();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FlexModelInsertRows)->Unit(benchmark::kMillisecond);

void BM_FlexModelTotalHeight(benchmark::State& state) {
    FlexModelWorld w;
    w.grid.insertRows(-1, kRows);
    w.mapAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.grid.calcTotalHeight());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FlexModelTotalHeight)->Unit(benchmark::kMicrosecond);

void BM_FlexModelPointHit(benchmark::State& state) {
    FlexModelWorld w;
    w.grid.insertRows(-1, kRows);
    w.mapAll();
    w.grid.topRow = kRows / 2;
    const QRect client(0, 0, 1280, 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(w.grid.findPointCell(QPoint(1190, 1015), client));
}
BENCHMARK(BM_FlexModelPointHit)->Unit(benchmark::kMicrosecond);

} // namespace
