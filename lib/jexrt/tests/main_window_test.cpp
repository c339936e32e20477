// The tabs of a main window: their content widgets, which actor each hosts, removing them,
// the main menu, detaching an actor's widgets from its tab, and what the window has no part of
// (IDE documents, the previous generation's runtime).

#include "context_support.h"
#include "support/fatal_log.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/root_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/norvane_v_widget.h>
#include <jexrt/widgets/tab_area.h>
#include <jexrt/widgets/version_info_dialog.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_info.h>

#include "widgets_app_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFileDialog>
#include <QTimer>
#include <QLabel>
#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QWindow>
#include <QImage>
#include <QMenu>
#include <QTabBar>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <thread>

namespace jex::test {
namespace {

// The widget application comes before the context world: the context makes widgets as it boots.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { mWindow = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal); }
    void TearDown() override { delete mWindow.data(); }

    QTabWidget* tabs() const { return mWindow->findChild<QTabWidget*>(); }

    QPointer<MainWindow> mWindow;
};

// The still icon a tab shows at its left, as a person sees it.
QImage tabIconImage(QTabWidget* tabs, int index) {
    auto* label = qobject_cast<QLabel*>(tabs->tabBar()->tabButton(index, QTabBar::LeftSide));
    return label ? label->pixmap(Qt::ReturnByValue).toImage() : QImage();
}

TEST_F(MainWindowTest, AddedTabsAreInsertedWhereAskedAndBecomeCurrent) {
    QPixmap red(16, 16);
    red.fill(Qt::red);
    BaseWidget* first = mWindow->addTab(QStringLiteral("first"), QIcon(), -1);
    BaseWidget* last = mWindow->addTab(QStringLiteral("last"), QIcon(red), -1);
    BaseWidget* front = mWindow->addTab(QStringLiteral("front"), QIcon(), 0);
    BaseWidget* beyond = mWindow->addTab(QString(), QIcon(), 99);

    ASSERT_EQ(mWindow->tabCount(), 4);
    EXPECT_EQ(tabs()->widget(0), front);
    EXPECT_EQ(tabs()->widget(1), first);
    EXPECT_EQ(tabs()->widget(2), last);
    EXPECT_EQ(tabs()->widget(3), beyond) << "an index out of range appends";
    EXPECT_EQ(tabs()->tabText(2), QStringLiteral("last"));
    EXPECT_EQ(tabs()->tabToolTip(2), QStringLiteral("last"));
    EXPECT_EQ(tabIconImage(tabs(), 2).pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(tabs()->currentWidget(), beyond);

    EXPECT_TRUE(first->actorAddress().isNull()) << "no actor until one is made for the tab";
    EXPECT_NE(first->holderId(), last->holderId());
    EXPECT_FALSE(first->holderId().isNull());
}

// An empty title shows the product's name when the tab is appended, and stays empty at an index.
TEST_F(MainWindowTest, TabTextsAndToolTips) {
    const QString product = AppInfo::appName().shortName.q_str();
    BaseWidget* appended = mWindow->addTab(QString(), QIcon(), -1);
    BaseWidget* placed = mWindow->addTab(QString(), QIcon(), 0);
    EXPECT_EQ(mWindow->tabText(appended), product);
    EXPECT_EQ(tabs()->tabToolTip(tabs()->indexOf(appended)), product);
    EXPECT_EQ(mWindow->tabText(placed), QString());

    struct Case {
        const char* text;
        const char* toolTip;
        QString shownText;
        QString shownTip;
    };
    const Case cases[] = {
        {"doc", "", QStringLiteral("doc"), QStringLiteral("doc")},
        {"doc", "C:/p/doc", QStringLiteral("doc"), QStringLiteral("C:/p/doc")},
        {"", "", product, product},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(mWindow->setTabText(placed, QString::fromUtf8(c.text), QString::fromUtf8(c.toolTip)));
        EXPECT_EQ(mWindow->tabText(placed), c.shownText) << c.text << "|" << c.toolTip;
        EXPECT_EQ(tabs()->tabToolTip(0), c.shownTip) << c.text << "|" << c.toolTip;
    }
}

TEST_F(MainWindowTest, ActorsAreFoundByHolderIdAndByTheCurrentTab) {
    EXPECT_TRUE(mWindow->currentActorAddress().isNull()) << "no tabs";
    BaseWidget* a = mWindow->addTab(QStringLiteral("a"), QIcon());
    BaseWidget* b = mWindow->addTab(QStringLiteral("b"), QIcon());
    EXPECT_TRUE(mWindow->currentActorAddress().isNull()) << "the tab's actor is not made yet";

    const ActorAddress actorA = ActorAddress::create();
    const ActorAddress actorB = ActorAddress::create();
    a->setActorAddress(actorA);
    b->setActorAddress(actorB);
    EXPECT_EQ(mWindow->currentActorAddress(), actorB);
    tabs()->setCurrentWidget(a);
    EXPECT_EQ(mWindow->currentActorAddress(), actorA);

    EXPECT_EQ(mWindow->findActorAddress(a->holderId()), actorA);
    EXPECT_EQ(mWindow->findActorAddress(b->holderId()), actorB);
    EXPECT_TRUE(mWindow->findActorAddress(QUuid::createUuid()).isNull());
    EXPECT_EQ(ContextWorld::app().windowManager().findActorAddress(b->holderId()), actorB)
        << "the window manager asks its registered windows";

    // A page that is not a content widget hosts no actor.
    tabs()->setCurrentIndex(tabs()->addTab(new QWidget, QStringLiteral("plain")));
    EXPECT_TRUE(mWindow->currentActorAddress().isNull());
}

TEST_F(MainWindowTest, RemovingATabKeepsThePageAndForgetsItsActor) {
    BaseWidget* a = mWindow->addTab(QStringLiteral("a"), QIcon());
    BaseWidget* b = mWindow->addTab(QStringLiteral("b"), QIcon());
    a->setActorAddress(ActorAddress::create());
    QPointer<BaseWidget> page(a);

    EXPECT_TRUE(mWindow->removeTab(a));
    EXPECT_FALSE(page.isNull()) << "the page is not deleted";
    EXPECT_EQ(mWindow->tabCount(), 1);
    EXPECT_EQ(tabs()->widget(0), b);
    EXPECT_TRUE(mWindow->findActorAddress(a->holderId()).isNull());
    EXPECT_FALSE(mWindow->removeTab(a)) << "no longer a tab";

    // Another window's page and a widget that never was a tab are not found here.
    std::unique_ptr<MainWindow> other(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    BaseWidget* foreign = other->addTab(QStringLiteral("x"), QIcon());
    EXPECT_FALSE(mWindow->removeTab(foreign));
    EXPECT_EQ(other->tabCount(), 1);
    QWidget loose;
    EXPECT_FALSE(mWindow->removeTab(&loose));
    EXPECT_EQ(mWindow->tabCount(), 1);
}

// The previous generation's runtime is not available here: its tab says so, its page stands
// for an address of its own while the tab exists, and it never refuses to close.
TEST_F(MainWindowTest, APreviousGenerationTabSaysItIsNotAvailable) {
    BaseWidget* tab = mWindow->addTab(QString(), QIcon());
    tab->setActorAddress(ActorAddress::create());
    EXPECT_EQ(mWindow->findIdeActorWidget(tab->actorAddress()), nullptr);
    mWindow->loginNorvaneV(QUrl(QStringLiteral("http://localhost/app.vap")),
                           {{qname_t::fromString(string_t(u"messagingid")), Primitive::Integer(42)}});
    ASSERT_EQ(mWindow->tabCount(), 2);
    auto* page = qobject_cast<NorvaneVWidget*>(tabs()->currentWidget());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Norvane V"));
    EXPECT_EQ(page->messagingId(), string_t(u"42")) << "a number's text";
    auto* notice = page->findChild<QLabel*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("not available"));
    EXPECT_TRUE(page->onCloseConfirming(true));
    EXPECT_TRUE(page->onCloseConfirming(false));
    EXPECT_FALSE(page->postComEvent(QStringLiteral("Event"), QStringLiteral("{}")));
    EXPECT_EQ(mWindow->currentActorAddress(), page->actorAddress());
    // Its tab stays: the last registration gone would end the application's event loops, which
    // later tests run.
}

TEST_F(MainWindowTest, TabsChangeOnTheMainThreadOnly) {
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* assertion;
    };
    MainWindow* window = mWindow;
    const Case cases[] = {
        {"removing a null page", [window] { window->removeTab(nullptr); }, "assert\\(page\\)"},
        {"adding off the main thread",
         [window] { std::thread([window] { window->addTab(QString(), QIcon()); }).join(); },
         "AppContext::isMainThread\\(\\)"},
        {"removing off the main thread",
         [window] {
             BaseWidget* page = window->addTab(QString(), QIcon());
             std::thread([window, page] { window->removeTab(page); }).join();
         },
         "AppContext::isMainThread\\(\\)"},
    };
    for (const Case& c : cases) {
        EXPECT_DEATH(
            {
                routeFatalLogToStderr();
                c.run();
            },
            c.assertion)
            << c.what;
    }
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

TEST_F(MainWindowTest, TheMainMenuPopsUpUnderTheMenuButton) {
    mWindow->addTab(QString(), QIcon());
    // Inside the screen, so that the menu need not move to fit on it.
    mWindow->setGeometry(40, 30, 400, 300);
    mWindow->show();
    QToolButton* button = mWindow->menuButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(tabs()->cornerWidget(Qt::TopRightCorner), button);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Menu"));

    EXPECT_EQ(button->iconSize(), QSize(30, 30));

    QMenu* menu = mWindow->mainMenu();

    EXPECT_FALSE(menu->isVisible());
    mWindow->popupMainMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->geometry().topLeft(), tabs()->mapToGlobal(button->geometry().bottomLeft()));
    menu->hide();

    // The button opens the same menu.
    button->click();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(MainWindowTest, TheShellFindsTheWindowOfItsTab) {
    TestActor actor(ContextWorld::app(), AppContext::mainLooper());
    Shell inTab(actor.address());
    inTab.setup(actor.context(), mWindow->addTab(QString(), QIcon()));
    EXPECT_EQ(inTab.mainWindow(), mWindow.data());
    TestActor consoleActor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console);
    Shell console(consoleActor.address());
    console.setup(consoleActor.context());
    EXPECT_EQ(console.mainWindow(), nullptr);
    BaseWidget loose;
    Shell outside(actor.address());
    outside.setup(actor.context(), &loose);
    EXPECT_EQ(outside.mainWindow(), nullptr);
}

TEST(BaseWidgetFresh, HasNoRootWidgetAHiddenIndicatorAndFindsItsWindowHoweverDeep) {
    BaseWidget loose;
    EXPECT_EQ(loose.rootWidget(), nullptr);
    EXPECT_TRUE(loose.actorAddress().isNull());
    EXPECT_FALSE(loose.isDesignMode());
    ASSERT_NE(loose.indicatorWidget(), nullptr);
    EXPECT_EQ(loose.indicatorWidget()->geometry(), QRect(0, 0, 120, 120));
    EXPECT_TRUE(loose.indicatorWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    loose.show();
    EXPECT_FALSE(loose.indicatorWidget()->isVisible());
    EXPECT_EQ(loose.mainWindow(), nullptr);

    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    auto* document = new QWidget;
    auto* inner = new BaseWidget(new QWidget(document));
    window->addTab(document, QStringLiteral("doc"), QIcon(), -1);
    EXPECT_EQ(inner->mainWindow(), window.get());
}

// The actor's shell owns the root widget: a tab that goes leaves it alive, without a parent.
TEST(BaseWidgetDestroyed, LeavesTheAttachedRootWidgetAlive) {
    TestActor actor(ContextWorld::app(), AppContext::mainLooper());
    QPointer<RootWidget> root = new RootWidget(actor.context());
    {
        BaseWidget tab;
        tab.attachRootWidget(root);
        EXPECT_EQ(tab.rootWidget(), root.data());
        EXPECT_EQ(root->parent(), &tab);
    }
    ASSERT_FALSE(root.isNull());
    EXPECT_EQ(root->parent(), nullptr);
    delete root.data();
}

TEST(BaseWidgetAttachDeathTest, ASecondRootWidgetIsABrokenInvariant) {
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            TestActor actor(ContextWorld::app(), AppContext::mainLooper());
            BaseWidget tab;
            tab.attachRootWidget(new RootWidget(actor.context()));
            tab.attachRootWidget(new RootWidget(actor.context()));
        },
        "layout\\(\\)->count\\(\\) == 0");
}

