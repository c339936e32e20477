// A filled compatibility sheet as a person sees it, on an X server of the test's own: the cells'
// texts and row colours inside their cells, white headers, the row header just as wide as its
// numbers need, and the selection dark grey without the focus and dark blue with it.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "spread_compat_support.h"

#include <jex_compat/globals.h>

#include <jex_ui_spread/extras/spread_view.h>

#include <QHeaderView>
#include <QTest>

namespace jex::test {
namespace {

class CompatSpreadOnScreen : public CompatSpreadScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        CompatSpreadScript::SetUp();
        makeSheet("T::Row r[6] { Height = 20; JEX::Compatible::V51::Standard::SpreadColumn a { Width = 80; }\n"
                  "  JEX::Compatible::V51::Standard::SpreadColumn b { Width = 80; } }",
                  "font = new Font(\"DejaVu Sans\", 9);");
        ASSERT_EQ(run("for (var i = 0; i < 6; ++i) { f0.s.r[i].a.Value = \"WWW\"; }\n"
                      "f0.s.r[2].BgColor = 20; f0.s.Value = 4; f0.s.ColumnPosition = 1;\n"),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }

    // The screen's pixels of a part of the view, in view coordinates.
    QImage shot(const QRect& area) {
        sync();
        QCoreApplication::processEvents();
        base().window()->repaint();
        QWidget* view = sheet().view();
        return screenArea(QRect(view->mapToGlobal(area.topLeft()), area.size()));
    }
    // The cell's rectangle in view coordinates.
    QRect cellRect(int row, int column) {
        auto* view = sheet().view();
        const QRect inViewport = view->visualRect(view->model()->index(row, column));
        return inViewport.translated(view->viewport()->mapTo(view, QPoint(0, 0)));
    }
    static int count(const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    }
    static int dark(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 100;
        return n;
    }
};

TEST_F(CompatSpreadOnScreen, CellsHeadersAndRowColoursShowWhereTheyBelong) {
    // The row header is as wide as two digits need in the 9-point font.
    EXPECT_EQ(sheet().view()->verticalHeader()->width(), 29);
    // Every row's first cell shows its text; row 2 is in colour 20 across both cells.
    const QRgb colour20 = QRgb(objects::compatible::colorTableValue(context(), 20)) | 0xFF000000u;
    for (int row = 0; row < 4; ++row) {
        const QImage cell = shot(cellRect(row, 0).adjusted(2, 2, -2, -2));
        EXPECT_GT(dark(cell), 10) << row;
        const int coloured = count(cell, colour20);
        if (row == 2)
            EXPECT_GT(coloured, cell.width() * cell.height() / 2);
        else
            EXPECT_LT(coloured, cell.width() * cell.height() / 20) << row;
    }
    const QImage right = shot(cellRect(2, 1).adjusted(2, 2, -2, -2));
    EXPECT_EQ(count(right, colour20), right.width() * right.height());
    // The headers' sections are white inside their edges.
    QHeaderView* header = sheet().view()->horizontalHeader();
    const QRect section(header->sectionViewportPosition(0) + header->mapTo(sheet().view(), QPoint(0, 0)).x() + 4,
                        header->mapTo(sheet().view(), QPoint(0, 0)).y() + 3, 20, header->height() - 6);
    const QImage top = shot(section);
    EXPECT_GT(count(top, qRgb(255, 255, 255)), top.width() * top.height() / 2);
    // A label colour number colours the column header, not the row header.
    run("f0.s.LabelBgColor = 20;\n");
    const QImage coloured = shot(section);
    EXPECT_GT(count(coloured, colour20), coloured.width() * coloured.height() / 2);
    // The corner button takes the column header's colour.
    const QPoint corner = sheet().view()->horizontalHeader()->mapTo(sheet().view(), QPoint(0, 0));
    const QImage cornerShot = shot(QRect(QPoint(3, corner.y() + 3), QSize(corner.x() - 6, header->height() - 6)));
    EXPECT_GT(count(cornerShot, colour20), cornerShot.width() * cornerShot.height() / 2);
    QHeaderView* numbers = sheet().view()->verticalHeader();
    const QPoint at = numbers->mapTo(sheet().view(), QPoint(3, numbers->sectionViewportPosition(0) + 3));
    const QImage side = shot(QRect(at, QSize(numbers->width() - 6, 12)));
    EXPECT_EQ(count(side, colour20), 0);
}

TEST_F(CompatSpreadOnScreen, TheSelectionIsDarkGreyUnfocusedAndDarkBlueFocused) {
    const QRect current = cellRect(4, 1).adjusted(3, 3, -3, -3);
    const QImage before = shot(current);
    EXPECT_GT(count(before, QColor(Qt::darkGray).rgb()), before.width() * before.height() / 2);
    EXPECT_EQ(count(before, QColor(Qt::darkBlue).rgb()), 0);
    base().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&base()));
    sheet().view()->setFocus();
    QCoreApplication::processEvents();
    const QImage focused = shot(current);
    EXPECT_GT(count(focused, QColor(Qt::darkBlue).rgb()), focused.width() * focused.height() / 2);
}

} // namespace
} // namespace jex::test
