// The script actor's life: boot of its context, login to its start script, and the end.

#include <jexrt/runtime/jexvm_actor.h>

#include "runtime/actors/start_load.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/command_line_options.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/debug_receiver.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/jex_application.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/runtime/plugin_loader.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/typed_address.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>

#include <jexrt/exceptions/sys_errors.h>

#include <jex/archive/archive.h>
#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/out_of_memory.h>
#include <jex/types/primitive.h>
#include <jex/types/qname.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace jex {

namespace {

const qname_t& apiVersionKey() {
    static const qname_t key = qname_t::fromString(string_t(u"app.compatibility.api_version"));
    return key;
}

// Versions outside the supported range are never refused, only brought into it.
ApiVersion clampApiVersion(long long value) {
    const long long lowest = AppInfo::minApiVersion();
    const long long highest = AppInfo::maxApiVersion();
    return ApiVersion(static_cast<std::uint8_t>(std::clamp(value, lowest, highest)));
}

bool startFlag(const Actor::InitParams& params, const char16_t* name) {
    const auto found = params.properties.find(qname_t::fromString(string_t(name)));
    return found != params.properties.end() && found->second.toBoolean();
}

// The compatibility archive: the configured URL, else "jex_compat.vesk" beside the executable.
QUrl compatArchiveUrl() {
    const QUrl configured(
        GlobalSettings::get(qname_t::fromString(string_t(u"app.compatibility.library")), Primitive::String(u""))
            .toString()
            .q_str());
    if (configured.isValid())
        return configured;
    const string_t executable =
        GlobalSettings::get(qname_t::fromString(string_t(u"app.info.executable_path")), Primitive::String(u""))
            .toString()
            .expandEnvironmentVariable();
    const QDir folder = QFileInfo(executable.q_str()).absoluteDir();
    return QUrl::fromLocalFile(folder.absoluteFilePath(QStringLiteral("jex_compat.vesk")));
}

// The compatibility archive names itself in its project ("<project name="jex_compat">"): an
// archive of another application would leave the actor running without its scripts, with
// empty error messages.
void requireCompatArchive(ActorContext& context, const QUrl& url) {
    const QUrl resolved = context.resourceLoader().resolveUrl(url);
    const ResourceLoader::ArchiveIdentifier identifier(HostLocator(resolved),
                                                       VirtualPath(string_t(resolved.path(QUrl::FullyDecoded))));
    for (const auto& [imported, archive] : context.resourceLoader().getImportedArchives()) {
        if (imported != identifier)
            continue;
        if (archive->queryProjectXml().documentElement().attribute(QStringLiteral("name")) == QLatin1String("jex_compat"))
            return;
        const QString text = resolved.toString(QUrl::RemoveUserInfo);
        Log::e(LogType::Runtime, [&text](QTextStream& s) { s << "JEXvmActor : " << text << " is not the compatibility archive"; });
        throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(text + QStringLiteral(" is not the compatibility archive")));
    }
}

} // namespace

JEXvmActor::JEXvmActor(AppContext& appContext, Looper& looper, const ActorAddress& group,
                       const ActorAddress& address, ContextMode mode)
    : AbstractActor(appContext, looper, group, address), mContextMode(mode) {}

JEXvmActor::~JEXvmActor() {
    JEX_ASSERT(!mCtx);
    for (Parcel& parcel : takeUndelivered())
        onUndelivered(std::move(parcel));
}

void JEXvmActor::setInitialBaseWidget(const QPointer<BaseWidget>& widget) {
    mInitialBaseWidget = widget;
}

const ActorContext& JEXvmActor::context() const {
    JEX_ASSERT(mCtx);
    return *mCtx;
}

ActorContext& JEXvmActor::context() {
    JEX_ASSERT(mCtx);
    return *mCtx;
}

void JEXvmActor::onUnhandledExceptionReported(bool ends) {
    if (!mCtx)
        return;
    // Its script stopped at the error. An engine that goes on serving (the failure ended one
    // call only) and the IDE's own actors, whose window is the IDE's, stay; so does a window on
    // a screen, taken before the dump, whose reading of the root may make the window of an
    // actor that showed nothing.
    ends = ends && mCtx->hasServices() && !isFinishing() && !mCtx->options(ContextOptions::IdeMode) &&
           mCtx->engine().isAborted() && !(mShell && mShell->isShownOnScreen());
    mCtx->writeDeferredCoreDump();
    if (ends)
        mCtx->quit();
}

const Shell& JEXvmActor::shell() const {
    JEX_ASSERT(mShell);
    return *mShell;
}

