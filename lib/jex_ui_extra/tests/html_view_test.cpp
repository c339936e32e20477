// The HTML view as scripts use it, with Qt WebEngine on an Xvfb display of its own run: zoom
// limits, the allowed actions and the engine settings behind them, JavaScript results as
// script values, the value shown as HTML, navigation stopped by BeforeNavigate, credentials
// for a server asking Basic authentication (a server on 127.0.0.1 of the test's own), one
// Cancel of the login dialog ending the request, the page's alert as an event, a title written
// literally, and the scroll mode it keeps but ignores.

#include "loopback_http_server.h"
#include "web_actor_support.h"

#include "support/refusing_port.h"

#include <jex_ui_extra/objects/html_view_object.h>

#include <jexrt/widgets/http_auth_dialog.h>

#include <jex/types/host_locator.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineSettings>

#include <algorithm>

namespace jex::test {
namespace {

// The runtime's own application object: the view's JavaScript waits in the actor's nested
// event loop.
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ApplicationWorld);

#define VIEW "JEX::Common::UI::HtmlView"

// A form that holds the view "f.h".
class HtmlView : public WebActorTest {
protected:
    void SetUp() override {
        WebActorTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                        "  " VIEW " h { x = 0; y = 0; width = 400; height = 300;\n"
                        "    function OnDocumentComplete(e) { root.out.report(\"complete\"); }\n"
                        "    function OnNavigateError(e) { root.out.report(\"error\"); root.out.report(\"error at\", e.url); }\n"
                        "    function OnAlert(e) { root.out.report(\"alert\", e.message); }\n"
                        "    function OnBeforeNavigate(e) { var go = e.url.indexOf(\"/stop\") < 0;\n"
                        "      root.out.report(\"before\", go); return go; }\n"
                        "  } }\n")
                        .empty());
        lines.clear();
    }

    objects::ui::HtmlViewObject& view() { return dynamic_cast<objects::ui::HtmlViewObject&>(*object("f.h")); }
    QWebEngineSettings& settings() { return *view().webView()->settings(); }
    bool loaded(int count = 1) { return WebActorTest::loaded(view().webView(), count); }
};

// A start error leaves the form unshown while the view's page loads: the error is all that the
// start logs.
TEST_F(HtmlView, APageLoadedBeforeTheFormIsShownHooksItsRenderWidgetSilently) {
    expectAFailedStartToHookTheRenderWidgetSilently<objects::ui::HtmlViewObject>(
        "Form g { " VIEW " v { width = 200; height = 100; } }\n"
        "g.v.value = \"<p>start</p>\";\n"
        "g.noSuchMember();\n",
        "g.v");
}

