#pragma once

// The spreadsheet control's form shown on the X server that the test file starts (its
// xvfb_app_support.h environment comes first, with JEX_UI_TEST_OWN_APP), and what the screen
// shows of its grid.

#include "sspread_support.h"

#include <QTest>

namespace jex::test {

class SpreadOnScreenScript : public SpreadScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        SpreadScript::SetUp();
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }
    QWidget& grid() { return *static_cast<QWidget*>(hwnd()); }
    // The grid's pixels on the screen once the pending paints are done, without painting it
    // again: what a grid that draws nothing (ReDraw off) shows.
    QImage onScreen() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return screenArea(QRect(grid().mapToGlobal(QPoint(0, 0)), grid().size()));
    }
    // The frame that takes the keys.
    QWidget& frame() { return *sheet().spreadWidget(); }
    SS_RECT rectOf(std::int32_t col, std::int32_t row) {
        SS_RECT r{};
        EXPECT_TRUE(SSGetCellRect(hwnd(), col, row, &r));
        return r;
    }
    // The part of the grid the cells show in, its scroll bars aside.
    SS_RECT cells() {
        SS_RECT r{};
        EXPECT_TRUE(SSGetClientRect(hwnd(), &r));
        return r;
    }
    // The dark pixels inside the rectangle, clear of its edges: the ink of a text.
    static int ink(const QImage& shown, const SS_RECT& r) {
        int dark = 0;
        for (int y = r.top + 4; y < r.bottom - 4; ++y)
            for (int x = r.left + 4; x < r.right - 4; ++x)
                dark += QColor(shown.pixel(x, y)).lightness() < 128 ? 1 : 0;
        return dark;
    }
    // Whether the screen shows the active cell's dark frame along the cell's left and top edges.
    static bool framed(const QImage& shown, const SS_RECT& r) {
        const int middle = (r.top + r.bottom) / 2;
        return QColor(shown.pixel(r.left + 1, middle)).lightness() < 60 &&
               QColor(shown.pixel(r.left + (r.right - r.left) / 2, r.top + 1)).lightness() < 60;
    }
};

} // namespace jex::test
