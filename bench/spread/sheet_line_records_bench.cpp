// A sheet object of 100,000 rows whose every row holds a record of its own (a height of its
// own, as a document or workbook with an element per row leaves it; argument 1) beside the
// same sheet whose rows all share one (argument 0), with a number in A and B of every row: the
// rows' heights handed to the view's headers, a frame painted, a jump to the last row and back,
// 1,000 rows scrolled, one row inserted at the top and deleted again (each recorded for undo),
// the whole rows sorted (their records go with them) and the sheet's XML document read back
// (with a row element per row that holds a record of its own). The timed work of each runs through linesTimed, so that an
// instruction count can be taken of it alone:
//   valgrind --tool=callgrind --toggle-collect='*linesTimed*' jexspreadbench --benchmark_filter=...

#include "../bench_actor.h"

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QScrollBar>

#include <memory>

namespace {

using namespace jex;
using namespace jex::objects::spread;

constexpr std::int64_t kLineRows = 100000;
constexpr std::int64_t kLineColumns = 10;

template <typename Work>
__attribute__((noinline)) void linesTimed(Work&& work) {
    work();
}

struct LineRecordsSheet {
    explicit LineRecordsSheet(bool recorded)
        : world(false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")}, base.get()) {
        const Class& cls = world.context().classManager().get(SpreadObject::spec());
        object = cls.instantiation({}, symbol_t(), symbol_t(), true);
        spread = dynamic_cast<SpreadObject*>(object.get());
        spread->setMaxRows(kLineRows);
        spread->setMaxColumns(kLineColumns);
        SpreadSheet& sheet = spread->sheet();
        for (std::int64_t r = 0; r < kLineRows; ++r) {
            sheet.cell(r, 0)->setValue(Primitive::Integer((r * 7919) % 1000));
            sheet.cell(r, 1)->setValue(Primitive::Number(double(r) / 3));
            if (recorded)
                sheet.editRow(r)->setSize(18 + r % 5);
        }
        spread->regSyncUpdateRowHeight();
        spread->onSyncingMain();
        view = spread->view();
        view->resize(1920, 1080);
        view->show();
        QCoreApplication::processEvents();
        view->layoutViews();
        sheet.saveXml(SpreadRange(), document);
    }

    static LineRecordsSheet& get(bool recorded) {
        static LineRecordsSheet* made[2] = {};
        LineRecordsSheet*& instance = made[recorded ? 1 : 0];
        if (!instance)
            instance = new LineRecordsSheet(recorded);
        return *instance;
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world;
    Reference::Local<IJEXObject> object;
    SpreadObject* spread = nullptr;
    JEXSpreadView* view = nullptr;
    QByteArray document;
};

// As after a load or a change of the default height: every row's height to every pane.
void BM_SheetLineRecordsHeaderSizes(benchmark::State& state) {
    SpreadObject& spread = *LineRecordsSheet::get(state.range(0) != 0).spread;
    for (auto _ : state)
        linesTimed([&] { spread.updateRowHeight(-1, -1); });
    state.SetItemsProcessed(state.iterations() * kLineRows);
}
BENCHMARK(BM_SheetLineRecordsHeaderSizes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SheetLineRecordsFrame(benchmark::State& state) {
    JEXSpreadView& view = *LineRecordsSheet::get(state.range(0) != 0).view;
    view.itemBar(Qt::Vertical)->setValue(0);
    for (auto _ : state)
        linesTimed([&] { view.viewport()->repaint(); });
}
BENCHMARK(BM_SheetLineRecordsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// The last row brought into view as the cursor brings it, painted, then the first again.
void BM_SheetLineRecordsJumpToLastRow(benchmark::State& state) {
    LineRecordsSheet& fixture = LineRecordsSheet::get(state.range(0) != 0);
    JEXSpreadView& view = *fixture.view;
    const QModelIndex last = view.model()->index(int(kLineRows - 1), 0);
    const QModelIndex first = view.model()->index(0, 0);
    for (auto _ : state)
        linesTimed([&] {
            view.scrollToIndex(last, QAbstractItemView::EnsureVisible, false);
            view.viewport()->repaint();
            view.scrollToIndex(first, QAbstractItemView::EnsureVisible, false);
            view.viewport()->repaint();
        });
    state.counters["lastRowTop"] = double(view.itemBar(Qt::Vertical)->maximum());
}
BENCHMARK(BM_SheetLineRecordsJumpToLastRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SheetLineRecordsScroll1000Rows(benchmark::State& state) {
    JEXSpreadView& view = *LineRecordsSheet::get(state.range(0) != 0).view;
    QScrollBar& bar = *view.itemBar(Qt::Vertical);
    for (auto _ : state)
        linesTimed([&] {
            for (int step = 0; step <= 1000; ++step) {
                bar.setValue(step);
                view.viewport()->repaint();
            }
        });
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SheetLineRecordsScroll1000Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The sheet comes back as it was, so every iteration moves every row twice.
void BM_SheetLineRecordsInsertDeleteAtTop(benchmark::State& state) {
    SpreadSheet& sheet = LineRecordsSheet::get(state.range(0) != 0).spread->sheet();
    std::set<SpreadIndex> dependents;
    for (auto _ : state)
        linesTimed([&] {
            sheet.insertRows(0, 1, dependents, UNDOPUSH_RECORD);
            sheet.deleteRows(0, 1, dependents, UNDOPUSH_RECORD);
        });
    state.SetItemsProcessed(state.iterations() * kLineRows);
}
BENCHMARK(BM_SheetLineRecordsInsertDeleteAtTop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// Whole rows by A ascending, then back by B (the rows' first order).
void BM_SheetLineRecordsSortWholeRows(benchmark::State& state) {
    SpreadSheet& sheet = LineRecordsSheet::get(state.range(0) != 0).spread->sheet();
    const SpreadSheet::SortKeys byA = {{0, constants::SORTORDER_ASCENDING}};
    const SpreadSheet::SortKeys byB = {{1, constants::SORTORDER_ASCENDING}};
    for (auto _ : state)
        linesTimed([&] {
            sheet.sort(SpreadRange::fromRows(1, kLineRows), constants::SORTBY_ROW, byA, UNDOPUSH_NONE);
            sheet.sort(SpreadRange::fromRows(1, kLineRows), constants::SORTBY_ROW, byB, UNDOPUSH_NONE);
        });
    state.SetItemsProcessed(state.iterations() * kLineRows * 2);
}
BENCHMARK(BM_SheetLineRecordsSortWholeRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SheetLineRecordsXmlLoad(benchmark::State& state) {
    LineRecordsSheet& fixture = LineRecordsSheet::get(state.range(0) != 0);
    SpreadSheet target;
    for (auto _ : state)
        linesTimed([&] {
            benchmark::DoNotOptimize(
                target.loadXml(*fixture.world.context().rootObject(), SpreadRange(), fixture.document));
        });
    state.counters["bytes"] = double(fixture.document.size());
}
BENCHMARK(BM_SheetLineRecordsXmlLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
