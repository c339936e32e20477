// A window-mode start makes its main window when the script first shows something: a script
// that quits, or only prints, makes none, while one that declares a form gets it. The runs use
// a copy of the launcher with the core and UI class libraries beside it (window actors), and
// read the window's debug log lines.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <ostream>
#include <string>

namespace {

struct Case {
    const char* name;
    const char* script;
    bool makesWindow;
};

const Case kCases[] = {
    {"quit", "_quit();\n", false},
    {"print", "print(\"hello\");\n_quit();\n", false},
    {"form", "Form form1 { x = 0; y = 0; width = 120; height = 40; }\n_quit();\n", true},
    {"frameWindow", "var w = root.getFrameWindow();\n_quit();\n", true},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class MainWindowWhenShown : public ::testing::TestWithParam<Case> {};

TEST_P(MainWindowWhenShown, IsMadeOnlyForAScriptThatShowsSomething) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString program = world.path(QStringLiteral("bin/norvane"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(NORVANE_EXECUTABLE), program));
    for (const QString& library : {QStringLiteral(CORE_LIBRARY), QStringLiteral(UI_LIBRARY)})
        ASSERT_TRUE(QFile::copy(library, world.path(QStringLiteral("bin/")) + QFileInfo(library).fileName()));
    QFile script(world.path(QStringLiteral("start.jex")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(GetParam().script);
    script.close();

    const Outcome run = runLauncher(world, program, {QStringLiteral("-logLevel"), QStringLiteral("d"), script.fileName()});
    ASSERT_TRUE(run.finished && !run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    ASSERT_TRUE(run.output.contains(QStringLiteral("ActorContext : bootup finished"))) << run.output.toStdString();
    EXPECT_EQ(run.output.contains(QStringLiteral("] <ctor> OK")), GetParam().makesWindow) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scripts, MainWindowWhenShown, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
