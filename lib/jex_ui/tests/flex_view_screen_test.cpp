// A real grid on an X server of the test's own: the title band over the template's titles,
// three rows of label cells with their grid lines, the cursor row's cell in the cursor colour,
// and the dark gray below the rows, where and as large as the screen shows them.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ui/objects/flex_view_object.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace jex::test {
namespace {

class FlexViewOnScreen : public UiScript {
protected:
    // The grid's last column, after a header and a label column.
    virtual const char* lastColumn() const { return "FlexLabel b { width = 60; title = \"B\"; }"; }
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        const std::string source = std::string("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                                               "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                                               "    FlexRecord rec { bgColor = new Color(200, 220, 240);\n"
                                               "      FlexHeader h { width = 40; title = \"#\"; }\n"
                                               "      FlexLabel a { width = 80; title = \"A\"; }\n      ") +
                                   lastColumn() + " } } }\nf.v.insertRow(3); f.v.rowPosition = 1;\n";
        ASSERT_EQ(run(source.c_str()), std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
        QTest::qWait(50);
    }
    QWidget* viewport() {
        auto& view = dynamic_cast<objects::ui::FlexViewObject&>(*object("f.v"));
        return view.view()->viewport();
    }
};

TEST_F(FlexViewOnScreen, ShowsTitlesRowsGridLinesAndTheCursorRow) {
    QWidget* port = viewport();
    const QImage shot = screenArea(QRect(port->mapToGlobal(QPoint(0, 0)), port->size()));
    ASSERT_EQ(shot.size(), port->size());
    const auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
    EXPECT_EQ(at(250, 5), QColor(240, 240, 240));
    EXPECT_EQ(at(250, 150), QColor(128, 128, 128));
    // Row 1 holds the cursor: its cell of column a is the cursor cell, from the grid line
    // below the row above to the one above the next row, between the column's grid lines.
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = 0; y < shot.height(); ++y)
        if (at(80, y) == QColor(64, 64, 128)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    for (int x = 0; x < shot.width(); ++x)
        if (at(x, 50) == QColor(64, 64, 128)) {
            left = left < 0 ? x : left;
            right = x;
        }
    EXPECT_EQ(QRect(QPoint(left, top), QPoint(right, bottom)), QRect(QPoint(41, 41), QPoint(119, 59)));
    // The rows: even white, odd the record's colour; grid lines light gray.
    EXPECT_EQ(at(80, 30), QColor(Qt::white));
    EXPECT_EQ(at(150, 50), QColor(200, 220, 240));
    EXPECT_EQ(at(80, 70), QColor(Qt::white));
    EXPECT_EQ(at(120, 30), QColor(192, 192, 192));
    EXPECT_EQ(at(150, 60), QColor(192, 192, 192));
    // The header column's cells.
    EXPECT_EQ(at(20, 30), QColor(240, 240, 240));
}

class FlexButtonsOnScreen : public FlexViewOnScreen {
protected:
    const char* lastColumn() const override { return "FlexButton b { width = 60; value = \"Go\"; }"; }
};

TEST_F(FlexButtonsOnScreen, ShowFaceOutlineAndThePressedFace) {
    auto& view = dynamic_cast<objects::ui::FlexViewObject&>(*object("f.v"));
    dynamic_cast<objects::ui::FlexButtonCell&>(*view.grid().findActiveRow(2)->cells.at(2)).pressed = true;
    QWidget* port = viewport();
    port->repaint();
    const QImage shot = screenArea(QRect(port->mapToGlobal(QPoint(0, 0)), port->size()));
    ASSERT_EQ(shot.size(), port->size());
    const auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
    // Column b runs from x 120 to 180: its face one pixel inside the grid lines, outlined.
    EXPECT_EQ(at(121, 30), QColor(153, 153, 153));
    EXPECT_EQ(at(124, 23), QColor(225, 225, 225));
    EXPECT_EQ(at(124, 63), QColor(203, 228, 248));
    EXPECT_EQ(at(121, 70), QColor(153, 153, 153));
}

TEST_F(FlexButtonsOnScreen, APressShowsThePressedFaceWhileThePointerStaysOnTheCell) {
    QWidget* port = viewport();
    const auto faceAt = [&](QPoint p) {
        port->repaint();
        return QColor(screenArea(QRect(port->mapToGlobal(p), QSize(1, 1))).pixel(0, 0));
    };
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
    EXPECT_EQ(faceAt(QPoint(124, 23)), QColor(203, 228, 248));
    QMouseEvent away(QEvent::MouseMove, QPoint(60, 30), port->mapToGlobal(QPoint(60, 30)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &away);
    EXPECT_EQ(faceAt(QPoint(124, 23)), QColor(225, 225, 225));
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, QPoint(60, 30));
    EXPECT_EQ(faceAt(QPoint(124, 23)), QColor(225, 225, 225));
}

} // namespace
} // namespace jex::test
