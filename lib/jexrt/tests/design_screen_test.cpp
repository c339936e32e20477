// What the design surface shows on an X server: a clicked control gets its dotted frame and
// eight solid blue 8 x 8 handles on its outline, over the control's own pixels.

// The X server and its application come before the context world that the support headers
// register, so that the application is a widget application on that server.
#include "xvfb_app_support.h"

namespace jex::test {
namespace {
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace
} // namespace jex::test

#include "design_surface_support.h"

#include <gtest/gtest.h>

#include <QPalette>
#include <QtTest/QTest>

namespace jex::test {
namespace {

class DesignScreenTest : public DesignSurfaceTest {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
    }
    static void paint(QWidget* widget, QColor color) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, color);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
};

TEST_F(DesignScreenTest, AClickedControlShowsItsFrameAndHandles) {
    const Object form = place(root(), formClass, u"Form1", QRect(20, 10, 300, 200));
    const Object button = place(form, buttonClass, u"Button1", QRect(30, 40, 100, 50));
    paint(widgetOf(form), Qt::white);
    paint(widgetOf(button), Qt::green);
    attach();
    QTest::mouseClick(design->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 75));
    ASSERT_TRUE(design->findTrackerItemByHandleId(button->handleId())->isSelected());

    window->move(10, 10);
    window->show();
    const QImage shown = shownAsPainted(*window);
    ASSERT_FALSE(shown.isNull()) << "the screen shows the window as painted";
    const QRgb blue = qRgb(0, 0, 255);
    int bluePixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            bluePixels += shown.pixel(x, y) == blue;
    EXPECT_EQ(bluePixels, 8 * 64) << "eight whole 8 x 8 squares";
    // The button's scene rectangle is (50, 50, 100, 50): its outline runs from (48, 48) to (149, 99).
    for (const QPoint& centre : {QPoint(48, 48), QPoint(149, 48), QPoint(48, 99), QPoint(149, 99), QPoint(98, 48),
                                 QPoint(98, 99), QPoint(48, 73), QPoint(149, 73)})
        EXPECT_EQ(shown.pixel(centre), blue) << centre.x() << "," << centre.y();
    // The top-left handle covers exactly (44, 44) to (51, 51).
    EXPECT_EQ(shown.pixel(QPoint(44, 44)), blue);
    EXPECT_EQ(shown.pixel(QPoint(51, 51)), blue);
    EXPECT_NE(shown.pixel(QPoint(43, 44)), blue);
    EXPECT_NE(shown.pixel(QPoint(52, 51)), blue);
    EXPECT_EQ(shown.pixel(QPoint(55, 60)), qRgb(0, 255, 0)) << "the control shows through the surface";
    EXPECT_EQ(shown.pixel(QPoint(200, 150)), qRgb(255, 255, 255)) << "the form, without a frame";
    int framePixels = 0;
    for (int x = 60; x < 90; ++x)
        framePixels += shown.pixel(x, 48) != qRgb(255, 255, 255);
    EXPECT_GT(framePixels, 5) << "the dotted frame along the top of the outline";
    EXPECT_LT(framePixels, 30) << "dotted, not solid";
}

} // namespace
} // namespace jex::test
