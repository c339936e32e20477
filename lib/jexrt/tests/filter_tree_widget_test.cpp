// The filter tree: filtered rows and their ancestors, the marked filter text, the top-level
// filters, view sorting that leaves the item tree alone, item state, and the item iterator.

#include "widgets_app_support.h"

#include <jexrt/widgets/filter_tree_widget.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QDataStream>
#include <QMimeData>
#include <QSignalSpy>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

using Item = QFilterTreeWidgetItem;

class FilterTreeTest : public ::testing::Test {
protected:
    FilterTreeTest() {
        tree.setColumnCount(2);
        fruit = new Item(&tree, QStringList{QStringLiteral("Fruit"), QStringLiteral("x")});
        apple = new Item(fruit, QStringList{QStringLiteral("Apple"), QStringLiteral("red")});
        grape = new Item(fruit, QStringList{QStringLiteral("Grape"), QStringLiteral("green")});
        seed = new Item(grape, QStringList{QStringLiteral("seed"), QStringLiteral("")});
        tools = new Item(&tree, QStringList{QStringLiteral("Tools"), QStringLiteral("y")});
        saw = new Item(tools, QStringList{QStringLiteral("Saw"), QStringLiteral("")});
    }
    // The items the view shows, depth first, as their texts.
    QString shown() const {
        QStringList out;
        const QAbstractItemModel* model = tree.model();
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex index = model->index(r, 0, parent);
                out << index.data().toString();
                walk(index);
            }
        };
        walk(QModelIndex());
        return out.join(u' ');
    }

    QFilterTreeWidget tree;
    Item* fruit;
    Item* apple;
    Item* grape;
    Item* seed;
    Item* tools;
    Item* saw;
};

TEST(FilterTreeNewTest, OneColumnNamedOne) {
    QFilterTreeWidget tree;
    EXPECT_EQ(tree.columnCount(), 1);
    EXPECT_EQ(tree.headerItem()->text(0), QStringLiteral("1"));
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_FALSE(tree.header()->sectionsClickable());
}

TEST_F(FilterTreeTest, AFilterKeepsMatchingRowsAndTheirAncestors) {
    EXPECT_EQ(shown(), QStringLiteral("Fruit Apple Grape seed Tools Saw"));
    tree.setFilter(QStringLiteral("EE"));
    EXPECT_EQ(shown(), QStringLiteral("Fruit Grape seed"));
    EXPECT_FALSE(tree.indexFromItem(apple).isValid());
    EXPECT_TRUE(tree.indexFromItem(seed).isValid());
    // The items stay in the tree whatever the view shows.
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(fruit->childCount(), 2);
    tree.setFilter(QString());
    EXPECT_EQ(shown(), QStringLiteral("Fruit Apple Grape seed Tools Saw"));
    // Another key column.
    tree.setFilterKeyColumn(1);
    tree.setFilter(QStringLiteral("re"));
    EXPECT_EQ(shown(), QStringLiteral("Fruit Apple Grape"));
}

TEST_F(FilterTreeTest, WildcardCharactersAreLiteral) {
    saw->setText(0, QStringLiteral("a*b"));
    apple->setText(0, QStringLiteral("aXb"));
    tree.setFilter(QStringLiteral("A*B"));
    EXPECT_EQ(shown(), QStringLiteral("Tools a*b"));
    tree.set2ndFilter(QStringLiteral("?"));
    tree.setFilterOnlyTopLevelItems(true);
    tree.setFilter(QString());
    EXPECT_EQ(shown(), QString());
}

// The one name filter of every pane's search: a row shows when its name contains the text, case
// ignored, each character of the text taken as it is. Before, the text was read as a wildcard
// pattern: "[]=" hid every row, a bracket opened a set of characters, a backslash escaped.
TEST(FilterTreeNameFilter, ARowShowsWhenItsNameContainsTheTextCaseIgnored) {
    QFilterTreeWidget tree;
    for (const char* name : {"Array.[]=", "Array.[]", "Array.push", "Map.*", "Map.get", "a\\b", "A?b", "x.y^z$",
                             "(group)", "Ärger"})
        new Item(&tree, QStringList{QString::fromUtf8(name)});
    const auto shown = [&tree] {
        QStringList out;
        for (int row = 0; row < tree.model()->rowCount(); ++row)
            out << tree.model()->index(row, 0).data().toString();
        return out.join(u' ');
    };
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"[]=", "Array.[]="},
        {"[]", "Array.[]= Array.[]"},
        {"[", "Array.[]= Array.[]"},
        {"]", "Array.[]= Array.[]"},
        {"ARRAY.P", "Array.push"},
        {"*", "Map.*"},
        {".*", "Map.*"},
        {"?", "A?b"},
        {"\\", "a\\b"},
        {"^z$", "x.y^z$"},
        {"(", "(group)"},
        {"map.", "Map.* Map.get"},
        {"ärger", "Ärger"},
        {"", "Array.[]= Array.[] Array.push Map.* Map.get a\\b A?b x.y^z$ (group) Ärger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tree.setFilter(QString::fromUtf8(c.text));
        EXPECT_EQ(shown(), QString::fromUtf8(c.shown));
    }
    // The second filter of a pane (the Event pane's sender) is the same filter.
    tree.setFilterOnlyTopLevelItems(true);
    tree.setFilter(QStringLiteral("array"));
    tree.set2ndFilter(QStringLiteral("[]"));
    EXPECT_EQ(shown(), QStringLiteral("Array.[]= Array.[]"));
}

