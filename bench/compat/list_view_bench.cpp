// A previous-generation list view of 10 000 items with 5 sub-items each in the report style:
// the time to its first paint (declaring the items, filling their values, the sync pass and
// one paint), a full scroll page by page, and one header click that sorts by the first column
// (the sort, the sync and the repaint). The peer is a QTableView over a QStandardItemModel of
// the same texts, filled, scrolled and sorted by its model.

#include "../widgets_bench_main.h"
#include "../ui/ui_world.h"

#include <jex_ui/objects/display_object.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

namespace {

using namespace jex;
using bench::UiWorld;

constexpr int kItems = 10000;
constexpr int kSubItems = 5;

UiWorld& world() {
    static UiWorld* instance = [] {
        auto* made =
            new UiWorld({string_t(u"jex_ui_spread"), string_t(u"jex_ui_extra"), string_t(u"jex_compat")}, true);
        made->run(QStringLiteral("namespace JEX::Compatible::V51::System { mixin class GenericEventHookDropped { } }\n"
                                 "import \"plugin://jex_compat/Standard/Prepare\";\n"
                                 "import \"plugin://jex_compat/Extension4/Prepare\";\n"));
        return made;
    }();
    return *instance;
}

// The form "name" with the list view "v", each item's key (i * 7919) % 10000 and its
// sub-items "s1" to "s5" the texts of i and the column.
QString listSource(const QString& name) {
    return QStringLiteral(
               "Form %1 { x = 0; y = 0; width = 800; height = 600;\n"
               "  JEX::Compatible::V51::Extension4::ListView v { x = 0; y = 0; width = 800; height = 600; listStyle = 2;\n"
               "    JEX::Compatible::V51::Extension4::ListViewItem items[%2] {\n"
               "      JEX::Compatible::V51::Extension4::ListViewSubItem s1; JEX::Compatible::V51::Extension4::ListViewSubItem s2;\n"
               "      JEX::Compatible::V51::Extension4::ListViewSubItem s3; JEX::Compatible::V51::Extension4::ListViewSubItem s4;\n"
               "      JEX::Compatible::V51::Extension4::ListViewSubItem s5; } } }\n"
               "for (var i = 0; i < %2; i++) { var it = %1.v.items[i]; it.value = (i * 7919) % %2;\n"
               "  it.s1.value = \"a\" + i; it.s2.value = \"b\" + i; it.s3.value = \"c\" + i; it.s4.value = \"d\" + i;"
               " it.s5.value = \"e\" + i; }\n")
        .arg(name)
        .arg(kItems);
}

QTableView* reportOf(UiWorld& ui, const QString& name) {
    const auto form = ui.context().rootObject()->getChild(symbol_t(string_t(name)));
    const auto view = form ? form->getChild(symbol_t(string_t(u"v"))) : Reference::Local<IJEXObject>();
    QWidget* frame = view ? dynamic_cast<objects::ui::DisplayObject&>(*view).widget() : nullptr;
    return frame ? frame->findChild<QTableView*>() : nullptr;
}

// The same texts in a standard model, shown by a table of the list view's size.
struct Peer {
    explicit Peer(QWidget* parent) : table(parent) {
        model.setColumnCount(1 + kSubItems);
        for (int i = 0; i < kItems; ++i) {
            QList<QStandardItem*> row;
            row.append(new QStandardItem(QString::number((i * 7919) % kItems)));
            for (const char c : {'a', 'b', 'c', 'd', 'e'})
                row.append(new QStandardItem(QLatin1Char(c) + QString::number(i)));
            model.appendRow(row);
        }
        table.setGeometry(0, 0, 800, 600);
        table.setModel(&model);
        table.show();
        QApplication::processEvents();
    }
    QStandardItemModel model;
    QTableView table;
};

// The pages painted.
int scrollThrough(QTableView& table) {
    QScrollBar* bar = table.verticalScrollBar();
    int pages = 0;
    for (int at = 0; at <= bar->maximum(); at += std::max(1, bar->pageStep()), ++pages) {
        bar->setValue(at);
        table.viewport()->repaint();
    }
    bar->setValue(0);
    return pages;
}

void clickSection(QHeaderView& header, int section) {
    const QPointF at(header.sectionViewportPosition(section) + 5, header.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header.viewport(), &release);
}

void BM_CompatListViewFirstPaint(benchmark::State& state) {
    UiWorld& ui = world();
    int round = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("lv%1").arg(round++);
        ui.run(listSource(name));
        if (QTableView* table = reportOf(ui, name))
            table->viewport()->repaint();
        state.PauseTiming();
        ui.deleteForm(name);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompatListViewFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtTableViewFirstPaint(benchmark::State& state) {
    UiWorld& ui = world();
    for (auto _ : state) {
        Peer peer(ui.base.get());
        peer.table.viewport()->repaint();
    }
}
BENCHMARK(BM_QtTableViewFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);
JEX_BENCH_PEER(BM_CompatListViewFirstPaint, BM_QtTableViewFirstPaint);

void BM_CompatListViewScroll(benchmark::State& state) {
    UiWorld& ui = world();
    ui.run(listSource(QStringLiteral("scroll")));
    QTableView* table = reportOf(ui, QStringLiteral("scroll"));
    QApplication::processEvents();
    int pages = 0;
    for (auto _ : state)
        if (table)
            pages = scrollThrough(*table);
    state.counters["pages"] = pages;
    ui.deleteForm(QStringLiteral("scroll"));
}
BENCHMARK(BM_CompatListViewScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtTableViewScroll(benchmark::State& state) {
    UiWorld& ui = world();
    Peer peer(ui.base.get());
    int pages = 0;
    for (auto _ : state)
        pages = scrollThrough(peer.table);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_QtTableViewScroll)->Unit(benchmark::kMillisecond)->Iterations(3);
JEX_BENCH_PEER(BM_CompatListViewScroll, BM_QtTableViewScroll);

// Each click moves the sort on: ascending, descending, the array order.
void BM_CompatListViewHeaderSort(benchmark::State& state) {
    UiWorld& ui = world();
    ui.run(listSource(QStringLiteral("sort")));
    QTableView* table = reportOf(ui, QStringLiteral("sort"));
    for (auto _ : state) {
        if (!table)
            break;
        clickSection(*table->horizontalHeader(), 0);
        ui.context().objectManager().syncObject(false);
        table->viewport()->repaint();
    }
    ui.deleteForm(QStringLiteral("sort"));
}
BENCHMARK(BM_CompatListViewHeaderSort)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtTableViewHeaderSort(benchmark::State& state) {
    UiWorld& ui = world();
    Peer peer(ui.base.get());
    peer.table.setSortingEnabled(true);
    for (auto _ : state) {
        clickSection(*peer.table.horizontalHeader(), 0);
        peer.table.viewport()->repaint();
    }
}
BENCHMARK(BM_QtTableViewHeaderSort)->Unit(benchmark::kMillisecond)->Iterations(3);
JEX_BENCH_PEER(BM_CompatListViewHeaderSort, BM_QtTableViewHeaderSort);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