TEST(BaseWidgetDetach, TakesTheRootWidgetOutAndLeavesTheMenuBarEmptyAndUnheard) {
    BaseWidget empty;
    empty.detachRootWidget(); // no layout: nothing
    EXPECT_EQ(empty.layout(), nullptr);

    BaseWidget tab;
    auto* box = new QVBoxLayout(&tab);
    auto* menuBar = new QMenuBar;
    box->setMenuBar(menuBar);
    tab.detachRootWidget(); // no root widget: nothing
    EXPECT_EQ(box->menuBar(), menuBar);

    QWidget root;
    box->addWidget(&root);
    menuBar->addAction(QStringLiteral("File"));
    menuBar->show();
    int heard = 0;
    QObject::connect(menuBar, &QMenuBar::triggered, [&heard] { ++heard; });
    tab.show();
    ASSERT_TRUE(root.isVisible());

    tab.detachRootWidget();
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_FALSE(root.isVisible());
    EXPECT_EQ(box->count(), 0);
    EXPECT_FALSE(menuBar->isVisible());
    EXPECT_TRUE(menuBar->actions().isEmpty());
    QAction* next = menuBar->addAction(QStringLiteral("Next actor's"));
    next->trigger();
    EXPECT_EQ(heard, 0) << "nobody listens to the next actor's menu";
}

