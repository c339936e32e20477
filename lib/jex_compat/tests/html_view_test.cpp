// The previous generation's HtmlView as its scripts use it, with Qt WebEngine on an Xvfb
// display of the program's second run: the allowed actions and the engine settings behind
// them, the zoom range, the scroll bar argument, navigation refused by BeforeNavigate,
// credentials for a server asking Basic authentication (Python's http.server on 127.0.0.1),
// the title handed to the page, the value, and the page as the view draws it.

#include "loopback_http_server.h"
#include "loopback_server.h"
#include "web_actor_support.h"

#include "support/refusing_port.h"

#include <jex_compat/objects/html_view_object.h>

#include <jexrt/widgets/http_auth_dialog.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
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

#define VIEW "JEX::Compatible::V51::Extension5::HtmlView"

// A form that holds the view "f.h", whose handlers report what they hear.
class CompatHtmlView : public WebActorTest {
protected:
    CompatHtmlView() : WebActorTest({string_t(u"jex_ui_spread"), string_t(u"jex_compat")}) {}

    void SetUp() override {
        WebActorTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(run("namespace JEX::Compatible::V51::System { mixin class GenericEventHookDropped { } }\n"
                      "import \"plugin://jex_compat/Standard/Prepare\";\n"
                      "import \"plugin://jex_compat/Extension5/Prepare\";\n"
                      "JEX::Common::UI::Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  " VIEW " h { x = 0; y = 0; width = 400; height = 300;\n"
                      "    function OnDocumentComplete(e) { root.out.report(\"complete\", e.reason); }\n"
                      "    function OnNavigateError(e) { root.out.report(\"error\", e.reason); }\n"
                      "    function OnAlert(e) { root.out.report(\"alert\", e.message); }\n"
                      "    function OnBeforeNavigate(e) { if (e.url.indexOf(\"/fail\") >= 0) print(\"x\");\n"
                      "      var go = e.url.indexOf(\"/stop\") < 0;\n"
                      "      root.out.report(\"before\", e.reason, go); return go; }\n"
                      "  } }\n"),
                  std::vector<std::string>{});
        // The blank start page.
        ASSERT_TRUE(eventually([&] { return !view().webView()->url().isEmpty() && !busy(); }));
        lines.clear();
    }

    objects::compatible::HtmlViewCompatObject& view() {
        return dynamic_cast<objects::compatible::HtmlViewCompatObject&>(*object("f.h"));
    }
    QWebEngineSettings& settings() { return *view().webView()->settings(); }
    bool busy() { return run("out.report(f.h.IsBusy());\n") == std::vector<std::string>{"true"}; }

    bool loaded(int count = 1) { return WebActorTest::loaded(view().webView(), count); }
    // Runs the source; the handlers' lines heard while it ran and since the last call stay.
    std::vector<std::string> script(const std::string& source) {
        std::vector<std::string> heard = lines;
        const std::vector<std::string> own = run(source);
        heard.insert(heard.end(), own.begin(), own.end());
        lines = heard;
        return own;
    }
    // The line's count once the posted events have been handled, as the actor's message
    // handling would.
    std::size_t heard(const std::string& line) {
        while (context().engine().executePostedEvent()) {
        }
        return reported(line);
    }
};

