// The virtual displays of the screen tests: servers started at the same moment (as parallel
// test programs start them) each get a display of their own, and each answers a client as
// soon as it is reported up.

#include "support/process.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStandardPaths>

#include <array>

namespace {

using jex::test::XvfbDisplay;

TEST(XvfbDisplay, ServersStartedTogetherEachAnswerOnADisplayOfTheirOwn) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "no xdotool";
    std::array<XvfbDisplay, 4> displays;
    for (XvfbDisplay& display : displays) {
        if (!display.launch(QStringLiteral("640x480x24")))
            GTEST_SKIP() << "no Xvfb";
    }
    QSet<QString> names;
    for (XvfbDisplay& display : displays) {
        ASSERT_TRUE(display.waitUntilUp());
        names.insert(display.name());
        QProcess client;
        client.setProcessEnvironment(display.environment());
        const jex::test::ProgramRun run =
            jex::test::runProgram(client, QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
        EXPECT_EQ(run.code, 0) << display.name().toStdString() << " " << run.err.toStdString();
        EXPECT_EQ(run.out.trimmed(), QStringLiteral("640 480")) << display.name().toStdString();
    }
    EXPECT_EQ(names.size(), 4);
}

} // namespace
