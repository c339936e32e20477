// A main window's tabs as the user works with them: closing one, all others, or the window's
// last; switching with the keyboard; the two tab groups of a split area; the tab bar flags;
// the notices to the IDE's core.

#include "actor_support.h"
#include "ide_core_probe.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/ide_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/tab_area.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QUrl>
#include <QMap>
#include <QMenu>
#include <QTimer>
#include <QPointer>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <any>
#include <memory>
#include <unordered_map>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// A document that answers the close question as told and counts how often it became current.
class Document : public IdeWidget {
public:
    explicit Document(bool agrees = true) : IdeWidget(ContextWorld::app(), nullptr), agrees(agrees) {}
    void initialize() override {}
    bool onCloseConfirming() override {
        ++asked;
        return agrees;
    }
    void setReadOnly(bool) override {}
    QString getFileFilterString() const override { return QString(); }
    bool save(bool) override { return true; }
    bool saveAs(QString&) override { return true; }
    bool print(QPrinter*) const override { return false; }
    bool onGotCurrent() override {
        ++current;
        return true;
    }

    bool agrees;
    int asked = 0;
    int current = 0;
};

class Tabs : public ::testing::Test {
protected:
    void SetUp() override { mWindow = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal); }
    void TearDown() override { delete mWindow.data(); }

    QTabWidget* group(int index) const {
        return qobject_cast<QTabWidget*>(mWindow->findChild<QSplitter*>()->widget(index));
    }
    Document* add(const QString& title, bool agrees = true) {
        auto* page = new Document(agrees);
        mWindow->addTab(page, title, QIcon(), -1);
        return page;
    }
    QStringList titles(int index) const {
        QStringList result;
        for (int i = 0; i < group(index)->count(); ++i)
            result << group(index)->tabText(i);
        return result;
    }

    QPointer<MainWindow> mWindow;
};

TEST_F(Tabs, TheWindowsTwoGroupsHaveTheMainTabBarAndTheMenuButton) {
    mWindow->show();
    add(QStringLiteral("a"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(qobject_cast<QJEXTabWidget*>(group(i)), nullptr);
        auto* bar = qobject_cast<QJEXTabBar*>(group(i)->tabBar());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->objectName(), QStringLiteral("Norvane_MainTabBar"));
        EXPECT_EQ(bar->adderButton()->toolTip(), QStringLiteral("New Tab"));
        EXPECT_TRUE(group(i)->tabsClosable());
        EXPECT_TRUE(group(i)->isMovable());
        auto* corner = qobject_cast<QToolButton*>(group(i)->cornerWidget(Qt::TopRightCorner));
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->toolTip(), QStringLiteral("Menu"));
        EXPECT_EQ(corner->iconSize(), QSize(30, 30));
    }
    EXPECT_TRUE(group(0)->isVisible());
    EXPECT_FALSE(group(1)->isVisible()) << "until the area is split";
    EXPECT_EQ(group(0)->tabBar()->tabRect(0).height(), 30);
    EXPECT_FALSE(mWindow->tabGroupsExists());
}

TEST_F(Tabs, ARefusingDocumentKeepsItsTabAndAnAgreeingOneGoes) {
    Document* keeps = add(QStringLiteral("keeps"), false);
    QPointer<Document> goes = add(QStringLiteral("goes"));
    emit group(0)->tabCloseRequested(0);
    EXPECT_EQ(keeps->asked, 1);
    EXPECT_EQ(mWindow->tabCount(), 2);
    emit group(0)->tabCloseRequested(1);
    EXPECT_TRUE(goes.isNull()) << "a page without actor goes at once";
    EXPECT_EQ(titles(0), QStringList{QStringLiteral("keeps")});
}

