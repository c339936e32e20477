// The sheet view at 1920 x 1080 off screen over 10,000 x 100 numbers in "#,##0.00" (every
// seventh cell filled): one full frame, and 1,000 rows scrolled by the item scroll bar, each
// step painted, with redraw on scroll on (every step full) and off (white cells while the bar
// is held, one full frame after its release). Beside it a QTableView over a
// QAbstractTableModel giving the same strings, a frame and 1,000 rows scrolled.

#include "../bench_actor.h"
#include "spread_style_support.h"

#include <jex_ui_spread/extras/spread_formatter.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/widgets/base_widget.h>

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>

#include <memory>
#include <vector>

namespace {

using namespace jex;
using namespace jex::objects::spread;

constexpr std::int64_t kViewRows = 10000;
constexpr std::int64_t kViewColumns = 100;
const QSize kViewSize(1920, 1080);

double sheetViewValue(std::int64_t r, std::int64_t c) { return double(r * kViewColumns + c) * 1.37 + 1000.0; }

struct NumberSheet {
    NumberSheet() : world(false, {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")}, base.get()) {
        sheet.setMaxRows(kViewRows);
        sheet.setMaxColumns(kViewColumns);
        const SpreadStyleObject::CStrongRef format = held([](SpreadStyle& s) { s.setNumberFormat(u"#,##0.00"); });
        const SpreadStyleObject::CStrongRef filled = held([](SpreadStyle& s) {
            s.setNumberFormat(u"#,##0.00");
            s.setPatternType(1);
            s.setPatternBgColor(SpreadThemeColor(QColor(255, 240, 200)));
        });
        for (std::int64_t c = 0; c < kViewColumns; ++c)
            sheet.editColumn(c)->setStyle(format);
        for (std::int64_t r = 0; r < kViewRows; ++r)
            for (std::int64_t c = 0; c < kViewColumns; ++c) {
                sheet.cell(r, c)->setValue(Primitive::Number(sheetViewValue(r, c)));
                if ((r * kViewColumns + c) % 7 == 0)
                    sheet.cell(r, c)->setStyle(filled);
            }
        model = std::make_unique<JEXSpreadModel>(sheet, world.context());
        view = std::make_unique<JEXSpreadView>(*model);
        view->resize(kViewSize);
        view->show();
        QCoreApplication::processEvents();
        view->layoutViews();
    }

    SpreadStyleObject::CStrongRef held(const std::function<void(SpreadStyle&)>& set) {
        return test::heldStyle(world.context(), set);
    }

    static NumberSheet& get() {
        static NumberSheet* instance = new NumberSheet();
        return *instance;
    }

    std::unique_ptr<BaseWidget> base = std::make_unique<BaseWidget>();
    bench::BenchWorld world;
    SpreadSheet sheet;
    std::unique_ptr<JEXSpreadModel> model;
    std::unique_ptr<JEXSpreadView> view;
};

// The peer: the same strings, made once, from a plain table model.
class SheetViewPeerModel : public QAbstractTableModel {
public:
    SheetViewPeerModel(const SpreadSheet& sheet, const ActorContext& context) {
        const SpreadFormatter formatter(u"#,##0.00");
        texts.reserve(std::size_t(kViewRows * kViewColumns));
        for (std::int64_t r = 0; r < kViewRows; ++r)
            for (std::int64_t c = 0; c < kViewColumns; ++c)
                texts.push_back(formatter.format(sheet.cellRef(r, c)->value(), context, nullptr).q_str());
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(kViewRows); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return int(kViewColumns); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            return texts[std::size_t(index.row() * kViewColumns + index.column())];
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    std::vector<QString> texts;
};

struct PeerTable {
    PeerTable() : model(NumberSheet::get().sheet, NumberSheet::get().world.context()) {
        view.setModel(&model);
        view.verticalHeader()->setDefaultSectionSize(25);
        view.horizontalHeader()->setDefaultSectionSize(72);
        view.resize(kViewSize);
        view.show();
        QCoreApplication::processEvents();
    }
    static PeerTable& get() {
        static PeerTable* instance = new PeerTable();
        return *instance;
    }
    SheetViewPeerModel model;
    QTableView view;
};

QPointF sheetViewSliderCentre(const QScrollBar& bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.subControls = QStyle::SC_All;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar).center();
}

void BM_SheetViewFullFrame(benchmark::State& state) {
    JEXSpreadView& view = *NumberSheet::get().view;
    view.itemBar(Qt::Vertical)->setValue(0);
    for (auto _ : state)
        view.viewport()->repaint();
    state.counters["cells"] = double(view.rowAt(view.viewport()->height() - 1) + 1) *
                              double(view.columnAt(view.viewport()->width() - 1) + 1);
}
BENCHMARK(BM_SheetViewFullFrame)->Unit(benchmark::kMillisecond);

void BM_QTableViewFullFrame(benchmark::State& state) {
    QTableView& view = PeerTable::get().view;
    view.verticalScrollBar()->setValue(0);
    for (auto _ : state)
        view.viewport()->repaint();
}
BENCHMARK(BM_QTableViewFullFrame)->Unit(benchmark::kMillisecond);

// 1,000 steps of one row by the item bar, each painted; with redraw on scroll off the bar is
// held meanwhile and the full frame follows its release.
void BM_SheetViewScroll1000Rows(benchmark::State& state) {
    JEXSpreadView& view = *NumberSheet::get().view;
    const bool redrawOnScroll = state.range(0) != 0;
    view.deferRedrawOnScroll = !redrawOnScroll;
    QScrollBar& bar = *view.itemBar(Qt::Vertical);
    for (auto _ : state) {
        bar.setValue(0);
        // A press on the slider holds the bar as a person dragging it does.
        const QPointF slider = sheetViewSliderCentre(bar);
        QMouseEvent press(QEvent::MouseButtonPress, slider, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, slider, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        if (!redrawOnScroll)
            QCoreApplication::sendEvent(&bar, &press);
        for (int step = 1; step <= 1000; ++step) {
            bar.setValue(step);
            view.viewport()->repaint();
        }
        if (!redrawOnScroll) {
            QCoreApplication::sendEvent(&bar, &release);
            view.delayedRedraw();
            view.viewport()->repaint();
        }
    }
    view.deferRedrawOnScroll = false;
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SheetViewScroll1000Rows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_QTableViewScroll1000Rows(benchmark::State& state) {
    QTableView& view = PeerTable::get().view;
    for (auto _ : state) {
        view.verticalScrollBar()->setValue(0);
        for (int step = 1; step <= 1000; ++step) {
            view.verticalScrollBar()->setValue(step);
            view.viewport()->repaint();
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_QTableViewScroll1000Rows)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
