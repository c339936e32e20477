// One run of the application: the main window, the start actors, the event loop and the
// actors' shut-down.

#include <jexrt/runtime/app_context.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/jex_application.h>
#include <jexrt/runtime/looper_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QApplication>
#include <QPointer>
#include <QTextStream>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace jex {

namespace {

const qname_t& enableCompatModeKey() {
    static const qname_t key = qname_t::fromString(string_t(u"enableCompatMode"));
    return key;
}

// Every query item of the URL as a text start property.
Actor::InitParams entryWithQueryProperties(const QUrl& url) {
    Actor::InitParams params(url);
    for (const auto& item : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        params.properties.emplace(qname_t::fromString(string_t(item.first)), Primitive::String(string_t(item.second)));
    return params;
}

Actor::InitParams defaultEntry(const QUrl& url) {
    Actor::InitParams params(url);
    params.properties.emplace(qname_t::fromString(string_t(u"app.compatibility.api_version")),
                              Primitive::Integer(int(AppInfo::maxApiVersion())));
    return params;
}

// The runtime's own pages (the login and the blank page) need only the core and UI libraries;
// an application of the user's set as the start page gets every library, as anywhere else.
bool isBuiltInPage(const QUrl& url) {
    return url.scheme() == QLatin1String("assets");
}

Actor::InitParams builtInPageEntry(const QUrl& url) {
    Actor::InitParams params = defaultEntry(url);
    params.classLibraries.emplace(std::initializer_list<string_t>{string_t(u"jex_core"), string_t(u"jex_ui")});
    return params;
}

// `startPage` tells whether the list is the start page of the user's setting alone.
std::vector<Actor::InitParams> startList(const QUrl& startUrl, ContextMode mode, bool& startPage) {
    const JEXApplication& app = JEXApplication::instance();
    std::vector<Actor::InitParams> list;
    if (!startUrl.isEmpty())
        list.push_back(entryWithQueryProperties(startUrl));
    for (const QUrl& url : app.optionLoginUrls()) {
        // Designer projects are the IDE's to open, not to run.
        if (url.path().endsWith(QLatin1String(".qdp")))
            continue;
        list.push_back(entryWithQueryProperties(url));
        if (app.optionCompatNorvaneV())
            list.back().properties[enableCompatModeKey()] = Primitive::True();
    }
    if (list.empty() && mode == ContextMode::Window) {
        // A start that asked only for the self-check ends after it.
        if (app.bootupMode() == BootupMode::Normal && !app.optionEnableUnitTest()) {
            const QUrl page = AppContext::defaultLoginJEX();
            startPage = !isBuiltInPage(page);
            list.push_back(startPage ? defaultEntry(page) : builtInPageEntry(page));
        } else if (app.bootupMode() == BootupMode::Ide) {
            list.push_back(defaultEntry(QUrl(QStringLiteral("assets:/internal/rt/designer/login.jex"))));
        }
    }
    return list;
}

// The start page of the user's setting in a tab of its own. One that fails at its start, at
// once or when its script has come, is replaced in that tab by the built-in login page, which
// says why: the user can open something else, or change the setting, from there.
void startWithLoginFallback(ActorManager& actors, Actor::InitParams&& entry,
                            const std::function<BaseWidget*()>& makeTab) {
    auto made = std::make_shared<QPointer<BaseWidget>>();
    const auto makeRecordedTab = [makeTab, made] {
        *made = makeTab();
        return made->data();
    };
    const QString address = entry.url.toString();
    actors.makeWindowActor(
        ActorAddress(), makeRecordedTab, std::move(entry),
        [&actors, made, makeTab, address](ActorManager::StartOutcome outcome, const jex_exception* failure) {
            if (outcome != ActorManager::StartOutcome::Failed)
                return;
            Log::w(LogType::Runtime, [&](QTextStream& s) {
                s << "AppContext : the start page " << address << " failed : " << failure->message().q_str();
            });
            Actor::InitParams login = builtInPageEntry(AppContext::builtInLoginJEX());
            login.properties.emplace(qname_t::fromString(string_t(u"startPage")), Primitive::String(string_t(address)));
            login.properties.emplace(qname_t::fromString(string_t(u"startPageFailure")),
                                     Primitive::String(failure->message()));
            if (BaseWidget* tab = made->data()) {
                tab->detachRootWidget();
                actors.makeWindowActor(ActorAddress(), tab, std::move(login));
            } else {
                actors.makeWindowActor(ActorAddress(), std::function<BaseWidget*()>(makeTab), std::move(login));
            }
        });
}

// A previous-generation application runs in that generation's runtime, in a tab of its own;
// that runtime is not part of this system, so the tab says so, and the other entries still
// start.
void runNorvaneV(MainWindow& window, const Actor::InitParams& entry) {
    window.loginNorvaneV(entry.url, entry.properties);
}

} // namespace

void AppContext::exec(const QUrl& startUrl, ContextMode mode) {
    Log::i(LogType::Runtime, u"AppContext : Initialize");
    mQuit = false;
    mConsoleRun = mode == ContextMode::Console;

    // The main window is made, and shown, when the first start actor asks for its widgets: a
    // script that shows nothing never pays for a window, its fonts and its platform window.
    auto window = std::make_shared<QPointer<MainWindow>>();
    const auto startWindow = [this, window]() -> MainWindow& {
        if (!*window)
            *window = MainWindow::make(*this, JEXApplication::instance().bootupMode() == BootupMode::Ide
                                                  ? MainWindow::WindowMode::Ide
                                                  : MainWindow::WindowMode::Normal);
        (*window)->show();
        return **window;
    };

    bool startPage = false;
    std::vector<Actor::InitParams> entries = startList(startUrl, mode, startPage);
    // Nothing to run in a window: the self-check's own windows would keep the loop going.
    if (entries.empty() && mode == ContextMode::Window && JEXApplication::instance().bootupMode() == BootupMode::Normal)
        mQuit = true;
    for (Actor::InitParams& entry : entries) {
        const bool hasSource = !entry.sourceHolder.code().empty();
        if (!hasSource && !entry.url.isEmpty()) {
            switch (determinateFileType(entry.url)) {
            case SourceFileType::JexCompat:
                entry.properties[enableCompatModeKey()] = Primitive::True();
                break;
            case SourceFileType::NorvaneV:
                if (mode == ContextMode::Window)
                    runNorvaneV(startWindow(), entry);
                continue;
            case SourceFileType::DesignerProject:
                continue;
            default:
                break;
            }
        }
        if (mode == ContextMode::Console) {
            actorManager().makeConsoleActor(ActorAddress(), LooperManager::queryMainLooper(), std::move(entry));
        } else if (mode == ContextMode::Window) {
            std::function<BaseWidget*()> makeTab = [startWindow] { return startWindow().addTab(QString(), QIcon(), -1); };
            if (startPage)
                startWithLoginFallback(actorManager(), std::move(entry), makeTab);
            else
                actorManager().makeWindowActor(ActorAddress(), std::move(makeTab), std::move(entry));
        }
    }

    // Only console actors keep a console run going: with none to start, or all ended while
    // starting, nothing would ever end the event loop. A debugged start waits for the IDE,
    // which starts its actor later.
    if (mode == ContextMode::Console && actorManager().count() == 0 &&
        JEXApplication::instance().bootupMode() != BootupMode::Debuggee)
        mQuit = true;

    if (!mQuit) {
        Log::i(LogType::Runtime, u"AppContext : Execute");
        // New exception records made while an actor's context is current name that actor.
        jex_exception_info::set_hook_proc([](jex_exception_info::hook_reason reason, jex_exception_info& info) {
            static const qname_t kActorAddress = qname_t::fromString(string_t(u"actor.address"));
            if (reason != jex_exception_info::hook_reason::constructing || info.hasExtraInfo(kActorAddress))
                return;
            const ActorAddress actor = activeActorContext();
            if (!actor.isNull())
                info.extraInfo().emplace(kActorAddress, actor);
        });
        QApplication::exec();
        mQuit = true;
        Log::d(LogType::Runtime, u"AppContext : Execute OK");
        jex_exception_info::set_hook_proc({});
    }

    Log::i(LogType::Runtime, u"AppContext : Shutdown");
    actorManager().shutdown();
    Log::d(LogType::Runtime, u"AppContext : Shutdown OK");
    Log::i(LogType::Runtime, u"AppContext : Finished");
    mConsoleRun = false;
}

} // namespace jex
