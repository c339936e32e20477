// A tree view given an item document of 20 055 items four levels deep (5, 50, 1000 and
// 19 000), then searched for all its items and saved to JSON; the peer is a QTreeWidget
// filled from the same DOM document.

#include "../peer_ratios.h"
#include "../resident_memory.h"
#include "ui_world.h"

#include <jex_core/objects/xml_document_object.h>

#include <benchmark/benchmark.h>

#include <QDomDocument>
#include <QTreeWidget>

namespace {

using namespace jex;
using bench::UiWorld;
using LocalReference = IJEXObject::LocalReference;

constexpr int kFanOut[] = {5, 10, 20, 19};

void addTreeBenchLevel(QDomDocument& document, QDomElement& parent, int level, int& counter) {
    if (level == int(std::size(kFanOut)))
        return;
    for (int i = 0; i < kFanOut[level]; ++i) {
        QDomElement item = document.createElement(QStringLiteral("item"));
        item.setAttribute(QStringLiteral("title"), QStringLiteral("item %1").arg(counter++));
        addTreeBenchLevel(document, item, level + 1, counter);
        parent.appendChild(item);
    }
}

const QDomDocument& treeBenchDocument() {
    static const QDomDocument document = [] {
        QDomDocument made;
        QDomElement top = made.createElement(QStringLiteral("items"));
        made.appendChild(top);
        int counter = 0;
        addTreeBenchLevel(made, top, 0, counter);
        return made;
    }();
    return document;
}

void BM_TreeViewAppendFindSave(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    // Set-up, as the peer's DOM document is: one document object read by every round, made
    // before the peak is taken.
    const LocalReference document = objects::core::XmlNodeObject::fromQDomNode(ui.context(), treeBenchDocument());
    const bench::PeakGrowth growth;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("tv%1").arg(round++);
        ui.run(QStringLiteral("Form %1 { TreeView t { x = 0; y = 0; width = 300; height = 400; } }\n").arg(name));
        const LocalReference form = ui.context().rootObject()->getChild(symbol_t(string_t(name)));
        const LocalReference view = form->getChild(symbol_t(string_t(u"t")));
        state.ResumeTiming();
        const LocalReference root = view->property(symbol_t(string_t(u"rootItem")), -1).get().toReference(ui.context(), TypeInfo());
        std::vector<Variant> args;
        args.emplace_back(document);
        root->method(symbol_t(string_t(u"append")), -1).invoke(std::move(args), false);
        benchmark::DoNotOptimize(root->method(symbol_t(string_t(u"findItems")), -1).invoke({}, false));
        ui.run(QStringLiteral("%1 >> new JsonDocument();\n").arg(name + QStringLiteral(".t")));
        state.PauseTiming();
        ui.deleteForm(name);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = growth.mib();
}
BENCHMARK(BM_TreeViewAppendFindSave)->Unit(benchmark::kMillisecond);

void fillTreeBenchPeer(QTreeWidgetItem* parent, const QDomElement& element, std::vector<QTreeWidgetItem*>& all) {
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        auto* item = new QTreeWidgetItem(parent, QStringList{child.attribute(QStringLiteral("title"))});
        all.push_back(item);
        fillTreeBenchPeer(item, child, all);
    }
}

void BM_QTreeWidgetFillFromDom(benchmark::State& state) {
    UiWorld& ui = UiWorld::get();
    treeBenchDocument();
    const bench::PeakGrowth growth;
    for (auto _ : state) {
        auto* tree = new QTreeWidget(ui.base.get());
        tree->setGeometry(0, 0, 300, 400);
        tree->show();
        std::vector<QTreeWidgetItem*> all;
        fillTreeBenchPeer(tree->invisibleRootItem(), treeBenchDocument().documentElement(), all);
        benchmark::DoNotOptimize(all.data());
        state.PauseTiming();
        delete tree;
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = growth.mib();
}
BENCHMARK(BM_QTreeWidgetFillFromDom)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_TreeViewAppendFindSave, BM_QTreeWidgetFillFromDom);

} // namespace
