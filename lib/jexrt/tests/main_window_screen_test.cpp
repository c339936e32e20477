// The main window's tab bar, main menu, debugger panes and dialogs as a person sees them, on an
// X server of the test's own: what is on the screen is what they paint, at the sizes and places
// they have.

#include "context_support.h"
#include "xvfb_app_support.h"

#include <jexrt/widgets/cache_settings_dialog.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/tab_area.h>
#include <jexrt/widgets/version_info_dialog.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// Whether some pixel of the image has about the colour.
bool holds(const QImage& image, QColor colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                12)
                return true;
        }
    }
    return false;
}

// The dialog shown there: its pixels on the screen once they are what it paints; a null image
// when they never are.
QImage shownAt(QWidget& dialog, const QPoint& place) {
    dialog.move(place);
    dialog.show();
    return shownAsPainted(dialog);
}

class OnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
    }
};

// A main window, shown at (40, 40) in the width, with `count` tabs of the title and their
// number (or of no title, which shows the product's name); its tab group and bar.
struct TabbedWindow {
    std::unique_ptr<MainWindow> window;
    QTabWidget* tabs = nullptr;
    QJEXTabBar* bar = nullptr;
};

TabbedWindow tabbedWindow(int count, const QString& title, int width) {
    TabbedWindow made;
    made.window.reset(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    for (int i = 0; i < count; ++i)
        made.window->addTab(title.isEmpty() ? QString() : title + QStringLiteral(" %1").arg(i), QIcon());
    made.window->setGeometry(40, 40, width, 360);
    made.window->show();
    made.tabs = made.window->findChild<QTabWidget*>();
    made.bar = qobject_cast<QJEXTabBar*>(made.tabs->tabBar());
    return made;
}

// The width of the bar's tabs side by side, once the screen shows the bar; 0 when it does not.
int tabsWidth(QJEXTabBar& bar) {
    if (shownAsPainted(bar).isNull())
        return 0;
    int width = 0;
    for (int i = 0; i < bar.count(); ++i)
        width += bar.tabRect(i).width();
    return width;
}

TEST_F(OnScreen, TheTabBarShowsTabsThirtyHighThePlusAfterTheLastAndTheMenuButton) {
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    window->addTab(QStringLiteral("first"), QIcon());
    window->addTab(QString(), QIcon());
    window->setGeometry(40, 40, 640, 360);
    window->show();
    auto* tabs = window->findChild<QTabWidget*>();
    auto* bar = qobject_cast<QJEXTabBar*>(tabs->tabBar());
    ASSERT_NE(bar, nullptr);
    const QImage shown = shownAsPainted(*bar);
    ASSERT_FALSE(shown.isNull()) << "the screen shows the tab bar as it paints itself";

    EXPECT_EQ(bar->tabText(1), QStringLiteral("Norvane")) << "an empty title shows the product's name";
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_EQ(bar->tabRect(i).height(), 30) << i;
    const int tabsWidth = bar->tabRect(0).width() + bar->tabRect(1).width();
    const QRect plus = bar->adderButton()->geometry();
    EXPECT_EQ(plus.left(), tabsWidth) << "right after the last tab";
    EXPECT_EQ(plus.width(), bar->height() - 2);
    EXPECT_EQ(plus.height(), bar->height() - 2);
    // The "+" is drawn in the icon's dark ink on the screen, inside the button.
    EXPECT_TRUE(holds(shown.copy(plus), QColor(70, 70, 70)));

    QToolButton* menu = window->menuButton();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->toolTip(), QStringLiteral("Menu"));
    // The button paints no background of its own: taken from the window's pixels.
    const QImage whole = shownAsPainted(*window);
    ASSERT_FALSE(whole.isNull());
    const QImage button = whole.copy(QRect(menu->mapTo(window.get(), QPoint(0, 0)), menu->size()));
    EXPECT_EQ(menu->iconSize(), QSize(30, 30));
    EXPECT_TRUE(holds(button, QColor(70, 70, 70))) << "its three dots";
    EXPECT_GE(menu->mapTo(window.get(), QPoint(0, 0)).x(), bar->mapTo(window.get(), plus.topRight()).x())
        << "in the group's right corner, after the tabs";
}

