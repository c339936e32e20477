// A web page behind -proxy, as a person sees it: the launcher runs a script whose HTML view
// loads a red page from a server that only the proxy reaches (a name the proxy takes to this
// machine), on a virtual X display. Behind an HTTP proxy the view shows the page, which the
// proxy carried; behind an https:// proxy whose self-signed certificate the settings do not
// forgive, the log names the proxy and the page is neither shown nor sent around it.

#include "hostile_proxy.h"
#include "screen_run.h"
#include "tls_support.h"

#include "support/python_http_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRect>

namespace {

class WebProxyPage : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(QDir(world.path(QString())).mkpath(QStringLiteral("site")));
        ASSERT_FALSE(world.writeFile(QStringLiteral("site/page.html"),
                                     "<body style='margin:0;background:#ff0000'></body>")
                         .isEmpty());
        mOrigin = std::make_unique<jex::test::PythonHttpServer>(world.path(QStringLiteral("site")));
        ASSERT_NE(mOrigin->port(), 0);
        // A blue form with the green mark at its corner and the view at (20, 20).
        mScript = world.writeFile(
            QStringLiteral("page.jex"),
            QStringLiteral("var frame = root.getFrameWindow(); frame.width = 400; frame.height = 300;\n"
                           "Form form1 { x = 0; y = 0; width = 400; height = 300; bgColor = 0xFF0000FF;\n"
                           "  Label mark { x = 0; y = 0; width = 10; height = 10; bgColor = 0xFF00FF00; }\n"
                           "  JEX::Common::UI::HtmlView view { x = 20; y = 20; width = 300; height = 200; }\n"
                           "}\n"
                           "form1.view.goUrl(\"http://origin.invalid:%1/page.html\");\n")
                .arg(mOrigin->port())
                .toUtf8());
        ASSERT_FALSE(mScript.isEmpty());
    }

    ScreenRun show(const QString& proxy, const QString& words = QString()) {
        QStringList arguments{QStringLiteral(NORVANE_EXECUTABLE), mScript, out.path(), proxy};
        if (!words.isEmpty())
            arguments << words;
        return ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/web_proxy_page.sh"), arguments);
    }
    QString forwarded() const { return QStringLiteral("FORWARD origin.invalid %1").arg(mOrigin->port()); }

private:
    std::unique_ptr<jex::test::PythonHttpServer> mOrigin;
    QString mScript;
};

TEST_F(WebProxyPage, ThePageOnlyTheProxyReachesShowsInTheView) {
    jex::test::HostileProxy proxy;
    ASSERT_TRUE(proxy.start("connect", "relay"));
    const ScreenRun run = show(QStringLiteral("http://") + proxy.name());
    ASSERT_TRUE(run.finished) << "still running";
    const QRect mark = run.box(QStringLiteral("green"));
    const QRect red = run.box(QStringLiteral("red"));
    ASSERT_FALSE(red.isEmpty()) << run.context;
    // The page fills the view, and only the view.
    EXPECT_EQ(red, QRect(mark.topLeft() + QPoint(20, 20), QSize(300, 200))) << run.context;
    EXPECT_TRUE(proxy.asked().contains(forwarded())) << proxy.asked().join(QLatin1Char(',')).toStdString();
}

TEST_F(WebProxyPage, AnHttpsProxyWhoseCertificateIsRefusedIsNamedAndNothingGoesAroundIt) {
    QTemporaryDir files;
    const jex::test::TlsIdentity identity = jex::test::makeIdentity({"proxy", "IP:127.0.0.1"});
    ASSERT_TRUE(identity.writePem(files.filePath(QStringLiteral("proxy.pem"))));
    QFile key(files.filePath(QStringLiteral("proxy.key")));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write(identity.qtKey().toPem());
    key.close();
    jex::test::HostileProxy proxy;
    proxy.useTls(files.filePath(QStringLiteral("proxy.pem")), files.filePath(QStringLiteral("proxy.key")));
    ASSERT_TRUE(proxy.start("connect", "relay"));
    const ScreenRun run = show(QStringLiteral("https://") + proxy.name(),
                               QStringLiteral("SSL handshake failed with the HTTPS proxy %1: The certificate is "
                                              "self-signed, and untrusted: the connections of web pages through it "
                                              "are refused")
                                   .arg(proxy.name()));
    ASSERT_TRUE(run.finished) << "still running";
    EXPECT_EQ(run.seen.value(QStringLiteral("said")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("red")), QStringLiteral("none")) << run.context;
    EXPECT_TRUE(proxy.asked().isEmpty()) << proxy.asked().join(QLatin1Char(',')).toStdString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
