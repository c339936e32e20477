// The web browser as scripts use it, with Qt WebEngine on an Xvfb display of its own run and
// servers on 127.0.0.1 of the test's own: download ids while downloads run and after they end,
// server file names kept inside the download folder, downloads of another browser's page left
// alone, links to new windows handed to the script, the browser settings and the local
// content bit.

#include "loopback_http_server.h"
#include "web_actor_support.h"

#include <jex_ui_extra/objects/web_browser_object.h>
#include <jex_ui_extra/widgets/qjex_web_engine_page.h>

#include <jexrt/runtime/context_property.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ApplicationWorld);

using objects::ui::WebBrowserObject;

TEST(WebBrowserFileName, KeepsServerNamesInsideTheDownloadFolder) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("report.pdf"), QStringLiteral("report.pdf")},
        {QStringLiteral("../../evil.sh"), QStringLiteral("_.._evil.sh")},
        {QStringLiteral("..\\..\\evil.bat"), QStringLiteral("_.._evil.bat")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("_etc_passwd")},
        {QStringLiteral(".."), QStringLiteral("download")},
        {QStringLiteral("."), QStringLiteral("download")},
        {QString(), QStringLiteral("download")},
        {QStringLiteral(".profile"), QStringLiteral("profile")},
        {QStringLiteral("a\nb\tc"), QStringLiteral("a_b_c")},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(WebBrowserObject::sanitizedFileName(name), expected) << name.toStdString();
}

// Each name taken in the folder is taken for good: the next download of it counts on, as the
// engine counts, and the name's empty file stands in the folder at once.
TEST(WebBrowserFileName, ReservesAFreeNameInTheDownloadFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    QFile mine(dir.filePath(QStringLiteral("same.bin")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("same.bin"), QStringLiteral("same (1).bin")},
        {QStringLiteral("same.bin"), QStringLiteral("same (2).bin")},
        {QStringLiteral("notes"), QStringLiteral("notes")},
        {QStringLiteral("notes"), QStringLiteral("notes (1)")},
        {QStringLiteral("pack.tar.gz"), QStringLiteral("pack.tar.gz")},
        {QStringLiteral("pack.tar.gz"), QStringLiteral("pack.tar (1).gz")},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(WebBrowserObject::reserveDownloadFile(dir, name), expected) << name.toStdString();
        EXPECT_EQ(QFileInfo(dir.filePath(expected)).size(), 0) << expected.toStdString();
    }
    EXPECT_EQ(dir.entryList(QDir::Files).size(), 7);
}

#define BROWSER "JEX::Browser::WebBrowser"

// Handlers of a browser named `name` that report its downloads and new-tab requests.
std::string browserSource(const std::string& name, int y) {
    return "  " BROWSER " " + name + " { x = 0; y = " + std::to_string(y) +
           "; width = 400; height = 150;\n"
           "    function OnDownloadStarted(e) { root.out.report(\"" + name + " started\", e.id, e.filename, e.path); }\n"
           "    function OnDownloadFinished(e) { root.out.report(\"" + name + " finished\", e.id); }\n"
           "    function OnDownloadStateChanged(e) { root.out.report(\"" + name + " state\", e.id, e.state); }\n"
           "    function OnNewTabRequested(e) { root.out.report(\"" + name + " tab\", e.url); }\n"
           "    function OnNavigateError(e) { root.out.report(\"" + name + " error\", e.url); }\n"
           "  }\n";
}

class WebBrowser : public WebActorTest {
protected:
    void SetUp() override {
        WebActorTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(mDownloads.isValid());
        QWebEngineProfile::defaultProfile()->setDownloadPath(mDownloads.path());
    }

    void startForm() {
        ASSERT_TRUE(run("Form f { x = 0; y = 0; width = 400; height = 300;\n" + browserSource("b", 0) +
                        browserSource("c", 150) + "}\n")
                        .empty());
        lines.clear();
    }

    WebBrowserObject& browser(const char* path) { return dynamic_cast<WebBrowserObject&>(*object(path)); }

