#pragma once

// Tests of what a person sees: an Xvfb server of the test program's own, with the widget
// application made on it, and screen grabs of its areas.

#include "support/ibus_daemon.h"
#include "support/xcb_leak_stacks.h"
#include "support/xvfb_display.h"
#include "support/xvfb_rerun.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QtWidgets/qtestsupport_widgets.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace jex::test {

// An X server of the test's own, made the process's display with the xcb platform and the
// display's lack of a session bus, so that an application made afterwards draws there. False
// without Xvfb.
class XvfbServer {
public:
    // With the window manager given running there (none when empty).
    bool start(const QString& screen = QStringLiteral("800x600x24"), const QString& windowManager = QString()) {
        if (!mDisplay.start(screen) || (!windowManager.isEmpty() && !mDisplay.startWindowManager(windowManager)))
            return false;
        ::setenv("DISPLAY", mDisplay.name().toLocal8Bit().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", XvfbDisplay::kNoSessionBus, 1);
        return true;
    }
    void stop() { mDisplay.stop(); }

    const QString& display() const { return mDisplay.name(); }

private:
    XvfbDisplay mDisplay;
};

// The variable that names the window manager (openbox) of the X server of an XvfbApp; none runs
// there without it.
inline constexpr const char* kWindowManagerVariable = "JEX_TEST_WINDOW_MANAGER";

// The widget application on an X server of the test's own, with a screen of the given size, and
// with an input method of its own (ibus) where the test asks for one, and the window manager
// that kWindowManagerVariable names. Without Xvfb the tests are skipped, and so are those of the
// input method without ibus.
class XvfbApp : public ::testing::Environment {
public:
    enum class InputMethod { None, Ibus };
    explicit XvfbApp(QString screen = QStringLiteral("800x600x24"), InputMethod inputMethod = InputMethod::None)
        : mScreen(std::move(screen)), mInputMethod(inputMethod) {}
    void SetUp() override {
        sAvailable = mServer.start(mScreen, qEnvironmentVariable(kWindowManagerVariable));
        // The application takes its input method as it starts.
        if (sAvailable && mInputMethod == InputMethod::Ibus && mIbus.start(mServer.display())) {
            ::setenv("XDG_CONFIG_HOME", mIbus.configHome().toLocal8Bit().constData(), 1);
            ::setenv("QT_IM_MODULE", "ibus", 1);
            sInputMethodAvailable = true;
        }
        static int argc = 1;
        static char name[] = "jexrt_screen_test";
        static char* argv[] = {name, nullptr};
        mApp = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        mApp.reset();
        mIbus.stop();
        mServer.stop();
    }
    static bool available() { return sAvailable; }
    // Whether the application composes through ibus.
    static bool inputMethodAvailable() { return sInputMethodAvailable; }
    // The input method's daemon; running when inputMethodAvailable.
    IbusDaemon& inputMethod() { return mIbus; }

private:
    QString mScreen;
    InputMethod mInputMethod;
    XvfbServer mServer;
    IbusDaemon mIbus;
    std::unique_ptr<QApplication> mApp;
    static inline bool sAvailable = false;
    static inline bool sInputMethodAvailable = false;
};

// Runs this program's tests matching `filter` again, on an X server where the window manager
// `program` runs; a failure there fails the calling test. Skipped where it is not installed.
inline void rerunUnderWindowManager(const QString& program, const QString& filter, int expectedPassed) {
    const QString missing = XvfbDisplay::windowManagerMissing(program);
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    if (qEnvironmentVariableIsSet(kWindowManagerVariable))
        GTEST_SKIP() << "this run is the one under the window manager";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kWindowManagerVariable), program);
    rerunThisProgram(environment, filter, expectedPassed);
}

// Shows the window at the geometry on the test's X server; true once the server exposes it
// (within Qt's five seconds).
inline bool shownAt(QWidget& window, const QRect& geometry) {
    window.setGeometry(geometry);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Shows the widget at the top left of the test's X server and makes its window the active one;
// true once the server has exposed and activated it (within Qt's five seconds each).
inline bool shownActive(QWidget& widget) {
    widget.move(0, 0);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return false;
    widget.window()->activateWindow();
    return QTest::qWaitForWindowActive(widget.window());
}

// The screen's pixels of an area, as the X server holds them.
inline QImage screenArea(const QRect& area) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Waits until the screen shows what the widget paints at its place (fifteen seconds at most:
// on a loaded machine the X server takes its time); the screen's pixels of the widget then.
inline QImage shownAsPainted(QWidget& widget) {
    const QDeadlineTimer deadline(15000);
    QImage shown;
    QImage painted;
    // A widget not shown yet, or not laid out (it paints nothing), is waited for too.
    const auto matches = [&] { return !painted.isNull() && shown == painted; };
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!widget.isVisible())
            continue;
        painted = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown = screenArea(QRect(widget.mapToGlobal(QPoint(0, 0)), painted.size()));
    } while (!matches() && !deadline.hasExpired());
    return matches() ? shown : QImage();
}

} // namespace jex::test