// Opens the tab bar's context menu on the tab and chooses the item by keyboard; tells whether
// each item was enabled.
QMap<QString, bool> chooseFromTabMenu(QTabBar* bar, int index, const QString& item) {
    QMap<QString, bool> enabled;
    QTimer::singleShot(0, [&enabled, item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            enabled.insert(action->text(), action->isEnabled());
            if (action->text() == item && action->isEnabled())
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, menu->activeAction() ? Qt::Key_Return : Qt::Key_Escape);
    });
    emit bar->customContextMenuRequested(bar->tabRect(index).center());
    return enabled;
}

// One refusal among the others closes none; tabs whose close button is hidden are neither
// asked nor closed.
TEST_F(Tabs, CloseAllOtherTabsClosesNoneWhenOneRefuses) {
    mWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow));
    add(QStringLiteral("a"));
    Document* refuses = add(QStringLiteral("b"), false);
    add(QStringLiteral("keep"));
    Document* pinned = add(QStringLiteral("pinned"), false);
    EXPECT_FALSE(mWindow->setTabCloseButtonVisible(pinned, false)) << "false also when done";
    EXPECT_FALSE(mWindow->tabCloseButtonVisible(pinned));
    add(QStringLiteral("e"));

    const QMap<QString, bool> items = chooseFromTabMenu(group(0)->tabBar(), 2, QStringLiteral("Close all other tabs"));
    EXPECT_EQ(items.keys(), (QStringList{QStringLiteral("Close"), QStringLiteral("Close all other tabs")}));
    EXPECT_TRUE(items.value(QStringLiteral("Close")));
    EXPECT_EQ(refuses->asked, 1);
    EXPECT_EQ(pinned->asked, 0);
    EXPECT_EQ(titles(0).size(), 5) << "none closed";

    refuses->agrees = true;
    chooseFromTabMenu(group(0)->tabBar(), 2, QStringLiteral("Close all other tabs"));
    EXPECT_EQ(titles(0), (QStringList{QStringLiteral("keep"), QStringLiteral("pinned")}));
    EXPECT_EQ(pinned->asked, 0);

    chooseFromTabMenu(group(0)->tabBar(), 1, QStringLiteral("Close"));
    EXPECT_EQ(pinned->asked, 1) << "its own \"Close\" asks it";
    EXPECT_EQ(titles(0).size(), 2);
    pinned->agrees = true;
    chooseFromTabMenu(group(0)->tabBar(), 1, QStringLiteral("Close"));
    EXPECT_EQ(titles(0), QStringList{QStringLiteral("keep")});
    EXPECT_FALSE(chooseFromTabMenu(group(0)->tabBar(), 0, QStringLiteral("Close")).value(QStringLiteral("Close")))
        << "the only tab of the bar";
    EXPECT_EQ(titles(0), QStringList{QStringLiteral("keep")});
}

TEST_F(Tabs, KeyboardSwitchingWrapsAround) {
    struct Case {
        int from;
        bool down;
        int to;
    };
    const Case cases[] = {{0, true, 1}, {2, true, 0}, {0, false, 2}, {1, false, 0}};
    mWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow));
    QTest::keyClick(mWindow, Qt::Key_PageDown, Qt::ControlModifier);
    for (const char* title : {"a", "b", "c"})
        add(QString::fromLatin1(title));
    for (const Case& c : cases) {
        group(0)->setCurrentIndex(c.from);
        QTest::keyClick(mWindow, c.down ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(group(0)->currentIndex(), c.to) << c.from << (c.down ? " down" : " up");
    }
}

