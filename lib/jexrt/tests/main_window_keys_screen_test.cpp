// The IDE window's keys pressed on a real keyboard of an X server of the test's own (xdotool's
// key presses): the window turns F5, Ctrl+F5, Ctrl+S, F8 and F1 into the IDE core's commands,
// and the field that has the focus types none of them.

#include "actor_support.h"
#include "context_support.h"
#include "ide_core_probe.h"
#include "xvfb_app_support.h"
#include "xdotool.h"

#include <jexrt/widgets/main_window.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// Last in the program: a stopped core ends the application's event loops.
TEST(MainWindowKeysOnScreen, KeysPressedOnTheKeyboardBecomeTheCoresCommands) {
    if (!XvfbApp::available())
        GTEST_SKIP() << "no Xvfb";
    if (!hasXdotool())
        GTEST_SKIP() << "no xdotool";
    IdeCoreProbe core({u"helpText"});
    ASSERT_TRUE(core.start());
    QPointer<MainWindow> window = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide);
    window->switchToIdeMode();
    auto* field = new QLineEdit;
    window->addTab(field, QStringLiteral("field"), QIcon(), -1);
    window->setGeometry(20, 20, 640, 480);
    window->show();
    ASSERT_FALSE(shownAsPainted(*window).isNull());
    ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId())}));
    ASSERT_TRUE(pumpUntil([window] { return window->isActiveWindow(); }));
    field->setFocus();
    ASSERT_TRUE(pumpUntil([field] { return field->hasFocus(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("F5"),
                         QStringLiteral("ctrl+F5"), QStringLiteral("ctrl+s"), QStringLiteral("F8"), QStringLiteral("F1")}));
    QStringList commands = core.received(5);
    commands.removeAll(QStringLiteral("currentContextChanged"));
    EXPECT_EQ(commands, (QStringList{"debugStart", "debugFile", "save", "toggleMaximizeEditor", "showHelp"}));
    EXPECT_EQ(field->text(), QString()) << "the keys were the window's, not typed";
    delete window.data();
    core.stop();
}

} // namespace
} // namespace jex::test
