// The project view's commands that start script actors: newProject (the new project's
// executor; the dialog's answer becomes the project's folder, where the new designer project
// file is written and the project opened; a cancelled dialog leaves everything as it was), and
// a script added with imports (a short-lived actor runs it so that its imported classes count).

#include "project_view_commands_support.h"

#include <jex_ide/widgets/qnew_project_dialog.h>

namespace jex::test {
namespace {

using objects::ide::QNewProjectDialog;

// A script actor that ends, as the last actor of the test program, quits its event loops: no
// dialog can run after it. So no dialog runs after the first actor is started here.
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
    EXPECT_EQ(run("pv.newProject();\n"), (std::vector<std::string>{"\"ProjectStructureChanged\"", "\"AddProject\" " + projectId,
                                                               "\"SelectItem\" \"\" 0 " + projectId + " " + projectId}));
    EXPECT_TRUE(answers.done());
    QFile written(folder + QStringLiteral("/shop.qdp"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<quillon fileversion=\"06.00.00\">\n<project name=\"shop\">\n"
                                            "</project>\n</quillon>\n"));
    ASSERT_EQ(view->categoryTree()->topLevelItemCount(), 1);
    EXPECT_EQ(view->categoryTree()->topLevelItem(0)->text(0), QStringLiteral("shop"));
}

TEST_F(ProjectViewNewProject, AScriptWithImportsIsFiledByItsImportedClass) {
    buildShop();
    write(QStringLiteral("ui/base.jex"), "package shop_ui { class Screen extends JEX::Common::UI::Form {} }\n");
    write(QStringLiteral("ui/start.jex"), "import \"base.jex\";\nshop_ui::Screen wndStart {}\n");
    write(QStringLiteral("ui/tool.jex"), "import \"base.jex\";\nnamespace tools {\n}\n");
    QFilterTreeWidgetItem* start = view->addFile(project, libFolder, path(QStringLiteral("ui/start.jex")));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->data(0, ItemRole::Type).toInt(), ItemType::Form);
    EXPECT_EQ(start->data(0, ItemRole::Name).toString(), QStringLiteral("wndStart"));
    EXPECT_EQ(start->parent(), category(project, ItemType::FormFolder));
    // With imports, only a design class decides; anything else is a script where it was asked for.
    QFilterTreeWidgetItem* tool = view->addFile(project, libFolder, path(QStringLiteral("ui/tool.jex")));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->data(0, ItemRole::Type).toInt(), ItemType::JexFile);
    EXPECT_EQ(tool->parent(), libFolder);
}

} // namespace
} // namespace jex::test