    // The line that starts with `prefix`, waiting for it.
    std::string awaitLine(const std::string& prefix) {
        std::string found;
        eventually([&] {
            for (const std::string& line : lines)
                if (line.rfind(prefix, 0) == 0)
                    found = line;
            return !found.empty();
        });
        return found;
    }

    std::string quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

    QTemporaryDir mDownloads;
};

HttpAnswer attachment(const QByteArray& disposition, const QByteArray& body, qint64 withheld = 0) {
    HttpAnswer answer;
    answer.headers = {{"Content-Type", "application/octet-stream"}, {"Content-Disposition", disposition}};
    answer.body = body;
    answer.withheldBytes = withheld;
    return answer;
}

// The first two downloads stay open until cancelled (after enough bytes for the engine to decide
// what they are); the third comes whole under a name that points outside the download folder.
TEST_F(WebBrowser, DownloadIdsCountFromOneWhileDownloadsRunAndNamesStayInTheFolder) {
    LoopbackHttpServer server([](const HttpExchange& e) {
        if (e.target == "/a")
            return attachment("attachment; filename=\"a.bin\"", QByteArray(4096, 'a'), 1 << 20);
        if (e.target == "/b")
            return attachment("attachment; filename=\"b.bin\"", QByteArray(4096, 'b'), 1 << 20);
        return attachment("attachment; filename*=UTF-8''..%2F..%5Cevil.sh", "payload");
    });
    startForm();
    const std::string dir = mDownloads.path().toStdString();
    run("f.b.goUrl(\"" + server.url(QStringLiteral("/a")).toString().toStdString() + "\");\n");
    EXPECT_EQ(awaitLine("\"b started\" 1"), "\"b started\" 1 \"a.bin\" \"" + dir + "/a.bin\"");
    run("f.b.goUrl(\"" + server.url(QStringLiteral("/b")).toString().toStdString() + "\");\n");
    EXPECT_EQ(awaitLine("\"b started\" 2"), "\"b started\" 2 \"b.bin\" \"" + dir + "/b.bin\"");
    EXPECT_EQ(run("out.report(f.b.isDownloading(1), f.b.isDownloading(2), f.b.isDownloading(3));\n"),
              std::vector<std::string>{"true true false"});
    run("f.b.cancelDownload(1); f.b.cancelDownload(2);\n");
    EXPECT_FALSE(awaitLine("\"b finished\" 1").empty());
    EXPECT_FALSE(awaitLine("\"b finished\" 2").empty());
    EXPECT_EQ(run("out.report(f.b.isDownloading(1), f.b.isDownloading(2));\n"), std::vector<std::string>{"false false"});

    run("f.b.goUrl(\"" + server.url(QStringLiteral("/whole")).toString().toStdString() + "\");\n");
    const std::string started = awaitLine("\"b started\" 1");
    ASSERT_FALSE(started.empty());
    EXPECT_FALSE(awaitLine("\"b finished\" 1").empty());
    const QStringList files = QDir(mDownloads.path()).entryList(QDir::Files | QDir::Hidden);
    std::string seen;
    for (const std::string& line : lines)
        seen += line + "\n";
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString() << seen;
    const QString name = files.front();
    EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.')))
        << name.toStdString();
    EXPECT_EQ(started, "\"b started\" 1 " + quoted(name) + " \"" + dir + "/" + name.toStdString() + "\"");
    QFile file(QDir(mDownloads.path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("payload"));
    // Nothing lands beside the download folder.
    QDir parent(mDownloads.path());
    parent.cdUp();
    EXPECT_EQ(parent.entryList({QStringLiteral("*evil*")}, QDir::Files | QDir::Hidden), QStringList());
}

// The user's own file in the download folder, and two downloads whose server names them with a
// part that climbs out of it: each download gets a file of its own, and the user's file stays.
TEST_F(WebBrowser, ADownloadNamedWithAPathPartReplacesNoFileOfTheFolder) {
    LoopbackHttpServer server([](const HttpExchange& e) {
        return attachment("attachment; filename=\"../same.bin\"", e.target == "/first" ? "first" : "second");
    });
    const QDir folder(mDownloads.path());
    {
        QFile mine(folder.filePath(QStringLiteral("same.bin")));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    startForm();
    QMap<QString, QByteArray> announced;
    for (const char* target : {"/first", "/second"}) {
        lines.clear();
        run("f.b.goUrl(\"" + server.url(QString::fromLatin1(target)).toString().toStdString() + "\");\n");
        const std::string started = awaitLine("\"b started\" 1");
        ASSERT_FALSE(awaitLine("\"b finished\" 1").empty()) << target;
        // "b started" 1 "NAME" "PATH"
        const QStringList parts = QString::fromStdString(started).split(QLatin1Char('"'));
        ASSERT_EQ(parts.size(), 7) << started;
        EXPECT_EQ(QFileInfo(parts[5]).absolutePath(), folder.absolutePath()) << started;
        EXPECT_EQ(QFileInfo(parts[5]).fileName(), parts[3]) << started;
        announced.insert(parts[3], target + 1);
    }
    const auto contents = [&](const QString& name) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    EXPECT_EQ(contents(QStringLiteral("same.bin")), QByteArray("mine"));
    ASSERT_EQ(announced.size(), 2) << "both downloads were announced under one name";
    for (auto it = announced.cbegin(); it != announced.cend(); ++it)
        EXPECT_EQ(contents(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), 3)
        << folder.entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
    QDir parent(mDownloads.path());
    parent.cdUp();
    EXPECT_EQ(parent.entryList({QStringLiteral("*same*")}, QDir::Files | QDir::Hidden), QStringList());
}

// The download's id holds in its DownloadStarted handler: the handler sees it running and
// cancels it, which it hears at once, and the 50 MB the server would send never come.
TEST_F(WebBrowser, AHandlerOfDownloadStartedCancelsItsDownload) {
    LoopbackHttpServer server([](const HttpExchange&) {
        return attachment("attachment; filename=\"big.bin\"", QByteArray(4096, 'z'), 50 << 20);
    });
    ASSERT_TRUE(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                    "  " BROWSER " d { x = 0; y = 0; width = 400; height = 300;\n"
                    "    function OnDownloadStarted(e) { root.out.report(\"started\", e.id, root.f.d.isDownloading(e.id));\n"
                    "      root.f.d.cancelDownload(e.id); root.out.report(\"cancelled\", root.f.d.isDownloading(e.id)); }\n"
                    "    function OnDownloadFinished(e) { root.out.report(\"finished\", e.id); }\n"
                    "    function OnDownloadStateChanged(e) { root.out.report(\"state\", e.id, e.state); }\n"
                    "  } }\n")
                    .empty());
    lines.clear();
    run("f.d.goUrl(\"" + server.url(QStringLiteral("/big")).toString().toStdString() + "\");\n");
    ASSERT_FALSE(awaitLine("\"cancelled\"").empty());
    EXPECT_EQ(lines, (std::vector<std::string>{"\"started\" 1 true", "\"state\" 1 3", "\"finished\" 1", "\"cancelled\" false"}));
    EXPECT_EQ(run("out.report(f.d.isDownloading(1));\n"), std::vector<std::string>{"false"});
    EXPECT_EQ(QDir(mDownloads.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Every browser hears the shared profile's downloads; only the one whose page asked takes it.
TEST_F(WebBrowser, ADownloadOfAnotherBrowsersPageIsLeftAlone) {
    LoopbackHttpServer server([](const HttpExchange&) { return attachment("attachment; filename=\"c.txt\"", "ccc"); });
    startForm();
    run("f.c.goUrl(\"" + server.url(QStringLiteral("/c")).toString().toStdString() + "\");\n");
    EXPECT_FALSE(awaitLine("\"c finished\" 1").empty());
    EXPECT_EQ(reported("\"c started\" 1 \"c.txt\" \"" + mDownloads.path().toStdString() + "/c.txt\""), 1u);
    for (const std::string& line : lines)
        EXPECT_NE(line.rfind("\"b ", 0), 0u) << line;
    EXPECT_TRUE(QFileInfo::exists(QDir(mDownloads.path()).filePath(QStringLiteral("c.txt"))));
}

// The link's window opens nowhere and its page is never fetched: the script decides.
TEST_F(WebBrowser, ALinkToANewWindowRaisesNewTabRequested) {
    LoopbackHttpServer server;
    startForm();
    const std::string target = server.url(QStringLiteral("/new")).toString().toStdString();
    run("f.b.value = \"<a id='l' href='" + target + "' target='_blank'>new</a>\";\n");
    ASSERT_TRUE(loaded(browser("f.b").webView()));
    run("f.b.execJavaScript(\"document.getElementById('l').click()\");\n");
    EXPECT_EQ(awaitLine("\"b tab\""), "\"b tab\" \"" + target + "\"");
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<objects::ui::QJEXWebPopup*>(top), nullptr);
    EXPECT_TRUE(server.received.empty());
}

// Every click of a link to a new window tells the script, the same link again or another one.
TEST_F(WebBrowser, EveryLinkToANewWindowRaisesNewTabRequested) {
    LoopbackHttpServer server;
    startForm();
    const std::string first = server.url(QStringLiteral("/first")).toString().toStdString();
    const std::string second = server.url(QStringLiteral("/second")).toString().toStdString();
    run("f.b.value = \"<a id='a' href='" + first + "' target='_blank'>a</a><a id='b' href='" + second +
        "' target='_blank'>b</a>\";\n");
    ASSERT_TRUE(loaded(browser("f.b").webView()));
    std::vector<std::string> heard;
    for (const char* link : {"a", "a", "b", "a"}) {
        run(std::string("f.b.execJavaScript(\"document.getElementById('") + link + "').click()\");\n");
        ASSERT_TRUE(eventually([&] { return !lines.empty(); })) << "the click on " << link << " was not heard";
        heard.insert(heard.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"\"b tab\" \"" + first + "\"", "\"b tab\" \"" + first + "\"",
                                               "\"b tab\" \"" + second + "\"", "\"b tab\" \"" + first + "\""}));
    EXPECT_TRUE(server.received.empty());
}

// A link whose answer is a file to keep downloads it; the page shown stays, and no load failed.
TEST_F(WebBrowser, ALinkThatBecomesADownloadIsNoNavigateError) {
    LoopbackHttpServer server([](const HttpExchange&) { return attachment("attachment; filename=\"d.txt\"", "ddd"); });
    startForm();
    const std::string target = server.url(QStringLiteral("/d")).toString().toStdString();
    run("f.b.value = \"<title>shown</title><a id='l' href='" + target + "'>file</a>\";\n");
    ASSERT_TRUE(loaded(browser("f.b").webView()));
    // The link's load ends, unsuccessfully, as its answer goes to the download.
    QSignalSpy ends(browser("f.b").webView(), &QWebEngineView::loadFinished);
    run("f.b.execJavaScript(\"document.getElementById('l').click()\");\n");
    EXPECT_FALSE(awaitLine("\"b finished\" 1").empty());
    ASSERT_TRUE(eventually([&] { return ends.count() > 0; })) << "the link's load never ended";
    EXPECT_EQ(reported("\"b started\" 1 \"d.txt\" \"" + mDownloads.path().toStdString() + "/d.txt\""), 1u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("\"b error\"", 0), std::string::npos) << line;
    EXPECT_EQ(browser("f.b").webView()->title(), QStringLiteral("shown"));
}

TEST_F(WebBrowser, AppliesTheBrowserSettings) {
    ContextProperty& settings = context().property();
    const auto key = [](const char16_t* name) { return qname_t::fromString(string_t(name)); };
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    ASSERT_TRUE(settings.set(ContextProperty::Level::PerActorDefault, key(u"app.settings.browser.http_cache_type"),
                             Primitive::Integer(2)));
    settings.set(ContextProperty::Level::PerActorDefault, key(u"app.settings.browser.script_enabled"), Primitive::False());
    settings.set(ContextProperty::Level::PerActorDefault, key(u"app.settings.browser.image_autoload"), Primitive::False());
    startForm();
    EXPECT_EQ(profile->httpCacheType(), QWebEngineProfile::DiskHttpCache);
    QWebEngineSettings* view = browser("f.b").webView()->settings();
    EXPECT_FALSE(view->testAttribute(QWebEngineSettings::AutoLoadImages));
    EXPECT_TRUE(view->testAttribute(QWebEngineSettings::PluginsEnabled));
    EXPECT_EQ(run("out.report(f.b.allowAction);\n"), std::vector<std::string>{"8"});

    // An unknown cache type leaves the profile's as it was.
    settings.set(ContextProperty::Level::PerActorDefault, key(u"app.settings.browser.http_cache_type"), Primitive::Integer(5));
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    browser("f.c").loadSettings();
    EXPECT_EQ(profile->httpCacheType(), QWebEngineProfile::MemoryHttpCache);
}

// The class's cache constants are the numbers of the setting that chooses the cache: each one,
// as the script reads it, written to the setting gives the cache that the constant names.
TEST_F(WebBrowser, CacheConstantsChooseTheirCacheThroughTheSetting) {
    ContextProperty& settings = context().property();
    const qname_t cacheType = qname_t::fromString(string_t(u"app.settings.browser.http_cache_type"));
    startForm();
    const std::vector<std::string> values =
        run("out.report(" BROWSER ".CACHE_OFF, " BROWSER ".CACHE_MEMORY, " BROWSER ".CACHE_STORAGE);\n");
    ASSERT_EQ(values.size(), 1u);
    const QStringList numbers = QString::fromStdString(values.front()).split(QLatin1Char(' '));
    ASSERT_EQ(numbers.size(), 3) << values.front();
    const QWebEngineProfile::HttpCacheType named[] = {QWebEngineProfile::NoCache, QWebEngineProfile::MemoryHttpCache,
                                                      QWebEngineProfile::DiskHttpCache};
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    for (int i = 0; i < 3; ++i) {
        // Start from a cache other than the one expected, so that nothing is left as it was.
        profile->setHttpCacheType(named[(i + 1) % 3]);
        ASSERT_TRUE(settings.set(ContextProperty::Level::PerActorDefault, cacheType,
                                 Primitive::Integer(numbers[i].toLongLong())));
        browser("f.b").loadSettings();
        EXPECT_EQ(profile->httpCacheType(), named[i]) << "constant " << i << " = " << numbers[i].toStdString();
    }
}

// For a browser bit 16 keeps only the HTML view's meaning: local content reaches remote URLs
// only with bit 65536, which ALLOW_ALL holds.
TEST_F(WebBrowser, LocalContentReachesRemoteUrlsOnlyWithItsOwnBit) {
    startForm();
    QWebEngineSettings* view = browser("f.b").webView()->settings();
    EXPECT_FALSE(view->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    run("f.b.allowAction = f.b.ALLOW_ACCESSFROMLOCALCONTENT;\n");
    EXPECT_FALSE(view->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    run("f.b.allowAction = f.b.ALLOW_ALL;\n");
    EXPECT_TRUE(view->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    run("f.b.allowAction = 65536;\n");
    EXPECT_TRUE(view->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    EXPECT_FALSE(view->testAttribute(QWebEngineSettings::JavascriptEnabled));
}

// The page's standard menu without the entry that shows the page's source.
TEST_F(WebBrowser, TheContextMenuNeverOffersThePageSource)
{
    startForm();
    QWebEngineView* web = browser("f.b").webView();
    run("f.b.value = \"<p>menu</p>\";\n");
    ASSERT_TRUE(loaded(web));
    // A right click on the engine's surface, which asks the view for its menu.
    QWidget* surface = web->focusProxy();
    ASSERT_NE(surface, nullptr);
    QTest::mouseClick(surface, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    QMenu* menu = nullptr;
    ASSERT_TRUE(eventually([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QMenu*>(top); shown && shown->isVisible())
                menu = shown;
        return menu != nullptr;
    }));
    EXPECT_FALSE(menu->actions().isEmpty());
    EXPECT_FALSE(menu->actions().contains(web->page()->action(QWebEnginePage::ViewSource)));
    EXPECT_TRUE(menu->testAttribute(Qt::WA_DeleteOnClose));
    menu->close();
}

TEST(WebBrowserOnScreen, RunsOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the browser's tests";
    runOnXvfb(QStringLiteral("WebBrowser.*"), 11, webEngineVariables());
}

} // namespace
} // namespace jex::test