// A passing message (a command that found nothing to act on) holds until the next one, another
// current tab or an empty text; a build failure shown after it is never taken away with it.
TEST_F(Tabs, APassingMessageGoesOnceItNoLongerHolds) {
    add(QStringLiteral("a"));
    add(QStringLiteral("b"));
    mWindow->showPassingMessage(QStringLiteral("Nothing to save: no file is open."));
    EXPECT_EQ(mWindow->statusMessage(), QStringLiteral("Nothing to save: no file is open."));
    mWindow->showPassingMessage(QStringLiteral("Nothing to run: no file is open."));
    EXPECT_EQ(mWindow->statusMessage(), QStringLiteral("Nothing to run: no file is open."));
    group(0)->setCurrentIndex(0);
    EXPECT_EQ(mWindow->statusMessage(), QString()) << "another tab is current";

    mWindow->showPassingMessage(QStringLiteral("Nothing to run: no project is open."));
    mWindow->showPassingMessage(QString());
    EXPECT_EQ(mWindow->statusMessage(), QString()) << "it no longer holds";

    mWindow->showPassingMessage(QStringLiteral("Nothing to run: no project is open."));
    mWindow->showStatusMessage(QStringLiteral("SYS-100:2 Script_AssignToNullReference(bogus)"));
    mWindow->showPassingMessage(QString());
    group(0)->setCurrentIndex(1);
    EXPECT_EQ(mWindow->statusMessage(), QStringLiteral("SYS-100:2 Script_AssignToNullReference(bogus)"))
        << "a document's failure stays";
}

// Closing the window asks every tab first: one refusal keeps them all, and nothing is kept of
// the window's geometry; once all agree, all close.
TEST_F(Tabs, OneRefusalKeepsTheWindowWithAllItsTabs) {
    const QString key = QStringLiteral("settings/mainwindow/geometry/normal");
    AppSettings().remove(key);
    QPointer<Document> agrees = add(QStringLiteral("a"));
    Document* refuses = add(QStringLiteral("b"), false);
    mWindow->close();
    EXPECT_EQ(mWindow->tabCount(), 2);
    EXPECT_FALSE(agrees.isNull());
    EXPECT_EQ(refuses->asked, 1);
    EXPECT_TRUE(AppSettings().value(key).toByteArray().isEmpty());
    refuses->agrees = true;
    mWindow->close();
    EXPECT_EQ(mWindow->tabCount(), 0);
    EXPECT_TRUE(agrees.isNull());
    EXPECT_FALSE(AppSettings().value(key).toByteArray().isEmpty());
}

// In the IDE an activated window asks each open document about changes on disk.
TEST_F(Tabs, ActivationChecksTheDocumentsOnlyInTheIde) {
    class Checked : public Document {
    public:
        void checkExternalModification() override { ++checks; }
        int checks = 0;
    };
    auto* document = new Checked;
    mWindow->addTab(document, QStringLiteral("doc"), QIcon(), -1);
    AppContext& app = ContextWorld::app();
    const bool ide = any(app.defaultOptions(), ContextOptions::IdeMode);
    for (bool on : {false, true}) {
        if (on)
            app.addDefaultOptions(ContextOptions::IdeMode);
        else
            app.removeDefaultOptions(ContextOptions::IdeMode);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(mWindow, &activate);
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(mWindow, &deactivate);
    }
    EXPECT_EQ(document->checks, 1) << "once: activated in the IDE";
    if (ide)
        app.addDefaultOptions(ContextOptions::IdeMode);
    else
        app.removeDefaultOptions(ContextOptions::IdeMode);
}

// Closing the only tab closes a normal window, whose geometry is then kept; the hidden
// window stays open without tabs.
TEST(LastTab, ClosesANormalWindowButNotTheHiddenOne) {
    const QString key = QStringLiteral("settings/mainwindow/geometry/normal");
    for (MainWindow::WindowMode mode : {MainWindow::WindowMode::Normal, MainWindow::WindowMode::Hidden}) {
        AppSettings().remove(key);
        std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), mode));
        window->addTab(QString(), QIcon());
        auto* tabs = window->findChild<QTabWidget*>();
        emit tabs->tabCloseRequested(0);
        EXPECT_EQ(window->tabCount(), 0);
        EXPECT_EQ(AppSettings().value(key).toByteArray().isEmpty(), mode == MainWindow::WindowMode::Hidden)
            << int(mode);
    }
}

