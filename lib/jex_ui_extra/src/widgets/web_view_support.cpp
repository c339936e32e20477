#include <jex_ui_extra/widgets/web_view_support.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/web_engine_start.h>
#include <jexrt/widgets/event_filter.h>
#include <jexrt/widgets/http_auth_dialog.h>

#include <jex/logging/log.h>
#include <jex/platform/web_engine_sandbox.h>
#include <jex/threading/attached_looper.h>

#include <printwell/web_engine_drawing.h>

#include <jexrt/exceptions/sys_errors.h>

#include <QAuthenticator>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <algorithm>
#include <utility>

namespace jex::objects::ui {

namespace {

// Why this process cannot show web pages; empty when it can. Asked once.
QString webEngineObstacle() {
    static const QString obstacle = [] {
        allowWebEngineUnderRoot();
        if (webEngineCanDraw())
            return QString();
        return QStringLiteral("no OpenGL context can be made on the platform \"%1\"")
            .arg(QGuiApplication::platformName());
    }();
    return obstacle;
}

// The gate of every load of the engine's default profile, which all pages share: one whose
// proxy the engine cannot take is refused, never sent another way.
class ProxyGate final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        NetworkServices* const services = network_services::loaded();
        if (services && !services->webEngineRefusal(info.requestUrl()).isEmpty())
            info.block(true);
    }
};

// A page property: the proxies that were given the named credentials.
constexpr const char* kNamedCredentialsGiven = "jex_named_proxy_credentials_given";

} // namespace

void requireWebEngine(ActorContext& context) {
    const QString obstacle = webEngineObstacle();
    if (!obstacle.isEmpty()) {
        Log::w(LogType::Runtime, [&](QTextStream& s) { s << "the HTML view cannot show pages: " << obstacle; });
        throw exceptions::SYS::ResourceLoading_RequestFailed(
            string_t(QStringLiteral("the HTML view cannot show pages: ") + obstacle));
    }
    web_engine::start(&context, [] { QWebEngineProfile::defaultProfile(); });
    static const bool gated = [] {
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        profile->setUrlRequestInterceptor(new ProxyGate(profile));
        return true;
    }();
    (void)gated;
}

QWidget* renderWidgetOf(QWebEngineView* view) {
    return view ? view->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void hookRenderWidget(QWidget* render, QEventFilter* filter, QObject* focusFilter) {
    render->setObjectName(QStringLiteral("jex-htmlview-render"));
    if (filter)
        filter->addFilteringChild(render);
    if (focusFilter)
        render->installEventFilter(focusFilter);
}

bool MainFrameAddresses::failedLoad(const QUrl& requested) {
    const std::vector<QUrl> asked = std::exchange(mAsked, {});
    return asked.empty() || std::find(asked.begin(), asked.end(), requested) != asked.end();
}

bool isNewRenderWidget(const QWidget* render) {
    return render && render->objectName() != QLatin1String("jex-htmlview-render");
}

void unhookRenderWidget(QWidget* render, QEventFilter* filter, QObject* focusFilter) {
    if (filter)
        filter->removeFilteringChild(render);
    if (focusFilter)
        render->removeEventFilter(focusFilter);
}

void adoptRenderWidget(QWidget* frame, QWidget* render) {
    frame->setFocusProxy(render);
    auto* effect = new QGraphicsOpacityEffect(render);
    effect->setOpacity(1.0);
    effect->setEnabled(false);
    render->setGraphicsEffect(effect);
}

void setRenderTabFocus(QWidget* render, bool skip) {
    const Qt::FocusPolicy policy = render->focusPolicy();
    render->setFocusPolicy(skip ? Qt::FocusPolicy(policy & ~Qt::TabFocus) : Qt::FocusPolicy(policy | Qt::TabFocus));
}

void printPage(QWebEnginePage& page, QPrinter* printer, const QString& failureText, int timeoutMs) {
    bool printed = false;
    QEventLoop wait;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &wait, &QEventLoop::quit);
    page.print(printer, [&printed, &wait](bool ok) {
        printed = ok;
        wait.quit();
    });
    if (timeoutMs > 0)
        timeout.start(timeoutMs);
    wait.exec();
    if (printed)
        return;
    QPainter painter;
    if (painter.begin(printer)) {
        QFont font = painter.font();
        font.setPixelSize(20);
        painter.setFont(font);
        painter.drawText(QPointF(10, 25), failureText);
        painter.end();
    }
}

void cancelCredentials(QAuthenticator* authenticator) {
    // The engine cancels only a null authenticator; the one it hands over holds the realm, and
    // left so it is taken as empty credentials and the server is asked again.
    *authenticator = QAuthenticator();
}

bool askPageCredentials(ActorContext& context, const QString& site, bool proxy, QAuthenticator* authenticator,
                        const CredentialsLog& log) {
    Log::d(LogType::Runtime, log.request);
    QString user;
    QString password;
    AppContext::mainLooper().send([&] {
        Log::v(LogType::Runtime, log.dialogStart);
        askHttpCredentials(site, proxy, user, password);
        context.checkAndRethrowException();
        Log::v(LogType::Runtime, log.dialogEnd);
    });
    const bool answered = !user.isEmpty() || !password.isEmpty();
    if (answered) {
        authenticator->setUser(user);
        authenticator->setPassword(password);
    } else {
        cancelCredentials(authenticator);
    }
    Log::v(LogType::Runtime, log.requestEnd);
    return answered;
}

bool answerWithNamedProxyCredentials(QWebEnginePage& page, const QUrl& url, const QString& proxyHost,
                                     QAuthenticator* authenticator) {
    QStringList given = page.property(kNamedCredentialsGiven).toStringList();
    NetworkServices* const services = network_services::loaded();
    QString user;
    QString password;
    if (given.contains(proxyHost) || !services ||
        !services->webEngineProxyCredentials(url, proxyHost, user, password))
        return false;
    // Once: the engine asks again when they are refused, and the user is asked then.
    given << proxyHost;
    page.setProperty(kNamedCredentialsGiven, given);
    authenticator->setUser(user);
    authenticator->setPassword(password);
    return true;
}

} // namespace jex::objects::ui
