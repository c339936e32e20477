// Where the caret of a cell's editor stands as a person opens it on an Xvfb display, with the
// window system's own keys and pointer (xdotool): F2 and a double click put it after the text,
// a formula's included, so that a typed key extends the text and Return stores it.

#include "spread_screen_support.h"
#include "ui_script_support.h"
#include "xdotool.h"
#include "xvfb_app_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadEditorCaretOnScreen, PlacesTheCaretOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadEditorCaretScreen.*"), 1);
}

class SpreadEditorCaretScreen : public UiScript {
protected:
    SpreadEditorCaretScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadEditorCaretOnScreen";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        useSpreadScreenStyle();
        // A caret that does not blink is on the screen whenever it is grabbed.
        QApplication::setCursorFlashTime(0);
    }
};

// The dark pixels of an area of the screen, as the columns they lie in.
std::vector<int> darkColumns(const QImage& shot) {
    std::vector<int> columns;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (qGray(shot.pixel(x, y)) < 100) {
                columns.push_back(x);
                break;
            }
    return columns;
}

TEST_F(SpreadEditorCaretScreen, TheEditKeyAndADoubleClickPutTheCaretAfterTheText) {
    struct Case {
        const char* opening; // "F2" or "double click"
        const char* content;
        const char* stored; // what the cell computes after "7" and Return, as a script writes it
    };
    const Case cases[] = {
        {"F2", "1000", "10007"},
        {"F2", "=1+2", "28"},
        {"double click", "1000", "10007"},
        {"double click", "=1+2", "28"},
    };
    run("Spread s { width = 400; height = 200; maxRows = 4; maxColumns = 2; }\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    JEXSpreadView* view = s->view();
    for (int row = 0; row < 4; ++row) {
        s->setFormulaOrValue(row, 0, Primitive::String(string_t(QString::fromLatin1(cases[row].content))), false,
                             UNDOPUSH_CLEAR, true);
        s->setFormulaOrValue(row, 1, Primitive::String(string_t(QString::fromLatin1(cases[row].stored))), false,
                             UNDOPUSH_CLEAR, true);
    }
    run("");
    ASSERT_TRUE(shownActive(base()));
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }, 15000));
    const auto cellRect = [&](int row, int column) {
        return QRect(view->viewport()->mapToGlobal(QPoint(view->columnViewportPosition(column),
                                                          view->rowViewportPosition(row))),
                     QSize(view->columnWidth(column) - 1, view->rowHeight(row) - 1));
    };
    for (int row = 0; row < 4; ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(std::string(c.opening) + " on " + c.content);
        view->setCurrentIndex(view->model()->index(row, 0));
        if (std::string(c.opening) == "F2") {
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("F2")}));
        } else {
            const QPoint at = cellRect(row, 0).center();
            ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                 QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                 QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->delegate()->openEditor() != nullptr; }, 15000));
        auto* editor = qobject_cast<QPlainTextEdit*>(view->delegate()->openEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->toPlainText(), QString::fromLatin1(c.content));
        // The caret is the rightmost ink in the editor: the text lies before it.
        const QRect caret = editor->cursorRect();
        const QImage whole = shownAsPainted(*editor);
        ASSERT_FALSE(whole.isNull());
        const std::vector<int> ink = darkColumns(whole.copy(editor->viewport()->geometry()));
        ASSERT_GT(ink.size(), 5u) << "the text and the caret show";
        EXPECT_LE(ink.back(), caret.right() + 1) << "nothing is drawn after the caret";
        EXPECT_LT(ink.front() + 5, caret.left()) << "the text is drawn before the caret";

        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"),
                             QStringLiteral("7"), QStringLiteral("Return")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->delegate()->openEditor() == nullptr; }, 15000));
        run("");
        const SpreadCell* edited = s->sheet().cellRef(row, 0);
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(edited->value().toNumber(), s->sheet().cellRef(row, 1)->value().toNumber());
        // The cell shows what the cell beside it, given the result, shows (inside the frame
        // of the cell below, where Return took the cursor).
        ASSERT_FALSE(shownAsPainted(*view->viewport()).isNull());
        EXPECT_EQ(screenArea(cellRect(row, 0).adjusted(3, 3, -3, -3)),
                  screenArea(cellRect(row, 1).adjusted(3, 3, -3, -3)));
    }
}

} // namespace
} // namespace jex::test
