// The draggable trees through the mouse and key events a person makes: a drag starts only with
// the left button, only past the start-drag distance, only once per press and only with a text
// from the owner; it carries that text alone, as "text/plain", with the move action alone. The
// object tree tells of each key after the tree moved its current row.

#include "widgets_app_support.h"

#include <jex_ide/widgets/qjex_object_tree_widget.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace jex::test {
inline const auto* const kWidgetsApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

namespace {

using objects::ide::QJEXObjectTreeWidget;
using objects::ide::QTextDraggableTreeWidget;

// What a started drag held.
struct DragSeen {
    QStringList formats;
    QString text;
    Qt::DropActions actions;
    QSize imageSize;
    QPoint hotSpot;
};

class DraggableTree : public ::testing::Test {
protected:
    void SetUp() override {
        tree.setColumnCount(1);
        for (const char* name : {"Form", "Button", "Label", "Edit"})
            new QFilterTreeWidgetItem(&tree, QStringList(QString::fromLatin1(name)));
        tree.resize(300, 300);
        tree.show();
    }

    // The owner's answer; each question is counted, and a drag it starts is read and cancelled
    // as soon as it runs (a platform whose drag returns at once leaves it to `move`).
    void answer(const QString& text) {
        QObject::connect(&tree, &QTextDraggableTreeWidget::requestDragText, &tree, [this, text] {
            ++asked;
            if (!text.isEmpty())
                QTimer::singleShot(0, &guard, [this] { catchDrag(true); });
            return text;
        });
    }

    void catchDrag(bool cancel) {
        auto* drag = tree.findChild<QDrag*>();
        if (!drag || seen)
            return;
        seen = DragSeen{drag->mimeData()->formats(), drag->mimeData()->text(), drag->supportedActions(),
                        drag->pixmap().size(), drag->hotSpot()};
        if (cancel)
            QDrag::cancel();
    }

    QPoint rowCentre(int row) const { return tree.visualItemRect(tree.topLevelItem(row)).center(); }

    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, tree.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &event);
    }
    void press(const QPoint& at, Qt::MouseButton button) { mouse(QEvent::MouseButtonPress, at, button, button); }
    void move(const QPoint& to, Qt::MouseButtons held) {
        mouse(QEvent::MouseMove, to, Qt::NoButton, held);
        catchDrag(false);
    }
    void release(const QPoint& at, Qt::MouseButton button) {
        mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    QJEXObjectTreeWidget tree;
    QObject guard;
    int asked = 0;
    std::optional<DragSeen> seen;
};

TEST_F(DraggableTree, ADragStartsOnlyWithTheLeftButtonPastTheDragDistance) {
    const int distance = QApplication::startDragDistance();
    const struct {
        const char* name;
        Qt::MouseButton button;
        int moved;
        int asked;
    } cases[] = {
        {"left, at the distance", Qt::LeftButton, distance, 0},
        {"left, one pixel past it", Qt::LeftButton, distance + 1, 1},
        {"right, far", Qt::RightButton, 4 * distance, 0},
        {"middle, far", Qt::MiddleButton, 4 * distance, 0},
    };
    answer(QStringLiteral("JEX::Common::UI::Button"));
    for (const auto& c : cases) {
        asked = 0;
        seen.reset();
        // The last case's drag is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(tree.findChild<QDrag*>(), nullptr) << c.name;
        // Half the distance across and half down: the Manhattan length is what counts.
        const QPoint from = rowCentre(0) - QPoint(distance, 0);
        const QPoint to = from + QPoint(c.moved - c.moved / 2, c.moved / 2);
        press(from, c.button);
        move(to, c.button);
        // One press makes one attempt: after the drag, moving on asks nothing.
        if (c.asked == 1)
            move(to + QPoint(4 * distance, 0), c.button);
        release(to, c.button);
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(seen.has_value(), c.asked == 1) << c.name;
        if (!seen)
            continue;
        EXPECT_EQ(seen->formats, QStringList(QStringLiteral("text/plain"))) << c.name;
        EXPECT_EQ(seen->text, QStringLiteral("JEX::Common::UI::Button")) << c.name;
        EXPECT_EQ(seen->actions, Qt::DropActions(Qt::MoveAction)) << c.name;
        // The image is the text's box and one pixel around it, the baseline origin inside.
        const QRect box = QFontMetrics(QFont()).boundingRect(seen->text);
        EXPECT_EQ(seen->imageSize, box.size() + QSize(2, 2)) << c.name;
        EXPECT_EQ(seen->hotSpot, QPoint(1 - box.left(), 1 - box.top())) << c.name;
    }
}

TEST_F(DraggableTree, WithoutATextTheMoveIsTheTreesAndIsNotAskedAgain) {
    // Without a receiver the tree is a plain filter tree: the press selects, the move drags the
    // selection along. An owner answering nothing is asked once per press.
    for (const bool connected : {false, true}) {
        if (connected)
            answer(QString());
        asked = 0;
        seen.reset();
        press(rowCentre(0), Qt::LeftButton);
        ASSERT_EQ(tree.currentItem(), tree.topLevelItem(0));
        move(rowCentre(2), Qt::LeftButton);
        EXPECT_EQ(tree.currentItem(), tree.topLevelItem(2)) << connected;
        move(rowCentre(3), Qt::LeftButton);
        EXPECT_EQ(tree.currentItem(), tree.topLevelItem(3)) << connected;
        release(rowCentre(3), Qt::LeftButton);
        EXPECT_EQ(asked, connected ? 1 : 0);
        EXPECT_FALSE(seen.has_value());
        // A new press asks again.
        press(rowCentre(0), Qt::LeftButton);
        move(rowCentre(1), Qt::LeftButton);
        release(rowCentre(1), Qt::LeftButton);
        EXPECT_EQ(asked, connected ? 2 : 0);
    }
}

TEST_F(DraggableTree, AKeyIsToldAfterTheTreeMovedItsCurrentRow) {
    tree.setCurrentItem(tree.topLevelItem(0));
    std::vector<std::pair<int, QFilterTreeWidgetItem*>> told;
    QObject::connect(&tree, &QJEXObjectTreeWidget::keyPressed, &tree,
                     [&](int key) { told.emplace_back(key, tree.currentItem()); });
    for (const int key : {int(Qt::Key_Down), int(Qt::Key_Down), int(Qt::Key_F7), int(Qt::Key_Up)}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&tree, &event);
    }
    const std::vector<std::pair<int, QFilterTreeWidgetItem*>> expected{{Qt::Key_Down, tree.topLevelItem(1)},
                                                                       {Qt::Key_Down, tree.topLevelItem(2)},
                                                                       {Qt::Key_F7, tree.topLevelItem(2)},
                                                                       {Qt::Key_Up, tree.topLevelItem(1)}};
    EXPECT_EQ(told, expected);
}

} // namespace
} // namespace jex::test