TEST(BaseWidgetDetachDeathTest, MoreThanOneItemIsABrokenInvariant) {
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            BaseWidget tab;
            auto* box = new QVBoxLayout(&tab);
            box->addWidget(new QWidget);
            box->addWidget(new QWidget);
            tab.detachRootWidget();
        },
        "layout\\(\\)->count\\(\\) <= 1");
}

TEST_F(MainWindowTest, SeveralTabsStayAllowedWhileTwoAreOpen) {
    EXPECT_TRUE(mWindow->isTabMulti());
    mWindow->addTab(QStringLiteral("a"), QIcon());
    mWindow->addTab(QStringLiteral("b"), QIcon());
    mWindow->setTabMulti(false);
    EXPECT_TRUE(mWindow->isTabMulti());
    delete tabs()->widget(1);
    mWindow->setTabMulti(false);
    EXPECT_FALSE(mWindow->isTabMulti());
}

TEST_F(MainWindowTest, TheTabBarHidesItselfWithOneTabWhenAsked) {
    mWindow->addTab(QStringLiteral("a"), QIcon());
    mWindow->show();
    mWindow->setTabAutoHide(true);
    EXPECT_TRUE(mWindow->isTabAutoHide());
    EXPECT_FALSE(tabs()->tabBar()->isVisible());
    mWindow->setTabAutoHide(false);
    EXPECT_TRUE(tabs()->tabBar()->isVisible());
}

