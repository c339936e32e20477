// Application.login: opening an application, a web page, a PDF document, a print stream or an
// application of the previous generation, in the caller's tab, a new tab or a new window.

#include <jex_core/objects/application_object.h>

#include "objects/application_login.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/jexvm_actor.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/start_page.h>
#include <jexrt/runtime/typed_address.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/window_placement.h>

#include <jexc/common/source_holder.h>
#include <jexc/jexconf/parser.h>

#include <jex/logging/log.h>

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QTextStream>

#include <any>
#include <optional>
#include <utility>

namespace jex::objects::core {

namespace login {

namespace {

enum Target : std::int64_t {
    Self = 0,
    NewTab = 1,
    NewWindow = 2,
    NorvaneVTab = 3,
    NorvaneVWindow = 4,
    WebTab = 5,
    WebWindow = 6,
    PdfTab = 7,
    PdfWindow = 8,
    CompatTab = 9,
    CompatWindow = 10,
    PssTab = 11,
    PssWindow = 12,
};

template <std::size_t N>
qname_t key(const char16_t (&text)[N]) {
    return qname_t::fromString(string_t(text));
}

bool isForbiddenStartProperty(const qname_t& name) {
    static const symbol_t security(string_t(u"security"));
    static const symbol_t system(string_t(u"system"));
    const symbol_t& family = name.ns().empty() ? name.name() : name.ns()[0];
    return family == security || family == system;
}

// What the property text gives, less what would weaken the new actor's settings.
std::unordered_map<qname_t, Primitive> startProperties(const string_t& text) {
    auto properties = compiler::jexconf::Parser::parse(
        compiler::common::SourceHolder(QUrl(), string_t(text)), compiler::jexconf::Parser::UrlQuery);
    for (auto it = properties.begin(); it != properties.end();) {
        if (!isForbiddenStartProperty(it->first)) {
            ++it;
            continue;
        }
        const string_t dropped = it->first.str(u".");
        Log::w(LogType::ClsLib,
               [&dropped](QTextStream& s) { s << "Application.login : start property '" << dropped << "' dropped"; });
        it = properties.erase(it);
    }
    return properties;
}

// The PDF.js viewer beside the executable, asked to show the document.
string_t pdfViewerAddress(const QUrl& document) {
    const string_t executable =
        GlobalSettings::get(key(u"app.info.executable_path"), Primitive()).toString().expandEnvironmentVariable();
    const QDir folder = QFileInfo(executable.q_str()).absoluteDir();
    // The encoded form may still hold "&", "+" and "#", which would end or split the viewer's
    // own parameter: those are encoded once more.
    QByteArray encoded = document.toEncoded(QUrl::FullyEncoded);
    encoded.replace('&', "%26").replace('+', "%2B").replace('#', "%23");
    return string_t(folder.absoluteFilePath(QStringLiteral("pdfjs/web/viewer.html")) + QStringLiteral("?file=") +
                    QString::fromUtf8(encoded));
}

void addIfAbsent(Actor::InitParams& params, const qname_t& name, Primitive&& value) {
    params.properties.emplace(name, std::move(value));
}

void startAt(Actor::InitParams& params, const QUrl& url) {
    params.url = url;
    addIfAbsent(params, key(u"app.compatibility.api_version"),
                Primitive::Integer(std::uint8_t(AppInfo::maxApiVersion())));
}

[[noreturn]] void noWindow(std::int64_t target) {
    throw exceptions::SYS::MethodAccess_InvalidArgs(
        string_t(QStringLiteral("Application.login : target %1 needs a window, and this actor has none").arg(target)));
}

MainWindow& callersWindow(ActorContext& context, std::int64_t target) {
    MainWindow* window = context.shell().mainWindow();
    if (window == nullptr)
        noWindow(target);
    return *window;
}

// Placed from the caller's window, or the one last in front when the caller has none.
MainWindow& newWindow(ActorContext& context) {
    const QWidget* from = context.shell().mainWindow();
    if (from == nullptr)
        from = context.appContext().windowManager().lastActiveMainWindow();
    return *showNewWindow(context.appContext(), from);
}

BaseWidget* newTab(MainWindow& window) {
    return window.addTab(QString(), QIcon(), -1);
}

// The message that tells an actor that gave its tab to an application whose start script
// then failed to arrive or to run: it has its tab back.
void tellLoginFailed(Actor& caller, const QString& address, const QString& message) {
    Log::w(LogType::ClsLib, [&](QTextStream& s) { s << "Application.login : " << message; });
    ActorManager::ContextMessage text{
        {symbol_t(string_t(u"command")), binary_t(QByteArrayLiteral("loginFailed"))},
        {symbol_t(string_t(u"address")), binary_t(address.toUtf8())},
        {symbol_t(string_t(u"message")), binary_t(message.toUtf8())},
    };
    Parcel parcel(Actor::PH_RT_OnContextMessage);
    parcel.writeAny(std::any(std::move(text)));
    caller.post(ActorAddress(), std::move(parcel), 0);
}

// The message that tells an actor that gave its tab away that the application there started,
// with the URL it was started by: heard at once, before the actor is asked to quit.
void tellLoginStarted(Actor& caller, const QUrl& url) {
    if (auto* actor = dynamic_cast<JEXvmActor*>(&caller))
        actor->sendContextMessage({
            {symbol_t(string_t(u"command")), binary_t(QByteArrayLiteral("loginStarted"))},
            {symbol_t(string_t(u"url")), binary_t(url.toString(QUrl::FullyEncoded).toUtf8())},
        });
}

// The start page in a tab of its own gives way to the login page there when it fails.
ActorManager::StartObserver startPageFallback(ActorContext& context, const Plan& plan, BaseWidget* tab) {
    if (!plan.startPage)
        return {};
    const QPointer<BaseWidget> shown(tab);
    return start_page::fallback(context.appContext(), plan.params.url, [shown] { return shown.data(); });
}

} // namespace

Plan plan(ActorContext& context, std::vector<Variant>&& args) {
    QUrl url;
    if (!args.empty()) {
        const QString text = args[0].toQString();
        if (!text.isEmpty())
            url = context.resourceLoader().resolveUrl(QUrl(text, QUrl::TolerantMode));
    }
    Plan result;
    result.target = args.size() > 1 ? args[1].toPrimitive().toInteger() : std::int64_t(Self);
    if (args.size() > 2)
        result.params.properties = startProperties(args[2].toString());
    result.params.url = url;
    if (static_cast<std::uint64_t>(result.target) > PssWindow)
        throw exceptions::SYS::MethodAccess_InvalidArgs();

    Actor::InitParams& params = result.params;
    // A script from the network starts no local script: what runs there would run with the
    // user's rights, started as the network script chose. The pages that show an address run
    // none of it.
    if (result.target < WebTab || result.target == CompatTab || result.target == CompatWindow)
        context.resourceLoader().requireReachable(url);
    switch (result.target) {
    case Self:
    case NewTab:
    case NewWindow:
        if (url.isEmpty()) {
            startAt(params, AppContext::defaultLoginJEX());
            result.startPage = true;
        }
        break;
    case WebTab:
    case WebWindow:
    case PssTab:
    case PssWindow:
        // The built-in page shows what the property "url" names.
        startAt(params, QUrl(result.target >= PssTab ? QStringLiteral("assets:/internal/rt/home/pss.jex")
                                                     : QStringLiteral("assets:/internal/rt/home/home.jex")));
        addIfAbsent(params, key(u"url"), Primitive::String(string_t(url.toString())));
        addIfAbsent(params, key(u"disableIdeMode"), Primitive::True());
        break;
    case PdfTab:
    case PdfWindow:
        startAt(params, QUrl(QStringLiteral("assets:/internal/rt/home/home.jex")));
        addIfAbsent(params, key(u"mode"), Primitive::String(string_t(u"pdf")));
        addIfAbsent(params, key(u"url"), Primitive::String(pdfViewerAddress(url)));
        addIfAbsent(params, key(u"disableIdeMode"), Primitive::True());
        break;
    case CompatTab:
    case CompatWindow:
        addIfAbsent(params, key(u"enableCompatMode"), Primitive::True());
        break;
    default: // the previous generation's targets take the URL as it is
        break;
    }
    return result;
}

void place(ActorContext& context, Plan&& plan, const StartWindowActor& start) {
    Actor::InitParams& params = plan.params;
    switch (plan.target) {
    case Self: {
        BaseWidget* own = context.shell().baseWidget();
        if (own == nullptr)
            noWindow(plan.target);
        // The new application takes over the tab, and this actor is told so with the message
        // "loginStarted" (with "url") and asked to quit, only when the new one started. One
        // that fails gives the tab back to this actor: at once its login call fails with the
        // new one's error; when its start script was still on its way, this actor is told with
        // the message "loginFailed" (with "address" and "message"). Closed meanwhile, the tab
        // takes this actor with it.
        struct Handover {
            QPointer<BaseWidget> tab;
            BaseWidget::Loan loan;
            Actor* caller;
            Actor::FinishFlag callerFinishing;
            QUrl url;
            QString address;
            bool waiting = false;
            std::optional<jex_exception> failure;
        };
        auto handover = std::make_shared<Handover>(
            Handover{own, own->lendRootWidget(), &context.actor(), context.actor().finishFlag(), params.namedUrl(),
                     params.namedUrl().toString(QUrl::RemoveUserInfo), false, std::nullopt});
        start(own, std::move(params),
              [handover](ActorManager::StartOutcome outcome, const jex_exception* failure) {
                  // The caller's object lives while it is not finishing, on this thread.
                  Actor* caller = handover->callerFinishing->load() ? nullptr : handover->caller;
                  switch (outcome) {
                  case ActorManager::StartOutcome::Started:
                      BaseWidget::releaseRootWidget(std::move(handover->loan));
                      if (caller) {
                          tellLoginStarted(*caller, handover->url);
                          caller->context().quit();
                      }
                      return;
                  case ActorManager::StartOutcome::Failed:
                      if (!handover->waiting) {
                          handover->failure.emplace(*failure);
                          return;
                      }
                      if (handover->tab)
                          handover->tab->returnRootWidget(std::move(handover->loan));
                      if (caller) {
                          caller->context().shell().showTabTitle();
                          tellLoginFailed(*caller, handover->address, open_failure::text(handover->url, *failure));
                      }
                      return;
                  case ActorManager::StartOutcome::Ended:
                      BaseWidget::releaseRootWidget(std::move(handover->loan));
                      if (caller)
                          caller->context().quit();
                      return;
                  }
              });
        if (handover->failure) {
            own->returnRootWidget(std::move(handover->loan));
            context.shell().showTabTitle();
            throw jex_exception(*handover->failure);
        }
        handover->waiting = true;
        return;
    }
    case NorvaneVTab:
        callersWindow(context, plan.target).loginNorvaneV(params.url, params.properties);
        return;
    case NorvaneVWindow: {
        MainWindow& window = newWindow(context);
        BaseWidget* placeholder = newTab(window);
        try {
            window.loginNorvaneV(params.url, params.properties);
        } catch (...) {
            delete &window; // nothing is left behind by a failed opening
            throw;
        }
        window.removeTab(placeholder);
        delete placeholder;
        return;
    }
    case NewWindow:
    case WebWindow:
    case PdfWindow:
    case CompatWindow:
    case PssWindow: {
        BaseWidget* tab = newTab(newWindow(context));
        ActorManager::StartObserver fallback = startPageFallback(context, plan, tab);
        start(tab, std::move(params), std::move(fallback));
        return;
    }
    default: { // the tab targets
        BaseWidget* tab = newTab(callersWindow(context, plan.target));
        ActorManager::StartObserver fallback = startPageFallback(context, plan, tab);
        start(tab, std::move(params), std::move(fallback));
        return;
    }
    }
}

} // namespace login

namespace {

void placeWindowActor(ActorContext& context, login::Plan&& plan) {
    login::place(context, std::move(plan),
                 [&context](BaseWidget* tab, Actor::InitParams&& p, ActorManager::StartObserver&& observer) {
                     context.actorManager().makeWindowActor(ActorAddress(), tab, std::move(p), std::move(observer));
                 });
}

} // namespace

Variant Application::fncLogin(ActorContext& context, Args&& args) {
    placeWindowActor(context, login::plan(context, std::move(args)));
    return Variant();
}

Variant Application::fncInvokeImplLoginOpen(ActorContext& context, Args&& args) {
    // The URL is read from the address here, so that no script names one address while it
    // opens another.
    const typed_address::Reading reading = typed_address::read(args.empty() ? QString() : args[0].toQString());
    if (!reading.refusal.isEmpty())
        throw exceptions::SYS::MethodAccess_InvalidArgs(string_t(reading.refusal));
    std::vector<Variant> url;
    url.emplace_back(Primitive::String(string_t(reading.url)));
    login::Plan plan = login::plan(context, std::move(url));
    plan.params.givenUrl = QUrl(reading.given, QUrl::TolerantMode);
    placeWindowActor(context, std::move(plan));
    return Variant();
}

} // namespace jex::objects::core
