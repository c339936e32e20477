#pragma once

// Tests of what a person sees run in a second run of their own test program on an Xvfb
// display of its own; the first run starts both and checks that it passed.

#include "support/xcb_leak_stacks.h"

#include "support/process.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <utility>
#include <vector>

namespace jex::test {

// Set in the run on the display.
inline bool onXvfbDisplay() { return qEnvironmentVariableIsSet("JEX_TEST_ON_XVFB"); }

// Runs this program's tests matching `filter` again, in a process of that environment; a failure
// there fails the calling test, and so does any count of tests passed there but the one expected.
inline void rerunThisProgram(const QProcessEnvironment& environment, const QString& filter, int expectedPassed) {
    QProcess program;
    program.setProcessEnvironment(environment);
    const ProgramRun drawn =
        runProgram(program, QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter},
                   std::chrono::minutes(3));
    EXPECT_EQ(drawn.code, 0) << drawn.out.toStdString() << drawn.err.toStdString();
    EXPECT_TRUE(drawn.out.contains(QStringLiteral("[  PASSED  ] %1 test").arg(expectedPassed)))
        << drawn.out.toStdString();
}

// Runs this program's tests matching `filter` on a fresh Xvfb display with the xcb platform
// and the variables given; a failure there fails the calling test. Skipped without Xvfb.
inline void runOnXvfb(const QString& filter, int expectedPassed,
                      const std::vector<std::pair<QString, QString>>& variables = {}) {
    XvfbDisplay display;
    if (!display.launch())
        GTEST_SKIP() << "no Xvfb";
    ASSERT_TRUE(display.waitUntilUp()) << "Xvfb did not come up";
    QProcessEnvironment environment = display.environment();
    environment.insert(QStringLiteral("JEX_TEST_ON_XVFB"), QStringLiteral("1"));
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    rerunThisProgram(environment, filter, expectedPassed);
}

// What a web engine needs on the display: no sandbox (tests may run as root), software
// drawing.
inline std::vector<std::pair<QString, QString>> webEngineVariables() {
    return {{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1")},
            {QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software")},
            {QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu")}};
}

} // namespace jex::test