// As the view's own: a script from the network shows no local file in the view, there or not.
TEST_F(CompatHtmlView, AScriptFromTheNetworkShowsNoLocalFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile page(folder.filePath(QStringLiteral("secret.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<title>secret</title><p>hunter2</p>");
    page.close();
    for (const char* name : {"secret.html", "none.html"}) {
        SCOPED_TRACE(name);
        lines.clear();
        const std::string local = QUrl::fromLocalFile(folder.filePath(QLatin1String(name))).toString().toStdString();
        loginScript(context(), "try { f.h.goUrl(\"" + local + "\"); out.report(\"shown\"); } catch (e) { out.report(e.code, e.subcode); }\n",
                    lines, QUrl(QStringLiteral("http://127.0.0.1:9/app/main.jex")));
        EXPECT_EQ(lines, std::vector<std::string>{"80 1"});
    }
    EXPECT_FALSE(view().webView()->url().isLocalFile()) << view().webView()->url().toString().toStdString();
}

// A start error leaves the form unshown while the view's page loads: the error is all that the
// start logs.
TEST_F(CompatHtmlView, APageLoadedBeforeTheFormIsShownHooksItsRenderWidgetSilently) {
    expectAFailedStartToHookTheRenderWidgetSilently<objects::compatible::HtmlViewCompatObject>(
        "JEX::Common::UI::Form g { " VIEW " v { width = 200; height = 100; } }\n"
        "g.v.Value = \"<p>start</p>\";\n"
        "g.noSuchMember();\n",
        "g.v");
}

// Written value, value read back, then script, pop-ups, local pages reaching remote URLs and
// plugins as the engine has them.
struct AllowCase {
    int written;
    const char* read;
    bool script, popups, remote, plugins;
};

TEST_F(CompatHtmlView, AllowedActionsAreTheEngineSettingsAndOnlyTheyOpenThem) {
    // A new view runs script and nothing else.
    EXPECT_EQ(run("out.report(f.h.AllowAction);\n"), std::vector<std::string>{"1"});
    EXPECT_FALSE(settings().testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
    EXPECT_FALSE(settings().testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    EXPECT_FALSE(settings().testAttribute(QWebEngineSettings::PluginsEnabled));
    const AllowCase cases[] = {
        {25, "9", true, true, true, false}, {2, "0", false, false, false, true}, {4, "0", false, false, false, true},
        {16, "0", false, false, true, false}, {8, "8", false, true, false, false}, {0, "0", false, false, false, false},
    };
    for (const AllowCase& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(run("f.h.AllowAction = " + std::to_string(c.written) + "; out.report(f.h.AllowAction);\n"),
                  std::vector<std::string>{c.read});
        EXPECT_EQ(settings().testAttribute(QWebEngineSettings::JavascriptEnabled), c.script);
        EXPECT_EQ(settings().testAttribute(QWebEngineSettings::JavascriptCanOpenWindows), c.popups);
        EXPECT_EQ(settings().testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls), c.remote);
        EXPECT_EQ(settings().testAttribute(QWebEngineSettings::PluginsEnabled), c.plugins);
    }
}

TEST_F(CompatHtmlView, ZoomTakesRatiosFromPointThreeToFive) {
    const std::pair<const char*, double> accepted[] = {{"0.3", 0.3}, {"5", 5.0}, {"", 1.0}};
    for (const auto& [ratio, factor] : accepted) {
        EXPECT_EQ(run(std::string("f.h.Zoom(") + ratio + ");\n"), std::vector<std::string>{}) << ratio;
        EXPECT_DOUBLE_EQ(view().webView()->zoomFactor(), factor);
    }
    run("f.h.Zoom(2);\n");
    for (const char* ratio : {"0.29", "5.01"}) {
        const std::vector<std::string> refused = run(std::string("f.h.Zoom(") + ratio + ");\n");
        ASSERT_EQ(refused.size(), 1u) << ratio;
        EXPECT_EQ(refused[0].rfind("! EXT-1", 0), 0u) << refused[0];
        EXPECT_DOUBLE_EQ(view().webView()->zoomFactor(), 2.0);
    }
}

TEST_F(CompatHtmlView, TheScrollPositionIsThePagesForBarsTwoAndFourOnly) {
    run("f.h.Value = \"<body style='margin:0'><div style='width:3000px;height:3000px'></div></body>\";\n");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(run("f.h.SetScrollPos(120); f.h.SetScrollPos(30, 2);\n"
                  "out.report(f.h.GetScrollPos(), f.h.GetScrollPos(4), f.h.GetScrollPos(2));\n"),
              std::vector<std::string>{"120 120 30"});
    const std::vector<std::string> refused = run("f.h.GetScrollPos(3);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("MethodAccess_InvalidArgs"), std::string::npos) << refused[0];
}

// A server whose every page is the same small titled one.
const char* const kServedPage = R"(
    def do_GET(self):
        body = b'<title>served</title><p>served</p>'
        self.send_response(200)
        self.send_header('Content-Type', 'text/html')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
)";

// The start page raises nothing; a refused navigation raises no NavigateError; a later one goes
// through with its events, and the value becomes the page's HTML.
TEST_F(CompatHtmlView, BeforeNavigateAnsweringFalseCancelsWithoutNavigateError) {
    LoopbackServer server(kServedPage);
    ASSERT_NE(server.port(), 0);
    script("f.h.GoUrl(\"" + server.url("stop") + "\");\n");
    ASSERT_TRUE(eventually([&] { return heard("\"before\" 56 false") == 1; }));
    script("f.h.GoUrl(\"" + server.url("go") + "\");\n");
    ASSERT_TRUE(eventually([&] { return heard("\"complete\" 59") == 1; }));
    EXPECT_EQ(heard("\"before\" 56 true"), 1u);
    EXPECT_EQ(heard("\"error\" 58"), 0u);
    EXPECT_EQ(view().webView()->title(), QStringLiteral("served"));
    EXPECT_EQ(run("out.report(f.h.URL == \"" + server.url("go") + "\");\n"), std::vector<std::string>{"true"});
    // A web page's value is its HTML once the engine has delivered it.
    EXPECT_TRUE(eventually([&] { return run("out.report(f.h.Value.indexOf(\"<p>served</p>\") > 0);\n") ==
                                        std::vector<std::string>{"true"}; }));
}

// An error that no script catches in BeforeNavigate (print finds the view's own Print method,
// which takes no text) never goes into the engine that asked: the process lives, the navigation
// has the answer it has without a handler, and the error is reported as unhandled, in the box.
TEST_F(CompatHtmlView, AnErrorInBeforeNavigateIsReportedAndTheNavigationGoesOn) {
    LoopbackServer server(kServedPage);
    ASSERT_NE(server.port(), 0);
    // The report's box, answered once it is open.
    QString reported;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            reported = box->text();
            box->accept();
        }
    });
    answer.start(20);
    script("f.h.GoUrl(\"" + server.url("fail") + "\");\n");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(view().webView()->title(), QStringLiteral("served"));
    ASSERT_TRUE(eventually([&] { return !reported.isEmpty(); }));
    EXPECT_TRUE(reported.contains(QStringLiteral("MethodAccess_TooManyArgs"))) << reported.toStdString();
}

