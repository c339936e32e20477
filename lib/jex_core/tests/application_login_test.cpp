// Application.login: the start script and properties it gives the new actor, where it places
// the new application (the caller's tab, a new tab, a new window, the previous generation's
// runtime), and the targets it refuses before anything is made.

// The widget application first: the main windows of these tests need it.
#include "widgets_first_support.h"

#include <jex_core/objects/application_object.h>

#include "core_script_support.h"
#include "objects/application_login.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/norvane_v_widget.h>

#include <jexc/common/source_holder.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <map>
#include <string>
#include <vector>

namespace jex::test {
namespace {

namespace login = objects::core::login;

// An actor shown in a tab of a main window, member of a group it does not head (so that its
// quit request is posted to itself, where the test sees it).
class TabActor : private ShellHolder, public TestActor {
public:
    TabActor()
        : TestActor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console, ContextOptions::None,
                    ActorAddress::create(), ApiVersion(5), {string_t(u"jex_core")}) {}
    Shell& shell() override { return ownShell; }
    const Shell& shell() const override { return ownShell; }
};

// What login handed on to make a window actor.
struct Started {
    QPointer<BaseWidget> tab;
    QUrl url;
    std::map<std::string, std::string> properties; // key -> value text
};

std::vector<Variant> arguments(const QString& url, long long target, const QString& properties = QString()) {
    std::vector<Variant> args;
    args.emplace_back(Primitive::String(string_t(url)));
    args.emplace_back(Primitive::Integer(target));
    if (!properties.isNull())
        args.emplace_back(Primitive::String(string_t(properties)));
    return args;
}

class ApplicationLogin : public ::testing::Test {
protected:
    ApplicationLogin() : mScope(mActor.context().enter()) {
        context().setup();
        mWindow = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal);
        mTab = mWindow->addTab(QString(), QIcon(), -1);
        mActor.shell().setup(context(), mTab);
    }
    ~ApplicationLogin() override {
        for (const QPointer<MainWindow>& window : mOtherWindows)
            delete window.data();
        delete mWindow.data();
        mActor.shell().dispose();
        context().dispose();
    }

    ActorContext& context() { return mActor.context(); }

    login::Plan plan(std::vector<Variant>&& args) { return login::plan(context(), std::move(args)); }

    // How the window actors that login makes start: at once, failing at once, or waiting for
    // their start script (the test then ends their start through `observers`).
    enum class Start { Succeeds, Fails, Waits };

    // Places the plan, recording each window actor it would make and what it asked to hear of
    // its start.
    void place(login::Plan&& p, Start how = Start::Succeeds) {
        login::place(context(), std::move(p),
                     [this, how](BaseWidget* tab, Actor::InitParams&& params, ActorManager::StartObserver&& observer) {
                         started.push_back({tab, params.url, shown(params)});
                         if (tab && tab->window() != mWindow)
                             mOtherWindows.emplace_back(qobject_cast<MainWindow*>(tab->window()));
                         if (!observer)
                             return;
                         if (how == Start::Fails) {
                             const jex_exception failure =
                                 exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"nothing there"));
                             observer(ActorManager::StartOutcome::Failed, &failure);
                         } else if (how == Start::Succeeds) {
                             observer(ActorManager::StartOutcome::Started, nullptr);
                         } else {
                             observers.push_back(std::move(observer));
                         }
                     });
    }

    // The caller's widgets in its tab, as a window actor's shell puts them there: the root and
    // a menu bar with one menu.
    QMenuBar* showCaller(QLabel& root) {
        auto* box = new QVBoxLayout(mTab);
        auto* menuBar = new QMenuBar;
        menuBar->addAction(QStringLiteral("File"));
        box->setMenuBar(menuBar);
        box->addWidget(&root);
        return menuBar;
    }

    static std::map<std::string, std::string> shown(const Actor::InitParams& params) {
        std::map<std::string, std::string> result;
        for (const auto& [key, value] : params.properties)
            result[str(key.str(u"."))] = str(value.toString());
        return result;
    }

    // Runs a start script at the URL; the exception that ended it, as a catch filter shows it.
    std::string runAt(const QString& url, const std::string& source) {
        try {
            context().engine().login(
                compiler::common::SourceHolder(QUrl(url), string_t(QString::fromUtf8(source.c_str()))));
        } catch (const jex_exception& e) {
            return shownException(e);
        }
        return std::string();
    }

    static std::string maxApi() { return std::to_string(int(std::uint8_t(AppInfo::maxApiVersion()))); }

    TabActor mActor;
    ActorContextScope mScope;
    QPointer<MainWindow> mWindow;
    BaseWidget* mTab = nullptr;
    std::vector<QPointer<MainWindow>> mOtherWindows;
    std::vector<Started> started;
    std::vector<ActorManager::StartObserver> observers;
};

