// A real drag on an X server of the test's own: the drag source starts Qt's drag loop, the
// mouse moves over a label that takes drops and is released there. The drag offers what the
// flags say, the drop raises "Dropped" for the text and for the dragged object, and the
// dragged object's own widget never takes the drop.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "synthetic_drop.h"
#include "ui_script_support.h"

#include <QDrag>
#include <QTest>
#include <QTimer>

namespace jex::test {
namespace {

class DragOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 200;\n"
                      "  Label src { x = 10; y = 10; width = 100; height = 60; title = \"src\";\n"
                      "    acceptDrop = DisplayObject.DROP_STRING + DisplayObject.DROP_MOVEMODE;\n"
                      "    function OnDropped(e) { root.out.report(\"on itself\"); } }\n"
                      "  Label dst { x = 200; y = 10; width = 100; height = 60;\n"
                      "    acceptDrop = DisplayObject.DROP_STRING + DisplayObject.DROP_OBJECT + "
                      "DisplayObject.DROP_MOVEMODE;\n"
                      "    function OnDropped(e) { root.out.report(e.type, e.mode, e.type == 2 ? e.data + \"\" : "
                      "e.data.title, e.xPos, e.yPos); if (e.type == 4) bgColor = 0xFFFF0000; } } }\n"
                      "DragSource ds { }\n"),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
        lines.clear();
    }
};

TEST_F(DragOnScreen, ADropRaisesDroppedForTheTextAndTheObject) {
    Qt::DropActions offered;
    Qt::DropAction preferred = Qt::IgnoreAction;
    QTimer::singleShot(0, [&] {
        if (QDrag* drag = widget("f.src")->findChild<QDrag*>()) {
            offered = drag->supportedActions();
            preferred = drag->defaultAction();
        }
        moveAndReleaseInDrag(widget("f.dst"), QPoint(30, 20), {widget("f.src")});
    });
    run("ds.setString(\"moved\"); ds.setObject(f.src); ds.doDragDrop(DragSource.DROP_MOVEMODE);\n");
    EXPECT_EQ(offered, Qt::DropActions(Qt::MoveAction));
    EXPECT_EQ(preferred, Qt::MoveAction);
    EXPECT_EQ(lines, (std::vector<std::string>{"2 512 \"moved\" 30 20", "4 512 \"src\" 30 20"}));
    // The drop's handler turned the target red, where it lies on the screen.
    QWidget* dst = widget("f.dst");
    QCoreApplication::processEvents();
    dst->window()->repaint();
    const QImage shot = screenArea(QRect(dst->mapToGlobal(QPoint(0, 0)) - QPoint(2, 2), QSize(104, 64)));
    EXPECT_EQ(shot.pixel(2, 2), qRgb(255, 0, 0)) << "its top left corner";
    EXPECT_EQ(shot.pixel(101, 61), qRgb(255, 0, 0)) << "its bottom right corner";
    EXPECT_NE(shot.pixel(0, 0), qRgb(255, 0, 0)) << "outside it";
    EXPECT_NE(shot.pixel(103, 63), qRgb(255, 0, 0));
}

// With both modes the drag offers both, copying first.
TEST_F(DragOnScreen, TheDraggedObjectNeverTakesItsOwnDrop) {
    Qt::DropActions offered;
    Qt::DropAction preferred = Qt::IgnoreAction;
    QTimer::singleShot(0, [&] {
        if (QDrag* drag = widget("f.src")->findChild<QDrag*>()) {
            offered = drag->supportedActions();
            preferred = drag->defaultAction();
        }
        moveAndReleaseInDrag(widget("f.src"), QPoint(30, 20));
    });
    run("ds.setString(\"self\"); ds.setObject(f.src); ds.doDragDrop(0x300);\n");
    EXPECT_EQ(offered, Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(preferred, Qt::CopyAction);
    EXPECT_EQ(lines, std::vector<std::string>{});
}

} // namespace
} // namespace jex::test
