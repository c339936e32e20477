// A tool bar on an X server of the test's own: docked at the top, its three icon buttons show
// their pictures side by side in the window's top strip, above the central area, and a click
// on one raises "Touch" with its id; docked on the left, the buttons stand one below another.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp(QStringLiteral("1024x768x24")));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ide/objects/tool_bar_object.h>

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

namespace jex::test {
namespace {

using objects::ide::ToolBarObject;

constexpr QRgb kColours[] = {0xFF0000, 0x00C000, 0x0000FF};

class ToolBarOnScreen : public UiScript {
protected:
    ToolBarOnScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}, true) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(mDir.isValid());
        const char* names[] = {"red.png", "green.png", "blue.png"};
        for (int i = 0; i < 3; ++i) {
            QImage picture(24, 24, QImage::Format_RGB32);
            picture.fill(kColours[i]);
            ASSERT_TRUE(picture.save(mDir.filePath(QString::fromLatin1(names[i]))));
        }
        ASSERT_TRUE(shownAt(*mainWindow(), QRect(0, 0, 800, 500)));
    }
    std::string url(const char* name) const {
        return QUrl::fromLocalFile(mDir.filePath(QString::fromLatin1(name))).toString().toStdString();
    }
    // Three buttons "red", "green" and "blue", then docked at the area.
    std::vector<std::string> dockBar(const char* area) {
        return run("JEX::IDE::ToolBar bar {\n"
                   "  function OnTouch(e) { root.out.report(\"touch\", e.id, e.checked); }\n"
                   "}\n"
                   "bar.addIcon(\"red\", \"" + url("red.png") + "\", \"Red\");\n"
                   "bar.addSeparator();\n"
                   "bar.addIcon(\"green\", \"" + url("green.png") + "\", \"Green\", true);\n"
                   "bar.addIcon(\"blue\", \"" + url("blue.png") + "\", \"Blue\");\n"
                   "bar.dock(JEX::IDE::ToolBar." + area + ");\n");
    }
    QToolBar& bar() { return *dynamic_cast<ToolBarObject&>(*object("bar")).toolBar(); }
    // The buttons' widgets in the order they were added, separators left out.
    std::vector<QWidget*> buttons() {
        std::vector<QWidget*> found;
        for (QAction* action : bar().actions())
            if (!action->isSeparator())
                found.push_back(bar().widgetForAction(action));
        return found;
    }
    static double share(const QImage& image, const QRect& area, QRgb colour) {
        int hits = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                hits += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return double(hits) / double(area.width() * area.height());
    }
    static void keep(const QImage& shown, const char* name) {
        if (const QByteArray folder = qgetenv("JEX_SCREENSHOTS"); !folder.isEmpty())
            shown.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
    }
    // The centre 12 by 12 pixels of a button, in the window's coordinates: its icon.
    QRect iconCentre(QWidget* button) const {
        const QPoint centre = button->mapTo(mainWindow(), button->rect().center());
        return QRect(centre - QPoint(6, 6), QSize(12, 12));
    }

    QTemporaryDir mDir;
};

TEST_F(ToolBarOnScreen, DockedAtTheTopItsButtonsShowTheirPicturesSideBySide) {
    ASSERT_EQ(dockBar("AREA_TOP"), std::vector<std::string>{});
    sync();
    const QImage shown = shownAsPainted(*mainWindow());
    ASSERT_FALSE(shown.isNull()) << "the screen never showed the window as painted";
    keep(shown, "tool_bar_top.png");
    const QRect strip(bar().mapTo(mainWindow(), QPoint(0, 0)), bar().size());
    EXPECT_LE(strip.top(), 2);
    EXPECT_LE(strip.left(), 2);
    EXPECT_GE(strip.width(), 700) << "a top tool bar spans the window";
    EXPECT_LT(strip.height(), 80);
    const std::vector<QWidget*> shownButtons = buttons();
    ASSERT_EQ(shownButtons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect icon = iconCentre(shownButtons[i]);
        EXPECT_TRUE(strip.contains(icon));
        EXPECT_GT(share(shown, icon, kColours[i]), 0.9);
        if (i > 0) {
            EXPECT_GT(shownButtons[i]->x(), shownButtons[i - 1]->x() + shownButtons[i - 1]->width() - 1);
        }
    }
    // Below the strip the central area shows none of the pictures' colours.
    const QRect below(QPoint(strip.left() + 10, strip.bottom() + 20), QSize(100, 60));
    for (QRgb colour : kColours)
        EXPECT_LT(share(shown, below, colour), 0.01);

    QTest::mouseClick(shownButtons[1], Qt::LeftButton);
    QTest::mouseClick(shownButtons[0], Qt::LeftButton);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"touch\" \"green\" true", "\"touch\" \"red\" false"}));
}

TEST_F(ToolBarOnScreen, DockedOnTheLeftItsButtonsStandOneBelowAnother) {
    ASSERT_EQ(dockBar("AREA_LEFT"), std::vector<std::string>{});
    sync();
    const QImage shown = shownAsPainted(*mainWindow());
    ASSERT_FALSE(shown.isNull()) << "the screen never showed the window as painted";
    keep(shown, "tool_bar_left.png");
    EXPECT_EQ(mainWindow()->toolBarArea(&bar()), Qt::LeftToolBarArea);
    const QRect strip(bar().mapTo(mainWindow(), QPoint(0, 0)), bar().size());
    EXPECT_LE(strip.left(), 2);
    EXPECT_LT(strip.width(), 80);
    const std::vector<QWidget*> shownButtons = buttons();
    ASSERT_EQ(shownButtons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(share(shown, iconCentre(shownButtons[i]), kColours[i]), 0.9);
        if (i > 0) {
            EXPECT_GT(shownButtons[i]->y(), shownButtons[i - 1]->y() + shownButtons[i - 1]->height() - 1);
        }
    }
}

} // namespace
} // namespace jex::test
