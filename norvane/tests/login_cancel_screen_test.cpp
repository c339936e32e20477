// Cancel on the login dialog as a person clicks it: on a virtual X display, an HTML view and a
// web browser open a page whose server refuses it with a Basic challenge; one click on Cancel
// closes the dialog for good, the server was asked once and the view shows its refusal. Opened
// again from the form's button, the page asks once more, and one Cancel ends that try as well.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

namespace {

class LoginCancelScreen : public ScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoginCancelScreen, OneCancelEndsEachTry) {
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/login_cancel.sh"),
                                           {QStringLiteral(NORVANE_EXECUTABLE),
                                            QStringLiteral(SCREEN_FOLDER "/login_cancel.jex"), out.path(),
                                            QString::fromLatin1(GetParam())});
    ASSERT_TRUE(run.finished) << "still running";
    const QRect mark = run.box(QStringLiteral("green"));
    ASSERT_FALSE(mark.isEmpty()) << run.context;
    // The view spans (0, 20) to (600, 320) from the mark's corner.
    const QRect view = QRect(0, 20, 600, 300).translated(mark.topLeft());
    for (const char* t : {"1", "2"}) {
        const QString n = QString::fromLatin1(t);
        SCOPED_TRACE(std::string("try ") + t);
        ASSERT_NE(run.seen.value(QStringLiteral("dialog") + n, QStringLiteral("none")), QStringLiteral("none"))
            << run.context;
        const QRect page = run.box(QStringLiteral("page") + n);
        ASSERT_FALSE(page.isEmpty()) << "no refusal shown: " << run.context;
        EXPECT_TRUE(view.contains(page)) << run.context;
        EXPECT_GE(page.width(), 500) << run.context;
        EXPECT_EQ(run.seen.value(QStringLiteral("back") + n), QString()) << "the dialog came back: " << run.context;
        EXPECT_EQ(run.seen.value(QStringLiteral("asked") + n), n) << run.context;
    }
    EXPECT_FALSE(run.box(QStringLiteral("blue")).isEmpty()) << run.context;
}

INSTANTIATE_TEST_SUITE_P(Views, LoginCancelScreen, ::testing::Values("HtmlView", "JEX::Browser::WebBrowser"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "HtmlView" : "WebBrowser");
                         });

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
