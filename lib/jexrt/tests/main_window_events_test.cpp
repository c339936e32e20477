// What the actors in a main window's tabs learn of the window: its state changes, activation,
// resizes and chosen menu-bar items, one message per actor; the ratio kept while resizing;
// the files dropped onto the window.

#include "actor_support.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/norvane_v_widget.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <memory>
#include <vector>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// A window with two application tabs, a tab whose holder has no actor yet and a plain page:
// what each of the two actors was told.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        mWindow = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal);
        for (int i = 0; i < 2; ++i) {
            mJournals.push_back(std::make_shared<Journal>());
            auto probe = std::make_shared<ProbeActor>(AppContext::mainLooper(), mJournals.back());
            probe->inspect = [this, i](Parcel& parcel) {
                Seen seen{i, parcel.header(), 0, {}};
                if (parcel.header() == Actor::PH_RT_WindowStateChanged)
                    seen.state = static_cast<int>(parcel.read<WindowState>());
                else if (parcel.header() == Actor::PH_RT_MenuSelected)
                    seen.text = parcel.read<string_t>().q_str();
                this->seen.push_back(seen);
            };
            ContextWorld::app().actorManager().startActor(probe);
            mWindow->addTab(QStringLiteral("app"), QIcon())->setActorAddress(probe->address());
            mProbes.push_back(probe);
        }
        mWindow->addTab(QStringLiteral("no actor yet"), QIcon());
        mWindow->addTab(new QWidget, QStringLiteral("plain"), QIcon(), -1);
        pumpUntil([this] { return started(); });
        seen.clear();
    }
    void TearDown() override {
        delete mWindow.data();
        for (const auto& probe : mProbes)
            probe->stop();
        pumpUntil([this] {
            for (const auto& journal : mJournals) {
                if (journal->count("finishing") == 0)
                    return false;
            }
            return true;
        });
    }

    bool started() const {
        for (const auto& probe : mProbes) {
            if (probe->state() != ActorState::Running)
                return false;
        }
        return true;
    }

    struct Seen {
        int actor;
        std::uint32_t header;
        int state;
        QString text;
    };
    // Every message of the header that both actors have been told so far, in order.
    std::vector<Seen> told(std::size_t count) {
        pumpUntil([this, count] { return seen.size() >= count; });
        QCoreApplication::processEvents();
        return seen;
    }

    QPointer<MainWindow> mWindow;
    std::vector<std::shared_ptr<Journal>> mJournals;
    std::vector<std::shared_ptr<ProbeActor>> mProbes;
    std::vector<Seen> seen;
};

TEST_F(WindowEvents, EachStateChangeTellsEveryApplicationOnce) {
    struct Case {
        Qt::WindowStates states;
        int expected;
    };
    const Case cases[] = {
        {Qt::WindowMinimized, 1},
        {Qt::WindowMaximized, 2},
        {Qt::WindowFullScreen, 32},
        {Qt::WindowNoState, 3},
        {Qt::WindowMinimized | Qt::WindowMaximized, 3},
    };
    for (const Case& c : cases) {
        seen.clear();
        mWindow->setWindowState(c.states);
        const std::vector<Seen> messages = told(2);
        ASSERT_EQ(messages.size(), 2u) << c.expected;
        for (int actor = 0; actor < 2; ++actor) {
            EXPECT_EQ(messages[actor].actor, actor);
            EXPECT_EQ(messages[actor].header, 0xffff0010u);
            EXPECT_EQ(messages[actor].state, c.expected);
        }
    }
}