TEST_F(MainWindowTest, AQueuedFocusRequestGivesTheReason) {
    mWindow->show();
    QApplication::setActiveWindow(mWindow);
    BaseWidget* page = mWindow->addTab(QStringLiteral("a"), QIcon());
    auto* target = new QWidget(page);
    target->setFocusPolicy(Qt::StrongFocus);
    target->show();
    struct Reason : QObject {
        Qt::FocusReason seen = Qt::NoFocusReason;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusIn)
                seen = static_cast<QFocusEvent*>(e)->reason();
            return false;
        }
    } reason;
    target->installEventFilter(&reason);
    QMetaObject::invokeMethod(mWindow, "setFocusWithReason", Qt::QueuedConnection, Q_ARG(QWidget*, target),
                              Q_ARG(int, int(Qt::BacktabFocusReason)));
    EXPECT_EQ(reason.seen, Qt::NoFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), target);
    EXPECT_EQ(reason.seen, Qt::BacktabFocusReason);
    target->removeEventFilter(&reason);
}

// A window opens at 800 x 600, the IDE's at 1280 x 800, each fitted to the screen, until one
// was closed; then it opens as that one was left. The IDE's window keeps its own.
TEST_F(MainWindowTest, OpensAsTheLastClosedWindowWasLeft) {
    const QString normal = QStringLiteral("settings/mainwindow/geometry/normal");
    const QString ide = QStringLiteral("settings/mainwindow/geometry/ide");
    AppSettings().remove(normal);
    AppSettings().remove(ide);
    const auto opened = [](MainWindow::WindowMode mode) {
        std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), mode));
        return window->size();
    };
    EXPECT_EQ(opened(MainWindow::WindowMode::Normal), QSize(800, 600));

    mWindow->show();
    mWindow->resize(640, 420);
    mWindow->close();
    EXPECT_FALSE(AppSettings().value(normal).toByteArray().isEmpty());
    EXPECT_EQ(opened(MainWindow::WindowMode::Normal), QSize(640, 420));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(opened(MainWindow::WindowMode::Ide), QSize(1280, 800).boundedTo(screen));
    AppSettings().remove(normal);
}