Shell& JEXvmActor::shell() {
    JEX_ASSERT(mShell);
    return *mShell;
}

bool JEXvmActor::isIdeDesignMode() const {
    return mShell && mShell->isIdeDesignMode();
}

void JEXvmActor::onInitializing() {
    if (mContextMode == ContextMode::Window)
        JEX_ASSERT(AppContext::isMainThread());

    // Without a limit the actor takes the libraries whose files are there: a failed import of
    // a missing one would stop it from booting, and not every library is built everywhere.
    std::vector<string_t> libraries;
    for (const string_t& name : appContext().availablePlugins()) {
        if (mInitParams.classLibraries ? mInitParams.classLibraries->count(name) != 0 : plugin::Loader::isPresent(name))
            libraries.push_back(name);
    }

    // A start property beats the global setting; either is consumed here.
    ApiVersion apiVersion = AppInfo::maxApiVersion();
    auto& properties = mInitParams.properties;
    if (const auto given = properties.find(apiVersionKey()); given != properties.end()) {
        apiVersion = clampApiVersion(given->second.toInteger());
        properties.erase(given);
    } else if (const Primitive global = GlobalSettings::get(apiVersionKey(), Primitive()); !global.isVoid()) {
        apiVersion = clampApiVersion(global.toInteger());
    }

    ContextOptions options = appContext().defaultOptions();
    if (startFlag(mInitParams, u"disableIdeMode"))
        options &= ~ContextOptions::IdeMode;
    if (startFlag(mInitParams, u"enableCompatMode"))
        options |= ContextOptions::CompatMode;

    mShell = std::make_unique<Shell>(address());
    mShell->signalRepaintsTo(&slowRoad());
    mCtx = std::make_unique<ActorContext>(appContext(), *this, apiVersion, mContextMode, options, libraries);

    const ActorContextScope scope = mCtx->enter();
    const QUrl& sourceUrl = mInitParams.sourceHolder.url();
    mCtx->setInitialLoginURL(sourceUrl.isEmpty() ? mInitParams.url : sourceUrl);
    for (const auto& [key, value] : properties)
        mCtx->property().set(ContextProperty::Level::Script, key, value);
    // Every lookup in this actor sees the version chosen above.
    mCtx->property().set(ContextProperty::Level::PerActorSystem, apiVersionKey(),
                         Primitive::Integer(std::uint8_t(apiVersion)));
    // The tab names its actor to the window and the debugger from now on. The shell has no
    // widgets of its own yet to put into the tab.
    if (mMakeTab) {
        mShell->setup(*mCtx, [makeTab = std::move(mMakeTab), address = address()] {
            BaseWidget* tab = makeTab();
            tab->setActorAddress(address);
            return tab;
        });
    } else {
        if (mInitialBaseWidget)
            mInitialBaseWidget->setActorAddress(address());
        mShell->setup(*mCtx, mInitialBaseWidget.data());
    }
    mCtx->setup();
}

// Which archive of the start failed, before what happened to it: the user opened the start
// script, not the archive.
void JEXvmActor::noteStep(jex_exception& failure, const StartStep& step) {
    const QString shown = typed_address::shown(step.url);
    switch (step.kind) {
    case StartStep::Kind::CompatArchive:
        open_failure::noteOf(failure, QStringLiteral("its compatibility archive %1").arg(shown));
        return;
    case StartStep::Kind::Import:
        open_failure::noteOf(failure, QStringLiteral("its import %1").arg(shown));
        return;
    case StartStep::Kind::Login:
        return;
    }
}

// Runs `work`; a failure it throws is noted with the step.
template <typename Work>
auto JEXvmActor::noting(const StartStep& step, Work&& work) {
    try {
        return work();
    } catch (jex_exception& e) {
        noteStep(e, step);
        throw;
    }
}

void JEXvmActor::onStarted() {
    if (mCtx->isCompatMode())
        mStartSteps.push_back({StartStep::Kind::CompatArchive, compatArchiveUrl()});
    // The command line's archives, each read as the command line's addresses are: a relative
    // path from the working folder, so that every actor (a start page, a new tab's login page)
    // imports the same archive. A process without the runtime's application object (a host or
    // a test) has none.
    if (const auto* application = qobject_cast<const JEXApplication*>(QCoreApplication::instance())) {
        for (const QString& text : application->optionImportArchives())
            mStartSteps.push_back({StartStep::Kind::Import, CommandLineOptions::startUrlFromArgument(text)});
    }
    mStartSteps.push_back({StartStep::Kind::Login, mInitParams.url});
    runStartSteps();
}

