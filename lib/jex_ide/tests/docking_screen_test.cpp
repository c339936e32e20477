// Docking frames on an X server of the test's own: a frame docked on the left shows its form
// there at the dock's width of 300 pixels, beside the main window's central area, and a second
// frame tabbed onto it shares the place, one form at a time, with a tab for each.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp(QStringLiteral("1024x768x24")));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ide/objects/docking_frame_object.h>
#include <jex_ide/widgets/qjex_dock_widget.h>

#include <QDir>
#include <QTabBar>
#include <QTest>

namespace jex::test {
namespace {

using objects::ide::DockingFrameObject;
using objects::ide::QJEXDockWidget;

class DockingOnScreen : public UiScript {
protected:
    DockingOnScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}, true) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(shownAt(*mainWindow(), QRect(0, 0, 900, 600)));
    }
    QJEXDockWidget& dock(const char* path) { return *dynamic_cast<DockingFrameObject&>(*object(path)).dockWidget(); }
    // The share of the area's pixels that are the colour.
    static double share(const QImage& image, const QRect& area, QRgb colour) {
        int hits = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                hits += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return double(hits) / double(area.width() * area.height());
    }
    // A person looking at the result names a folder for the screenshots in JEX_SCREENSHOTS.
    static void keep(const QImage& shown, const char* name) {
        if (const QByteArray folder = qgetenv("JEX_SCREENSHOTS"); !folder.isEmpty())
            shown.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
    }
    QImage settledWindow() {
        sync();
        QImage shown = shownAsPainted(*mainWindow());
        EXPECT_FALSE(shown.isNull()) << "the screen never showed the window as painted";
        return shown;
    }
};

TEST_F(DockingOnScreen, ALeftDockShowsItsFormAtItsWidth) {
    ASSERT_EQ(run("JEX::IDE::DockingFrame errorFrame { title = \"Errors\";\n"
                  "  JEX::IDE::DockingForm pane { bgColor = 0xFFFF0000; } }\n"
                  "errorFrame.dock(JEX::IDE::DockingFrame.AREA_LEFT);\n"),
              std::vector<std::string>{});
    const QImage shown = settledWindow();
    ASSERT_FALSE(shown.isNull());
    QWidget* pane = widget("errorFrame.pane");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(dock("errorFrame").width(), 300);
    const QRect paneArea(pane->mapTo(mainWindow(), QPoint(0, 0)), pane->size());
    // The form fills the dock below its title bar, on the window's left edge.
    EXPECT_LE(paneArea.left(), 10);
    EXPECT_GE(paneArea.width(), 280);
    EXPECT_GT(share(shown, paneArea, 0xFF0000), 0.98);
    // Right of the dock the window's central area shows no red.
    const QRect central(QPoint(dock("errorFrame").geometry().right() + 20, paneArea.top()), QSize(100, 100));
    EXPECT_LT(share(shown, central, 0xFF0000), 0.01);
    keep(shown, "docking_left.png");
}

TEST_F(DockingOnScreen, TwoTabbedFramesShareTheDockOneFormAtATime) {
    ASSERT_EQ(run("JEX::IDE::DockingFrame errorFrame { title = \"Errors\";\n"
                  "  JEX::IDE::DockingForm pane { bgColor = 0xFFFF0000; } }\n"
                  "JEX::IDE::DockingFrame searchFrame { title = \"Search\";\n"
                  "  JEX::IDE::DockingForm pane { bgColor = 0xFF0000FF; } }\n"
                  "errorFrame.dock(JEX::IDE::DockingFrame.AREA_LEFT);\n"
                  "searchFrame.dock(\"errorFrame-JEX-IDE-DockingFrame\");\n"),
              std::vector<std::string>{});
    dock("searchFrame").raise();
    QImage shown = settledWindow();
    ASSERT_FALSE(shown.isNull());
    const QList<QTabBar*> bars = mainWindow()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    const QTabBar* tabs = nullptr;
    for (const QTabBar* bar : bars)
        if (bar->isVisible() && bar->count() == 2)
            tabs = bar;
    ASSERT_NE(tabs, nullptr) << "no tab bar of the two docks";
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Errors"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Search"));
    // The tab bar lies below the shared place, which is as wide as the dock.
    EXPECT_GE(tabs->geometry().top(), dock("searchFrame").geometry().bottom());
    QWidget* search = widget("searchFrame.pane");
    const QRect searchArea(search->mapTo(mainWindow(), QPoint(0, 0)), search->size());
    EXPECT_GE(searchArea.width(), 280);
    EXPECT_GT(share(shown, searchArea, 0x0000FF), 0.98);
    EXPECT_LT(share(shown, searchArea, 0xFF0000), 0.01);
    keep(shown, "docking_tabbed_search.png");

    // The other tab brings the other form to the same place.
    dock("errorFrame").raise();
    shown = settledWindow();
    ASSERT_FALSE(shown.isNull());
    QWidget* errors = widget("errorFrame.pane");
    const QRect errorArea(errors->mapTo(mainWindow(), QPoint(0, 0)), errors->size());
    EXPECT_EQ(errorArea, searchArea);
    EXPECT_GT(share(shown, errorArea, 0xFF0000), 0.98);
    keep(shown, "docking_tabbed_errors.png");
}

} // namespace
} // namespace jex::test