TEST_F(CompatHtmlView, AFailedLoadRaisesNavigateErrorWithItsUrl) {
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    script("f.h.GoUrl(\"http://127.0.0.1:" + std::to_string(refusing.port()) + "/\");\n");
    ASSERT_TRUE(eventually([&] { return heard("\"error\" 58") == 1; }));
    EXPECT_EQ(heard("\"complete\" 59"), 0u);
}

// A link whose answer is a file to keep leaves the page shown, and raises no NavigateError.
TEST_F(CompatHtmlView, ALinkThatBecomesADownloadIsNoNavigateError) {
    LoopbackHttpServer server([](const HttpExchange&) {
        HttpAnswer answer;
        answer.headers = {{"Content-Type", "application/octet-stream"}, {"Content-Disposition", "attachment; filename=\"d.txt\""}};
        answer.body = "ddd";
        return answer;
    });
    script("f.h.Value = \"<title>shown</title><a id='l' href='" + server.url(QStringLiteral("/d")).toString().toStdString() +
           "'>file</a>\";\n");
    ASSERT_TRUE(loaded());
    QSignalSpy ends(view().webView(), &QWebEngineView::loadFinished);
    view().webView()->page()->runJavaScript(QStringLiteral("document.getElementById('l').click()"));
    ASSERT_TRUE(eventually([&] { return ends.count() > 0; })) << "the link's load never ended";
    ASSERT_TRUE(eventually([&] { return !server.received.empty(); }));
    EXPECT_EQ(heard("\"error\" 58"), 0u);
    EXPECT_EQ(view().webView()->title(), QStringLiteral("shown"));
}

