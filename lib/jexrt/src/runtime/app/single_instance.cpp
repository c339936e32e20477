// One running process per user serves the product's requests: a second start hands its
// request over and ends; the running process acts on what it was handed.

#include <jexrt/runtime/jex_application.h>

#include "../../widgets/designer_message.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/looper_manager.h>
#include <jexrt/runtime/product_url.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/message_box.h>
#include <jexrt/widgets/window_placement.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QMessageBox>
#include <QPointer>
#include <QTextStream>
#include <QUrlQuery>

#include <any>

namespace jex {

namespace {

const symbol_t& key(const char16_t* text, std::size_t length) { return symbol_t::fromStringLiteral(text, length); }

template <std::size_t N>
const symbol_t& key(const char16_t (&text)[N]) {
    return key(text, N - 1);
}

QString text(const InterProcessMessageParam& param, const symbol_t& name) {
    const auto found = param.find(name);
    return found == param.end() ? QString() : found->second.str().q_str();
}

void activateLastMainWindow(AppContext& context) {
    if (MainWindow* window = context.windowManager().lastActiveMainWindow())
        window->activateWindow();
}

// The window an application handed over by another process opens in, brought to the front:
// `window` while it is there, else a new one placed from the window last in front, as every new
// window is (also when the process has shown no window yet).
MainWindow& windowForHandedOverLogin(AppContext& context, const QPointer<MainWindow>& window) {
    if (!window)
        return *showNewWindow(context, context.windowManager().lastActiveMainWindow());
    window->bringToFront();
    return *window;
}

} // namespace

bool JEXApplication::applySingleInstanceRules() {
    InterProcessMessenger& messenger = InterProcessMessenger::instance();
    std::vector<QUrl>& urls = mOptions.loginUrls;
    // A start whose request no running process takes serves it itself.
    if (mOptions.bootupMode == BootupMode::Ide) {
        QStringList texts;
        for (const QUrl& url : urls)
            texts << url.toString();
        return !messenger.handOverToIde(
            {{key(u"command"), binary_t::fromString(u"ide_open")},
             {key(u"urls"), binary_t::fromString(string_t(texts.join(QLatin1Char('\n'))))}});
    }
    if (urls.empty() || urls.front().scheme() != product_url::scheme())
        return true;

    const QUrl productUrl = urls.front();
    const QString command = productUrl.host(QUrl::FullyDecoded);
    if (!product_url::isSupportedCommand(command)) {
        const QString message = tr("Unsupported command: %1").arg(command);
        Log::e(LogType::App, message);
        showMessageBox(nullptr, QMessageBox::Critical, QString(), message);
        return false;
    }
    if (messenger.handOverToBrowser({{key(u"command"), binary_t::fromString(string_t(command))},
                                     {key(u"params"), binary_t::fromString(string_t(productUrl.query()))}}))
        return false;
    urls.erase(urls.begin());
    const QUrl target = product_url::loginTarget(productUrl);
    if (!target.isEmpty())
        urls.push_back(target);
    return true;
}

void JEXApplication::onInterProcessMessageReceived(const InterProcessMessageParam& param) {
    JEX_ASSERT(AppContext::isMainThread());
    const auto found = param.find(key(u"command"));
    if (!mAppContext || found == param.end())
        return;
    const symbol_t command = symbol_t::fromString(found->second.str());
    Log::v(LogType::ClsLib,
           [&](QTextStream& s) { s << "InterProcessMessage received: command=" << command.str().q_str(); });
    // Nothing a request does may escape into the event loop.
    try {
        if (command == key(u"ide_open")) {
            activateLastMainWindow(*mAppContext);
            for (const QString& part : text(param, key(u"urls")).split(QLatin1Char('\n'))) {
                const QUrl url(part, QUrl::TolerantMode);
                if (!url.path(QUrl::FullyDecoded).endsWith(QLatin1String(".qdp")))
                    continue;
                std::unordered_map<symbol_t, std::any> message{
                    {key(u"command"), string_t(u"openProject")}, {key(u"path"), string_t(url.toLocalFile())}};
                designer_message::sendToCore(*mAppContext, std::move(message));
                break;
            }
        } else if (command == key(u"showforeground")) {
            activateLastMainWindow(*mAppContext);
        } else if (command == key(u"postmessage")) {
            QUrlQuery query(text(param, key(u"params")));
            const symbol_t serviceId = symbol_t::fromString(string_t(query.queryItemValue(QStringLiteral("serviceid"))));
            query.removeAllQueryItems(QStringLiteral("serviceid"));
            symbol_t portId = symbol_t::fromString(string_t(query.queryItemValue(QStringLiteral("portid"))));
            query.removeAllQueryItems(QStringLiteral("portid"));
            if (portId.empty())
                portId = key(u"*");
            if (serviceId.empty())
                return;
            ActorManager& actors = mAppContext->actorManager();
            const std::vector<ActorAddress> receivers = actors.findActorsFromServiceId(serviceId, portId);
            if (portId != key(u"*") && receivers.size() != 1)
                return;
            ActorManager::ContextMessage message;
            for (const auto& item : query.queryItems())
                message[symbol_t::fromString(string_t(item.first))] = binary_t::fromString(string_t(item.second));
            actors.postMessage(ActorAddress(), receivers, std::move(message));
        } else if (command == key(u"login")) {
            onLoginRequest(text(param, key(u"params")));
        }
    } catch (const jex_exception& e) {
        Log::e(LogType::App, [&](QTextStream& s) { s << "InterProcessMessage : " << e.what(); });
    }
}

void JEXApplication::onLoginRequest(const QString& params) {
    QUrlQuery query(params);
    const QUrl url(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), QUrl::TolerantMode);
    if (!url.isValid() || url.isEmpty())
        return;
    // The proxy is the running process's own; a request cannot change it.
    query.removeAllQueryItems(QStringLiteral("url"));
    query.removeAllQueryItems(QStringLiteral("proxy"));
    const QString target = query.queryItemValue(QStringLiteral("target"));
    query.removeAllQueryItems(QStringLiteral("target"));

