// Frames as a person sees them: on a virtual X display screen dumps read with Pillow
// show a tab bar whose tabs carry their own backgrounds, a hidden page's tab taking no room and
// the current page's content; and a splitter's panes on both sides of its handle, before and
// after the handle is dragged with the mouse. Boxes are offsets from the green mark at the
// form's corner, so they are the form's own coordinates.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

class FramesScreen : public ScreenTest {
protected:
    ScreenRun show(const char* script, const char* colours, const QStringList& drag = {}) {
        return ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/colour_boxes.sh"),
                                QStringList{QStringLiteral(NORVANE_EXECUTABLE),
                                            QStringLiteral(SCREEN_FOLDER "/") + QString::fromLatin1(script),
                                            out.path(), QString::fromLatin1(colours)}
                                    << drag);
    }
    // The box under the key in the form's coordinates; null when the colour did not show.
    static QRect boxOf(const ScreenRun& run, const char* key) {
        const QRect box = run.box(QString::fromLatin1(key));
        const QStringList origin = run.seen.value(QStringLiteral("origin")).split(QLatin1Char(' '));
        if (box.isNull() || origin.size() != 2)
            return QRect();
        return box.translated(-origin[0].toInt(), -origin[1].toInt());
    }
};

TEST_F(FramesScreen, TabsShowTheirBackgroundsAndAHiddenTabTakesNoRoom) {
    const ScreenRun run = show("tab_frame.jex", "255 0 0,255 255 0,0 255 255,255 0 255");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QRect tabA = boxOf(run, "before0"), tabC = boxOf(run, "before1"), pageC = boxOf(run, "before3");
    ASSERT_FALSE(tabA.isNull()) << run.context;
    ASSERT_FALSE(tabC.isNull()) << run.context;
    ASSERT_FALSE(pageC.isNull()) << run.context;
    // The hidden tab's colour is nowhere: tab C follows tab A at once.
    EXPECT_EQ(run.seen.value(QStringLiteral("before2")), QStringLiteral("none"));
    EXPECT_GE(tabA.left(), 20);
    EXPECT_GT(tabC.left(), tabA.right());
    EXPECT_LE(tabC.left() - tabA.right(), 4) << tabA.right() << " " << tabC.left();
    EXPECT_LE(tabC.top(), tabA.bottom());
    // The current page's content lies below the tabs, inside the frame.
    EXPECT_GT(pageC.top(), tabA.bottom());
    EXPECT_LE(pageC.right(), 20 + 240);
    EXPECT_LE(pageC.bottom(), 20 + 120);
}

TEST_F(FramesScreen, ADraggedHandleMovesThePanesApart) {
    const ScreenRun run = show("splitter.jex", "255 0 0,0 255 255,255 255 0", {"123", "70", "223", "70"});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QRect left = boxOf(run, "before0"), handle = boxOf(run, "before1"), right = boxOf(run, "before2");
    ASSERT_FALSE(left.isNull()) << run.context;
    ASSERT_FALSE(handle.isNull()) << run.context;
    ASSERT_FALSE(right.isNull()) << run.context;
    EXPECT_EQ(left.left(), 20);
    EXPECT_EQ(left.width(), 100);
    EXPECT_EQ(handle.left(), 120);
    EXPECT_EQ(handle.width(), 6);
    EXPECT_EQ(right.left(), 126);
    EXPECT_EQ(right.right(), 325);
    const QRect leftAfter = boxOf(run, "after0"), handleAfter = boxOf(run, "after1"), rightAfter = boxOf(run, "after2");
    ASSERT_FALSE(leftAfter.isNull()) << run.context;
    // The handle follows the pointer by the 100 pixels it moved; the right pane shrinks by as much.
    EXPECT_EQ(leftAfter.width(), 200) << run.context;
    EXPECT_EQ(handleAfter.left(), 220);
    EXPECT_EQ(rightAfter.left(), 226);
    EXPECT_EQ(rightAfter.right(), 325);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