// A probe registered as the IDE's core: the designer messages it is sent.
class WithIdeCore : public Tabs {
protected:
    void SetUp() override {
        Tabs::SetUp();
        ASSERT_TRUE(mCore.start());
    }
    void TearDown() override {
        Tabs::TearDown();
        mCore.stop();
    }
    QStringList received(int count) { return mCore.received(count); }

    IdeCoreProbe mCore{{u"contextId"}};
    QStringList& messages = mCore.messages;
};

// The IDE core's tab closes like any other while its page stays, hidden: the window keeps
// going without tabs, and the page goes with the window.
TEST(LastTab, TheIdeCoresTabClosesWhileItsPageStaysUntilTheWindowCloses) {
    const QString key = QStringLiteral("settings/mainwindow/geometry/ide");
    AppSettings().remove(key);
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide));
    window->switchToIdeMode();
    QPointer<BaseWidget> core = window->addTab(QString(), QIcon());
    window->keepIdeCorePage(core);
    auto* document = new Document;
    window->addTab(document, QStringLiteral("doc"), QIcon(), -1);
    auto* tabs = qobject_cast<QTabWidget*>(window->findChild<QSplitter*>()->widget(0));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(window->tabCloseButtonVisible(core));
    emit tabs->tabCloseRequested(0);
    ASSERT_EQ(window->tabCount(), 1);
    EXPECT_EQ(tabs->widget(0), document);
    ASSERT_FALSE(core.isNull()) << "the core's page stays";
    EXPECT_FALSE(core->isVisibleTo(window.get()));
    emit tabs->tabCloseRequested(0);
    EXPECT_EQ(window->tabCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(AppSettings().value(key).toByteArray().isEmpty()) << "the window did not close with its last tab";
    ASSERT_FALSE(core.isNull());
    // Nor does the window manager take it for an empty window when an actor leaves.
    EXPECT_FALSE(window->hostsNothing());
    const QPointer<MainWindow> kept(window.get());
    ContextWorld::app().windowManager().closeUnnecessaryWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!kept) {
        (void)window.release();
        FAIL() << "the window manager destroyed the IDE's window";
    }
    window->close();
    EXPECT_FALSE(AppSettings().value(key).toByteArray().isEmpty()) << "closed as a person closes it";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(core.isNull()) << "the core's page went with the window";
}

TEST_F(WithIdeCore, SplittingMovesTheCurrentTabAndMergingBringsAllBackInOrder) {
    Document* a = add(QStringLiteral("a"));
    mWindow->createTabGroups(true);
    EXPECT_FALSE(mWindow->tabGroupsExists()) << "one tab: nothing to split";

    BaseWidget* app = mWindow->addTab(QStringLiteral("app"), QIcon());
    const ActorAddress address = ActorAddress::create();
    app->setActorAddress(address);
    mWindow->show();
    mWindow->createTabGroups(true);
    ASSERT_TRUE(mWindow->tabGroupsExists());
    EXPECT_EQ(titles(0), QStringList{QStringLiteral("a")});
    EXPECT_EQ(titles(1), QStringList{QStringLiteral("app")});
    EXPECT_EQ(group(1)->tabToolTip(0), QStringLiteral("app"));
    const QList<int> sizes = mWindow->findChild<QSplitter*>()->sizes();
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 1) << "equal halves";
    EXPECT_EQ(mWindow->findChild<QSplitter*>()->orientation(), Qt::Horizontal);
    mWindow->createTabGroups(false);
    EXPECT_EQ(mWindow->findChild<QSplitter*>()->orientation(), Qt::Vertical) << "only turned";
    EXPECT_EQ(titles(1), QStringList{QStringLiteral("app")});

    // New tabs go to the active group; a click on group 1's current tab makes it active.
    emit group(1)->tabBar()->tabBarClicked(0);
    EXPECT_EQ(mWindow->currentActorAddress(), address);
    add(QStringLiteral("b"));
    add(QStringLiteral("c"));
    EXPECT_EQ(titles(1), (QStringList{QStringLiteral("app"), QStringLiteral("b"), QStringLiteral("c")}));
    mWindow->setTabMulti(false);
    EXPECT_TRUE(mWindow->isTabMulti()) << "frozen while split";

    messages.clear();
    const int currentBefore = a->current;
    mWindow->removeTabGroups();
    EXPECT_FALSE(mWindow->tabGroupsExists());
    EXPECT_EQ(titles(0), (QStringList{QStringLiteral("a"), QStringLiteral("app"), QStringLiteral("b"),
                                      QStringLiteral("c")}));
    EXPECT_EQ(group(1)->count(), 0);
    EXPECT_TRUE(received(1).contains(QStringLiteral("tabGroupsRemoved")));
    EXPECT_EQ(messages.count(QStringLiteral("tabGroupsRemoved")), 1);
    EXPECT_GE(a->current, currentBefore);

    messages.clear();
    mWindow->removeTabGroups();
    group(0)->setCurrentIndex(1);
    group(0)->setCurrentIndex(0);
    EXPECT_EQ(received(2), (QStringList{QStringLiteral("currentContextChanged ") + address.toString(),
                                        QStringLiteral("currentContextChanged ")}))
        << "no actor: an empty id; not split: no merge notice";
}