// While masked, clicks and keys that reach the window through the window system go nowhere;
// afterwards the focus is where it was.
TEST_F(MainWindowTest, TheInputMaskTakesClicksAndKeysUntilItIsTakenAway) {
    BaseWidget* tab = mWindow->addTab(QStringLiteral("tab"), QIcon());
    auto* button = new QPushButton(QStringLiteral("press"), tab);
    (new QVBoxLayout(tab))->addWidget(button);
    int presses = 0;
    QObject::connect(button, &QPushButton::clicked, button, [&presses] { ++presses; });
    mWindow->resize(300, 200);
    mWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow));
    button->setFocus(Qt::OtherFocusReason);
    auto clickButton = [this, button] {
        QTest::mouseClick(mWindow->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(mWindow, button->rect().center()));
    };
    clickButton();
    ASSERT_EQ(presses, 1) << "the click reaches the button";

    mWindow->enableInputMask(true);
    EXPECT_TRUE(mWindow->isInputMasked());
    QTest::keyClick(mWindow->windowHandle(), Qt::Key_Space);
    clickButton();
    EXPECT_EQ(presses, 1) << "neither the key nor the click";
    mWindow->resize(400, 300);
    QWidget* mask = mWindow->findChild<QWidget*>(QStringLiteral("inputMask"));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->geometry(), mWindow->centralWidget()->geometry()) << "it follows the content";

    mWindow->enableInputMask(false);
    EXPECT_FALSE(mWindow->isInputMasked());
    EXPECT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(mWindow->windowHandle(), Qt::Key_Space);
    clickButton();
    EXPECT_EQ(presses, 3);
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

