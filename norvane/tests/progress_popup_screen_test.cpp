// A progress pop-up as a person sees it: on a virtual X display, with and without a window
// manager, a pop-up made with `new` at the start and kept in no variable that lives on shows
// over the launcher's window with its bar in the script's colour and stays there while the
// collector runs, opened modal or not; Cancel clicked on it closes it, and then the collector
// takes it.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>
#include <QStandardPaths>

namespace {

struct Case {
    const char* modal;
    const char* manager;
};

class ProgressPopupScreen : public ScreenTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ProgressPopupScreen, AnOpenPopupStaysShownUntilCancelled) {
    const Case c = GetParam();
    if (QString::fromLatin1(c.manager) != QStringLiteral("none")) {
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(c.manager)).isEmpty())
            << c.manager << " is missing: scripts/setup installs it";
    }
    const ScreenRun run = ScreenRun::start(
        world, out, QStringLiteral(SCREEN_FOLDER "/progress_popup.sh"),
        {QStringLiteral(NORVANE_EXECUTABLE), QStringLiteral(SCREEN_FOLDER "/progress_popup.jex"), out.path(),
         QString::fromLatin1(c.modal), QString::fromLatin1(c.manager)});
    ASSERT_TRUE(run.finished) << "still running";
    const QRect mark = run.box(QStringLiteral("green"));
    ASSERT_FALSE(mark.isEmpty()) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("collected")), QStringLiteral("yes")) << run.context;
    ASSERT_NE(run.seen.value(QStringLiteral("popup"), QStringLiteral("none")), QStringLiteral("none"))
        << "the pop-up never showed: " << run.context;
    // Its window over the launcher's, below the mark, showing its message and Cancel.
    const QRect box = run.box(QStringLiteral("box"));
    EXPECT_GE(box.width(), 150) << run.context;
    EXPECT_GE(box.height(), 60) << run.context;
    EXPECT_GT(box.top(), mark.bottom()) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("text")).toInt(), 20) << run.context;
    // Its bar's filled part in the script's colour.
    const QRect bar = run.box(QStringLiteral("bar"));
    EXPECT_GE(bar.width(), 40) << run.context;
    EXPECT_TRUE(box.contains(bar)) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("gone")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("after")), QStringLiteral("0")) << run.context;
}

INSTANTIATE_TEST_SUITE_P(Openings, ProgressPopupScreen,
                         ::testing::Values(Case{"false", "none"}, Case{"true", "none"}, Case{"false", "openbox"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(QString::fromLatin1(info.param.modal) == QStringLiteral("true")
                                                    ? "Modal"
                                                    : "Modeless") +
                                    (QString::fromLatin1(info.param.manager) == QStringLiteral("none")
                                         ? "WithoutWindowManager"
                                         : "UnderOpenbox");
                         });

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