void JEXvmActor::runStartSteps() {
    Engine& engine = mCtx->engine();
    while (!mStartSteps.empty()) {
        const StartStep step = mStartSteps.front();
        std::optional<loader::Future> load;
        if (step.kind == StartStep::Kind::Login) {
            if (mCtx->options(ContextOptions::DebuggingEnabled))
                waitForDebugger();
            if (mInitParams.sourceHolder.url().isEmpty())
                load = engine.requestLogin(step.url);
        } else {
            load = noting(step, [&] { return engine.requestImport(step.url); });
        }
        // A console actor has its own thread to wait on; the GUI thread goes on with the other
        // windows and tabs, and this tab says what it waits for.
        if (load && mContextMode == ContextMode::Window && load->isAsync()) {
            const QUrl& named = step.kind == StartStep::Kind::Login ? mInitParams.namedUrl() : step.url;
            mStartLoad = std::make_unique<StartLoad>(std::move(*load), named, mShell->baseWidget(),
                                                     [this] { onStartLoadSettled(); });
            return;
        }
        std::optional<loader::Response> response;
        if (load)
            response = noting(step, [&] { return load->get({}); });
        mStartSteps.pop_front();
        finishStartStep(step, std::move(response));
    }
}

void JEXvmActor::finishStartStep(const StartStep& step, std::optional<loader::Response>&& response) {
    Engine& engine = mCtx->engine();
    switch (step.kind) {
    case StartStep::Kind::CompatArchive:
    case StartStep::Kind::Import:
        noting(step, [&] {
            if (response)
                engine.importFromUrl(step.url, std::move(*response));
            else
                engine.importFromUrl(step.url, string_t());
            if (step.kind == StartStep::Kind::CompatArchive)
                requireCompatArchive(*mCtx, step.url);
        });
        if (step.kind == StartStep::Kind::CompatArchive)
            mCtx->setDefaultExceptionClass(qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Exception")));
        return;
    case StartStep::Kind::Login:
        if (!mInitParams.sourceHolder.url().isEmpty())
            engine.login(mInitParams.sourceHolder);
        else if (response)
            engine.login(step.url, std::move(*response));
        else
            engine.login(step.url);
        return;
    }
}

void JEXvmActor::start() {
    try {
        AbstractActor::start();
    } catch (const jex_exception& e) {
        settleStart(&e, false);
        return;
    } catch (const std::exception&) {
        // Memory the actor's services could not get, say: a failed start as any other.
        const jex_exception failure = nativeFailure(std::current_exception());
        settleStart(&failure, false);
        return;
    }
    if (!mStartLoad)
        settleStart(nullptr, false);
}

void JEXvmActor::onStartLoadSettled() {
    // The registry may drop the actor while a script runs (it quits, its tab is closed).
    const std::shared_ptr<Actor> self = appContext().actorManager().findSameThreadActor(address());
    std::unique_ptr<StartLoad> load = std::move(mStartLoad);
    if (!self || isFinishing())
        return;
    bool cancelled = false;
    try {
        const ActorContextScope scope = mCtx->enter();
        const StartStep step = mStartSteps.front();
        loader::Response response = [&] {
            try {
                return load->take();
            } catch (jex_exception& e) {
                cancelled = load->isCancelled();
                if (cancelled)
                    open_failure::note(e, QStringLiteral("the opening was cancelled"));
                else
                    noteStep(e, step);
                throw;
            }
        }();
        // The tab stops saying what it opens before a script shows anything.
        load.reset();
        mStartSteps.pop_front();
        finishStartStep(step, std::move(response));
        runStartSteps();
    } catch (jex_exception& e) {
        // The tab no longer says it opens anything, also behind the box that says why it failed.
        load.reset();
        mStartSteps.clear();
        mHeldMessages.clear();
        settleStart(&e, cancelled);
        return;
    }
    // Another step waits for its resource.
    if (mStartLoad)
        return;
    // What came meanwhile is delivered now, in its order, as if it had just arrived.
    for (auto& [sender, parcel] : std::exchange(mHeldMessages, {}))
        AbstractActor::post(sender, std::move(parcel), 0);
    settleStart(nullptr, false);
}

void JEXvmActor::settleStart(const jex_exception* failure, bool cancelled) {
    if (mStartSettled)
        return;
    mStartSettled = true;
    const ActorManager::StartObserver observer = std::move(mStartObserver);
    mStartObserver = nullptr;
    if (!failure) {
        if (observer)
            observer(ActorManager::StartOutcome::Started, nullptr);
        return;
    }
    mStartFailure = std::make_exception_ptr(*failure);
    // Once the failure is told (by the observer, or as unhandled), the actor's dump follows: a
    // start's failure may carry no actor address (it ran before the application's event
    // loop), so that the report itself may not have found the actor.
    if (observer) {
        post(address(), Parcel(PH_Actor_Stop), 0);
        // Logged as any start that fails, the user's cancel aside; the observer tells the user.
        if (!cancelled)
            appContext().logUnhandledException(*failure);
        observer(ActorManager::StartOutcome::Failed, failure);
        onUnhandledExceptionReported(false);
        return;
    }
    const QUrl& sourceUrl = mInitParams.sourceHolder.url();
    const QUrl& started = sourceUrl.isEmpty() ? mInitParams.url : sourceUrl;
    // A task's worker fails its task, which the work sent to it gets (onUndelivered), not the run.
    if (mInitParams.taskWorker) {
        Log::w(LogType::Runtime, [failure](QTextStream& s) {
            s << "a task's worker could not start (" << failure->message().q_str() << "); its task fails";
        });
        post(address(), Parcel(PH_Actor_Stop), 0);
        return;
    }
    if (!cancelled) {
        appContext().onStartFailed(started, *failure);
        onUnhandledExceptionReported(false);
        post(address(), Parcel(PH_Actor_Stop), 0);
        return;
    }
    // The user gave up on it: the run failed, but nobody needs to be told so in a box, and the
    // tab goes with the actor. The log names what was given up, as a tab closed meanwhile does.
    appContext().onStartAbandoned(address(), open_failure::text(started, *failure));
    const QPointer<BaseWidget> tab = mShell ? mShell->baseWidget() : nullptr;
    post(address(), Parcel(PH_Actor_Stop), 0);
    if (tab) {
        if (MainWindow* window = tab->mainWindow(); window && window->removeTab(tab))
            tab->deleteLater();
    }
}

void JEXvmActor::waitForDebugger() {
    DebugInterface& debug = mCtx->debugInterface();
    debug.postEvent(symbol_t(string_t(u"actorStarted")), QJsonObject());
    // A process started to be debugged runs no script before the IDE has set its breakpoints.
    // Only an actor in a tab can be attached: one without would wait for ever.
    const auto* application = qobject_cast<const JEXApplication*>(QCoreApplication::instance());
    const DebugReceiver* receiver = mCtx->appContext().debugReceiver();
    if (application && (application->optionDebugPort() > 0 || application->optionWaitIDE()) && receiver &&
        !receiver->isAvailable() && mShell && mShell->baseWidget())
        debug.pauseOrResume();
}

void JEXvmActor::onStopping() {
    // The widgets are the looper thread's; a stop asked for from elsewhere leaves them to the
    // finish.
    if (looper().thread_id() == std::this_thread::get_id() && mShell)
        mShell->prepareWidgetsForDeletion();
}

void JEXvmActor::onFinishing() {
    // A start script still on its way is given up before the context that loads it goes.
    const std::optional<QUrl> waitedFor = mStartLoad ? std::optional<QUrl>(mStartLoad->url()) : std::nullopt;
    mStartLoad.reset();
    mStartSteps.clear();
    mHeldMessages.clear();
    if (!mStartSettled) {
        mStartSettled = true;
        const ActorManager::StartObserver observer = std::move(mStartObserver);
        mStartObserver = nullptr;
        if (observer) {
            observer(ActorManager::StartOutcome::Ended, nullptr);
        } else if (waitedFor) {
            // Its tab or window closed while it waited: given up as its Cancel gives it up, so
            // that the run ends alike either way.
            appContext().onStartAbandoned(
                address(), QStringLiteral("%1 was still opening when its tab closed")
                               .arg(typed_address::shown(*waitedFor)));
        }
    }
    if (mCtx && mCtx->hasServices() && mCtx->options(ContextOptions::DebuggingEnabled)) {
        DebugInterface& debug = mCtx->debugInterface();
        debug.stop();
        // A profile that is still running goes to the IDE.
        debug.enableProfiling(false);
    }
    // A boot that failed part way leaves no context or shell, or one not set up.
    if (mCtx)
        mCtx->dispose();
    if (mShell)
        mShell->dispose();
    mCtx.reset();
    mShell.reset();
}

bool JEXvmActor::isBusy() const {
    // The delivery task has entered the context once itself; more means a call into this
    // actor is still in progress further down this thread's stack.
    if (AppContext::isCallingActorContextAvailable(address()) >= 2)
        return true;
    return mCtx && mCtx->hasServices() && mCtx->engine().isRunning();
}

} // namespace jex
