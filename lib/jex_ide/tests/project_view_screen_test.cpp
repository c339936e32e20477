// The project view on an X server of the test's own: the category tree shows the project, its
// category folders and files indented below one another with the selected form marked, and
// the preview below the trees shows the form's cached picture scaled into it, aspect kept and
// centred.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp(QStringLiteral("1024x768x24")));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "project_view_support.h"

#include <jex_ide/widgets/qjex_label_widget.h>

#include <QTest>

namespace jex::test {
namespace {

using objects::ide::QJEXLabelWidget;

class ProjectViewOnScreen : public ProjectViewTest {
protected:
    ProjectViewOnScreen() : ProjectViewTest(true) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ProjectViewTest::SetUp();
        ASSERT_TRUE(shownAt(*mainWindow(), QRect(0, 0, 900, 640)));
    }
    QRect onWindow(QWidget* widget, const QRect& area) const {
        return QRect(widget->mapTo(mainWindow(), area.topLeft()), area.size());
    }
    // The pixels of the area that are nearly the colour.
    static QRect boundsOf(const QImage& image, const QRect& area, QRgb colour) {
        QRect found;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAbs(qRed(p) - qRed(colour)) < 24 && qAbs(qGreen(p) - qGreen(colour)) < 24 &&
                    qAbs(qBlue(p) - qBlue(colour)) < 24)
                    found |= QRect(x, y, 1, 1);
            }
        return found;
    }
    // The share of the area painted as a selected row: the pane's light blue while the window
    // is active, its grey #d9d9d9 while not.
    static double selectedShare(const QImage& image, const QRect& area) {
        int hits = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                const bool grey = qAbs(qRed(p) - 0xd9) < 6 && qAbs(qGreen(p) - 0xd9) < 6 && qAbs(qBlue(p) - 0xd9) < 6;
                hits += grey || qBlue(p) > qRed(p) + 20;
            }
        return double(hits) / double(area.width() * area.height());
    }
    static void keep(const QImage& shown, const char* name) {
        if (const QByteArray folder = qgetenv("JEX_SCREENSHOTS"); !folder.isEmpty())
            shown.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
    }
};

TEST_F(ProjectViewOnScreen, TheCategoryTreeAndThePreviewOfTheSelectedForm) {
    buildShop();
    view->setSizes({360, 200});
    view->categoryTree()->setFocus();
    view->categoryTree()->setCurrentItem(mainForm);
    sync();
    const QImage shown = shownAsPainted(*mainWindow());
    ASSERT_FALSE(shown.isNull()) << "the screen never showed the window as painted";
    keep(shown, "project_view.png");

    // Project, category folder and form one below the other, each indented further.
    QJEXTreeWidget* tree = view->categoryTree();
    const QRect projectRow = onWindow(tree->viewport(), tree->visualItemRect(project));
    const QRect formsRow = onWindow(tree->viewport(), tree->visualItemRect(category(project, ItemType::FormFolder)));
    const QRect mainRow = onWindow(tree->viewport(), tree->visualItemRect(mainForm));
    const QRect otherRow = onWindow(tree->viewport(), tree->visualItemRect(otherForm));
    ASSERT_TRUE(projectRow.isValid() && formsRow.isValid() && mainRow.isValid());
    EXPECT_LT(projectRow.bottom(), formsRow.top() + 1);
    EXPECT_LT(formsRow.bottom(), mainRow.top() + 1);
    const int indentation = tree->indentation();
    EXPECT_EQ(tree->visualRect(tree->indexFromItem(mainForm)).left() -
                  tree->visualRect(tree->indexFromItem(category(project, ItemType::FormFolder))).left(),
              indentation);
    // The selected form's row is marked, the next form's is not.
    const QRect mainCell(mainRow.left() + indentation * 2, mainRow.top(), 150, mainRow.height());
    const QRect otherCell(otherRow.left() + indentation * 2, otherRow.top(), 150, otherRow.height());
    EXPECT_GT(selectedShare(shown, mainCell), 0.5);
    EXPECT_LT(selectedShare(shown, otherCell), 0.1);

    // The preview lies below the trees and shows the 100x200 blue picture at its full height,
    // centred, its width half its height.
    QJEXLabelWidget* preview = view->previewLabel();
    const QRect previewArea = onWindow(preview, preview->rect());
    EXPECT_GT(previewArea.top(), tree->mapTo(mainWindow(), QPoint(0, tree->height())).y() - 1);
    const QRect picture = boundsOf(shown, previewArea.adjusted(1, 1, -1, -1), qRgb(0, 0, 255));
    ASSERT_TRUE(picture.isValid()) << "no picture in the preview";
    EXPECT_NEAR(picture.height(), previewArea.height() - 2, 3);
    EXPECT_NEAR(picture.width() * 2, picture.height(), 4);
    EXPECT_NEAR(picture.center().x(), previewArea.center().x(), 2);
}

} // namespace
} // namespace jex::test
