// The copyable tree of the tool panes: the text that the copy key and the context menu put
// on the clipboard, and the keys it leaves to the tree view.

#include <jexrt/widgets/copyable_tree_widget.h>

#include "widgets_app_support.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStringList>
#include <QTimer>


#include <functional>
#include <string>
#include <vector>

using jex::QCopyableTreeWidget;

namespace {

const auto* const app = ::testing::AddGlobalTestEnvironment(new jex::test::WidgetsApp);

std::string clipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

class CopyableTreeWidgetTest : public ::testing::Test {
protected:
    CopyableTreeWidgetTest() {
        tree.setColumnCount(3);
        tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    QFilterTreeWidgetItem* row(const QStringList& texts, QFilterTreeWidgetItem* parent = nullptr) {
        auto* item = new QFilterTreeWidgetItem(texts);
        if (parent)
            parent->addChild(item);
        else
            tree.addTopLevelItem(item);
        return item;
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&tree, &event);
    }

    // Opens the context menu; answer acts on the menu once it is showing (or is called with
    // null when none opened).
    void contextMenu(const std::function<void(QMenu*)>& answer) {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            answered = true;
            answer(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        });
        // A mouse's context-menu request reaches the view through its viewport.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
        QCoreApplication::sendEvent(tree.viewport(), &event);
        if (!answered) {
            QCoreApplication::processEvents();
            ASSERT_TRUE(answered);
        }
    }

    QCopyableTreeWidget tree;
};

TEST_F(CopyableTreeWidgetTest, RowsBecomeTabSeparatedLines) {
    struct Case {
        const char* what;
        QStringList texts;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"three columns", {"A", "B", "C"}, "A\tB\tC\n"},
        {"an empty first column adds no tab", {"", "X"}, "X\n"},
        {"an empty middle column keeps its tab", {"X", "", "Y"}, "X\t\tY\n"},
        {"a row without column data", {}, "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree.clear();
        row(c.texts)->setSelected(true);
        tree.copy();
        EXPECT_EQ(clipboardText(), c.expected);
    }
}

TEST_F(CopyableTreeWidgetTest, SelectedRowsInSelectionOrderWithoutHiddenOnes) {
    QFilterTreeWidgetItem* first = row({"1", "one"});
    QFilterTreeWidgetItem* second = row({"2", "two"});
    QFilterTreeWidgetItem* child = row({"2.1", "child"}, second);
    QFilterTreeWidgetItem* hidden = row({"3", "three"});
    second->setExpanded(true);

    child->setSelected(true);
    first->setSelected(true);
    hidden->setSelected(true);
    hidden->setHidden(true);
    tree.copy();
    EXPECT_EQ(clipboardText(), "2.1\tchild\n1\tone\n");
}

TEST_F(CopyableTreeWidgetTest, CopyKeyCopiesWholeRowsEvenWithoutSelection) {
    QFilterTreeWidgetItem* item = row({"A", "B", "C"});
    tree.setCurrentItem(item);
    tree.clearSelection();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), "") << "nothing selected: the empty text";

    item->setSelected(true);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), "A\tB\tC\n") << "the whole row, not the current cell";
}

TEST_F(CopyableTreeWidgetTest, OtherKeysGoToTheTreeView) {
    QFilterTreeWidgetItem* first = row({"1"});
    QFilterTreeWidgetItem* second = row({"2"});
    tree.setCurrentItem(first);
    press(Qt::Key_Down);
    EXPECT_EQ(tree.currentItem(), second);
    EXPECT_EQ(clipboardText(), "before");
}

TEST_F(CopyableTreeWidgetTest, ContextMenuOffersCopyOnlyWithASelection) {
    QFilterTreeWidgetItem* item = row({"A", "B"});
    tree.show();

    QMenu* opened = nullptr;
    contextMenu([&](QMenu* menu) { opened = menu; });
    EXPECT_EQ(opened, nullptr) << "no selection, no menu";

    item->setSelected(true);
    QStringList entries;
    contextMenu([&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            entries << action->text();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &escape);
    });
    EXPECT_EQ(entries, QStringList{QStringLiteral("Copy")});
    EXPECT_EQ(clipboardText(), "before") << "a dismissed menu copies nothing";

    contextMenu([&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(menu->actions().value(0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
    });
    EXPECT_EQ(clipboardText(), "A\tB\n");
}

} // namespace
