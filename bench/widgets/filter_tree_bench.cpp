// Filtering 50,000 rows (1,000 top-level rows of 49 children each): the filter tree widget's
// setFilter beside a QTreeWidget's model behind a QSortFilterProxyModel that filters with the
// same wildcard and keeps the ancestors of matching rows.

#include "../widgets_bench_main.h"

#include <jexrt/widgets/filter_tree_widget.h>

#include <benchmark/benchmark.h>

#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QTreeWidget>

namespace {

constexpr int kTop = 1000;
constexpr int kChildren = 49;

QString rowText(int top, int child) {
    return QStringLiteral("row %1 / %2 item").arg(top).arg(child);
}

// The filter that QFilterTreeWidget's proxy applies: a row or one of its descendants matches.
class AncestorProxy : public QSortFilterProxyModel {
protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (QSortFilterProxyModel::filterAcceptsRow(row, parent))
            return true;
        const QModelIndex cell = sourceModel()->index(row, 0, parent);
        for (int r = 0; r < sourceModel()->rowCount(cell); ++r)
            if (filterAcceptsRow(r, cell))
                return true;
        return false;
    }
};

// Alternating between a text that few rows match and one that all match.
const QString kFilters[] = {QStringLiteral("7 / 3"), QString()};

void FilterTreeSetFilter(benchmark::State& state) {
    QFilterTreeWidget tree;
    for (int t = 0; t < kTop; ++t) {
        auto* top = new QFilterTreeWidgetItem(&tree, QStringList(rowText(t, -1)));
        for (int c = 0; c < kChildren; ++c)
            new QFilterTreeWidgetItem(top, QStringList(rowText(t, c)));
    }
    int round = 0;
    for (auto _ : state)
        tree.setFilter(kFilters[round++ % 2]);
    state.SetItemsProcessed(state.iterations() * kTop * (kChildren + 1));
}
BENCHMARK(FilterTreeSetFilter)->Unit(benchmark::kMillisecond);

void QTreeWidgetProxySetFilter(benchmark::State& state) {
    QTreeWidget items;
    for (int t = 0; t < kTop; ++t) {
        auto* top = new QTreeWidgetItem(&items, QStringList(rowText(t, -1)));
        for (int c = 0; c < kChildren; ++c)
            new QTreeWidgetItem(top, QStringList(rowText(t, c)));
    }
    AncestorProxy proxy;
    proxy.setSourceModel(items.model());
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QTreeView view;
    view.setModel(&proxy);
    int round = 0;
    for (auto _ : state) {
        const QString& text = kFilters[round++ % 2];
        proxy.setFilterRegExp(QRegExp(u'*' + text + u'*', Qt::CaseInsensitive, QRegExp::WildcardUnix));
    }
    state.SetItemsProcessed(state.iterations() * kTop * (kChildren + 1));
}
BENCHMARK(QTreeWidgetProxySetFilter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
