// Projects entering the project view: the script constructor's list (each readable project
// added without a dialog, a missing one skipped, one structure change each and no AddProject)
// and opening by path.

#include "project_view_support.h"

namespace jex::test {
namespace {

QByteArray designerProjectFile(const char* name) {
    return QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quillon fileversion=\"06.00.00\">\n"
                      "<project name=\"") +
           name + "\">\n</project>\n</quillon>\n";
}

class ProjectViewProjects : public ProjectViewTest {
protected:
    void SetUp() override {
        ProjectViewTest::SetUp();
        write(QStringLiteral("a/alpha.qdp"), designerProjectFile("alpha"));
        write(QStringLiteral("b/beta.qdp"), designerProjectFile("beta"));
        write(QStringLiteral("c/gamma.qdp"), designerProjectFile("gamma"));
        write(QStringLiteral("c/main.jex"), "main\n");
    }
    std::string listed(const char* name) const { return "\"" + path(QString::fromLatin1(name)).toStdString() + "\""; }
};

TEST_F(ProjectViewProjects, TheConstructorsListAddsEachReadableProjectWithoutAddProject) {
    const std::string script = projectViewScript("null", "null");
    // The same handlers on a second view made from a list.
    std::string second = script;
    second.replace(second.find("pv([])"), 6,
                   "listed([" + listed("c/gamma.qdp") + ", " + listed("missing.qdp") + ", " + listed("a/alpha.qdp") +
                       ", " + listed("b/beta.qdp") + "])");
    // The view's handlers are its own members, which run only once its constructor has: what
    // the constructor raises reaches none of them, and it raises no AddProject.
    EXPECT_EQ(run(second), std::vector<std::string>{});
    auto* made = dynamic_cast<ProjectViewObject*>(object("listed"));
    ASSERT_NE(made, nullptr);
    QJEXTreeWidget* tree = made->view()->categoryTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("alpha"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("beta"));
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("gamma"));
    EXPECT_EQ(tree->topLevelItem(2)->childCount(), 9);
    EXPECT_EQ(made->view()->fileTree()->topLevelItemCount(), 3);
    EXPECT_EQ(view->categoryTree()->topLevelItemCount(), 0);
}

TEST_F(ProjectViewProjects, OpenProjectAddsTheProjectAndTellsTheScripts) {
    const std::string gamma = listed("c/gamma.qdp");
    EXPECT_EQ(run("pv.openProject(" + gamma + ");\n"
                  "out.report(pv.getProjectInfo()[" + gamma + "][\"name\"]);\n"),
              (std::vector<std::string>{"\"ProjectStructureChanged\"", "\"AddProject\" " + gamma,
                                        "\"SelectItem\" \"\" 0 " + gamma + " " + gamma, "\"gamma\""}))
        << "the tree then shows the project as its current item";
    ASSERT_EQ(view->categoryTree()->topLevelItemCount(), 1);
    QFilterTreeWidgetItem* root = view->fileRootOf(path(QStringLiteral("c/gamma.qdp")));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("main.jex"));
    // Releasing the project takes its file tree root with it.
    view->removeItem(view->categoryTree()->topLevelItem(0));
    EXPECT_EQ(view->fileRootOf(path(QStringLiteral("c/gamma.qdp"))), nullptr);
}

} // namespace
} // namespace jex::test
