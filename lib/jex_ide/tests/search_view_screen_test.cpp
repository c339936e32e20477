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
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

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

    void replaceRowShowsWhole(int width);
};

// The column-number column's heading shows whole ("Index", not "ndex"), at the view's font and
// once the pane is given a larger one.
TEST_F(SearchViewOnScreen, TheIndexHeadingShowsWholeAtThePanesFont) {
    QHeaderView* header = view->resultTree()->header();
    for (const int points : {0, 18}) {
        if (points > 0) {
            QFont larger = header->font();
            larger.setPointSize(points);
            // As the pane's font setting reaches the view: on every widget inside it.
            for (QWidget* below : view->findChildren<QWidget*>())
                below->setFont(larger);
        }
        ASSERT_FALSE(settledWindow().isNull());
        const QString heading = header->model()->headerData(1, Qt::Horizontal).toString();
        EXPECT_EQ(heading, QStringLiteral("Index"));
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        EXPECT_GE(header->sectionSize(1), QFontMetrics(header->font()).horizontalAdvance(heading) + 2 * margin)
            << points << " pt";
        EXPECT_GE(header->sectionSize(1), 32);
    }
}

// Each line shows from its first character that is no blank (spaces or tabs), at the column's
// left edge, its match marked in yellow; a line longer than the view is not cut: the column is
// as wide as the line and the tree scrolls sideways.
TEST_F(SearchViewOnScreen, MarksEachMatchInYellowAtItsPlaceInTheLine) {
    const QByteArray longLine = QByteArray("    ") + QByteArray(240, 'x') + " foo";
    ASSERT_TRUE(project.write("a.txt", "foo bar\n    foo\n\t\tfoo\n" + longLine + "\n"));
    ASSERT_EQ(run(project.listing({{"a.txt", "id-a"}})), std::vector<std::string>{});
    view->fileTypeBox()->setCurrentIndex(1); // "txt,log"
    view->searchTextBox()->setText(QStringLiteral("foo"));
    view->searchButton()->click();
    QFilterTreeWidget& tree = *view->resultTree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QFilterTreeWidgetItem* file = tree.topLevelItem(0);
    ASSERT_EQ(file->childCount(), 4);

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
    ASSERT_GT(first.count, 30);
    EXPECT_LT(first.left - contentsCell(file->child(0)).left(), 12);
    // The indented lines' marks cover "foo" at the same place: their blanks are not shown.
    for (int row : {1, 2}) {
        const Marked indented = yellow(shown, contentsCell(file->child(row)));
        ASSERT_GT(indented.count, 30) << row;
        EXPECT_NEAR(indented.right - indented.left, first.right - first.left, 2) << row;
        EXPECT_NEAR(indented.left, first.left, 2) << row;
    }
    // The long line's column holds it whole; its end lies past the view, which scrolls to it.
    QStyleOptionViewItem option;
    option.font = tree.font();
    const int lineWidth = tree.itemDelegate()->sizeHint(option, tree.indexFromItem(file->child(3), 2)).width();
    EXPECT_GE(tree.header()->sectionSize(2), lineWidth);
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(yellow(shown, contentsCell(file->child(3))).count, 0) << "its match lies out of view";
    tree.horizontalScrollBar()->setValue(tree.horizontalScrollBar()->maximum());
    const QImage scrolled = settledWindow();
    ASSERT_FALSE(scrolled.isNull());
    keep(scrolled, "search_view_scrolled.png");
    EXPECT_GT(yellow(scrolled, contentsCell(file->child(3)).intersected(treeArea)).count, 30)
        << "scrolled to the line's end, its match shows";
}

// At the width the IDE gives the pane on a screen of 1280 x 800, and in a narrower pane (the
// IDE on a smaller screen, or under a window manager's frame), a search with a replacement
// shows the replace row below the search row, whole: its label, a text box wide enough to read
// back what was typed and its button, with nothing beyond the pane's edge; the narrow pane
// puts the search row's buttons on a line of their own. Before, a pane narrower than the
// search row in one line put the Replace button beyond its edge.
TEST_F(SearchViewOnScreen, TheReplaceRowShowsWholeInAPaneOfTheIdesWidth) {
    for (const int width : {512, 380}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(replaceRowShowsWhole(width));
    }
}

void SearchViewOnScreen::replaceRowShowsWhole(int width) {
    ASSERT_TRUE(project.write("a.txt", "foo bar\n"));
    ASSERT_EQ(run(project.listing({{"a.txt", "id-a"}}) + "sv.width = " + std::to_string(width) + "; sv.height = 240;\n"),
              std::vector<std::string>{});
    view->fileTypeBox()->setCurrentIndex(1); // "txt,log"
    view->searchTextBox()->setText(QStringLiteral("foo"));
    view->searchAndReplaceButton()->click();
    ASSERT_FALSE(view->replaceRow()->isHidden());
    const QImage shown = settledWindow();
    ASSERT_FALSE(shown.isNull());
    keep(shown, "search_view_replace_row.png");
    const QRect pane(view->viewport()->mapTo(mainWindow(), QPoint(0, 0)), view->viewport()->size());
    EXPECT_EQ(pane.width(), view->width() - view->frameWidth() * 2) << "nothing to scroll to sideways";
    const auto area = [this](const QWidget* part) {
        return QRect(part->mapTo(mainWindow(), QPoint(0, 0)), part->size());
    };
    const QRect row = area(view->replaceRow());
    const QRect search = area(view->searchTextBox());
    EXPECT_TRUE(pane.contains(row)) << "the row lies inside the pane";
    EXPECT_TRUE(pane.contains(area(view->searchTextBox()->parentWidget()))) << "and so does the search row";
    EXPECT_GE(row.top(), search.bottom()) << "below the search row";
    EXPECT_GE(view->replaceTextBox()->width(), 120);
    EXPECT_TRUE(pane.contains(area(view->replaceButton())));
    // The search row's buttons too, beside the text box where one line holds them.
    for (const QWidget* button : {static_cast<const QWidget*>(view->searchButton()),
                                  static_cast<const QWidget*>(view->searchAndReplaceButton())})
        EXPECT_TRUE(pane.contains(area(button)));
    EXPECT_EQ(area(view->searchButton()).top() < search.bottom(), width == 512) << "one line at the IDE's width";
    // The row's label and button are drawn: their text's ink lies inside the pane.
    int ink = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            ink += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(ink, 60);
}

} // namespace
} // namespace jex::test