// Tabs that do not fit scroll beside their scroll buttons: the "+" keeps to the bar's end, clear
// of the tabs' area and of the buttons, so that a click on the close box of a tab shown whole
// (the last one, say) closes that tab.
TEST_F(OnScreen, OverflowingTabsLeaveEveryCloseBoxClearOfThePlus) {
    const TabbedWindow made = tabbedWindow(12, QStringLiteral("A rather long title"), 640);
    MainWindow* window = made.window.get();
    QTabWidget* tabs = made.tabs;
    QJEXTabBar* bar = made.bar;
    ASSERT_NE(bar, nullptr);
    for (const int current : {11, 0, 5}) {
        tabs->setCurrentIndex(current);
        ASSERT_FALSE(shownAsPainted(*bar).isNull());
        const QRect plus = bar->adderButton()->geometry();
        ASSERT_TRUE(bar->rect().contains(plus)) << "current " << current;
        // The tabs show whole left of the scroll buttons, which stay clear of the "+".
        int tabsEnd = bar->width();
        for (auto* arrow : bar->findChildren<QToolButton*>()) {
            if (arrow->arrowType() == Qt::NoArrow || !arrow->isVisible())
                continue;
            tabsEnd = std::min(tabsEnd, arrow->x());
            EXPECT_FALSE(arrow->geometry().intersects(plus)) << "current " << current;
        }
        ASSERT_LT(tabsEnd, bar->width()) << "the tabs overflow";
        int closeBoxes = 0;
        for (int i = 0; i < bar->count(); ++i) {
            QWidget* close = bar->tabButton(i, QTabBar::RightSide);
            if (!close || close->x() < 0 || close->geometry().right() >= tabsEnd)
                continue;
            ++closeBoxes;
            EXPECT_FALSE(close->geometry().intersects(plus)) << "tab " << i << ", current " << current;
            EXPECT_EQ(bar->childAt(close->geometry().center()), close) << "tab " << i << ", current " << current;
        }
        EXPECT_GE(closeBoxes, 2) << "current " << current;
    }
    // A click on the last tab's close box closes that tab and opens none.
    tabs->setCurrentIndex(11);
    ASSERT_FALSE(shownAsPainted(*bar).isNull());
    QWidget* lastClose = bar->tabButton(11, QTabBar::RightSide);
    ASSERT_NE(lastClose, nullptr);
    auto* clicked = qobject_cast<QAbstractButton*>(bar->childAt(lastClose->geometry().center()));
    ASSERT_NE(clicked, nullptr);
    clicked->click();
    EXPECT_EQ(window->tabCount(), 11);
}

// Scrolled tabs run on under the "+" at the bar's end: the screen shows the button there as it
// paints itself alone, not its icon over a piece of the tab that is partly hidden.
TEST_F(OnScreen, ThePlusAtTheEndOfAScrolledBarHidesTheTabUnderIt) {
    const TabbedWindow made = tabbedWindow(12, QStringLiteral("A rather long title"), 640);
    QTabWidget* tabs = made.tabs;
    QJEXTabBar* bar = made.bar;
    ASSERT_NE(bar, nullptr);
    for (const int current : {0, 5}) {
        tabs->setCurrentIndex(current);
        const QImage shown = shownAsPainted(*bar);
        ASSERT_FALSE(shown.isNull()) << "current " << current;
        QToolButton* plus = bar->adderButton();
        const QRect place = plus->geometry();
        bool under = false;
        for (int i = 0; i < bar->count(); ++i)
            under = under || bar->tabRect(i).intersects(place);
        ASSERT_TRUE(under) << "a tab runs on under the + (current " << current << ")";
        const QImage alone = plus->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.copy(place), alone) << "current " << current;
    }
}

// Tabs that just fill the bar give up the "+"'s room between them: each label shown within its
// tab, ending in an ellipsis, not cut off at both ends.
TEST_F(OnScreen, TabsThatGiveUpRoomForThePlusElideTheirLabels) {
    const TabbedWindow made = tabbedWindow(3, QStringLiteral("A rather long title"), 760);
    MainWindow* window = made.window.get();
    QJEXTabBar* bar = made.bar;
    ASSERT_NE(bar, nullptr);
    const int natural = tabsWidth(*bar);
    ASSERT_GT(natural, 0) << "the bar shows";
    // The tabs fit the bar, the "+" does not beside them.
    const int corner = window->width() - bar->width();
    window->resize(natural + bar->height() / 2 + corner, 360);
    const QImage shown = shownAsPainted(*bar);
    ASSERT_FALSE(shown.isNull());
    ASSERT_LT(bar->tabRect(0).width() * bar->count(), natural) << "the tabs gave up room";
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        QWidget* close = bar->tabButton(i, QTabBar::RightSide);
        ASSERT_NE(close, nullptr);
        // The label's ink, in the rows of the close box, between the tab's left edge and its
        // close box: it ends in the dots of an ellipsis, two or three rows high, where a label
        // cut off ends in a letter as high as the others.
        const auto ink = [&](int x, int y) { return qGray(shown.pixel(x, y)) < 100; };
        int last = -1;
        for (int x = tab.left() + 1; x < close->x(); ++x) {
            for (int y = close->y(); y <= close->geometry().bottom(); ++y)
                last = ink(x, y) ? x : last;
        }
        ASSERT_GT(last, tab.left()) << "tab " << i;
        int rows = 0;
        for (int y = close->y(); y <= close->geometry().bottom(); ++y) {
            bool inked = false;
            for (int x = last - 5; x <= last; ++x)
                inked = inked || ink(x, y);
            rows += inked ? 1 : 0;
        }
        EXPECT_LE(rows, 3) << "tab " << i;
    }
}

