// The script member newProject: the new-project dialog's answer becomes the project's folder,
// where the new designer project file is written and the project opened; a cancelled dialog
// leaves everything as it was.

#include "project_view_commands_support.h"

#include <jex_ide/widgets/qnew_project_dialog.h>

namespace jex::test {
namespace {

using objects::ide::QNewProjectDialog;

// The project opened last: its executor's end stops the test program's event loops.
class ProjectViewNewProject : public ProjectViewTest {};

TEST_F(ProjectViewNewProject, NewProjectWritesTheProjectFileAndOpensTheProject) {
    const QString folder = path(QStringLiteral("work/shop"));
    // Cancelled: nothing is written or opened.
    Responder cancelled;
    cancelled.dialog<QNewProjectDialog>([](QNewProjectDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(run("pv.newProject();\n"), std::vector<std::string>{});
    EXPECT_TRUE(cancelled.done());
    EXPECT_EQ(view->categoryTree()->topLevelItemCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder));

    Responder answers;
    answers.dialog<QNewProjectDialog>([&](QNewProjectDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        dialog.folderEdit()->selectAll();
        QTest::keyClicks(dialog.folderEdit(), QDir::toNativeSeparators(folder));
        dialog.accept();
    });
    const std::string projectId = quoted(folder + QStringLiteral("/shop.qdp"));
    EXPECT_EQ(run("pv.newProject();\n"),
              (std::vector<std::string>{"\"ProjectStructureChanged\"", "\"AddProject\" " + projectId}));
    EXPECT_TRUE(answers.done());
    QFile written(folder + QStringLiteral("/shop.qdp"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<quillon fileversion=\"06.00.00\">\n<project name=\"shop\">\n"
                                            "</project>\n</quillon>\n"));
    ASSERT_EQ(view->categoryTree()->topLevelItemCount(), 1);
    EXPECT_EQ(view->categoryTree()->topLevelItem(0)->text(0), QStringLiteral("shop"));
}

} // namespace
} // namespace jex::test
