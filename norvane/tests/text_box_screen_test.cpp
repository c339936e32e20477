// A text box as a person sees it: on a virtual X display a click into a box of
// 200 x 28 at (20, 40) and five typed letters show the red text inside the box
// from its left edge on; selecting all paints the selection colour behind the whole text.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QRect>

#include <cstdlib>

namespace {

class TextBoxScreen : public ScreenTest {};

TEST_F(TextBoxScreen, TypedTextAndItsSelectionShowInsideTheBox) {
    const ScreenRun run = start(QStringLiteral(SCREEN_FOLDER "/text_box.sh"), QStringLiteral(NORVANE_EXECUTABLE),
                                QStringLiteral(SCREEN_FOLDER "/text_box.jex"), "100", "54");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QPoint corner = run.box(QStringLiteral("green")).topLeft();
    const QRect typed = run.box(QStringLiteral("typed")).translated(-corner);
    ASSERT_FALSE(typed.isEmpty()) << run.context;
    // Inside the box, starting near its left edge; five capitals are wider than a caret.
    const QRect field(20, 40, 200, 28);
    EXPECT_TRUE(field.contains(typed)) << typed.x() << "," << typed.y() << " " << typed.width() << "x"
                                       << typed.height() << "\n" << run.context;
    EXPECT_LE(typed.left() - field.left(), 8) << run.context;
    EXPECT_GE(typed.width(), 25) << run.context;
    EXPECT_GE(typed.height(), 7) << run.context;

    const QStringList rgb = run.seen.value(QStringLiteral("highlight")).split(QLatin1Char(' '));
    ASSERT_EQ(rgb.size(), 3) << run.context;
    const QColor highlight(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
    EXPECT_NE(highlight, QColor(Qt::white)) << "selected text has a background of its own";
    EXPECT_NE(highlight, QColor(Qt::red)) << run.context;
    // The selection covers the text across and stays within the box.
    const QRect selection = run.box(QStringLiteral("selection")).translated(-corner);
    ASSERT_FALSE(selection.isEmpty()) << run.context;
    EXPECT_TRUE(field.contains(selection)) << run.context;
    EXPECT_LE(selection.left(), typed.left() + 1) << run.context;
    EXPECT_GE(selection.right(), typed.right() - 3) << run.context;
    EXPECT_LE(std::abs(selection.right() - typed.right()), 6) << run.context;
    EXPECT_GE(selection.height(), typed.height()) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