// Tabs that just fill the bar, at every width from a roomy bar to one the tabs overflow: the
// "+" is shown whole at its size, inside the bar, and never over a tab's close box, which a
// click still reaches.
TEST_F(OnScreen, TabsThatFillTheBarLeaveThePlusWholeAndClearOfEveryCloseBox) {
    const TabbedWindow made = tabbedWindow(5, QString(), 760);
    MainWindow* window = made.window.get();
    QJEXTabBar* bar = made.bar;
    ASSERT_NE(bar, nullptr);
    const int natural = tabsWidth(*bar);
    ASSERT_GT(natural, 0) << "the bar shows";
    // From room for the tabs and the "+" to tabs a little wider than the bar.
    const int corner = window->width() - bar->width();
    for (int barWidth = natural + bar->height() + 8; barWidth >= natural - 12; barWidth -= 3) {
        window->resize(barWidth + corner, 360);
        ASSERT_FALSE(shownAsPainted(*bar).isNull()) << barWidth;
        const QRect plus = bar->adderButton()->geometry();
        EXPECT_EQ(plus.size(), QSize(bar->height() - 2, bar->height() - 2)) << "bar " << bar->width();
        EXPECT_TRUE(bar->rect().contains(plus)) << "bar " << bar->width() << ", + " << plus.left();
        for (int i = 0; i < bar->count(); ++i) {
            QWidget* close = bar->tabButton(i, QTabBar::RightSide);
            if (!close || !close->isVisible() || close->x() < 0 || close->geometry().right() >= bar->width())
                continue;
            EXPECT_FALSE(close->geometry().intersects(plus)) << "tab " << i << ", bar " << bar->width();
        }
    }
}

// In the IDE's window (no "+") a narrow tab group, split from the other, scrolls its tabs: at
// every width the current tab's close box shows whole, left of the scroll arrows, and a click
// on it reaches it.
TEST_F(OnScreen, ANarrowTabGroupShowsTheCurrentTabsCloseBoxClearOfTheScrollArrows) {
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide));
    window->switchToIdeMode();
    window->setGeometry(40, 40, 900, 360);
    window->show();
    for (int i = 0; i < 4; ++i)
        window->addTab(QStringLiteral("Shop:form%1(form%1.jex)").arg(i), QIcon());
    // The last tab goes to the second group; the first keeps three, in the narrow half.
    window->createTabGroups(true);
    auto* splitter = window->findChild<QSplitter*>();
    auto* first = qobject_cast<QTabWidget*>(splitter->widget(0));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->count(), 3);
    auto* bar = qobject_cast<QJEXTabBar*>(first->tabBar());
    ASSERT_NE(bar, nullptr);
    for (const int current : {2, 0, 1}) {
        first->setCurrentIndex(current);
        for (int groupWidth = 420; groupWidth >= 140; groupWidth -= 20) {
            splitter->setSizes({groupWidth, splitter->width() - groupWidth});
            ASSERT_FALSE(shownAsPainted(*bar).isNull()) << groupWidth;
            QWidget* close = bar->tabButton(current, QTabBar::RightSide);
            ASSERT_NE(close, nullptr);
            int tabsEnd = bar->width();
            for (auto* arrow : bar->findChildren<QToolButton*>())
                if (arrow->arrowType() != Qt::NoArrow && arrow->isVisible())
                    tabsEnd = std::min(tabsEnd, arrow->x());
            SCOPED_TRACE("current " + std::to_string(current) + ", bar " + std::to_string(bar->width()));
            EXPECT_TRUE(close->isVisible());
            EXPECT_GE(close->x(), 0);
            EXPECT_LE(close->geometry().right(), tabsEnd - 1);
            EXPECT_EQ(bar->childAt(close->geometry().center()), close);
        }
    }
}