QStringList menuItems(QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

// "Enable Local Debugger" is offered, between two separators, only while the debug server
// listens; no item has a shortcut.
TEST(MainWindowMenu, OffersTheLocalDebuggerOnlyWhileTheDebugServerListens) {
    AppContext& app = ContextWorld::app();
    const bool listened = any(app.defaultOptions(), ContextOptions::DebuggingEnabled);
    struct Case {
        bool listening;
        QStringList items;
    };
    const Case cases[] = {
        {false, {"New Tab", "New Window", "-", "Settings...", "About", "-", "Exit"}},
        {true, {"New Tab", "New Window", "-", "Enable Local Debugger", "-", "Settings...", "About", "-", "Exit"}},
    };
    for (const Case& c : cases) {
        if (c.listening)
            app.addDefaultOptions(ContextOptions::DebuggingEnabled);
        else
            app.removeDefaultOptions(ContextOptions::DebuggingEnabled);
        std::unique_ptr<MainWindow> window(MainWindow::make(app, MainWindow::WindowMode::Normal));
        EXPECT_EQ(menuItems(window->mainMenu()), c.items) << c.listening;
        for (QAction* action : window->mainMenu()->actions())
            EXPECT_TRUE(action->shortcut().isEmpty());
        if (c.listening) {
            QAction* debugger = window->mainMenu()->actions()[3];
            EXPECT_TRUE(debugger->isCheckable());
            // Before the menu shows, the item is enabled by the global setting, unset here.
            debugger->setEnabled(true);
            emit window->mainMenu()->aboutToShow();
            EXPECT_FALSE(debugger->isEnabled());
        }
    }
    if (listened)
        app.addDefaultOptions(ContextOptions::DebuggingEnabled);
    else
        app.removeDefaultOptions(ContextOptions::DebuggingEnabled);
}

TEST_F(MainWindowTest, TitleBarsAndTheSwitchIntoTheIde) {
    EXPECT_EQ(mWindow->windowTitle(),
              AppInfo::appName().longName.q_str() + QLatin1Char(' ') + AppInfo::appVersion().q_str());
    EXPECT_EQ(mWindow->menuBar()->objectName(), QStringLiteral("jex-frame-menubar"));
    EXPECT_TRUE(mWindow->menuBar()->actions().isEmpty());
    ASSERT_NE(mWindow->statusBar(), nullptr);
    EXPECT_EQ(mWindow->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(mWindow->acceptDrops());
    auto* bar = qobject_cast<QJEXTabBar*>(tabs()->tabBar());
    ASSERT_NE(bar, nullptr);
    mWindow->show();
    EXPECT_TRUE(bar->adderButton()->isVisible());

    mWindow->switchToIdeMode();
    EXPECT_FALSE(bar->adderButton()->isVisible());
    EXPECT_EQ(mWindow->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_EQ(mWindow->windowMode(), MainWindow::WindowMode::Normal) << "the mode stays";
    EXPECT_FALSE(mWindow->windowHandle()->icon().isNull()) << "the designer's icon";
}

// The file dialog offers the script files and, cancelled, opens nothing.
TEST_F(MainWindowTest, TheOpenDialogOffersScriptFilesAndACancelOpensNothing) {
    mWindow->addTab(QString(), QIcon());
    QStringList filters;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&filters] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            dialog->reject();
        }
    });
    closer.start(0);
    mWindow->onMenuFileOpen();
    EXPECT_EQ(filters, QStringList{QStringLiteral("JEX File (*.jex* *.vesk*)")});
    EXPECT_EQ(mWindow->tabCount(), 1);
}

TEST(VersionInfo, TheLineTheSizeAndTheLicenceTabsInTheListsOrder) {
    VersionInfoDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Norvane KQ"));
    EXPECT_EQ(dialog.size(), QSize(400, 401));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "not resizable";
    auto* line = dialog.findChild<QLabel*>(QStringLiteral("txtVersion"));
    ASSERT_NE(line, nullptr);
    const QString expected = AppInfo::appName().longName.q_str() + QStringLiteral(" v") +
                             AppInfo::appVersion().q_str() + QStringLiteral(" (API:") +
                             QString::number(int(std::uint8_t(AppInfo::maxApiVersion()))) + QStringLiteral(" Rev.") +
                             QString::number(AppInfo::privateBuild()) +
                             (AppInfo::isProductReleaseBuild() ? QString() : QStringLiteral(" - InternalDebugBuild")) +
                             QLatin1Char(')');
    EXPECT_EQ(line->text(), expected);
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabLicenseTerms"));
    ASSERT_NE(tabs, nullptr);
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->tabText(i);
    EXPECT_EQ(names, (QStringList{"Norvane KQ", "SafeInt", "OpenSSL", "PDF.js", "PEGTL", "Eigen", "QScintilla",
                                  "QtHttpServer", "Adwaita icon theme"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    auto* eigen = qobject_cast<QTextBrowser*>(tabs->widget(5));
    ASSERT_NE(eigen, nullptr);
    EXPECT_EQ(eigen->toPlainText(), QStringLiteral("Eigen\n  https://eigen.tuxfamily.org/\n\n")) << "no licence text";
    auto* openssl = qobject_cast<QTextBrowser*>(tabs->widget(2));
    EXPECT_TRUE(openssl->toPlainText().contains(QStringLiteral("Apache License")));
    // Escape ends it, as the buttons lie outside the visible area.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_GE(buttons->geometry().top(), dialog.height());
}

} // namespace
} // namespace jex::test
