// Dragging the items of a list box and dropping on it, with synthetic drag events: the drag
// source carries the selected items in row order and their picture, a mouse drag over a
// selected row runs the drag and releases what it made, the drop types and actions follow the
// accepted drops, and "Dropped" names the item it fell on.

#include "synthetic_drop.h"
#include "ui_script_support.h"

#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui/objects/list_box_object.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <set>
#include <string>

namespace jex::test {
namespace {

using objects::ui::DragSourceObject;
using objects::ui::ListBoxObject;
using objects::ui::QListBoxWidget;

constexpr Qt::DropActions kCopyOrMove = Qt::CopyAction | Qt::MoveAction;

// Counts the children the application object gains and loses again while this lives: a drag
// that no widget sources is the application's child.
class AppChildrenMadeAndGone : public QObject {
public:
    AppChildrenMadeAndGone() { qApp->installEventFilter(this); }
    ~AppChildrenMadeAndGone() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != qApp || (event->type() != QEvent::ChildAdded && event->type() != QEvent::ChildRemoved))
            return false;
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (event->type() == QEvent::ChildAdded)
            mMade.insert(child);
        else if (mMade.erase(child))
            ++count;
        return false;
    }
    int count = 0;

private:
    std::set<QObject*> mMade;
};

class ListBoxDrag : public UiScript {
protected:
    // Four items "a" to "d"; each drop reports its type, position, the item it fell on and
    // the data as the expression makes it.
    void open(const std::string& data = "(e.type == 4 ? e.data.length : \"\" + e.data)") {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 300;\n"
                      "  ListBox b { x = 10; y = 10; width = 200; height = 200; selectionMode = 4;\n"
                      "    acceptDrop = DisplayObject.DROP_STRING + DisplayObject.DROP_OBJECT;\n"
                      "    function OnDropped(e) { root.out.report(e.type, e.dropitemPosition,"
                      " (e.dropitem == null ? \"none\" : e.dropitem.title), " +
                      data +
                      "); }\n"
                      "    ListItem i0; ListItem i1; ListItem i2; ListItem i3; } }\n"
                      "f.b.i0.title = \"a\"; f.b.i1.title = \"b\"; f.b.i2.title = \"c\"; f.b.i3.title = \"d\";\n"),
                  std::vector<std::string>{});
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
        lines.clear();
    }
    ListBoxObject& box() { return dynamic_cast<ListBoxObject&>(*object("f.b")); }
    QListBoxWidget& list() { return *box().listWidget(); }
    QWidget* viewport() { return list().viewport(); }
    QRect rowRect(int row) { return list().visualItemRect(list().item(row)); }
    // Collects the indexes of each drag the widget starts.
    void watchDrags() {
        QObject::connect(&list(), &QListBoxWidget::startDragItem, &list(),
                         [this](const QModelIndexList& indexes, Qt::DropActions) { mStarted.push_back(indexes); });
    }
    std::vector<QModelIndexList> mStarted;
};

TEST_F(ListBoxDrag, TheDragCarriesTheSelectedItemsInRowOrder) {
    open("e.data.length, e.data[0].title, e.data[1].title");
    list().item(3)->setSelected(true);
    list().item(1)->setSelected(true);
    lines.clear();
    const Reference::Local<DragSourceObject> source = box().makeItemDragSource(list().selectionModel()->selectedIndexes());
    ASSERT_EQ(syntheticDrop(viewport(), source->payload(), kCopyOrMove, Qt::NoModifier, rowRect(1).center()),
              Qt::CopyAction);
    EXPECT_EQ(lines, std::vector<std::string>{"4 2 \"b\" 2 \"b\" \"d\""});
}

TEST_F(ListBoxDrag, RowsWithoutItemsGiveAnEmptyArray) {
    open();
    const Reference::Local<DragSourceObject> source = box().makeItemDragSource({});
    EXPECT_TRUE(source->image().isNull());
    ASSERT_EQ(syntheticDrop(viewport(), source->payload(), kCopyOrMove, Qt::NoModifier, rowRect(0).center()),
              Qt::CopyAction);
    EXPECT_EQ(lines, std::vector<std::string>{"4 2 \"a\" 0"});
}

// The rows 1 and 3 in their selected look, within the box spanning them; row 2 between them
// stays transparent.
TEST_F(ListBoxDrag, ThePictureShowsTheDraggedRowsSelected) {
    open();
    run("f.b.selectionBgColor = 0xFFFF0000;\n");
    const QModelIndexList indexes{list().indexFromItem(list().item(3)), list().indexFromItem(list().item(1))};
    QRect area;
    const QImage picture = list().renderToPixmap(indexes, &area).toImage();
    EXPECT_EQ(area, (rowRect(1) | rowRect(3)) & QRect(0, 0, viewport()->width(), 1 << 20));
    ASSERT_EQ(picture.size(), area.size());
    const int right = area.width() - 3;
    const auto at = [&](int row) { return picture.pixel(right, rowRect(row).center().y() - area.top()); };
    EXPECT_EQ(at(1), qRgb(255, 0, 0));
    EXPECT_EQ(at(3), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(at(2)), 0);
    QRect none(1, 1, 1, 1);
    EXPECT_TRUE(list().renderToPixmap({}, &none).isNull());
}