TEST_F(OnScreen, TheDebuggerPanesDockBelowTheDocumentsInTwoTabbedGroups) {
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide));
    window->setGeometry(10, 10, 780, 580); // on the screen of 800 x 600
    window->show();
    // The documents' area is what is drawn last here; the panes are shown by then.
    ASSERT_FALSE(shownAsPainted(*window->centralWidget()).isNull());
    auto pane = [&window](const char* name) {
        return window->findChild<QDockWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    };
    struct Pane {
        const char* name;
        const char* title;
        const char* group;
    };
    const Pane panes[] = {{"Norvane_OutputView", "Output", "Norvane_OutputView"},
                          {"Norvane_DebugView", "Debug", "Norvane_DebugView"},
                          {"Norvane_EventView", "Event", "Norvane_OutputView"},
                          {"Norvane_NetworkView", "Network Logs", "Norvane_OutputView"},
                          {"Norvane_EvalView", "Eval", "Norvane_DebugView"},
                          {"Norvane_ProfilingView", "Profiling", "Norvane_DebugView"}};
    for (const Pane& p : panes) {
        QDockWidget* dock = pane(p.name);
        ASSERT_NE(dock, nullptr) << p.name;
        EXPECT_EQ(dock->windowTitle(), QLatin1String(p.title)) << p.name;
        EXPECT_EQ(window->dockWidgetArea(dock), Qt::BottomDockWidgetArea) << p.name;
        if (qstrcmp(p.name, p.group) != 0) {
            EXPECT_TRUE(window->tabifiedDockWidgets(pane(p.group)).contains(dock)) << p.name;
        }
    }
    // Each group's tab bar shows its panes' titles, the output group's to the left of the
    // debug group's, both under the documents.
    QStringList shownTabs;
    std::vector<QTabBar*> bars;
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        if (bar->parentWidget() != window.get() || !bar->isVisible())
            continue;
        bars.push_back(bar);
        QStringList titles;
        for (int i = 0; i < bar->count(); ++i)
            titles << bar->tabText(i);
        shownTabs << titles.join(',');
    }
    std::sort(bars.begin(), bars.end(), [](QTabBar* a, QTabBar* b) { return a->x() < b->x(); });
    ASSERT_EQ(bars.size(), 2u) << shownTabs.join(' ').toStdString();
    auto titlesOf = [](QTabBar* bar) {
        QStringList titles;
        for (int i = 0; i < bar->count(); ++i)
            titles << bar->tabText(i);
        std::sort(titles.begin(), titles.end());
        return titles;
    };
    EXPECT_EQ(titlesOf(bars[0]), (QStringList{"Event", "Network Logs", "Output"}));
    EXPECT_EQ(titlesOf(bars[1]), (QStringList{"Debug", "Eval", "Profiling"}));
    const QRect documents = window->centralWidget()->geometry();
    for (QTabBar* bar : bars) {
        EXPECT_GE(bar->geometry().top(), documents.bottom()) << "below the documents";
        const QImage shown = shownAsPainted(*bar);
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(holds(shown, QColor(0, 0, 0))) << "the titles' text";
    }
    // The output group takes most of the width; the panes' title bars are in the panes' colour.
    QDockWidget* output = pane("Norvane_OutputView");
    QDockWidget* debug = pane("Norvane_DebugView");
    output->raise();
    debug->raise();
    EXPECT_LT(output->geometry().right(), debug->geometry().left());
    EXPECT_GT(output->width(), debug->width());
    ASSERT_FALSE(shownAsPainted(*debug->widget()).isNull());
    for (QDockWidget* dock : {output, debug}) {
        const QImage title = screenArea(QRect(dock->mapToGlobal(QPoint(0, 0)), QSize(dock->width(), 12)));
        EXPECT_TRUE(holds(title, QColor(0x40, 0x44, 0x4f))) << dock->objectName().toStdString();
    }
    const QImage documentsTop = screenArea(QRect(window->centralWidget()->mapToGlobal(QPoint(0, 0)), QSize(200, 12)));
    EXPECT_FALSE(holds(documentsTop, QColor(0x40, 0x44, 0x4f))) << "the colour is the panes' own";
}