// The hidden window's tabs (the projects' executors run in them) tell the IDE's core nothing: its
// views would let go of what the IDE's window shows (the property view its form's selection).
TEST_F(WithIdeCore, TheHiddenWindowsTabsTellTheCoreNothing) {
    std::unique_ptr<MainWindow> hidden(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Hidden));
    messages.clear();
    hidden->addTab(QString(), QIcon());
    hidden->addTab(QString(), QIcon());
    add(QStringLiteral("shown"));
    const QStringList got = received(1);
    EXPECT_EQ(got.filter(QStringLiteral("currentContextChanged")).size(), 1) << got.join(QLatin1Char('|')).toStdString();
}

// The previous generation's page stands for its address while its tab exists, also while it
// moves between the groups.
TEST_F(Tabs, APreviousGenerationTabMovesBetweenTheGroups) {
    add(QStringLiteral("a"));
    mWindow->loginNorvaneV(QUrl(), {});
    mWindow->show();
    mWindow->createTabGroups(true);
    ASSERT_EQ(titles(1), QStringList{QStringLiteral("Norvane V")});
    mWindow->removeTabGroups();
    EXPECT_EQ(titles(0), (QStringList{QStringLiteral("a"), QStringLiteral("Norvane V")}));
    // Not closed here: the last registration gone would end the application's event loops.
}

TEST_F(Tabs, ClosingTheLastTabOfTheSecondGroupMergesTheGroups) {
    add(QStringLiteral("a"));
    add(QStringLiteral("b"));
    mWindow->show();
    mWindow->createTabGroups(false);
    ASSERT_TRUE(mWindow->tabGroupsExists());
    emit group(1)->tabCloseRequested(0);
    EXPECT_FALSE(mWindow->tabGroupsExists());
    EXPECT_EQ(titles(0), QStringList{QStringLiteral("a")});
}

TEST_F(Tabs, TheTabBarFlags) {
    mWindow->show();
    add(QStringLiteral("a"));
    QTabBar* bar = group(0)->tabBar();
    mWindow->setTabMulti(false);
    EXPECT_FALSE(mWindow->isTabMulti());
    EXPECT_FALSE(bar->isVisible()) << "one tab and several not allowed";
    mWindow->setTabMulti(true);
    EXPECT_TRUE(bar->isVisible());
    mWindow->setTabAutoHide(true);
    mWindow->setTabMulti(true);
    EXPECT_FALSE(bar->isVisible()) << "auto-hidden with one tab";
    add(QStringLiteral("b"));
    mWindow->setTabMulti(true);
    EXPECT_TRUE(bar->isVisible()) << "two tabs";
    mWindow->setTabMulti(false);
    EXPECT_TRUE(mWindow->isTabMulti()) << "two tabs are open";
}

} // namespace
} // namespace jex::test