TEST_F(WindowEvents, ActivationResizesAndMenuItemsAreTold) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(mWindow, &activate);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(mWindow, &deactivate);
    QResizeEvent resize(QSize(500, 400), QSize(400, 300));
    QCoreApplication::sendEvent(mWindow, &resize);
    QAction* item = mWindow->menuBar()->addAction(QStringLiteral("File"));
    item->setData(QStringLiteral("menu.file"));
    mWindow->setCurrentTab(mProbes[0]->address());
    item->trigger();

    const std::vector<Seen> messages = told(8);
    // Each actor's messages in the order it was told them.
    for (int actor = 0; actor < 2; ++actor) {
        QStringList heard;
        for (const Seen& m : messages) {
            if (m.actor == actor)
                heard << QString::number(m.header, 16) + QLatin1Char(' ') + (m.text.isEmpty() ? QString::number(m.state) : m.text);
        }
        EXPECT_EQ(heard, (QStringList{QStringLiteral("ffff0010 8"), QStringLiteral("ffff0010 16"),
                                      QStringLiteral("ffff0010 64"), QStringLiteral("ffff0014 menu.file")}))
            << "actor " << actor << ", also the one whose tab is not current";
    }
    EXPECT_EQ(ContextWorld::app().windowManager().lastActiveMainWindow(), mWindow.data());
}

TEST(KeepRatio, FitsOneSideToTheOtherByTheCurrentRatio) {
    struct Case {
        const char* what;
        QSize current;
        QSize proposed;
        QSize fitted;
    };
    const Case cases[] = {
        {"right edge wider: taller alike", {800, 600}, {1000, 600}, {1000, 750}},
        {"bottom edge lower: wider alike", {800, 600}, {800, 900}, {1200, 900}},
        {"corner, flatter than the ratio: height follows", {800, 600}, {1000, 650}, {1000, 750}},
        {"corner, taller than the ratio: width follows", {800, 600}, {850, 900}, {1200, 900}},
        {"one pixel wider, rounded", {640, 480}, {641, 480}, {641, 481}},
        {"unchanged", {800, 600}, {800, 600}, {800, 600}},
        {"no current height: as proposed", {800, 0}, {900, 700}, {900, 700}},
        {"no proposed height: as proposed", {800, 600}, {900, 0}, {900, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::keepRatio(c.current, c.proposed), c.fitted) << c.what;
}

// A size the user drags, as the window system reports it.
void userResize(MainWindow& window, QSize size) {
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
        window.windowHandle(), QRect(window.windowHandle()->geometry().topLeft(), size));
    QCoreApplication::processEvents();
}

TEST(KeepRatioWindow, TheUsersResizeIsCorrectedOnlyWhileTheRatioIsKept) {
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    window->addTab(QString(), QIcon()); // a window without tabs is not kept
    window->resize(400, 300);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    userResize(*window, QSize(600, 300));
    EXPECT_EQ(window->size(), QSize(600, 300)) << "not kept";
    window->setKeepAspectRatio(true);
    userResize(*window, QSize(800, 300));
    EXPECT_EQ(window->size(), QSize(800, 400)) << "the ratio of 600 x 300";
    userResize(*window, QSize(800, 400));
    EXPECT_EQ(window->size(), QSize(800, 400)) << "the correction is taken as it is";
    window->resize(300, 300);
    userResize(*window, QSize(300, 400));
    EXPECT_EQ(window->size(), QSize(400, 400)) << "a program's size gives the new ratio";
}

// A drop of URLs onto the window, as the window system delivers it.
void drop(MainWindow& window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

TEST(WindowDrops, PreviousGenerationFilesOpenTheirTabsAndOtherFilesNothing) {
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    QMimeData text;
    text.setText(QStringLiteral("no URLs"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_FALSE(enter.isAccepted()) << "a drag without URLs";

    drop(*window, {QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/project.qdp"))});
    EXPECT_EQ(window->tabCount(), 0) << "outside the IDE";
    drop(*window, {QUrl::fromLocalFile(QStringLiteral("/tmp/old.JEX50")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/older.jexkqv"))});
    ASSERT_EQ(window->tabCount(), 2);
    auto* tabs = window->findChild<QTabWidget*>();
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(qobject_cast<NorvaneVWidget*>(tabs->widget(i)), nullptr) << i;
        EXPECT_EQ(tabs->tabText(i), QStringLiteral("Norvane V"));
    }
    EXPECT_EQ(qobject_cast<NorvaneVWidget*>(tabs->widget(0))->url().fileName(), QStringLiteral("old.JEX50"));
}

} // namespace
} // namespace jex::test