// Qt's drag of a selected row becomes the list box's drag, which runs to its end within the
// mouse move: its drag object is made and deleted there.
TEST_F(ListBoxDrag, AMouseDragOverASelectedRowRunsTheDrag) {
    open();
    run("f.b.dragEnabled = true;\n");
    EXPECT_EQ(run("out.report(f.b.dragEnabled);\n"), std::vector<std::string>{"true"});
    watchDrags();
    const QPoint from = rowRect(1).center();
    QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
    AppChildrenMadeAndGone drags;
    for (int step = 1; step <= 3; ++step) {
        const QPoint to = from + QPoint(0, step * QApplication::startDragDistance());
        QMouseEvent move(QEvent::MouseMove, to, viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &move);
    }
    EXPECT_EQ(drags.count, 1);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, from);
    ASSERT_EQ(mStarted.size(), 1u);
    ASSERT_EQ(mStarted.front().size(), 1);
    EXPECT_EQ(mStarted.front().front().row(), 1);
}

TEST_F(ListBoxDrag, WithoutDragEnabledNoDragStarts) {
    open();
    EXPECT_EQ(run("out.report(f.b.dragEnabled);\n"), std::vector<std::string>{"false"});
    watchDrags();
    const QPoint from = rowRect(1).center();
    QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
    const QPoint to = from + QPoint(0, 3 * QApplication::startDragDistance());
    QMouseEvent move(QEvent::MouseMove, to, viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport(), &move);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
    EXPECT_TRUE(mStarted.empty());
}

TEST_F(ListBoxDrag, ADropNamesTheItemUnderItOrNull) {
    open();
    QMimeData text;
    text.setText(QStringLiteral("hi"));
    ASSERT_EQ(syntheticDrop(viewport(), text, kCopyOrMove, Qt::NoModifier, rowRect(1).center()), Qt::CopyAction);
    ASSERT_EQ(syntheticDrop(viewport(), text, kCopyOrMove, Qt::NoModifier, QPoint(5, rowRect(3).bottom() + 20)),
              Qt::CopyAction);
    EXPECT_EQ(lines, (std::vector<std::string>{"2 2 \"b\" \"hi\"", "2 2 \"none\" \"hi\""}));
}

// The bars of a list scroll a row at a time; the drop's position is still in content pixels.
TEST_F(ListBoxDrag, AScrolledListGivesTheDropInContentPixels) {
    std::string items;
    for (int i = 0; i < 12; ++i)
        items += "ListItem i" + std::to_string(i) + " { title = \"r" + std::to_string(i) + "\"; }\n";
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 300;\n"
                  "  ListBox b { x = 10; y = 10; width = 200; height = 80; acceptDrop = DisplayObject.DROP_STRING;\n"
                  "    function OnDropped(e) { root.out.report(e.xPos, e.yPos, e.dropitem.title); }\n" +
                  items + "} }\n"),
              std::vector<std::string>{});
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    lines.clear();
    ASSERT_EQ(list().verticalScrollMode(), QAbstractItemView::ScrollPerItem);
    list().verticalScrollBar()->setValue(5);
    ASSERT_LT(rowRect(0).top(), -rowRect(0).height()) << "the list has scrolled";
    QMimeData text;
    text.setText(QStringLiteral("hi"));
    const QPoint at = rowRect(6).center();
    ASSERT_EQ(syntheticDrop(viewport(), text, kCopyOrMove, Qt::NoModifier, at), Qt::CopyAction);
    // Row 0 starts the content at its top.
    const QPoint content = at - rowRect(0).topLeft();
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(content.x()) + " " + std::to_string(content.y()) +
                                               " \"r6\""}));
}

struct AcceptedCase {
    const char* flags;
    QStringList addedTypes;
    Qt::DropActions actions;
};

class ListBoxAccepted : public ListBoxDrag, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(ListBoxAccepted, OfferTypesAndActions) {
    open();
    run(std::string("f.b.acceptDrop = ") + GetParam().flags + ";\n");
    QStringList expected = QListWidget().model()->mimeTypes();
    expected += GetParam().addedTypes;
    EXPECT_EQ(list().model()->mimeTypes(), expected);
    EXPECT_EQ(list().model()->supportedDropActions(), GetParam().actions);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ListBoxAccepted,
    ::testing::Values(
        AcceptedCase{"DisplayObject.DROP_STRING + DisplayObject.DROP_MOVEMODE", {QStringLiteral("text/plain")},
                     Qt::MoveAction},
        AcceptedCase{"DisplayObject.DROP_OBJECT + DisplayObject.DROP_FILE + DisplayObject.DROP_STRING",
                     {QStringLiteral("text/plain"), QStringLiteral("text/uri-list"),
                      QStringLiteral("application/x-jex-object")},
                     Qt::CopyAction},
        AcceptedCase{"DisplayObject.DROP_FILE + DisplayObject.DROP_COPYMODE + DisplayObject.DROP_MOVEMODE",
                     {QStringLiteral("text/uri-list")}, Qt::CopyAction | Qt::MoveAction},
        AcceptedCase{"0", {}, Qt::CopyAction}));

} // namespace
} // namespace jex::test