TEST_F(HtmlView, ZoomTakesRatiosFromPointThreeToFive) {
    EXPECT_EQ(run("f.h.zoom(0.3); f.h.zoom(5); f.h.zoom(); f.h.zoom(0.29);\n"),
              std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"});
    EXPECT_DOUBLE_EQ(view().webView()->zoomFactor(), 1.0);
}

// The page scrolls itself; the display object's mode is only stored.
TEST_F(HtmlView, ScrollKeepsTheDisplayObjectsAccessor) {
    EXPECT_EQ(run("out.report(f.h.scroll); f.h.scroll = f.h.SCROLL_STATIC; out.report(f.h.scroll);\n"),
              (std::vector<std::string>{"0", "6"}));
    EXPECT_EQ(view().scroll(), objects::ui::constants::SCROLL_STATIC);
}

// Local pages start without access to remote URLs; the property never reports that bit.
TEST_F(HtmlView, AllowedActionsAreTheEngineSettings) {
    EXPECT_FALSE(settings().testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    EXPECT_EQ(run("out.report(f.h.allowAction); f.h.allowAction = f.h.ALLOW_ALL; out.report(f.h.allowAction);\n"),
              (std::vector<std::string>{"9", "9"}));
    EXPECT_TRUE(settings().testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    EXPECT_EQ(run("f.h.allowAction = f.h.ALLOW_ACCESSFROMLOCALCONTENT; out.report(f.h.allowAction);\n"),
              std::vector<std::string>{"0"});
    EXPECT_FALSE(settings().testAttribute(QWebEngineSettings::JavascriptEnabled));
    EXPECT_TRUE(settings().testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    EXPECT_EQ(run("f.h.allowAction = 8; out.report(f.h.allowAction);\n"), std::vector<std::string>{"8"});
    EXPECT_FALSE(settings().testAttribute(QWebEngineSettings::JavascriptEnabled));
    EXPECT_TRUE(settings().testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
}

TEST_F(HtmlView, JavaScriptResultsBecomeScriptValues) {
    run("f.h.value = \"<p>x</p>\";\n");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(run("var r = f.h.execJavaScript(\"1+1\"); out.report(r, r == 2);\n"
                  "out.report(f.h.execJavaScript(\"'a' + 'b'\"), f.h.execJavaScript(\"[1, 2]\") == \"\");\n"
                  "out.report(f.h.execJavaScript(\"true\"), f.h.execJavaScript(\"undefined\") == null);\n"
                  "out.report(f.h.execJavaScript(\"null\") == null, f.h.execJavaScript(\"throw 1\") == null);\n"),
              (std::vector<std::string>{"2 true", "\"ab\" true", "true true", "true true"}));
}

TEST_F(HtmlView, TheValueIsTheLoadedDocument) {
    EXPECT_EQ(run("f.h.value = \"<p id='p'>hello</p>\"; out.report(f.h.value == \"\", f.h.isBusy);\n"),
              (std::vector<std::string>{"true false"}));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(reported("\"complete\""), 1u);
    EXPECT_EQ(run("out.report(f.h.execJavaScript(\"document.getElementById('p').textContent\"));\n"),
              std::vector<std::string>{"\"hello\""});
    // The document's text arrives after the load.
    EXPECT_TRUE(eventually([&] { return run("out.report(f.h.value.indexOf(\"hello\") > 0);\n") == std::vector<std::string>{"true"}; }));
}

// A script from the network shows no local file in its view, whose text it could read: goUrl
// refuses one, there or not, with the loader's refusal, and the view stays as it was.
TEST_F(HtmlView, AScriptFromTheNetworkShowsNoLocalFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile page(folder.filePath(QStringLiteral("secret.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<title>secret</title><p>hunter2</p>");
    page.close();
    const QUrl network(QStringLiteral("http://127.0.0.1:9/app/main.jex"));
    for (const char* name : {"secret.html", "none.html"}) {
        SCOPED_TRACE(name);
        lines.clear();
        const std::string local = QUrl::fromLocalFile(folder.filePath(QLatin1String(name))).toString().toStdString();
        loginScript(context(), "try { f.h.goUrl(\"" + local + "\"); out.report(\"shown\"); } catch (e) { out.report(e.code, e.subcode); }\n",
                    lines, network);
        EXPECT_EQ(lines, std::vector<std::string>{"80 1"});
    }
    EXPECT_FALSE(view().webView()->url().isLocalFile()) << view().webView()->url().toString().toStdString();
}

// The runtime's own page for web addresses, imported by a script from the network into its
// actor, shows it no local file either: what the page loads there is judged also by the
// script that the actor started with.
TEST_F(HtmlView, TheRuntimesOwnPageShowsNoLocalFileToAScriptFromTheNetwork) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile page(folder.filePath(QStringLiteral("secret.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<title>secret</title><p>hunter2</p>");
    page.close();
    const QUrl network(QStringLiteral("http://127.0.0.1:9/app/main.jex"));
    context().setInitialLoginURL(network);
    const std::string local = QUrl::fromLocalFile(page.fileName()).toString().toStdString();
    loginScript(context(),
                "Application.setProperty(\"url\", \"" + local + "\");\nimport \"assets:/internal/rt/home/home.jex\";\n"
                "out.report(\"shown\", page.view.url);\n",
                lines, network);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SecurityControl_ExecuteNotPermitted"), std::string::npos) << lines[0];
}

TEST_F(HtmlView, BeforeNavigateReturningFalseStopsTheLoad) {
    LoopbackHttpServer server([](const HttpExchange&) {
        HttpAnswer answer;
        answer.headers = {{"Content-Type", "text/html"}};
        answer.body = "<title>served</title><p>served</p>";
        return answer;
    });
    run("f.h.goUrl(\"" + server.url(QStringLiteral("/stop")).toString().toStdString() + "\");\n");
    ASSERT_TRUE(eventually([&] { return reported("\"before\" false") == 1; }));
    // A later page that the handler lets through shows that the first never went out. The
    // later page is waited for by its title: the next load to finish may be the refused one's.
    run("f.h.goUrl(\"" + server.url(QStringLiteral("/go")).toString().toStdString() + "\");\n");
    ASSERT_TRUE(eventually([&] { return view().webView()->title() == QStringLiteral("served"); }));
    EXPECT_EQ(reported("\"before\" true"), 1u);
    // The engine may ask for the page's icon as well by now.
    ASSERT_FALSE(server.received.empty());
    EXPECT_EQ(server.received.front().target, QByteArray("/go"));
    for (const HttpExchange& asked : server.received)
        EXPECT_NE(asked.target, QByteArray("/stop"));
    EXPECT_TRUE(eventually([&] { return run("out.report(f.h.title);\n") == std::vector<std::string>{"\"served\""}; }));
    EXPECT_EQ(reported("\"error\""), 0u) << "a refused navigation is no error";
}

// After a refused navigation a page that cannot be loaded still raises NavigateError, once,
// naming the address asked.
TEST_F(HtmlView, ARefusedNavigationLeavesNavigateErrorToFailedLoads) {
    LoopbackHttpServer server;
    run("f.h.value = \"<p>shown</p>\";\n");
    ASSERT_TRUE(loaded());
    run("f.h.goUrl(\"" + server.url(QStringLiteral("/stop")).toString().toStdString() + "\");\n");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(reported("\"error\""), 0u);
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const std::string address = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/";
    run("f.h.goUrl(\"" + address + "\");\n");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(reported("\"error\""), 1u);
    EXPECT_EQ(reported("\"error at\" \"" + address + "\""), 1u);
}

TEST_F(HtmlView, AServerAskingBasicAuthenticationGetsTheDialogsCredentials) {
    LoopbackHttpServer server([](const HttpExchange& e) {
        HttpAnswer answer;
        answer.headers = {{"Content-Type", "text/html"}};
        if (e.header("Authorization") != "Basic " + QByteArray("alice:s3cret").toBase64()) {
            answer.status = 401;
            answer.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"test\"")));
        } else {
            answer.body = "<p id='w'>welcome</p>";
        }
        return answer;
    });
    QString site;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<HttpAuthDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        site = dialog->site();
        dialog->setUser(QStringLiteral("alice"));
        dialog->setPassword(QStringLiteral("s3cret"));
        dialog->accept();
    });
    answer.start(10);
    run("f.h.goUrl(\"" + server.url(QStringLiteral("/private")).toString().toStdString() + "\");\n");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(site, HostLocator(server.url()).toString().q_str());
    EXPECT_EQ(run("out.report(f.h.execJavaScript(\"document.getElementById('w').textContent\"));\n"),
              std::vector<std::string>{"\"welcome\""});
}

// A person who clicks Cancel on the login dialog ends the request: the dialog is not asked
// again, the server has been asked once, and the view shows the server's refusal, in an HTML
// view and in a web browser alike, for a Basic and a Digest challenge. The next navigation asks
// again, and takes the credentials then given.
TEST_F(HtmlView, OneCancelOnTheLoginDialogEndsTheRequest) {
    // A server of its own for each view: the views share the engine's profile, which keeps the
    // credentials a server took for its origin.
    const auto refusing = [](QByteArray challenge) {
        return [challenge](const HttpExchange& e) {
            HttpAnswer answer;
            answer.headers = {{"Content-Type", "text/html"}};
            if (e.header("Authorization") == "Basic " + QByteArray("alice:s3cret").toBase64()) {
                answer.body = "<title>welcome</title><p>welcome</p>";
                return answer;
            }
            answer.status = 401;
            answer.headers.append(qMakePair(QByteArray("WWW-Authenticate"), challenge));
            answer.body = "<title>refused</title><p>refused</p>";
            return answer;
        };
    };
    ASSERT_TRUE(run("Form g { x = 0; y = 0; width = 400; height = 300;\n"
                    "  JEX::Browser::WebBrowser b { x = 0; y = 0; width = 400; height = 300; } }\n")
                    .empty());
    int dialogs = 0;
    bool answering = false;
    QPointer<HttpAuthDialog> clicked;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<HttpAuthDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == clicked || !dialog->isVisible())
            return;
        clicked = dialog;
        ++dialogs;
        if (answering) {
            dialog->setUser(QStringLiteral("alice"));
            dialog->setPassword(QStringLiteral("s3cret"));
            dialog->accept();
            return;
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("キャンセル"))
                QTest::mouseClick(button, Qt::LeftButton);
    });
    cancel.start(20);
    for (const QByteArray& scheme : {QByteArray("Basic realm=\"test\""),
                                    QByteArray("Digest realm=\"test\", nonce=\"dcd98b7102dd2f0e\", qop=\"auth\"")}) {
        for (const char* path : {"f.h", "g.b"}) {
            SCOPED_TRACE(std::string(path) + " " + scheme.toStdString());
            LoopbackHttpServer server(refusing(scheme));
            const auto asked = [&server] {
                return std::count_if(server.received.begin(), server.received.end(),
                                     [](const HttpExchange& e) { return e.target == "/private"; });
            };
            dialogs = 0;
            answering = false;
            auto* view = dynamic_cast<objects::ui::HtmlViewObject*>(object(path));
            ASSERT_NE(view, nullptr);
            const std::string go = std::string(path) + ".goUrl(\"" +
                                   server.url(QStringLiteral("/private")).toString().toStdString() + "\");\n";
            run(go);
            ASSERT_TRUE(eventually([&] { return view->webView()->title() == QStringLiteral("refused"); }));
            EXPECT_EQ(dialogs, 1);
            EXPECT_EQ(asked(), 1);
            if (scheme.startsWith("Digest"))
                continue;
            answering = true;
            run(std::string(path) + ".value = \"<title>between</title>\";\n");
            ASSERT_TRUE(eventually([&] { return view->webView()->title() == QStringLiteral("between"); }));
            run(go);
            ASSERT_TRUE(eventually([&] { return view->webView()->title() == QStringLiteral("welcome"); }));
            EXPECT_EQ(dialogs, 2) << "asked again";
        }
    }
}

