// Check boxes and option buttons as a person sees them: on a virtual X display the
// checked item shows its check mark and the selected item its dot, dark pixels that the
// unchecked and unselected items beside them lack; the items of each optimal array sit side
// by side, 5 pixels apart, each as wide as its content.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

#include <cstdlib>

namespace {

class ChoiceControlsScreen : public ScreenTest {};

TEST_F(ChoiceControlsScreen, TheCheckedAndSelectedItemsShowTheirMarks) {
    const ScreenRun run = start(QStringLiteral(SCREEN_FOLDER "/choice_controls.sh"), QStringLiteral(NORVANE_EXECUTABLE),
                                QStringLiteral(SCREEN_FOLDER "/choice_controls.jex"), "0", "0");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QPoint corner = run.box(QStringLiteral("green")).topLeft();
    const QRect unchecked = run.box(QStringLiteral("unchecked"));
    const QRect checked = run.box(QStringLiteral("checked"));
    const QRect selected = run.box(QStringLiteral("selected"));
    const QRect unselected = run.box(QStringLiteral("unselected"));
    for (const QRect& item : {unchecked, checked, selected, unselected})
        ASSERT_FALSE(item.isEmpty()) << run.context;
    // The check box's items from (20, 12), the option button's from (20, 38).
    EXPECT_LE(std::abs(unchecked.left() - corner.x() - 20), 2) << run.context;
    EXPECT_LE(std::abs(unchecked.top() - corner.y() - 12), 2) << run.context;
    EXPECT_LE(std::abs(selected.top() - corner.y() - 38), 2) << run.context;
    for (const auto& [first, second] : {std::make_pair(unchecked, checked), std::make_pair(selected, unselected)}) {
        EXPECT_EQ(second.top(), first.top()) << run.context;
        EXPECT_EQ(second.height(), first.height()) << run.context;
        EXPECT_EQ(second.left(), first.right() + 1 + 5) << run.context;
        // Without a title an item is as wide as its indicator, not the 30 pixels declared.
        EXPECT_LT(first.width(), 30) << run.context;
        EXPECT_EQ(second.width(), first.width()) << run.context;
    }
    const auto dark = [&](const char* key) { return run.seen.value(QString::fromLatin1(key)).toInt(); };
    EXPECT_GE(dark("checked_dark"), dark("unchecked_dark") + 4) << run.context;
    EXPECT_GE(dark("selected_dark"), dark("unselected_dark") + 4) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
