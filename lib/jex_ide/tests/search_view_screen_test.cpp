// The search view on an X server of the test's own, as a person sees it: the search row above
// the result tree, each match drawn with its text marked in yellow at its place in the line,
// and the file rows unmarked.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp(QStringLiteral("1024x768x24")));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include "actor_support.h"
#include "search_view_support.h"

#include <QCursor>
#include <QFontMetrics>

namespace jex::test {
namespace {

using objects::ide::QJEXSearchView;
using objects::ide::SearchViewObject;

class SearchViewOnScreen : public UiScript {
protected:
    SearchViewOnScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}, true) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        // The pointer stays off the window: a hovered row is drawn in another colour.
        QCursor::setPos(1010, 760);
        ASSERT_TRUE(shownAt(*mainWindow(), QRect(0, 0, 800, 600)));
        ASSERT_EQ(run(kSearchViewScript), std::vector<std::string>{});
        auto* object = dynamic_cast<SearchViewObject*>(UiScript::object("sv"));
        ASSERT_NE(object, nullptr);
        view = object->view();
        ASSERT_NE(view, nullptr);
    }

    // The yellow pixels of an area of the window: how many, and the leftmost and rightmost column.
    struct Marked {
        int count = 0;
        int left = 1 << 30;
        int right = -1;
    };
    static Marked yellow(const QImage& image, const QRect& area) {
        Marked marked;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 230 && c.green() > 230 && c.blue() < 40) {
                    ++marked.count;
                    marked.left = std::min(marked.left, x);
                    marked.right = std::max(marked.right, x);
                }
            }
        return marked;
    }
    // The row's cell in the contents column, in the window's coordinates.
    QRect contentsCell(QFilterTreeWidgetItem* item) const {
        QFilterTreeWidget& tree = *view->resultTree();
        const QRect row = tree.visualItemRect(item);
        const int left = tree.header()->sectionViewportPosition(2);
        const QRect cell(left, row.top(), tree.header()->sectionSize(2), row.height());
        return QRect(tree.viewport()->mapTo(mainWindow(), cell.topLeft()), cell.size());
    }
    QImage settledWindow() {
        sync();
        QImage shown = shownAsPainted(*mainWindow());
        EXPECT_FALSE(shown.isNull()) << "the screen never showed the window as painted";
        return shown;
    }
    // A person looking at the result names a folder for the screenshots in JEX_SCREENSHOTS.
    static void keep(const QImage& shown, const char* name) {
        if (const QByteArray folder = qgetenv("JEX_SCREENSHOTS"); !folder.isEmpty())
            shown.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
    }

    SearchProject project;
    QJEXSearchView* view = nullptr;
};

TEST_F(SearchViewOnScreen, MarksEachMatchInYellowAtItsPlaceInTheLine) {
    ASSERT_TRUE(project.write("a.txt", "foo bar\n    foo\n"));
    ASSERT_EQ(run(project.listing({{"a.txt", "id-a"}})), std::vector<std::string>{});
    view->fileTypeBox()->setCurrentIndex(1); // "txt,log"
    view->searchTextBox()->setText(QStringLiteral("foo"));
    view->searchButton()->click();
    QFilterTreeWidget& tree = *view->resultTree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QFilterTreeWidgetItem* file = tree.topLevelItem(0);
    ASSERT_EQ(file->childCount(), 2);

    const QImage shown = settledWindow();
    ASSERT_FALSE(shown.isNull());
    keep(shown, "search_view_results.png");
    // The search row lies above the tree, which fills the view's width.
    const QWidget* box = view->searchTextBox();
    const QRect boxArea(box->mapTo(mainWindow(), QPoint(0, 0)), box->size());
    const QRect treeArea(tree.mapTo(mainWindow(), QPoint(0, 0)), tree.size());
    EXPECT_GE(treeArea.top(), boxArea.bottom());
    EXPECT_GT(treeArea.width(), 700);

    const QRect fileCell(tree.viewport()->mapTo(mainWindow(), tree.visualItemRect(file).topLeft()),
                         tree.visualItemRect(file).size());
    EXPECT_EQ(yellow(shown, fileCell).count, 0);
    const Marked first = yellow(shown, contentsCell(file->child(0)));
    const Marked second = yellow(shown, contentsCell(file->child(1)));
    ASSERT_GT(first.count, 30);
    ASSERT_GT(second.count, 30);
    // Both marks cover "foo"; the second starts four blanks further right.
    EXPECT_NEAR(first.right - first.left, second.right - second.left, 2);
    const QFontMetrics metrics(tree.font());
    EXPECT_NEAR(second.left - first.left, 4 * metrics.horizontalAdvance(QLatin1Char(' ')), 4);
    EXPECT_LT(first.left - contentsCell(file->child(0)).left(), 12);
}

} // namespace
} // namespace jex::test
