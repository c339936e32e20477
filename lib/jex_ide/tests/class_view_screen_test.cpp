// The class view on an X server of the test's own, as a person sees it: the tool bar above the
// tree, an unplaceable class written in green in the instantiable mode, and an abstract class in
// grey in the hierarchy mode, while a placeable class keeps the tree's dark text.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp(QStringLiteral("1024x768x24")));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include "class_view_support.h"

#include <jexrt/runtime/locale_manager.h>

#include <QCursor>
#include <QDir>

namespace jex::test {
namespace {

using objects::ide::ClassViewObject;
using objects::ide::QJEXClassView;

class ClassViewOnScreen : public UiScript {
protected:
    ClassViewOnScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}, true) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        // The pointer stays off the window: a hovered row is drawn in black.
        QCursor::setPos(1010, 760);
        ASSERT_TRUE(shownAt(*mainWindow(), QRect(0, 0, 700, 700)));
        ASSERT_TRUE(design.start(context().localeManager().locale().name()));
        ASSERT_EQ(run(std::string(kClassViewScript) + "cv.buildTree(\"" + design.id() + "\");\n"),
                  std::vector<std::string>{});
        auto* object = dynamic_cast<ClassViewObject*>(UiScript::object("cv"));
        ASSERT_NE(object, nullptr);
        view = object->view();
        ASSERT_NE(view, nullptr);
    }

    // The pixels whose colour lies near the given one.
    static int near(const QImage& image, const QRect& area, const QColor& colour) {
        int hits = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                hits += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) <= 24;
            }
        return hits;
    }
    // The name's place in a row's first column (right of the icon), in the window's coordinates.
    QRect nameArea(const char* qualified) {
        QFilterTreeWidget& tree = *view->tree();
        QFilterTreeWidgetItem* item = classRow(tree, qualified);
        EXPECT_NE(item, nullptr) << qualified;
        if (!item)
            return QRect();
        tree.scrollToItem(item);
        const QRect cell = tree.visualItemRect(item);
        const QRect text = QRect(cell.left() + 24, cell.top() + 1, 100, cell.height() - 2)
                               .intersected(QRect(0, 0, tree.columnWidth(0), tree.viewport()->height()));
        return QRect(tree.viewport()->mapTo(mainWindow(), text.topLeft()), text.size());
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

    DesignActor design;
    QJEXClassView* view = nullptr;
};

TEST_F(ClassViewOnScreen, ShowsUnplaceableClassesGreenAndAbstractOnesGrey) {
    const QColor green(64, 160, 64);
    const QColor grey(128, 128, 128);
    const QColor dark(0, 0, 0);
    const struct {
        const char* mode;
        const char* coloured;
        QColor colour;
        QColor other; // a colour the row has none of
        const char* file;
    } cases[] = {
        {"Instantiable Classes", "Design::Helper", green, grey, "class_view_instantiable.png"},
        {"Class Hierarchy", "Design::Shape", grey, green, "class_view_hierarchy.png"},
    };
    for (const auto& c : cases) {
        classViewAction(*view, c.mode)->trigger();
        const QImage shown = settledWindow();
        ASSERT_FALSE(shown.isNull());
        // The tool bar lies above the tree, both inside the view at its place in the window.
        const QWidget* bar = view->findChild<QToolBar*>();
        const QRect barArea(bar->mapTo(mainWindow(), QPoint(0, 0)), bar->size());
        const QRect treeArea(view->tree()->mapTo(mainWindow(), QPoint(0, 0)), view->tree()->size());
        EXPECT_GE(treeArea.top(), barArea.bottom()) << c.mode;
        EXPECT_EQ(treeArea.width(), 420) << c.mode;

        const QRect coloured = nameArea(c.coloured);
        ASSERT_TRUE(treeArea.contains(coloured)) << c.mode;
        const QImage again = settledWindow();
        EXPECT_GT(near(again, coloured, c.colour), 6) << c.mode;
        EXPECT_EQ(near(again, coloured, c.other), 0) << c.mode;
        EXPECT_EQ(near(again, coloured, dark), 0) << c.mode;
        // A placeable class is written in the tree's own dark text.
        const QRect plain = nameArea("Design::MyEdit");
        const QImage last = settledWindow();
        EXPECT_GT(near(last, plain, dark), 6) << c.mode;
        EXPECT_EQ(near(last, plain, green), 0) << c.mode;
        keep(last, c.file);
    }
}

} // namespace
} // namespace jex::test
