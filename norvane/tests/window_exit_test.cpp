// How a window application ends, run by the launcher as a user runs it (offscreen): a
// script whose window holds controls that own inner widgets (a combo box and its edit line,
// the edits with a caret of their own) quits, and the whole application shuts down with exit status 0 and without an error report.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>

namespace {

struct ExitCase {
    const char* what;
    const char* script;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.what;
}

class WindowExit : public ::testing::TestWithParam<ExitCase> {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }
    LauncherWorld mWorld;
};

TEST_P(WindowExit, EndsWithStatusZeroAndNoErrorReport) {
    const QString script = mWorld.writeFile(QStringLiteral("home/exit.jex"), GetParam().script);
    ASSERT_FALSE(script.isEmpty());
    const Outcome run = runLauncher(mWorld, QStringLiteral(NORVANE_EXECUTABLE), {script});
    ASSERT_TRUE(run.finished) << "still running after " << kRunLimitMs << " ms:\n" << run.output.toStdString();
    EXPECT_FALSE(run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), QStringList{QStringLiteral("made")}) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("Application Error"))) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral(" F "))) << run.output.toStdString();
}

const ExitCase kExits[] = {
    {"an unlinked combo box", "var c = new ComboBox();\nprint(\"made\");\n_quit();\n"},
    {"a combo box on a form",
     "Form f { width = 200; height = 100; ComboBox c { ComboItem a { title = \"a\"; } } }\nprint(\"made\");\n_quit();\n"},
    {"an editable and a list-only box",
     "Form f { ComboBox e; ComboBox l { editable = false; } }\nprint(\"made\");\n_quit();\n"},
    {"text, number and date edits", "Form f { TextBox t; NumberEdit n; DateEdit d; }\nprint(\"made\");\n_quit();\n"},
};
INSTANTIATE_TEST_SUITE_P(Controls, WindowExit, ::testing::ValuesIn(kExits));

// A project view that opened a project holds the project's script actor until the view goes,
// after the shut-down has ended every actor.
const char kProject[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<quillon fileversion=\"06.00.00\">\n"
                        "<project name=\"x\"><files><formfolder></formfolder></files></project>\n"
                        "</quillon>\n";

class ProjectViewExit : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.make()); }
    LauncherWorld mWorld;
};

TEST_F(ProjectViewExit, AnOpenedProjectEndsWithStatusZero) {
    const QString project = mWorld.writeFile(QStringLiteral("home/x.qdp"), kProject);
    const QString script = mWorld.writeFile(
        QStringLiteral("home/exit.jex"),
        QStringLiteral("Form f { JEX::IDE::ProjectView pv([]) { width = 200; height = 200; } }\n"
                       "f.pv.openProject(\"%1\");\nprint(\"made\");\n_quit();\n")
            .arg(project)
            .toUtf8());
    ASSERT_FALSE(script.isEmpty());
    const Outcome run = runLauncher(mWorld, QStringLiteral(NORVANE_EXECUTABLE), {script});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_FALSE(run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), QStringList{QStringLiteral("made")}) << run.output.toStdString();
}

} // namespace