TEST_F(FilterTreeTest, AnItemWithoutIndicatorIsJudgedAlone) {
    grape->setChildIndicatorPolicy(Item::DontShowIndicator);
    tree.setFilter(QStringLiteral("seed"));
    EXPECT_EQ(shown(), QString());
}

TEST_F(FilterTreeTest, TopLevelFiltersJudgeTopLevelRowsOnly) {
    tree.setFilterOnlyTopLevelItems(true);
    tree.setFilter(QStringLiteral("o"));
    EXPECT_EQ(shown(), QStringLiteral("Tools Saw"));
    tree.set2ndFilterKeyColumn(1);
    tree.set2ndFilter(QStringLiteral("x"));
    EXPECT_EQ(shown(), QString());
    tree.setFilter(QStringLiteral("u"));
    EXPECT_EQ(shown(), QStringLiteral("Fruit Apple Grape seed"));
}

TEST_F(FilterTreeTest, TheFilterTextIsMarkedInTheKeyColumn) {
    tree.resize(400, 300);
    tree.expandAll();
    const auto yellow = [&] {
        const QImage image = tree.viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == QColor(Qt::yellow);
        return count;
    };
    EXPECT_EQ(yellow(), 0);
    tree.setFilter(QStringLiteral("rap"));
    EXPECT_GT(yellow(), 20);
    // Marking follows the key column.
    tree.setFilterKeyColumn(-1);
    EXPECT_EQ(yellow(), 0);
}

TEST_F(FilterTreeTest, SortingTheViewLeavesTheItemTreeAlone) {
    tree.sortItems(0, Qt::DescendingOrder);
    EXPECT_EQ(shown(), QStringLiteral("Tools Saw Fruit Grape seed Apple"));
    EXPECT_EQ(tree.topLevelItem(0), fruit);
    fruit->sortChildren(0, Qt::DescendingOrder);
    EXPECT_EQ(fruit->child(0), grape);
}

TEST_F(FilterTreeTest, SortChildrenIsStableAndClimbs) {
    auto* b = new Item(saw, QStringList{QStringLiteral("b")});
    auto* a = new Item(saw, QStringList{QStringLiteral("a")});
    auto* same1 = new Item(tools, QStringList{QStringLiteral("Saw")});
    tools->sortChildrenClimb(0, Qt::AscendingOrder);
    EXPECT_EQ(tools->child(0), saw);
    EXPECT_EQ(tools->child(1), same1);
    EXPECT_EQ(saw->child(0), a);
    EXPECT_EQ(saw->child(1), b);
}

// The view's own selection model and one set again are connected once: each change is told once.
TEST_F(FilterTreeTest, EachChangeOfTheCurrentItemIsToldOnce) {
    std::vector<std::pair<Item*, Item*>> told;
    QObject::connect(&tree, &QFilterTreeWidget::currentItemChanged,
                     [&told](Item* current, Item* previous) { told.emplace_back(current, previous); });
    tree.setCurrentItem(apple);
    tree.setSelectionModel(tree.selectionModel());
    tree.setCurrentItem(tools);
    EXPECT_EQ(told, (std::vector<std::pair<Item*, Item*>>{{apple, nullptr}, {tools, apple}}));
}