// A page given as text reads its relative links against the script's address, as GoUrl reads
// its argument: the link is asked of BeforeNavigate and loaded from the script's server.
TEST_F(CompatHtmlView, ARelativeLinkOfAPageGivenAsTextIsTheScriptsNeighbour) {
    LoopbackHttpServer server([](const HttpExchange&) {
        HttpAnswer answer;
        answer.headers = {{"Content-Type", "text/html"}};
        answer.body = "<title>next</title><p>next</p>";
        return answer;
    });
    std::vector<std::string> own;
    loginScript(context(), "f.h.Value = \"<a id='l' href='next.html'>next</a>\";\n", own,
                server.url(QStringLiteral("/app/main.jex")));
    ASSERT_EQ(own, std::vector<std::string>{});
    ASSERT_TRUE(loaded());
    lines.clear();
    view().webView()->page()->runJavaScript(QStringLiteral("document.getElementById('l').click()"));
    ASSERT_TRUE(eventually([&] { return view().webView()->title() == QStringLiteral("next"); }));
    EXPECT_EQ(heard("\"before\" 56 true"), 1u);
    // The engine may ask the page's origin for its icon as well.
    EXPECT_TRUE(std::any_of(server.received.begin(), server.received.end(),
                            [](const HttpExchange& asked) { return asked.target == "/app/next.html"; }));
    EXPECT_EQ(heard("\"error\" 58"), 0u);
}

// Each of the server's refusals asks once; after three refused answers the view gives up, and
// a cancelled dialog ends the asking at once.
TEST_F(CompatHtmlView, AServerAskingCredentialsGetsOneDialogPerAnswer) {
    LoopbackServer server(R"(
    def do_GET(self):
        import base64
        right = 'Basic ' + base64.b64encode(b'alice:s3cret').decode()
        if self.headers.get('Authorization') == right:
            body = b'<title>welcome</title>'
            self.send_response(200)
        else:
            body = b'<title>refused</title>'
            self.send_response(401)
            self.send_header('WWW-Authenticate', 'Basic realm="test"')
        self.send_header('Content-Type', 'text/html')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
)");
    ASSERT_NE(server.port(), 0);
    struct Case {
        const char* password;  // null: the dialog is cancelled
        int dialogs;
        const char* title;     // the page's once shown; null: the engine's own page
    };
    const Case cases[] = {{"wrong", 3, nullptr}, {nullptr, 1, nullptr}, {"s3cret", 1, "welcome"}};
    int page = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password ? c.password : "cancelled");
        int dialogs = 0;
        QString site;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<HttpAuthDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            ++dialogs;
            site = dialog->site();
            if (!c.password) {
                dialog->reject();
                return;
            }
            dialog->setUser(QStringLiteral("alice"));
            dialog->setPassword(QString::fromLatin1(c.password));
            dialog->accept();
        });
        answer.start(10);
        // A fresh path each time: the engine keeps the credentials a page was given.
        script("f.h.GoUrl(\"" + server.url(("p" + std::to_string(page++)).c_str()) + "\");\n");
        ASSERT_TRUE(loaded());
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(site, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        if (c.title) {
            EXPECT_TRUE(eventually([&] { return view().webView()->title() == QLatin1String(c.title); }))
                << view().webView()->title().toStdString();
        }
    }
}

// A dialog-like window a page script opens needs the pop-up bit; it is a resizable dialog
// without context help whose title is its page's.
TEST_F(CompatHtmlView, PageScriptsOpenDialogWindowsOnlyWhenAllowed) {
    const auto popups = [] {
        std::vector<objects::compatible::QJEXWebPopupCompat*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<objects::compatible::QJEXWebPopupCompat*>(top); popup && popup->isVisible())
                found.push_back(popup);
        return found;
    };
    // The page's title tells whether window.open gave a window.
    const std::string opener =
        "f.h.Value = \"<script>var w = window.open('data:text/html,<title>small</title>', 'w', 'width=200,height=100');"
        "document.title = w ? 'opened' : 'refused';</script>\";\n";
    script(opener);
    ASSERT_TRUE(eventually([&] { return view().webView()->title() == QStringLiteral("refused"); }));
    EXPECT_TRUE(popups().empty());
    script("f.h.AllowAction = 9;\n" + opener);
    ASSERT_TRUE(eventually([&] { return view().webView()->title() == QStringLiteral("opened"); }));
    ASSERT_EQ(popups().size(), 1u);
    objects::compatible::QJEXWebPopupCompat* popup = popups().front();
    EXPECT_TRUE(eventually([&] { return popup->windowTitle() == QStringLiteral("small"); }));
    EXPECT_TRUE(popup->isSizeGripEnabled());
    EXPECT_FALSE(popup->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    popup->close();
}

