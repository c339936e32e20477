// On an X server of the test's own: a Dialog's title is the name its window carries on the display
// (what a window manager writes in the title bar and a task bar lists), from its declaration on
// and after a script changes it, while the window shows its Form where the script put it.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

constexpr QRgb kGreen = qRgb(0, 255, 0);
const QRect kFrame(40, 30, 200, 120);

// The window's name on the display as another client reads it (xprop): the UTF-8 name that
// window managers show; an empty text when xprop failed.
QString displayedName(WId window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("-notype"),
                                          QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0)
        return QString();
    // _NET_WM_NAME = "Settings"
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const QString prefix = QStringLiteral("_NET_WM_NAME = \"");
    if (!line.startsWith(prefix) || !line.endsWith(QLatin1Char('"')))
        return QString();
    return line.mid(prefix.size(), line.size() - prefix.size() - 1);
}

class DialogTitleOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            GTEST_SKIP() << "no xprop";
        ASSERT_EQ(run("Dialog d { x = 40; y = 30; title = \"Settings\";\n"
                      "  Form f { width = 200; height = 120; bgColor = 0xFF00FF00; } }\n"),
                  std::vector<std::string>{});
        window = widget("d");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // Waits until the display names the window so (the name travels to the server with the
    // application's next requests); the name it has then.
    QString nameOnceItIs(const QString& expected) {
        QString seen;
        pumpUntil([&] {
            seen = displayedName(window->winId());
            return seen == expected;
        });
        return seen;
    }

    // The screen's pixels of the dialog's frame, once the screen shows what the dialog paints.
    QImage shownFrame() {
        EXPECT_FALSE(shownAsPainted(*window).isNull()) << "the screen never showed the dialog";
        return screenArea(kFrame);
    }

    // The Form's green, all over the dialog's frame.
    static QImage green() {
        QImage filled(kFrame.size(), QImage::Format_RGB32);
        filled.fill(kGreen);
        return filled;
    }

    QWidget* window = nullptr;
};

TEST_F(DialogTitleOnScreen, TheDisplayNamesTheWindowByItsTitle) {
    EXPECT_EQ(nameOnceItIs(QStringLiteral("Settings")).toStdString(), "Settings");
    // The window is where the script put it, its Form's size, and shows the Form.
    EXPECT_EQ(window->geometry(), kFrame);
    EXPECT_EQ(shownFrame(), green());
}

TEST_F(DialogTitleOnScreen, AChangedTitleRenamesTheWindowAndLeavesItsPicture) {
    nameOnceItIs(QStringLiteral("Settings"));
    const QImage before = shownFrame();
    ASSERT_EQ(run("d.title = \"R\u00e9glages\";\n"), std::vector<std::string>{});
    EXPECT_EQ(nameOnceItIs(QString::fromUtf8("R\u00e9glages")).toStdString(), "R\u00e9glages");
    EXPECT_EQ(window->geometry(), kFrame);
    EXPECT_EQ(before, green());
    EXPECT_EQ(shownFrame(), before) << "the title is the window's name, not drawn in it";
}

} // namespace
} // namespace jex::test