TEST_F(ApplicationLogin, WithoutUrlTheFirstTargetsStartTheDefaultLoginPageAtTheHighestVersion) {
    for (long long target : {0, 1, 2}) {
        SCOPED_TRACE(target);
        const login::Plan p = plan(arguments(QString(), target));
        EXPECT_EQ(p.target, target);
        EXPECT_EQ(p.params.url, AppContext::defaultLoginJEX());
        EXPECT_EQ(shown(p.params), (std::map<std::string, std::string>{{"app.compatibility.api_version", maxApi()}}));
        // In a new tab or window it gives way to the login page when it fails.
        EXPECT_TRUE(p.startPage);
    }
    // No arguments at all: the caller's own tab.
    const login::Plan none = plan({});
    EXPECT_EQ(none.target, 0);
    EXPECT_EQ(none.params.url, AppContext::defaultLoginJEX());
}

TEST_F(ApplicationLogin, AGivenUrlIsUsedAsItIsAndTheStartPropertiesWin) {
    const login::Plan given = plan(arguments(QStringLiteral("http://example.test/app.jex"), 1));
    EXPECT_EQ(given.params.url, QUrl(QStringLiteral("http://example.test/app.jex")));
    EXPECT_TRUE(given.params.properties.empty());
    EXPECT_FALSE(given.startPage);

    const login::Plan v3 = plan(arguments(QString(), 1, QStringLiteral("app.compatibility.api_version=3")));
    EXPECT_EQ(shown(v3.params), (std::map<std::string, std::string>{{"app.compatibility.api_version", "3"}}));

    const login::Plan web = plan(
        arguments(QStringLiteral("http://example.test/page.html"), 5, QStringLiteral("url=\"http://other.test/\"")));
    EXPECT_EQ(web.params.url, QUrl(QStringLiteral("assets:/internal/rt/home/home.jex")));
    EXPECT_EQ(shown(web.params), (std::map<std::string, std::string>{{"app.compatibility.api_version", maxApi()},
                                                                      {"disableIdeMode", "true"},
                                                                      {"url", "http://other.test/"}}));
}

TEST_F(ApplicationLogin, StartPropertiesNeverWeakenTheSecurityOrSystemSettings) {
    const login::Plan p = plan(arguments(QStringLiteral("http://example.test/app.jex"), 1,
                                         QStringLiteral("security.file.level=0&System.platform=\"x\"&my.colour=\"red\"&"
                                                        "security.class.object.eval=true")));
    EXPECT_EQ(shown(p.params), (std::map<std::string, std::string>{{"my.colour", "red"}}));
}