TEST_F(CompatHtmlView, ATitleReachesThePageUnchanged) {
    run("f.h.Value = \"<p>t</p>\";\n");
    ASSERT_TRUE(loaded());
    const QString title = QStringLiteral("a \"b\" \\ c'; </script> \u00e9\u2028z");
    view().setTitle(title);
    EXPECT_TRUE(eventually([&] { return view().webView()->title() == title; })) << view().webView()->title().toStdString();
}

// A silent view's alert is only the posted event: a box would wait for a click.
TEST_F(CompatHtmlView, ASilentPagesAlertIsOnlyAnEvent) {
    ASSERT_EQ(run("f.h.Silent = true; out.report(f.h.Silent);\n"), std::vector<std::string>{"true"});
    script("f.h.Value = \"<script>alert('hi there')</script>\";\n");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(heard("\"alert\" \"hi there\""), 1u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Scroll 1 hides the page's scroll bars, any other value shows them; the number reads back.
TEST_F(CompatHtmlView, ScrollOneHidesTheScrollBars) {
    for (const auto& [mode, shown] : {std::pair<int, bool>{1, false}, {0, true}, {2, true}}) {
        EXPECT_EQ(run("f.h.Scroll = " + std::to_string(mode) + "; out.report(f.h.Scroll);\n"),
                  std::vector<std::string>{std::to_string(mode)});
        EXPECT_EQ(settings().testAttribute(QWebEngineSettings::ShowScrollBars), shown) << mode;
    }
}

// A short text stays the value through its load, which raises no DocumentComplete.
TEST_F(CompatHtmlView, TheValueGivenIsTheValueRead) {
    EXPECT_EQ(run("out.report(f.h.Value == null);\n"), std::vector<std::string>{"true"});
    script("f.h.Value = \"<p id='p'>hello</p>\";\n");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(script("out.report(f.h.Value);\n"), std::vector<std::string>{"\"<p id='p'>hello</p>\""});
    EXPECT_EQ(heard("\"complete\" 59"), 0u);
}

// The page as the view draws it (the engine's surface read back through the frame): a blue
// 50 x 40 box at the view's top left on green.
TEST_F(CompatHtmlView, TheViewShowsTheRenderedPage) {
    run("f.h.Value = \"<body style='margin:0;background:#00ff00'>"
        "<div style='width:50px;height:40px;background:#0000ff'></div></body>\";\n");
    ASSERT_TRUE(loaded());
    QWidget* frame = view().widget();
    ASSERT_EQ(frame->size(), QSize(400, 300));
    QImage shown;
    QRect blue;
    const bool drawn = eventually([&] {
        shown = frame->grab().toImage();
        blue = QRect();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixelColor(x, y) == QColor(0, 0, 255))
                    blue = blue.united(QRect(x, y, 1, 1));
        return blue == QRect(0, 0, 50, 40);
    });
    EXPECT_TRUE(drawn) << blue.x() << "," << blue.y() << " " << blue.width() << "x" << blue.height();
    EXPECT_EQ(shown.pixelColor(200, 150), QColor(0, 255, 0));
    EXPECT_EQ(shown.pixelColor(399, 299), QColor(0, 255, 0));
}

TEST(CompatHtmlViewOnScreen, RunsOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the view's tests";
    runOnXvfb(QStringLiteral("CompatHtmlView.*"), 17, webEngineVariables());
}

} // namespace
} // namespace jex::test
