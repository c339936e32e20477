// A real drag of list box rows on an X server of the test's own: the mouse presses a selected
// row and moves, Qt's drag loop runs with the rows' picture and copy and move offered, and the
// release over another row of the same list box raises "Dropped" with the dragged items and
// the item below; the handler's selection shows on the screen.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "synthetic_drop.h"
#include "ui_script_support.h"

#include <jex_ui/objects/list_box_object.h>

#include <QApplication>
#include <QDrag>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace jex::test {
namespace {

class ListBoxDragOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 300;\n"
                      "  ListBox b { x = 10; y = 10; width = 200; height = 200; dragEnabled = true;\n"
                      "    selectionMode = 4; selectionBgColor = 0xFFFF0000;\n"
                      "    acceptDrop = DisplayObject.DROP_OBJECT + DisplayObject.DROP_MOVEMODE;\n"
                      "    function OnDropped(e) { root.out.report(e.mode, e.data.length, e.data[0].title,"
                      " e.dropitem.title, e.dropitemPosition); e.dropitem.selected = true; }\n"
                      "    ListItem i0; ListItem i1; ListItem i2; ListItem i3; } }\n"
                      "f.b.i0.title = \"a\"; f.b.i1.title = \"b\"; f.b.i2.title = \"c\"; f.b.i3.title = \"d\";\n"),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
        lines.clear();
    }
    QListWidget& list() { return *dynamic_cast<objects::ui::ListBoxObject&>(*object("f.b")).listWidget(); }
    QWidget* viewport() { return list().viewport(); }
    QRect rowRect(int row) { return list().visualItemRect(list().item(row)); }
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &event);
    }
};

TEST_F(ListBoxDragOnScreen, DraggingARowOntoAnotherDropsTheItemThere) {
    const QPoint from = rowRect(0).center();
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const QPoint step(0, QApplication::startDragDistance() + 1);
    send(QEvent::MouseMove, from + step, Qt::NoButton, Qt::LeftButton);
    Qt::DropActions offered;
    Qt::DropAction preferred = Qt::IgnoreAction;
    QImage picture;
    QTimer::singleShot(0, [&] {
        if (QDrag* drag = qApp->findChild<QDrag*>()) {
            offered = drag->supportedActions();
            preferred = drag->defaultAction();
            picture = drag->pixmap().toImage();
        }
        moveAndReleaseInDrag(viewport(), rowRect(3).center(), {viewport()});
    });
    // The drag loop runs within this move.
    send(QEvent::MouseMove, from + step * 2, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(offered, Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(preferred, Qt::CopyAction);
    ASSERT_EQ(picture.size(), rowRect(0).size());
    EXPECT_EQ(picture.pixel(picture.width() - 3, picture.height() / 2), qRgb(255, 0, 0));
    // The list box takes moves only.
    EXPECT_EQ(lines, std::vector<std::string>{"512 1 \"a\" \"d\" 2"});
    // The handler selected the item dropped on: its row is red on the screen.
    QCoreApplication::processEvents();
    base().window()->repaint();
    const QRect row = rowRect(3);
    const QImage shot = screenArea(QRect(viewport()->mapToGlobal(row.topLeft()), row.size()));
    EXPECT_EQ(shot.pixel(row.width() - 3, row.height() / 2), qRgb(255, 0, 0));
    const QRect between = rowRect(2);
    const QImage other = screenArea(QRect(viewport()->mapToGlobal(between.topLeft()), between.size()));
    EXPECT_NE(other.pixel(between.width() - 3, between.height() / 2), qRgb(255, 0, 0));
}

} // namespace
} // namespace jex::test
