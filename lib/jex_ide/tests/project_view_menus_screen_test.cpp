// The project view's context menu and new-project dialog on an X server of the test's own: the
// menu of a form's row opens at the pointer over the tree with a line of text for each entry,
// and the dialog shows its two rows with the square browse button flush beside the folder.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp(QStringLiteral("1024x768x24")));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "project_view_commands_support.h"

#include <jex_ide/widgets/qnew_project_dialog.h>

#include <QLabel>

namespace jex::test {
namespace {

using objects::ide::QNewProjectDialog;

// A person looking at the result names a folder for the screenshots in JEX_SCREENSHOTS.
void keepShot(const QImage& shown, const char* name) {
    if (const QByteArray folder = qgetenv("JEX_SCREENSHOTS"); !folder.isEmpty())
        shown.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
}

// Pixels of the area that differ from the area's first pixel: the text and lines drawn on it.
int inkIn(const QImage& image, const QRect& area) {
    const QRect inside = area.adjusted(2, 2, -2, -2) & image.rect();
    const QRgb background = image.pixel(inside.topLeft());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += image.pixel(x, y) != background;
    return count;
}

class ProjectViewMenusOnScreen : public ProjectViewTest {
protected:
    ProjectViewMenusOnScreen() : ProjectViewTest(true) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ProjectViewTest::SetUp();
        ASSERT_TRUE(shownAt(*mainWindow(), QRect(0, 0, 900, 640)));
        buildShop();
    }
};

TEST_F(ProjectViewMenusOnScreen, AFormsMenuOpensAtThePointerOverTheTree) {
    QJEXTreeWidget* tree = view->categoryTree();
    tree->scrollToItem(mainForm);
    const QRect row = tree->visualItemRect(mainForm);
    const QPoint pointer = tree->viewport()->mapToGlobal(row.center());
    bool checked = false;
    Responder answers;
    answers.popup([&](QMenu& menu) {
        const QImage shown = shownAsPainted(menu);
        if (shown.isNull()) {
            ADD_FAILURE() << "the screen never showed the menu as painted";
            menu.close();
            return;
        }
        keepShot(screenArea(mainWindow()->geometry().united(menu.geometry())), "project_view_context_menu.png");
        // The menu's corner is at the pointer, and it lies over the tree.
        EXPECT_LE((menu.geometry().topLeft() - pointer).manhattanLength(), 4)
            << menu.geometry().x() << "," << menu.geometry().y();
        EXPECT_TRUE(QRect(tree->viewport()->mapToGlobal(QPoint(0, 0)), tree->viewport()->size())
                        .intersects(menu.geometry()));
        // Each entry is a line of text one below the other; the separator is a thin line.
        const QList<QAction*> actions = menu.actions();
        ASSERT_EQ(actions.size(), 4);
        int previousBottom = -1;
        for (QAction* action : actions) {
            const QRect area = menu.actionGeometry(action);
            EXPECT_GT(area.top(), previousBottom) << action->text().toStdString();
            previousBottom = area.bottom();
            if (action->isSeparator())
                EXPECT_LT(area.height(), menu.actionGeometry(actions.front()).height());
            else
                EXPECT_GT(inkIn(shown, area), 20) << action->text().toStdString();
        }
        checked = true;
        menu.close();
    });
    rightClick(*tree, mainForm);
    EXPECT_TRUE(answers.done());
    EXPECT_TRUE(checked);
    EXPECT_EQ(tree->currentItem(), mainForm) << "the row under the pointer is the one the menu acts on";
}

TEST_F(ProjectViewMenusOnScreen, TheNewProjectDialogShowsItsRowsAndASquareBrowseButton) {
    QNewProjectDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* name = dialog.nameEdit();
    QLineEdit* folder = dialog.folderEdit();
    QPushButton* browse = dialog.browseButton();
    const QRect nameArea(name->mapTo(&dialog, QPoint(0, 0)), name->size());
    const QImage empty = shownAsPainted(dialog);
    ASSERT_FALSE(empty.isNull()) << "the screen never showed the dialog as painted";
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("shop"));
    const QImage typed = shownAsPainted(dialog);
    ASSERT_FALSE(typed.isNull());
    keepShot(typed, "new_project_dialog.png");

    EXPECT_GE(dialog.width(), 400);
    const QRect folderArea(folder->mapTo(&dialog, QPoint(0, 0)), folder->size());
    const QRect browseArea(browse->mapTo(&dialog, QPoint(0, 0)), browse->size());
    EXPECT_GT(folderArea.top(), nameArea.bottom()) << "the folder row is below the name row";
    EXPECT_EQ(browseArea.width(), browseArea.height()) << "the button is square";
    EXPECT_EQ(browseArea.height(), folder->sizeHint().height());
    EXPECT_EQ(browseArea.left(), folderArea.right() + 1) << "flush beside the folder field";
    EXPECT_EQ(browseArea.right(), nameArea.right()) << "the folder row ends where the name field does";
    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_LT(label->mapTo(&dialog, QPoint(0, 0)).x() + label->width(), nameArea.left() + 1)
            << label->text().toStdString();
    EXPECT_GT(inkIn(typed, nameArea), inkIn(empty, nameArea) + 20) << "the typed name is drawn";
    EXPECT_GT(inkIn(typed, browseArea), 10) << "the button shows its dots";
    EXPECT_TRUE(folder->text().endsWith(QStringLiteral("shop")));
}

} // namespace
} // namespace jex::test
