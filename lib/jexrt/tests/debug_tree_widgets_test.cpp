// The debug pane's trees: item paths on the clipboard and in drags, drops naming the last
// entry, the Delete and Return keys, editors only on marked cells, and expanded entries
// re-expanded one at a time after a refill.

#include <jexrt/widgets/debug_tree_widgets.h>

#include "widgets_app_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStyleOptionViewItem>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

// The protected drag and drop operations, as the view's model calls them.
class Tree : public QPropertyTreeWidget {
public:
    using QPropertyTreeWidget::dropMimeData;
    using QPropertyTreeWidget::mimeData;
    using QPropertyTreeWidget::mimeTypes;
    using QPropertyTreeWidget::supportedDropActions;
    bool editing() const { return state() == EditingState; }
};

class PropertyTreeTest : public ::testing::Test {
protected:
    PropertyTreeTest() {
        tree.setColumnCount(2);
        tree.setItemDelegate(new QJEXItemDelegate(&tree));
        a = new QTreeWidgetItem(&tree, {QStringLiteral("a"), QStringLiteral("1")});
        b = new QTreeWidgetItem(a, {QStringLiteral("b"), QStringLiteral("2")});
        last = new QTreeWidgetItem(&tree);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&tree, &event);
    }
    static void mark(QTreeWidgetItem* item, int column) {
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setData(column, kEditableRole, true);
    }

    Tree tree;
    QTreeWidgetItem* a;
    QTreeWidgetItem* b;
    QTreeWidgetItem* last;
};

TEST_F(PropertyTreeTest, CopyOnTheNameColumnTakesThePath) {
    struct Case {
        int column;
        const char* expected;
    };
    // The standard handling copies the current cell.
    for (const Case& c : {Case{0, "a.b"}, Case{1, "2"}}) {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        tree.setCurrentItem(b, c.column);
        press(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.expected) << "column " << c.column;
    }
}

TEST_F(PropertyTreeTest, DeleteEmptiesOnlyANameMarkedEditable) {
    mark(a, 0);
    b->setFlags(b->flags() | Qt::ItemIsEditable); // editable, but its name is not marked
    tree.setCurrentItem(b, 0);
    press(Qt::Key_Delete);
    EXPECT_EQ(b->text(0), QStringLiteral("b"));
    tree.setCurrentItem(a, 0);
    press(Qt::Key_Delete);
    EXPECT_EQ(a->text(0), QString());
}

TEST_F(PropertyTreeTest, ReturnEditsAMarkedCellAndTheDelegateRefusesOthers) {
    tree.show();
    mark(a, 1);
    tree.setCurrentItem(a, 1);
    press(Qt::Key_Return);
    EXPECT_TRUE(tree.editing());
    EXPECT_NE(tree.findChild<QLineEdit*>(), nullptr);
    tree.closePersistentEditor(a, 1);
    tree.setCurrentItem(b, 1);
    b->setFlags(b->flags() | Qt::ItemIsEditable);
    tree.editItem(b, 1);
    EXPECT_FALSE(tree.editing()) << "no mark, no editor";

    QJEXItemDelegate delegate;
    QWidget parent;
    const QModelIndex marked = tree.model()->index(0, 1);
    EXPECT_NE(std::unique_ptr<QWidget>(delegate.createEditor(&parent, QStyleOptionViewItem(), marked)), nullptr);
    EXPECT_EQ(delegate.createEditor(&parent, QStyleOptionViewItem(), tree.model()->index(0, 0)), nullptr);
}

TEST_F(PropertyTreeTest, DragsCarryThePathAndDropsNameTheLastEntry) {
    EXPECT_EQ(tree.mimeTypes(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(tree.supportedDropActions(), Qt::CopyAction);
    const std::unique_ptr<QMimeData> dragged(tree.mimeData({b, a}));
    EXPECT_EQ(dragged->text(), QStringLiteral("a.b"));

    QMimeData noText;
    noText.setData(QStringLiteral("application/octet-stream"), "x");
    EXPECT_FALSE(tree.dropMimeData(a, 0, &noText, Qt::CopyAction));
    EXPECT_EQ(last->text(0), QString());
    EXPECT_TRUE(tree.dropMimeData(a, 0, dragged.get(), Qt::CopyAction)) << "the drop place is not used";
    EXPECT_EQ(last->text(0), QStringLiteral("a.b"));
    EXPECT_EQ(a->text(0), QStringLiteral("a"));
}

// A tree filled as the pane fills it: entries whose children are not loaded have one empty
// child.
class StateHolderTest : public ::testing::Test {
protected:
    QTreeWidgetItem* entry(QTreeWidgetItem* parent, const char* name) {
        auto* item = new QTreeWidgetItem(parent, {QString::fromLatin1(name)});
        new QTreeWidgetItem(item);
        return item;
    }
    void fillTopLevel() {
        tree.clear();
        entry(tree.invisibleRootItem(), "a");
        entry(tree.invisibleRootItem(), "z");
    }
    // Loads an entry's children as an answer does.
    void load(QTreeWidgetItem* item, std::initializer_list<const char*> names) {
        delete item->child(0);
        for (const char* name : names)
            entry(item, name);
    }

    QTreeWidget tree;
    QTreeStateHolder holder{&tree};
};

TEST_F(StateHolderTest, ExpandedPathsComeBackOnePerAnswerOuterFirst) {
    fillTopLevel();
    QTreeWidgetItem* a = tree.topLevelItem(0);
    load(a, {"b", "c"});
    a->setExpanded(true);
    a->child(0)->setExpanded(true);
    holder.saveExpandedState();

    fillTopLevel();
    holder.restoreNextExpandedState();
    a = tree.topLevelItem(0);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_FALSE(tree.topLevelItem(1)->isExpanded());
    load(a, {"b", "c"});
    holder.restoreNextExpandedState();
    EXPECT_TRUE(a->child(0)->isExpanded()) << "a.b after a's children came";
    EXPECT_FALSE(a->child(1)->isExpanded());
}

TEST_F(StateHolderTest, APathWhoseEntryIsGoneEndsOnlyThatStep) {
    fillTopLevel();
    tree.topLevelItem(0)->setExpanded(true);
    tree.topLevelItem(1)->setExpanded(true);
    holder.saveExpandedState();

    tree.clear();
    entry(tree.invisibleRootItem(), "z");
    holder.restoreNextExpandedState(); // "a" is gone
    EXPECT_FALSE(tree.topLevelItem(0)->isExpanded());
    holder.restoreNextExpandedState();
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded()) << "the next answer brings z back";
    holder.clear();
    tree.topLevelItem(0)->setExpanded(false);
    holder.restoreNextExpandedState();
    EXPECT_FALSE(tree.topLevelItem(0)->isExpanded());
}

} // namespace
} // namespace jex::test