TEST_F(FilterTreeTest, HiddenByTheFilterMeansNotFoundAndNoSignals) {
    QSignalSpy changed(&tree, &QFilterTreeWidget::itemChanged);
    tree.setFilter(QStringLiteral("tool"));
    EXPECT_TRUE(tree.findItems(QStringLiteral("Fruit"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(tree.findItems(QStringLiteral("Tools"), Qt::MatchExactly), QList<Item*>{tools});
    fruit->setText(1, QStringLiteral("z"));
    EXPECT_EQ(changed.count(), 0);
    tools->setText(1, QStringLiteral("z"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).toInt(), 1);
    fruit->setExpanded(true);
    EXPECT_FALSE(fruit->isExpanded());
    fruit->setSelected(true);
    EXPECT_TRUE(fruit->isSelected());
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    tools->setSelected(true);
    EXPECT_EQ(tree.selectedItems(), QList<Item*>{tools});
}

TEST_F(FilterTreeTest, TakingAndDeletingItems) {
    Item* taken = tree.takeTopLevelItem(0);
    EXPECT_EQ(taken, fruit);
    EXPECT_EQ(taken->treeWidget(), nullptr);
    EXPECT_EQ(apple->treeWidget(), nullptr);
    EXPECT_EQ(shown(), QStringLiteral("Tools Saw"));
    tree.insertTopLevelItem(1, taken);
    EXPECT_EQ(shown(), QStringLiteral("Tools Saw Fruit Apple Grape seed"));
    delete grape;
    EXPECT_EQ(shown(), QStringLiteral("Tools Saw Fruit Apple"));
    tree.clear();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.columnCount(), 2);
}

TEST_F(FilterTreeTest, TristateParentsSumTheirChildren) {
    fruit->setFlags(fruit->flags() | Qt::ItemIsAutoTristate);
    apple->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(fruit->data(0, Qt::CheckStateRole).isValid()); // grape has no state
    grape->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(fruit->checkState(0), Qt::PartiallyChecked);
    fruit->setCheckState(0, Qt::Checked);
    EXPECT_EQ(grape->checkState(0), Qt::Checked);
    EXPECT_EQ(fruit->checkState(0), Qt::Checked);
}

TEST_F(FilterTreeTest, DisablingCarriesDown) {
    fruit->setDisabled(true);
    EXPECT_TRUE(apple->isDisabled());
    EXPECT_TRUE(seed->isDisabled());
    grape->setDisabled(true);
    fruit->setDisabled(false);
    EXPECT_FALSE(apple->isDisabled());
    EXPECT_TRUE(grape->isDisabled());
    EXPECT_TRUE(seed->isDisabled());
}

TEST_F(FilterTreeTest, IteratorWalksPreOrderAndFollowsRemovals) {
    QStringList walked;
    for (QFilterTreeWidgetItemIterator it(&tree); *it; ++it)
        walked << (*it)->text(0);
    EXPECT_EQ(walked.join(u' '), QStringLiteral("Fruit Apple Grape seed Tools Saw"));
    QStringList back;
    for (QFilterTreeWidgetItemIterator it(saw); *it; --it)
        back << (*it)->text(0);
    EXPECT_EQ(back.join(u' '), QStringLiteral("Saw Tools seed Grape Apple Fruit"));

    QFilterTreeWidgetItemIterator it(grape);
    delete grape; // the current item goes: the iterator moves past its subtree
    EXPECT_EQ(*it, tools);
    QFilterTreeWidgetItemIterator on(saw);
    auto* before = new Item(tools);
    tools->insertChild(0, before);
    delete before; // an earlier sibling goes: the iterator stays
    EXPECT_EQ(*on, saw);
    ++on;
    EXPECT_EQ(*on, nullptr);
    EXPECT_EQ(*QFilterTreeWidgetItemIterator(&tree, QFilterTreeWidgetItemIterator::Checked), nullptr);
    EXPECT_EQ(*QFilterTreeWidgetItemIterator(&tree, QFilterTreeWidgetItemIterator::NoChildren), apple);
}

TEST_F(FilterTreeTest, ItemsStreamTheirValues) {
    apple->setToolTip(1, QStringLiteral("tip"));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << *apple;
    }
    Item copy;
    QDataStream in(bytes);
    in >> copy;
    EXPECT_EQ(copy.text(0), QStringLiteral("Apple"));
    EXPECT_EQ(copy.toolTip(1), QStringLiteral("tip"));
    EXPECT_EQ(copy.childCount(), 0);
    Item* deep = fruit->clone();
    EXPECT_EQ(deep->child(1)->child(0)->text(0), QStringLiteral("seed"));
    EXPECT_EQ(deep->treeWidget(), nullptr);
    delete deep;
}

TEST_F(FilterTreeTest, ItemModelDataOfItemsAndDrops) {
    EXPECT_EQ(tree.mimeTypes(), QStringList(QStringLiteral("application/x-qabstractitemmodeldatalist")));
    EXPECT_TRUE(tree.supportedDropActions() & Qt::MoveAction);
    std::unique_ptr<QMimeData> data(tree.mimeData({saw}));
    ASSERT_TRUE(data);
    // Dropped under Fruit at row 1: a new item with Saw's values.
    EXPECT_TRUE(tree.dropMimeData(fruit, 1, data.get(), Qt::CopyAction));
    ASSERT_EQ(fruit->childCount(), 3);
    EXPECT_EQ(fruit->child(1)->text(0), QStringLiteral("Saw"));
    EXPECT_EQ(fruit->child(2), grape);
    // Through the tree model, as a drag from the view asks for it.
    std::unique_ptr<QMimeData> viaModel(tree.model()->mimeData({tree.indexFromItem(apple, 0)}));
    ASSERT_TRUE(viaModel);
    EXPECT_TRUE(viaModel->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist")));
    // A null item or one the filter hides has no data.
    EXPECT_EQ(tree.mimeData({nullptr}), nullptr);
    tree.setFilter(QStringLiteral("tool"));
    EXPECT_EQ(tree.mimeData({apple}), nullptr);
}

} // namespace
} // namespace jex::test
