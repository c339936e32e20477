// A listening application of an installed runtime whose handler lets an error out, as a person
// sees it on a virtual X display: the error's box comes up at once, with no click in the
// application, over a log that already holds the error; while the box is open the application
// takes no event (its sender hears that nobody received it), and closing the box ends the run
// failed.

#include "installed_runtime.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <functional>

namespace jex::test {
namespace {

// What a program answered, without its line's end; empty when it failed.
QString answer(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Asks again every tenth of a second until `done` holds, `limitMs` at most (the X server's
// windows and pixels tell nobody when they change).
bool askUntil(const std::function<bool()>& done, int limitMs) {
    QEventLoop loop;
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if (done())
        return true;
    again.start(100);
    loop.exec();
    return done();
}

const char* const kListener = R"(
namespace T {
    class Shop extends JEX::Option::Windows::EventListener {
        function OnPing(e) { print("got ", e.param); }
        function OnBoom(e) { throw new Exception("Shop", 1, 2, "boom " + e.param); }
    }
}
T::Shop shop;
shop.start("Shop", "Screen");
print("ready");
)";

TEST(EventLinkErrorBoxScreen, TheBoxComesAtOnceAndTheApplicationTakesNoEventUntilItEnds) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            << tool << " is missing: scripts/setup installs it";
    const InstalledRuntime& runtime = InstalledRuntime::shared();
    if (runtime.failure().startsWith(QStringLiteral("an installation for all users")))
        GTEST_SKIP() << runtime.failure().toStdString();
    ASSERT_TRUE(runtime.failure().isEmpty()) << runtime.failure().toStdString();
    XvfbDisplay display;
    ASSERT_TRUE(display.start(QStringLiteral("1024x768x24")));
    const QProcessEnvironment screen = display.environment(runtime.environment());

    Application listener(runtime.script(QStringLiteral("shop.jex"), QString::fromUtf8(kListener)), screen);
    ASSERT_TRUE(awaitPrinted(listener, QStringLiteral("ready")))
        << listener.log().toStdString();
    const auto post = [&](const char* event) {
        Application sender(runtime.script(
            QStringLiteral("sender.jex"),
            QStringLiteral("print(EventSender.postExternalEvent(\"Shop\", \"Screen\", \"%1\", \"x\"));\n_quit();\n")
                .arg(QString::fromLatin1(event))));
        awaitEnd(sender);
        return sender.printed().join(QLatin1Char(' ')) + QStringLiteral(" ") + QString::number(sender.exitCode());
    };
    EXPECT_EQ(post("Boom"), QStringLiteral("true 0"));

    // The box: the application's one window, shown with nobody touching it.
    const QString pid = QString::number(listener.process().processId());
    QString box;
    askUntil(
        [&] {
            box = answer(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--pid"), pid},
                         screen)
                      .section(QLatin1Char('\n'), 0, 0);
            return !box.isEmpty();
        },
        30000);
    ASSERT_FALSE(box.isEmpty()) << listener.log().toStdString();
    EXPECT_TRUE(listener.log().contains(QStringLiteral("unhandled exception[")) &&
                listener.log().contains(QStringLiteral("Shop-1:2 boom x\nroot.shop.OnBoom() - file://")))
        << "logged before the box is closed: " << listener.log().toStdString();
    const QString info = answer(QStringLiteral("xwininfo"), {QStringLiteral("-id"), box}, screen);
    const auto field = [&](const char* name) {
        const QRegularExpression line(QStringLiteral("%1:\\s+(-?\\d+)").arg(QString::fromLatin1(name)));
        return line.match(info).captured(1).toInt();
    };
    const QRect geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                         field("Height"));
    // A message box of a line of text and a button, on the screen.
    EXPECT_GE(geometry.width(), 150) << info.toStdString();
    EXPECT_GE(geometry.height(), 60) << info.toStdString();
    EXPECT_LE(geometry.width(), 800) << info.toStdString();
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(geometry)) << info.toStdString();
    // Its text is drawn: dark pixels inside it.
    const QString dump = runtime.path(QStringLiteral("box.xwd"));
    const QString probe = QStringLiteral("dark %1 %2 %3 %4")
                              .arg(geometry.left())
                              .arg(geometry.top())
                              .arg(geometry.right())
                              .arg(geometry.bottom());
    int dark = 0;
    askUntil(
        [&] {
            answer(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SCREEN_FOLDER "/screen_dump.py"), dump}, screen);
            QProcess reading;
            reading.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SCREEN_FOLDER "/xwd_probe.py"), dump});
            reading.write(probe.toUtf8() + '\n');
            reading.closeWriteChannel();
            reading.waitForFinished(30000);
            dark = reading.readAllStandardOutput().trimmed().toInt();
            return dark > 50;
        },
        10000);
    EXPECT_GT(dark, 50) << "its text is drawn";

    // While the box is open the application's script has stopped: nobody takes the event.
    EXPECT_EQ(post("Ping"), QStringLiteral("false 0"));
    EXPECT_TRUE(listener.running());
    EXPECT_FALSE(listener.hasPrinted(QStringLiteral("got x")));

    // Closed as a person closes it, the box ends the run failed.
    answer(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SCREEN_FOLDER "/close_window.py"), box}, screen);
    EXPECT_EQ(awaitEnd(listener, 30000), 1) << listener.log().toStdString();
}

} // namespace
} // namespace jex::test