TEST_F(OnScreen, TheMainMenuListsItsItemsInOrderUnderTheButton) {
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    window->addTab(QStringLiteral("tab"), QIcon());
    window->setGeometry(60, 50, 500, 300);
    window->show();
    QToolButton* button = window->menuButton();
    ASSERT_FALSE(shownAsPainted(*window).isNull());
    button->click();
    QMenu* menu = window->mainMenu();
    const QImage shown = shownAsPainted(*menu);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(menu->geometry().topLeft(), button->mapToGlobal(QPoint(0, button->height() - 1)));

    QStringList items;
    int lastBottom = -1;
    int itemHeight = 0;
    int separatorHeight = 0;
    for (QAction* action : menu->actions()) {
        const QRect row = menu->actionGeometry(action);
        EXPECT_GE(row.top(), lastBottom) << "one under the other";
        lastBottom = row.bottom();
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        (action->isSeparator() ? separatorHeight : itemHeight) = row.height();
        if (!action->isSeparator()) {
            // Each item row carries drawn text: more than one colour on the screen.
            const QImage line = shown.copy(row);
            bool drawn = false;
            for (int x = 0; x < line.width() && !drawn; ++x)
                drawn = line.pixelColor(x, line.height() / 2) != line.pixelColor(0, line.height() / 2);
            EXPECT_TRUE(drawn) << action->text().toStdString();
        }
    }
    EXPECT_EQ(items, (QStringList{"New Tab", "New Window", "-", "Settings...", "About", "-", "Exit"}));
    EXPECT_LT(separatorHeight, itemHeight);
    menu->hide();
}

TEST_F(OnScreen, TheVersionDialogShowsItsBannerAndItsBlueLineAtItsFixedSize) {
    VersionInfoDialog dialog;
    const QImage shown = shownAt(dialog, QPoint(30, 30));
    ASSERT_EQ(shown.size(), QSize(400, 401));
    const QImage banner = QImage(QStringLiteral(":/internal/rt/version_info/banner.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(banner.size(), QSize(400, 200));
    EXPECT_EQ(shown.copy(0, 0, 400, 200), banner) << "the banner fills the top";
    EXPECT_TRUE(holds(shown.copy(10, 210, 381, 20), QColor(0, 85, 255))) << "the version line in blue";
    EXPECT_EQ(shown.pixelColor(395, 235), QColor(Qt::white)) << "the white window background";
    EXPECT_FALSE(dialog.findChild<QPushButton*>()->isVisibleTo(&dialog) &&
                 dialog.rect().contains(dialog.findChild<QPushButton*>()->mapTo(&dialog, QPoint(0, 0))))
        << "no button inside the visible area";
}

TEST_F(OnScreen, TheCacheDialogShowsItsTableTotalAndButtons) {
    CacheSettingsDialog dialog;
    const QImage shown = shownAt(dialog, QPoint(20, 20));
    ASSERT_EQ(shown.size(), QSize(608, 352));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cache Settings"));
    QStringList order;
    int lastLeft = -1;
    std::vector<QPushButton*> buttons;
    for (const char* name : {"updateButton", "selectAllButton", "deleteButton"})
        buttons.push_back(dialog.findChild<QPushButton*>(QString::fromLatin1(name)));
    buttons.push_back(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close));
    for (QPushButton* b : buttons) {
        ASSERT_NE(b, nullptr);
        const int left = b->mapTo(&dialog, QPoint(0, 0)).x();
        EXPECT_GT(left, lastLeft) << "left to right";
        lastLeft = left;
        order << b->text();
    }
    EXPECT_EQ(order.mid(0, 3), (QStringList{"Reflesh", "Select all", "delete selected cache"}));
    const QRect close = QRect(buttons[3]->mapTo(&dialog, QPoint(0, 0)), buttons[3]->size());
    EXPECT_GE(close.right(), dialog.width() - 20) << "at the right edge";
    auto* total = dialog.findChild<QLabel*>(QStringLiteral("cacheTotalSize"));
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->text().startsWith(QStringLiteral("Total CacheSize : ")));
    const QRect line(total->mapTo(&dialog, QPoint(0, 0)), total->size());
    bool drawn = false;
    const QImage text = shown.copy(line);
    for (int x = 0; x < text.width() && !drawn; ++x)
        drawn = text.pixelColor(x, text.height() / 2) != text.pixelColor(text.width() - 1, text.height() / 2);
    EXPECT_TRUE(drawn) << "the total is drawn";
}

} // namespace
} // namespace jex::test
