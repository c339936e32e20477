// The scroll-bar size on an X server of the test's own: a list box whose bars always show
// draws its vertical bar as wide as scrollBarSize says, right of a viewport that ends where
// the bar begins, and draws it at the style's own width again after 0.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>

namespace jex::test {
namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);

class ScrollBarSizeOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 300;\n"
                      "  ListBox b { x = 10; y = 10; width = 200; height = 150; scroll = 6; bgColor = 0xFFFF0000; } }\n"),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }
    QAbstractScrollArea& area() { return *qobject_cast<QAbstractScrollArea*>(widget("f.b")); }
    // The red pixels of one screen line through the middle of the viewport, from the viewport's
    // left edge to the list box's right edge: how far the red goes before the bar starts.
    int redRun() {
        QCoreApplication::processEvents();
        base().window()->repaint();
        QWidget* viewport = area().viewport();
        const QPoint left = viewport->mapToGlobal(QPoint(0, viewport->height() / 2));
        const int right = area().mapToGlobal(QPoint(area().width(), 0)).x();
        const QImage line = screenArea(QRect(left, QSize(right - left.x(), 1)));
        int run = 0;
        while (run < line.width() && line.pixel(run, 0) == kRed)
            ++run;
        return run;
    }
};

TEST_F(ScrollBarSizeOnScreen, TheVerticalBarIsDrawnAsWideAsTheSize) {
    const int styleWidth = area().verticalScrollBar()->width();
    const int styleRed = redRun();
    ASSERT_GT(styleRed, 0);

    run("f.b.scrollBarSize = " + std::to_string(styleWidth + 20) + ";\n");
    // The viewport's red ends 20 pixels sooner, where the wider bar is drawn.
    EXPECT_EQ(redRun(), styleRed - 20);
    QScrollBar* bar = area().verticalScrollBar();
    EXPECT_EQ(bar->width(), styleWidth + 20);
    EXPECT_EQ(area().viewport()->geometry().right() + 1, bar->mapTo(&area(), QPoint(0, 0)).x());

    run("f.b.scrollBarSize = 0;\n");
    EXPECT_EQ(redRun(), styleRed);
    EXPECT_EQ(bar->width(), styleWidth);
}

} // namespace
} // namespace jex::test
