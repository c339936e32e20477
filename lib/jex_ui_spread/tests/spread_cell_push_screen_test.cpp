// What a person sees of the user's paste and of a button pushed with the mouse, on an Xvfb
// display: the pasted cells are drawn as cells holding the same values, their neighbours stay
// empty; a held button cell looks different from the released one, and looks as before once
// let go.

#include "spread_screen_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QWindow>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadCellPushOnScreen, PaintsPastesAndPushesOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadCellPushScreen.*"), 2);
}

class SpreadCellPushScreen : public UiScript {
protected:
    SpreadCellPushScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadCellPushOnScreen";
        useSpreadScreenStyle();
        run("Spread s { width = 400; height = 300; maxRows = 8; maxColumns = 5; }\n");
        s = dynamic_cast<SpreadObject*>(object("s"));
        ASSERT_NE(s, nullptr);
        ASSERT_FALSE(shownSpreadScreen(base()).isNull());
    }

    QModelIndex index(int row, int column) const { return s->model()->index(row, column); }
    // The cell's pixels inside its grid lines and clear of the selection frame.
    QImage cellImage(const QImage& screen, int row, int column) const {
        const JEXSpreadView* view = s->view();
        const QRect r = view->visualRect(index(row, column)).adjusted(3, 3, -4, -4);
        return screen.copy(QRect(view->viewport()->mapToGlobal(r.topLeft()), r.size()));
    }
    static int darkPixels(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) < 128;
        return count;
    }
    static int differing(const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height() && y < b.height(); ++y)
            for (int x = 0; x < a.width() && x < b.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }
    QPoint inWindow(int row, int column) const {
        const QWidget* viewport = s->view()->viewport();
        return viewport->mapTo(viewport->window(), s->view()->visualRect(index(row, column)).center());
    }

    SpreadObject* s = nullptr;
};

// Control+V on B2 pastes two cells; moved away from, they are drawn as B5 and C5, which hold
// the same values; A2 and D2 stay empty.
TEST_F(SpreadCellPushScreen, PastedCellsAreDrawnWithTheirText) {
    s->setFormulaOrValue(4, 1, Primitive::Integer(12), false, UNDOPUSH_CLEAR, true);
    s->setFormulaOrValue(4, 2, Primitive::String(string_t(u"ab")), false, UNDOPUSH_CLEAR, true);
    QApplication::clipboard()->setText(QStringLiteral("12\tab\n"));
    JEXSpreadView* view = s->view();
    view->setFocus();
    view->selectionModel()->setCurrentIndex(index(1, 1), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    run("");
    view->selectionModel()->setCurrentIndex(index(7, 4), QItemSelectionModel::ClearAndSelect);
    const QImage screen = shownSpreadScreen(base());
    ASSERT_FALSE(screen.isNull());
    EXPECT_GT(darkPixels(cellImage(screen, 1, 1)), 10) << "the pasted number is drawn";
    EXPECT_EQ(cellImage(screen, 1, 1), cellImage(screen, 4, 1));
    EXPECT_EQ(cellImage(screen, 1, 2), cellImage(screen, 4, 2));
    EXPECT_EQ(darkPixels(cellImage(screen, 1, 0)), 0);
    EXPECT_EQ(darkPixels(cellImage(screen, 1, 3)), 0);
}

// A button cell held under the left button is drawn pressed (its shadow's light and dark edges
// change places), and as before once released.
TEST_F(SpreadCellPushScreen, AHeldButtonLooksPressed) {
    // A wide shadow, so that its edges show inside the frame of the current cell.
    const Reference::Local<SpreadStyleObject> push = SpreadStyleObject::createObject(context(), constants::Button, {});
    push->style().setShadowSize(6);
    s->sheet().setCellStyle(2, 2, SpreadStyleObject::CStrongRef(*s, push));
    QWindow* window = s->view()->window()->windowHandle();
    // A first click makes it the current cell, so that the frame is already around it.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inWindow(2, 2));
    const QImage released = cellImage(shownSpreadScreen(base()), 2, 2);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow(2, 2));
    const QImage held = cellImage(shownSpreadScreen(base()), 2, 2);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow(2, 2));
    const QImage after = cellImage(shownSpreadScreen(base()), 2, 2);
    EXPECT_GT(differing(released, held), 20) << "the held button looks different";
    EXPECT_EQ(after, released) << "released, it looks as before";
}

} // namespace
} // namespace jex::test
