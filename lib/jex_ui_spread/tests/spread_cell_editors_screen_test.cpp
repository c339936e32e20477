// A cell editor as a person sees it on an Xvfb display: typing on an empty cell shows the
// typed text inside that cell's rect in an editor lying over it, and Escape leaves the cell
// empty again.

#include "spread_screen_support.h"
#include "spread_typing_support.h"
#include "spread_style_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view_base.h>
#include <jex_ui_spread/objects/spread_style_text_object.h>

#include <QImage>
#include <QLineEdit>

#include <cstdlib>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadCellEditorsOnScreen, ShowsEditorsOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadCellEditorsScreen.*"), 2);
}

class SpreadCellEditorsScreen : public UiScript {
protected:
    SpreadCellEditorsScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadCellEditorsOnScreen";
        useSpreadScreenStyle();
        sheet.setMaxRows(4);
        sheet.setMaxColumns(3);
        model.look().sheetFont = font;
        view = new JEXSpreadViewBase(&base());
        view->setFont(font);
        view->setModel(&model);
        delegate = new JEXSpreadDelegate(model, view);
        view->setItemDelegate(delegate);
        view->setGeometry(0, 0, 400, 200);
        ASSERT_FALSE(shownSpreadScreen(base()).isNull());
    }

    QRect cell(int r, int c) const {
        return QRect(view->columnViewportPosition(c), view->rowViewportPosition(r), view->columnWidth(c),
                     view->rowHeight(r));
    }
    // Dark grey (text) pixels of the screen inside a rect of the pane's viewport; the green
    // frame of the active cell does not count.
    int darkIn(const QImage& shot, const QRect& r) const {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
            {
                const QColor c = shot.pixelColor(view->viewport()->mapToGlobal(QPoint(x, y)));
                dark += c.red() < 100 && c.green() < 100;
            }
        return dark;
    }
    QImage screen() {
        QCoreApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    }

    const QFont font{QStringLiteral("DejaVu Sans"), 10};
    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
    JEXSpreadViewBase* view = nullptr;
    JEXSpreadDelegate* delegate = nullptr;
};

TEST_F(SpreadCellEditorsScreen, TypedTextShowsInsideTheEditedCellAndEscapeClearsIt) {
    const QRect target = cell(1, 1).adjusted(1, 1, -2, -2);
    EXPECT_EQ(darkIn(screen(), target), 0) << "the cell starts empty";
    view->setCurrentIndex(model.index(1, 1));
    typeThroughWindow(view, 'W');
    QWidget* editor = delegate->openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("WW"));
    const QImage typed = screen();
    EXPECT_TRUE(cell(1, 1).contains(editor->geometry())) << "the editor lies over its cell";
    EXPECT_GT(darkIn(typed, target), 20) << "the typed text shows in the cell";
    EXPECT_EQ(darkIn(typed, cell(1, 2).adjusted(1, 1, -2, -2)), 0) << "and not beside it";
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(delegate->openEditor(), nullptr);
    EXPECT_EQ(darkIn(screen(), target), 0) << "Escape leaves the cell as it was";
}

// A text-box style's editor as a person sees it: the place holder in grey while nothing is
// typed, then the typed characters hidden as dark dots and the grey gone.
TEST_F(SpreadCellEditorsScreen, APasswordEditorShowsItsPlaceHolderThenDots) {
    const Reference::Local<SpreadStyleObject> style = SpreadStyleObject::createObject(context(), constants::Text, {});
    ASSERT_TRUE(dynamic_cast<SpreadStyleTextObject*>(style.get()));
    style->style().setPassword(true);
    style->style().setPlaceHolder(string_t(u"pin pin"));
    sheet.cell(2, 0)->setStyle(SpreadStyleObject::CStrongRef(*context().rootObject(), style));
    sheet.invalidateCellStyleCache(2, 0);
    const QRect target = cell(2, 0).adjusted(1, 1, -2, -2);
    view->setCurrentIndex(model.index(2, 0));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    QWidget* editor = delegate->openEditor();
    ASSERT_NE(editor, nullptr);
    const auto grey = [&](const QImage& shot) {
        int count = 0;
        for (int y = target.top(); y <= target.bottom(); ++y)
            for (int x = target.left(); x <= target.right(); ++x) {
                const QColor c = shot.pixelColor(view->viewport()->mapToGlobal(QPoint(x, y)));
                count += c.red() >= 100 && c.red() <= 200 && std::abs(c.red() - c.green()) < 16 &&
                         std::abs(c.red() - c.blue()) < 16;
            }
        return count;
    };
    const QImage empty = screen();
    EXPECT_GT(grey(empty), 10) << "the place holder shows";
    EXPECT_EQ(darkIn(empty, target), 0) << "in grey, not as text";
    QTest::keyClicks(editor, QStringLiteral("WWW"));
    const QImage typed = screen();
    EXPECT_GT(darkIn(typed, target), 10) << "the typed characters show";
    EXPECT_LT(grey(typed), grey(empty) / 2) << "the place holder is gone";
    // Other letters of the same count look the same: what is typed is hidden.
    const auto region = [&](const QImage& shot) {
        return shot.copy(QRect(view->viewport()->mapToGlobal(target.topLeft()), target.size()));
    };
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(editor, QStringLiteral("iii"));
    EXPECT_EQ(region(screen()), region(typed));
    QTest::keyClick(editor, Qt::Key_Escape);
}

} // namespace
} // namespace jex::test