    Actor::InitParams init(url);
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        init.properties.emplace(qname_t::fromString(string_t(item.first)), Primitive::String(string_t(item.second)));
    const SourceFileType type = AppContext::determinateFileType(url);
    if (type == SourceFileType::JexCompat)
        init.properties.emplace(qname_t::fromString(string_t(u"enableCompatMode")), Primitive::True());

    const bool newWindow = target == QLatin1String("window");
    // "self" opens a tab of its own as well: a request from outside cannot know what the user
    // does in the current tab, and taking it over would end that application without a word.
    if (!newWindow && !target.isEmpty() && target != QLatin1String("tab") && target != QLatin1String("self")) {
        Log::w(LogType::App, [&](QTextStream& s) {
            s << "InterProcessMessage : login of " << url.toString(QUrl::RemoveUserInfo) << " dropped: unknown target '"
              << target << "'";
        });
        return;
    }
    AppContext& context = *mAppContext;
    // Opened as from the command line: without the UI library as a console application.
    if (context.isConsoleRun()) {
        context.actorManager().makeConsoleActor(ActorAddress(), LooperManager::queryMainLooper(), std::move(init));
        return;
    }
    const QPointer<MainWindow> window(newWindow ? nullptr : context.windowManager().lastActiveMainWindow());
    if (type == SourceFileType::NorvaneV) {
        windowForHandedOverLogin(context, window).loginNorvaneV(init.url, init.properties);
        return;
    }
    // The tab is made once the application shows something, so that one that fails to start
    // leaves no empty tab or window behind (its failure is reported as on the command line).
    context.actorManager().makeWindowActor(
        ActorAddress(),
        [&context, window] { return windowForHandedOverLogin(context, window).addTab(QString(), QIcon(), -1); },
        std::move(init));
}

} // namespace jex
