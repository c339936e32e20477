// A project read from its designer project file, shown in a category tree on an X server of the
// test's own: the project row in bold above its nine category folders in their fixed order, a
// form showing its design name and, in the second column, its path.

#include "xvfb_app_support.h"

#include "context_support.h"
#include "project_tree_support.h"

#include <jex_ide/project/project_files.h>

#include <gtest/gtest.h>


namespace jex::test {
namespace {

using namespace objects::ide;

const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp(QStringLiteral("1024x768x24")));
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

void keep(const QImage& shown, const char* name) {
    if (const QByteArray folder = qgetenv("JEX_SCREENSHOTS"); !folder.isEmpty())
        shown.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
}

// Pixels of the area darker than mid grey: drawn text.
int inked(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

TEST(ProjectTreeOnScreen, TheProjectRowIsBoldAboveItsNineFoldersAndFormsShowTheirPaths) {
    if (!XvfbApp::available())
        GTEST_SKIP() << "no Xvfb";
    ProjectTree projects;
    projects.tree.setHeaderLabels({"Name", "Filename"});
    projects.tree.setColumnWidth(0, 200);
    ASSERT_TRUE(projects.write("shop.qdp", R"(<quillon fileversion="06.00.00"><project name="shop"><files>
<formfolder><form path="forms/Main.jex" name="Main"/></formfolder><jexfolder><jexfile path="main.jex"/></jexfolder>
</files></project></quillon>)"));
    ASSERT_TRUE(projects.write("shop.qdp.user", R"(<quillon fileversion="06.00.00"><project startup="1"/></quillon>)"));
    ASSERT_TRUE(addProjectFromFile(projects.hooks, projects.path("shop.qdp"), false));
    projects.tree.expandAll();
    projects.tree.setGeometry(0, 0, 420, 400);
    projects.tree.show();
    const QImage bold = shownAsPainted(projects.tree);
    ASSERT_FALSE(bold.isNull()) << "the screen never showed the tree as painted";
    keep(bold, "project_tree.png");

    QFilterTreeWidgetItem* project = projects.project();
    const QPoint viewport = projects.tree.viewport()->mapTo(&projects.tree, QPoint(0, 0));
    const auto rowOf = [&](QFilterTreeWidgetItem* item) { return projects.tree.visualItemRect(item).translated(viewport); };
    const QStringList expected{"Form", "Dialog", "PrintForm", "Class", "JEX File", "Image", "Resource", "JEX Archive", "Others"};
    int below = rowOf(project).bottom();
    ASSERT_EQ(project->childCount(), expected.size());
    for (int i = 0; i < project->childCount(); ++i) {
        QFilterTreeWidgetItem* folder = project->child(i);
        EXPECT_EQ(folder->text(0), expected[i]);
        const QRect row = rowOf(folder);
        EXPECT_GT(row.top(), below) << folder->text(0).toStdString() << " follows the row above it";
        EXPECT_GT(row.left(), rowOf(project).left()) << "indented below the project";
        EXPECT_GT(inked(bold, row), 20) << folder->text(0).toStdString() << " is drawn";
        below = row.bottom();
        if (folder->childCount())
            below = rowOf(folder->child(folder->childCount() - 1)).bottom();
    }

    // The form: its name in the first column, its path in the second; the script has no second text.
    QFilterTreeWidgetItem* form = project->child(0)->child(0);
    QFilterTreeWidgetItem* script = project->child(4)->child(0);
    const int second = projects.tree.columnViewportPosition(1) + viewport.x();
    const auto secondColumn = [&](QFilterTreeWidgetItem* item) {
        const QRect row = rowOf(item);
        return QRect(second + 4, row.top(), projects.tree.columnWidth(1) - 8, row.height());
    };
    EXPECT_EQ(form->text(0), "Main");
    EXPECT_GT(inked(bold, secondColumn(form)), 20) << "forms/Main.jex";
    EXPECT_EQ(inked(bold, secondColumn(script)), 0);

    // The start-up project's name is drawn heavier than the same name in the normal font.
    QFont normal = project->font(0);
    ASSERT_TRUE(normal.bold());
    normal.setBold(false);
    project->setFont(0, normal);
    const QImage plain = shownAsPainted(projects.tree);
    ASSERT_FALSE(plain.isNull());
    const QRect name(rowOf(project).left(), rowOf(project).top(), 180, rowOf(project).height());
    EXPECT_GT(inked(bold, name), inked(plain, name) + 10);
}

} // namespace
} // namespace jex::test