// A silent view raises Alert and shows no box, which would wait for a click.
TEST_F(HtmlView, ASilentPagesAlertIsOnlyAnEvent) {
    run("f.h.silent = true; f.h.value = \"<script>alert('hi there')</script>\";\n");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(reported("\"alert\" \"hi there\""), 1u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(HtmlView, ATitleWithQuotesAndBackslashesIsShownLiterally) {
    run("f.h.value = \"<p>t</p>\";\n");
    ASSERT_TRUE(loaded());
    run("f.h.title = \"a \\\"b\\\" \\\\ c';\";\n");
    EXPECT_TRUE(eventually([&] { return view().webView()->title() == QStringLiteral("a \"b\" \\ c';"); }));
    EXPECT_EQ(run("out.report(f.h.execJavaScript(\"document.title\"));\n"),
              std::vector<std::string>{"\"a \"b\" \\ c';\""});
}

// A page given as text reads its relative links against the script's address, as goUrl reads
// its argument: the link is asked of BeforeNavigate and loaded from the script's server, and one
// that cannot be reached raises NavigateError with its address.
TEST_F(HtmlView, ARelativeLinkOfAPageGivenAsTextIsTheScriptsNeighbour) {
    LoopbackHttpServer server([](const HttpExchange&) {
        HttpAnswer answer;
        answer.headers = {{"Content-Type", "text/html"}};
        answer.body = "<title>next</title><p>next</p>";
        return answer;
    });
    const QUrl script = server.url(QStringLiteral("/app/main.jex"));
    loginScript(context(), "f.h.value = \"<a id='l' href='next.html'>next</a>\";\n", lines, script);
    ASSERT_TRUE(loaded());
    lines.clear();
    run("f.h.execJavaScript(\"document.getElementById('l').click()\");\n");
    ASSERT_TRUE(eventually([&] { return view().webView()->title() == QStringLiteral("next"); }));
    EXPECT_EQ(reported("\"before\" true"), 1u);
    // The engine may ask the page's origin for its icon as well.
    EXPECT_TRUE(std::any_of(server.received.begin(), server.received.end(),
                            [](const HttpExchange& asked) { return asked.target == "/app/next.html"; }));
    EXPECT_EQ(reported("\"error\""), 0u);

    // From a script whose server has gone, the same link cannot be reached.
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const QString gone = QStringLiteral("http://127.0.0.1:%1/app/").arg(refusing.port());
    loginScript(context(), "f.h.value = \"<a id='l' href='next.html'>next</a>\";\n", lines,
                QUrl(gone + QStringLiteral("main.jex")));
    ASSERT_TRUE(loaded());
    lines.clear();
    run("f.h.execJavaScript(\"document.getElementById('l').click()\");\n");
    ASSERT_TRUE(eventually([&] { return reported("\"error\"") > 0; }));
    EXPECT_EQ(reported("\"before\" true"), 1u);
    EXPECT_EQ(reported("\"error at\" \"" + (gone + QStringLiteral("next.html")).toStdString() + "\""), 1u);
}

// A link to a new window goes in the view itself, as a link to the same window does: it is asked
// of BeforeNavigate, and a refused one leaves the page shown and fetches nothing.
TEST_F(HtmlView, ALinkToANewWindowIsAskedOfBeforeNavigateAndShownInTheView) {
    LoopbackHttpServer server([](const HttpExchange&) {
        HttpAnswer answer;
        answer.headers = {{"Content-Type", "text/html"}};
        answer.body = "<title>opened</title><p>opened</p>";
        return answer;
    });
    const std::string go = server.url(QStringLiteral("/go")).toString().toStdString();
    const std::string stop = server.url(QStringLiteral("/stop")).toString().toStdString();
    run("f.h.value = \"<title>links</title><a id='s' href='" + stop + "' target='_blank'>s</a>"
        "<a id='g' href='" + go + "' target='_blank'>g</a>\";\n");
    ASSERT_TRUE(loaded());
    lines.clear();
    run("f.h.execJavaScript(\"document.getElementById('s').click()\");\n");
    ASSERT_TRUE(eventually([&] { return reported("\"before\" false") == 1; }));
    EXPECT_EQ(view().webView()->title(), QStringLiteral("links"));
    run("f.h.execJavaScript(\"document.getElementById('g').click()\");\n");
    ASSERT_TRUE(eventually([&] { return view().webView()->title() == QStringLiteral("opened"); }));
    EXPECT_EQ(reported("\"before\" true"), 1u);
    for (const HttpExchange& asked : server.received)
        EXPECT_NE(asked.target, QByteArray("/stop"));
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<objects::ui::QJEXWebPopup*>(top), nullptr) << "a window opened";
}

// The page the script gives as its value is no address the page asks for: it is shown without
// BeforeNavigate, whose handler would refuse it here.
TEST_F(HtmlView, TheValueIsShownWithoutBeforeNavigate) {
    ASSERT_TRUE(run("f.h.value = \"<title>given</title><p>/stop</p>\";\n").empty());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(view().webView()->title(), QStringLiteral("given"));
    EXPECT_EQ(lines, std::vector<std::string>{"\"complete\""});
}

TEST_F(HtmlView, AFailedLoadRaisesNavigateError) {
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    run("f.h.goUrl(\"http://127.0.0.1:" + std::to_string(refusing.port()) + "/\");\n");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(reported("\"error\""), 1u);
    EXPECT_EQ(reported("\"complete\""), 0u);
}

// The page is drawn in the view: the view's picture (its engine surface read back) is red at
// its middle and corners, at the view's size.
TEST_F(HtmlView, ThePageIsDrawnInTheView) {
    run("f.h.value = \"<body style='margin:0;background:#ff0000'></body>\";\n");
    ASSERT_TRUE(loaded());
    QWidget* shown = view().widget();
    QWebEngineView* web = view().webView();
    const auto redAt = [web](const QPoint& at) {
        const QImage shot = web->grab(QRect(at, QSize(1, 1))).toImage();
        return shot.pixelColor(0, 0) == QColor(255, 0, 0);
    };
    const bool red = eventually([&] { return redAt(QPoint(200, 150)); });
    ASSERT_TRUE(red);
    EXPECT_TRUE(redAt(QPoint(2, 2)));
    EXPECT_TRUE(redAt(QPoint(397, 297)));
    EXPECT_EQ(shown->size(), QSize(400, 300));
}

TEST(HtmlViewOnScreen, RunsOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the view's tests";
    runOnXvfb(QStringLiteral("HtmlView.*"), 19, webEngineVariables());
}

} // namespace
} // namespace jex::test