TEST_F(ApplicationLogin, EachTargetHasItsStartScriptAndProperties) {
    const QString document = QStringLiteral("http://example.test/my file.pdf");
    const std::string viewer =
        str(string_t(QFileInfo(GlobalSettings::get(qname_t::fromString(string_t(u"app.info.executable_path")),
                                                   Primitive())
                                   .toQString())
                         .absoluteDir()
                         .absoluteFilePath(QStringLiteral("pdfjs/web/viewer.html"))));
    struct Case {
        long long target;
        const char* url;
        std::map<std::string, std::string> properties;
    };
    const Case cases[] = {
        {3, "http://example.test/my file.pdf", {}},
        {4, "http://example.test/my file.pdf", {}},
        {6, "assets:/internal/rt/home/home.jex",
         {{"app.compatibility.api_version", maxApi()}, {"disableIdeMode", "true"},
          {"url", "http://example.test/my file.pdf"}}},
        {7, "assets:/internal/rt/home/home.jex",
         {{"app.compatibility.api_version", maxApi()},
          {"disableIdeMode", "true"},
          {"mode", "pdf"},
          {"url", viewer + "?file=http://example.test/my%20file.pdf"}}},
        {10, "http://example.test/my file.pdf", {{"enableCompatMode", "true"}}},
        {11, "assets:/internal/rt/home/pss.jex",
         {{"app.compatibility.api_version", maxApi()}, {"disableIdeMode", "true"},
          {"url", "http://example.test/my file.pdf"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const login::Plan p = plan(arguments(document, c.target));
        EXPECT_EQ(p.params.url, QUrl(QString::fromUtf8(c.url)));
        EXPECT_EQ(shown(p.params), c.properties);
    }
}

TEST_F(ApplicationLogin, ThePdfViewerGetsTheWholeDocumentUrlAsOneParameter) {
    // The viewer splits its own query at "&" and ends it at "#": the document's must not split it.
    const login::Plan p =
        plan(arguments(QStringLiteral("http://example.test/get.pdf?id=1&part=a+b#page=2"), 7));
    const std::string url = shown(p.params).at("url");
    const std::string parameter = url.substr(url.find("?file=") + 6);
    EXPECT_EQ(parameter, "http://example.test/get.pdf?id=1%26part=a%2Bb%23page=2");
    EXPECT_EQ(QUrlQuery(QUrl(QString::fromStdString(url))).queryItemValue(QStringLiteral("file"),
                                                                             QUrl::FullyDecoded),
              QStringLiteral("http://example.test/get.pdf?id=1&part=a+b#page=2"));
}

class ApplicationLoginTarget : public ApplicationLogin, public ::testing::WithParamInterface<const char*> {};

TEST_P(ApplicationLoginTarget, OutsideTheTableFailsBeforeAnythingIsMade) {
    const std::size_t actors = context().actorManager().count();
    EXPECT_EQ(runAt(QStringLiteral("file:///test/start.jex"),
                    std::string("Application.login(\"http://example.test/a.jex\", ") + GetParam() + ");"),
              "! SYS-23:5 MethodAccess_InvalidArgs");
    EXPECT_EQ(mWindow->tabCount(), 1);
    EXPECT_EQ(context().actorManager().count(), actors);
    EXPECT_TRUE(mActor.posted.empty()) << "the caller goes on";
}

INSTANTIATE_TEST_SUITE_P(Targets, ApplicationLoginTarget, ::testing::Values("13", "-1"));

TEST_F(ApplicationLogin, ARelativeUrlResolvesAgainstTheCallingScript) {
    // The previous generation's tab, in the caller's window, gets the resolved URL.
    EXPECT_EQ(runAt(QStringLiteral("http://example.test/apps/start.jex"),
                    "Application.login(\"sub/other.jex\", Application.TARGET_NORVANEVTAB);"),
              "");
    ASSERT_EQ(mWindow->tabCount(), 2);
    auto* page = mWindow->findChild<NorvaneVWidget*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->url(), QUrl(QStringLiteral("http://example.test/apps/sub/other.jex")));
    EXPECT_TRUE(mWindow->removeTab(page));
    delete page;
}

TEST_F(ApplicationLogin, TabTargetsAddATabToTheCallersWindowAndWindowTargetsANewWindow) {
    place(plan(arguments(QStringLiteral("http://example.test/a.jex"), 1)));
    place(plan(arguments(QStringLiteral("http://example.test/b.pdf"), 7)));
    place(plan(arguments(QStringLiteral("http://example.test/c.jex"), 2)));
    place(plan(arguments(QStringLiteral("http://example.test/d.pss"), 12)));
    ASSERT_EQ(started.size(), 4u);
    EXPECT_EQ(mWindow->tabCount(), 3);
    EXPECT_EQ(started[0].tab->window(), mWindow.data());
    EXPECT_EQ(started[0].url, QUrl(QStringLiteral("http://example.test/a.jex")));
    EXPECT_EQ(started[1].tab->window(), mWindow.data());
    EXPECT_EQ(started[1].properties["mode"], "pdf");
    for (const Started* s : {&started[2], &started[3]}) {
        auto* window = qobject_cast<MainWindow*>(s->tab->window());
        ASSERT_NE(window, nullptr);
        EXPECT_NE(window, mWindow.data());
        EXPECT_EQ(window->tabCount(), 1);
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(started[3].url, QUrl(QStringLiteral("assets:/internal/rt/home/pss.jex")));
}

TEST_F(ApplicationLogin, TheOwnTabIsHandedOverAndTheCallerAskedToQuit) {
    QLabel root(QStringLiteral("root"));
    QMenuBar* menuBar = showCaller(root);

    place(plan({}));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].tab.data(), mTab);
    EXPECT_EQ(started[0].url, AppContext::defaultLoginJEX());
    EXPECT_EQ(mWindow->tabCount(), 1);
    EXPECT_EQ(root.parent(), nullptr) << "detached from the tab";
    EXPECT_TRUE(menuBar->actions().isEmpty());
    ASSERT_EQ(mActor.posted.size(), 1u);
    EXPECT_EQ(mActor.posted[0].header, Actor::PH_Actor_Stop);
}

TEST_F(ApplicationLogin, AFailedStartInTheOwnTabLeavesTheCallerThereAndFailsTheCall) {
    QLabel root(QStringLiteral("root"));
    QMenuBar* menuBar = showCaller(root);
    QLayout* box = mTab->layout();
    const ActorAddress caller = ActorAddress::create();
    mTab->setActorAddress(caller);

    EXPECT_THROW(place(plan(arguments(QStringLiteral("http://example.test/missing.jex"), 0)), Start::Fails),
                 jex_exception);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(root.parent(), mTab) << "back in its tab";
    EXPECT_EQ(box->itemAt(0)->widget(), &root);
    EXPECT_EQ(box->menuBar(), menuBar);
    EXPECT_EQ(menuBar->actions().size(), 1);
    EXPECT_EQ(mTab->actorAddress(), caller);
    EXPECT_TRUE(mActor.posted.empty()) << "the caller is not asked to quit";
    // A failed start in a new tab is the new actor's to report: nothing comes back.
    EXPECT_NO_THROW(place(plan(arguments(QStringLiteral("http://example.test/missing.jex"), 1)), Start::Fails));
}

// A start script still on its way when login returns: the caller's widgets stay out of the
// tab until the new application's start has settled, and only then is the caller asked to quit
// (it started, or its tab was closed meanwhile and takes the caller with it) or given its tab
// back and told why (it failed).
class ApplicationLoginWaiting : public ApplicationLogin {
protected:
    void SetUp() override {
        menuBar = showCaller(root);
        mTab->setActorAddress(caller);
        EXPECT_NO_THROW(place(plan(arguments(QStringLiteral("http://example.test/slow.jex"), 0)), Start::Waits));
        ASSERT_EQ(observers.size(), 1u);
        EXPECT_EQ(root.parent(), nullptr) << "lent to the new application";
        EXPECT_TRUE(mActor.posted.empty()) << "not asked to quit before the new one has started";
    }
    std::vector<std::uint32_t> headers() const {
        std::vector<std::uint32_t> result;
        for (const TestActor::Posted& p : mActor.posted)
            result.push_back(p.header);
        return result;
    }

    QLabel root{QStringLiteral("root")};
    QMenuBar* menuBar = nullptr;
    const ActorAddress caller = ActorAddress::create();
};

TEST_F(ApplicationLoginWaiting, StartedTheCallerQuits) {
    observers[0](ActorManager::StartOutcome::Started, nullptr);
    EXPECT_EQ(headers(), std::vector<std::uint32_t>{Actor::PH_Actor_Stop});
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_TRUE(menuBar->actions().isEmpty()) << "the lent menu bar goes";
}

TEST_F(ApplicationLoginWaiting, EndedWithItsTabTheCallerQuits) {
    observers[0](ActorManager::StartOutcome::Ended, nullptr);
    EXPECT_EQ(headers(), std::vector<std::uint32_t>{Actor::PH_Actor_Stop});
}

TEST_F(ApplicationLoginWaiting, FailedTheCallerHasItsTabBackAndIsToldWhy) {
    const jex_exception failure = exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"request is canceled"));
    observers[0](ActorManager::StartOutcome::Failed, &failure);
    EXPECT_EQ(root.parent(), mTab) << "back in its tab";
    EXPECT_EQ(mTab->layout()->itemAt(0)->widget(), &root);
    EXPECT_EQ(mTab->layout()->menuBar(), menuBar);
    EXPECT_EQ(menuBar->actions().size(), 1);
    EXPECT_EQ(mTab->actorAddress(), caller);
    ASSERT_EQ(headers(), std::vector<std::uint32_t>{Actor::PH_RT_OnContextMessage}) << "told, not asked to quit";
    const auto text = mActor.posted[0].parcel.read<ActorManager::ContextMessage>();
    const auto field = [&text](const char16_t* key) {
        const auto found = text.find(symbol_t(string_t(key)));
        return found == text.end() ? std::string("(none)") : found->second.native_str();
    };
    EXPECT_EQ(field(u"command"), "loginFailed");
    EXPECT_EQ(field(u"address"), "http://example.test/slow.jex");
    // What happened in words, with the address, and the catalogue text after.
    EXPECT_EQ(field(u"message").rfind("Could not open http://example.test/slow.jex: ", 0), 0u) << field(u"message");
    EXPECT_NE(field(u"message").find("request is canceled"), std::string::npos) << field(u"message");
}

TEST_F(ApplicationLogin, ThePreviousGenerationsWindowHoldsOnlyItsTab) {
    place(plan(arguments(QStringLiteral("http://example.test/v.jex"), 4)));
    EXPECT_TRUE(started.empty()) << "no actor of this runtime";
    std::vector<MainWindow*> others;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(w); window && window != mWindow)
            others.push_back(window);
    }
    ASSERT_EQ(others.size(), 1u) << "one new window";
    EXPECT_EQ(others[0]->tabCount(), 1) << "the placeholder tab is gone";
    auto* page = others[0]->findChild<NorvaneVWidget*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(others[0]->tabText(page), QStringLiteral("Norvane V"));
    delete others[0];
}

// A console actor has no tab and no window to place a new application in.
class ApplicationLoginWithoutWindow : public CoreScript {};

TEST_F(ApplicationLoginWithoutWindow, FailsWithTheTargetNamed) {
    EXPECT_EQ(run("Application.login(\"http://example.test/a.jex\", Application.TARGET_NEWTAB);"),
              std::vector<std::string>(
                  {"! SYS-23:5 MethodAccess_InvalidArgs(Application.login : target 1 needs a window, and this actor "
                   "has none)"}));
}

} // namespace
} // namespace jex::test
