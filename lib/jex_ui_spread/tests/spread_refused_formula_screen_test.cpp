// A formula the sheet refuses, as a person sees it on an Xvfb display: typed into a cell and
// committed, it does not leave the cell looking empty; the cell shows the typed text in the
// refusal's colour with the refusal's mark in its corner, and the cell's tool tip says why.

#include "spread_screen_support.h"
#include "spread_typing_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadRefusedFormulaOnScreen, ShowsARefusedFormulaOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadRefusedFormulaScreen.*"), 1);
}

class SpreadRefusedFormulaScreen : public UiScript {
protected:
    SpreadRefusedFormulaScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadRefusedFormulaOnScreen";
        useSpreadScreenStyle();
        run("Spread s { width = 420; height = 200; maxRows = 6; maxColumns = 4; }\n");
        sheet = dynamic_cast<SpreadObject*>(object("s"));
        ASSERT_NE(sheet, nullptr);
        ASSERT_FALSE(shownSpreadScreen(base()).isNull());
    }

    JEXSpreadView& view() const { return *sheet->view(); }
    // The cell's rect on the screen, less its grid lines.
    QRect cellOnScreen(int row, int column) const {
        const QPoint at = view().viewport()->mapToGlobal(
            QPoint(view().columnViewportPosition(column), view().rowViewportPosition(row)));
        return QRect(at, QSize(view().columnWidth(column) - 1, view().rowHeight(row) - 1));
    }
    // Typed into the cell as a person types, then committed with Enter.
    void type(int row, int column, const QString& text) {
        view().selectionModel()->setCurrentIndex(sheet->model()->index(row, column), QItemSelectionModel::ClearAndSelect);
        typeThroughWindow(&view(), text.at(0).toLatin1());
        QWidget* editor = sheet->delegate()->openEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_EQ(sheet->delegate()->openEditor(), nullptr);
        run("");
    }
    static int pixelsOf(const QImage& image, QRgb colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == colour;
        return count;
    }
    static int reddish(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 150 && c.green() < 110 && c.blue() < 110;
            }
        return count;
    }
    // The tool tip that hovering the cell shows, as the view asks its delegate for it; empty
    // when the delegate shows none.
    QString toolTipOver(int row, int column) {
        const QPoint local(view().columnViewportPosition(column) + 10, view().rowViewportPosition(row) + 5);
        QHelpEvent help(QEvent::ToolTip, local, view().viewport()->mapToGlobal(local));
        QStyleOptionViewItem option;
        option.rect = view().visualRect(sheet->model()->index(row, column));
        if (!sheet->delegate()->helpEvent(&help, &view(), option, sheet->model()->index(row, column)))
            return QString();
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    SpreadObject* sheet = nullptr;
};

TEST_F(SpreadRefusedFormulaScreen, TheCellShowsTheRefusedTextItsMarkAndWhy) {
    type(1, 1, QStringLiteral("=SUM(1,2"));
    type(1, 2, QStringLiteral("=1+2"));
    ASSERT_TRUE(sheet->sheet().cellRef(1, 1)->refusedFormula());
    // The active cell moves away, so that its frame covers neither cell.
    view().selectionModel()->setCurrentIndex(sheet->model()->index(4, 0), QItemSelectionModel::ClearAndSelect);
    run("");
    const QImage screen = shownSpreadScreen(base());
    ASSERT_FALSE(screen.isNull());
    const QImage refused = screen.copy(cellOnScreen(1, 1)), taken = screen.copy(cellOnScreen(1, 2));
    EXPECT_GT(reddish(refused), 30) << "the refused text shows, in the refusal's colour";
    EXPECT_EQ(refused.pixel(1, 1), JEXSpreadDelegate::cRefusedColour) << "the mark in the top left corner";
    EXPECT_GE(pixelsOf(refused.copy(0, 0, 6, 6), JEXSpreadDelegate::cRefusedColour), 15);
    EXPECT_EQ(reddish(taken), 0) << "a formula that was taken shows its value as any other";

    const QString tip = toolTipOver(1, 1);
    EXPECT_EQ(tip, QStringLiteral("The formula was refused: 'SUM(' is not closed by ')'."));
    QWidget* label = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel"))
            label = w;
    ASSERT_NE(label, nullptr) << "the tool tip is on the screen";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(label));
    for (int i = 0; i < 5; ++i)
        QTest::qWait(10);
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_TRUE(QRect(QPoint(0, 0), shown.size()).contains(label->geometry()));
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(tip)) << "the whole reason fits";
    const QImage tipImage = shown.copy(label->geometry());
    int dark = 0;
    for (int y = 0; y < tipImage.height(); ++y)
        for (int x = 0; x < tipImage.width(); ++x)
            dark += qGray(tipImage.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200) << "the reason's text is drawn";
    EXPECT_TRUE(toolTipOver(1, 2).isEmpty()) << "a formula that was taken has no such tool tip";
}

} // namespace
} // namespace jex::test
