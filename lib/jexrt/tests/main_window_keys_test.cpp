// The IDE window's keys as a person presses them: F5, Ctrl+F5, Ctrl+S, F8 and F1 tell the
// IDE's core "debugStart", "debugFile", "save", "toggleMaximizeEditor" and "showHelp"; while a
// debuggee is paused F5 and Ctrl+F5 let it go on instead; a window that is not the IDE's has
// none of these keys.

#include "actor_support.h"
#include "context_support.h"
#include "debug_peer_support.h"
#include "ide_core_probe.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_client.h>
#include <jexrt/widgets/debug_pane.h>
#include <jexrt/widgets/main_window.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QtTest/QTest>

#include <algorithm>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const Press kIdeKeys[] = {{Qt::Key_F5, Qt::NoModifier},
                          {Qt::Key_F5, Qt::ControlModifier},
                          {Qt::Key_S, Qt::ControlModifier},
                          {Qt::Key_F8, Qt::NoModifier},
                          {Qt::Key_F1, Qt::NoModifier}};

// A window with a field that has the keyboard focus, as when the user types in a document.
QLineEdit* focusedField(MainWindow& window) {
    auto* field = new QLineEdit;
    window.addTab(field, QStringLiteral("field"), QIcon(), -1);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    return pumpUntil([field] { return QApplication::focusWidget() == field; }) ? field : nullptr;
}

// What the core heard of the keys' commands; the window tells it of tabs and stops too.
QStringList keyCommands(QStringList heard) {
    static const QStringList commands{"debugStart", "debugFile", "save", "toggleMaximizeEditor", "showHelp"};
    heard.erase(std::remove_if(heard.begin(), heard.end(), [](const QString& c) { return !commands.contains(c); }),
                heard.end());
    return heard;
}

void pressAll(QWidget* target) {
    for (const Press& press : kIdeKeys)
        QTest::keyClick(target, press.key, press.modifiers);
}

// Last in the program: a stopped core ends the application's event loops.
TEST(MainWindowKeys, TheIdesKeysTellTheCoreOrLetAPausedDebuggeeGoOn) {
    IdeCoreProbe core({u"helpText"});
    ASSERT_TRUE(core.start());

    // A window that is not the IDE's has none of the keys.
    std::unique_ptr<MainWindow> plain(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    QLineEdit* plainField = focusedField(*plain);
    ASSERT_NE(plainField, nullptr);
    pressAll(plainField);
    plain.reset();

    QPointer<MainWindow> window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
    window->switchToIdeMode();
    QLineEdit* field = focusedField(*window);
    ASSERT_NE(field, nullptr);
    pressAll(field);
    EXPECT_TRUE(pumpUntil([&core] { return keyCommands(core.messages).size() >= 5; }));
    EXPECT_EQ(keyCommands(core.received(0)).join(' ').toStdString(), "debugStart debugFile save toggleMaximizeEditor showHelp")
        << "a plain field is no document: help has no text";

    // Paused, F5 and Ctrl+F5 resume the debuggee and tell the core nothing.
    FakeReceiver receiver;
    ASSERT_TRUE(window->debugConnect(receiver.url()));
    receiver.next(); // "enable"
    receiver.send("actorPaused");
    ASSERT_TRUE(pumpUntil([&window] { return window->debugPane()->isPaused(); }));
    core.messages.clear();
    QTest::keyClick(field, Qt::Key_F5);
    EXPECT_EQ(methodOf(receiver.next()), QStringLiteral("pauseOrResume"));
    QTest::keyClick(field, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(methodOf(receiver.next()), QStringLiteral("pauseOrResume"));
    QTest::keyClick(field, Qt::Key_F8);
    EXPECT_TRUE(pumpUntil([&core] { return !keyCommands(core.messages).isEmpty(); }));
    EXPECT_EQ(keyCommands(core.received(0)).join(' ').toStdString(), "toggleMaximizeEditor") << "F8 alone reached the core";

    window->debugDisconnect();
    pumpUntil([] { return !ContextWorld::app().debugClient().isConnected(); });
    delete window.data();
    core.stop();
}

} // namespace
} // namespace jex::test
