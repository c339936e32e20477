// A tree view given an item document of 20 055 items four levels deep (5, 50, 1000 and
// 19 000), then searched for all its items and saved to JSON; the first peer is a QTreeWidget
// filled from the same DOM document, the second does the same three steps: it fills the tree,
// collects every item and writes the tree's JSON text with the members the view writes.

#include "../peer_ratios.h"
#include "../resident_memory.h"
#include "ui_world.h"

#include <jex_core/objects/xml_document_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class_manager.h>

#include <benchmark/benchmark.h>

#include <QDomDocument>
#include <QTreeWidgetItemIterator>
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
    // The core library builds its classes on first use by name; a document made natively is
    // found by its declaration, so its classes are named first, as a script would.
    for (const char16_t* cls : {u"JEX::Common::Core::XmlDocument", u"JEX::Common::Core::XmlElement"})
        ui.context().classManager().find(qname_t::fromString(string_t(cls)));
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

void appendTreeBenchPeerJson(QByteArray& out, const QTreeWidgetItem* item, int& id);

// The peer's timed part: a shown tree filled from the DOM; with `findAndSave`, every item then
// collected and the tree's JSON text written.
void fillTree(benchmark::State& state, bool findAndSave) {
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
        if (findAndSave) {
            std::vector<QTreeWidgetItem*> found;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                found.push_back(*it);
            benchmark::DoNotOptimize(found.data());
            int id = 0;
            QByteArray text;
            appendTreeBenchPeerJson(text, tree->invisibleRootItem(), id);
            benchmark::DoNotOptimize(text.data());
        }
        state.PauseTiming();
        delete tree;
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = growth.mib();
}

void BM_QTreeWidgetFillFromDom(benchmark::State& state) {
    fillTree(state, false);
}
BENCHMARK(BM_QTreeWidgetFillFromDom)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_TreeViewAppendFindSave, BM_QTreeWidgetFillFromDom);

// A text as a JSON string.
void appendTreeBenchPeerString(QByteArray& out, const QString& text) {
    out += '"';
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += QByteArrayLiteral("\\u00") + QByteArray::number(int(c), 16).rightJustified(2, '0');
        } else {
            out += c;
        }
    }
    out += '"';
}

// An item's JSON text as the view writes it, written straight into the text as a careful Qt
// program would (Qt's own JSON objects are several times slower here): its members, its
// children under "TreeItem", one child as itself, more as an array.
void appendTreeBenchPeerJson(QByteArray& out, const QTreeWidgetItem* item, int& id) {
    out += '{';
    if (item->childCount() > 0) {
        out += QByteArrayLiteral("\"TreeItem\":");
        const bool several = item->childCount() > 1;
        if (several)
            out += '[';
        for (int i = 0; i < item->childCount(); ++i) {
            if (i > 0)
                out += ',';
            appendTreeBenchPeerJson(out, item->child(i), id);
        }
        if (several)
            out += ']';
        out += ',';
    }
    out += QByteArrayLiteral("\"checked\":false,\"className\":\"JEX::Common::UI::TreeItem\",\"closeIcon\":0,\"expanded\":");
    out += item->isExpanded() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    out += QByteArrayLiteral(",\"id\":") + QByteArray::number(id++);
    out += QByteArrayLiteral(",\"isArray\":false,\"name\":\"\",\"openIcon\":0,\"selected\":");
    out += item->isSelected() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    out += QByteArrayLiteral(",\"subType\":\"\",\"title\":");
    appendTreeBenchPeerString(out, item->text(0));
    out += QByteArrayLiteral(",\"toolTip\":");
    appendTreeBenchPeerString(out, item->toolTip(0));
    out += QByteArrayLiteral(",\"useChange\":false,\"value\":\"\"}");
}

void BM_QTreeWidgetFillFindSave(benchmark::State& state) {
    fillTree(state, true);
}
BENCHMARK(BM_QTreeWidgetFillFindSave)->Unit(benchmark::kMillisecond);
JEX_BENCH_PEER(BM_TreeViewAppendFindSave, BM_QTreeWidgetFillFindSave);

} // namespace
