// One run of the application: the main window, the start actors, the event loop and the
// actors' shut-down.

#include <jexrt/runtime/app_context.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/jex_application.h>
#include <jexrt/runtime/looper_manager.h>
#include <jexrt/runtime/start_page.h>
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

// `startPage` tells whether the list is the user's start page alone.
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
            startPage = true;
            list.push_back(start_page::entry(AppContext::defaultLoginJEX()));
        } else if (app.bootupMode() == BootupMode::Ide) {
            list.emplace_back(QUrl(QStringLiteral("assets:/internal/rt/designer/login.jex")), AppInfo::maxApiVersion());
        }
    }
    return list;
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
    // Made, it takes the keyboard as every new window does: without a window manager nothing
    // else gives it the keys, which stay with whichever window of another run last took them.
    auto window = std::make_shared<QPointer<MainWindow>>();
    const auto startWindow = [this, window]() -> MainWindow& {
        if (!*window) {
            *window = MainWindow::make(*this, JEXApplication::instance().bootupMode() == BootupMode::Ide
                                                  ? MainWindow::WindowMode::Ide
                                                  : MainWindow::WindowMode::Normal);
            (*window)->bringToFront();
        } else {
            (*window)->show();
        }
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
                start_page::start(*this, std::move(entry), std::move(makeTab));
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
