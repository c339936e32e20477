// The compatibility HtmlView: the frame and web view, navigation and its events, the value,
// JavaScript in the page, scrolling, zoom, printing, the render widget's wiring, focus
// tracking, and credentials asked for the page.

#include <jex_compat/objects/html_view_object.h>
#include <jex_compat/objects/exception_object.h>
#include <jex_compat/widgets/small_helpers.h>

#include "base/declared_class.h"

#include <jex_ui_extra/objects/in_context.h>

#include <jex_core/declaration_text.h>
#include <jex_core/qvariant_value.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/jex_event_loop.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/widgets/event_filter.h>
#include <jexrt/widgets/http_auth_dialog.h>

#include <jex/logging/log.h>
#include <jex/threading/attached_looper.h>
#include <jex/types/exception.h>
#include <jex/types/host_locator.h>

#include <QApplication>
#include <QAuthenticator>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEngineSettings>

namespace jex::objects::compatible {

using core::sym;

namespace {

constexpr std::int64_t kBeforeNavigate = 56;
constexpr std::int64_t kNavigateError = 58;
constexpr std::int64_t kDocumentComplete = 59;
// A site that refuses this many answers in one load gets no further dialog.
constexpr int kAuthAnswersPerLoad = 3;

HtmlViewCompatObject& viewOf(IJEXObject* o) {
    return *static_cast<HtmlViewCompatObject*>(o);
}

Variant nativeText(const QString& text) {
    return Variant(Primitive::NativeString(text.toUtf8().toStdString()));
}

} // namespace

HtmlViewCompatObject::HtmlViewCompatObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::FocusObject(context, cls, name), mFrame(new QJEXWebFrameCompat) {
    auto* layout = new QHBoxLayout(mFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QWebEngineView;
    view->setObjectName(QStringLiteral("jex-htmlview-view"));
    layout->addWidget(view);
    mWebView = view;
    view->setPage(new QJEXWebEnginePageCompat(view));
    QWebEngineSettings* settings = view->settings();
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    mFrame->setFocusPolicy(Qt::StrongFocus);
    if (QWidget* render = renderWidget()) {
        render->setObjectName(QStringLiteral("jex-htmlview-render"));
        mFrame->setFocusProxy(render);
    }
    // Script runs; plugins, pop-ups and local pages reaching remote URLs wait for AllowAction.
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    setAllowAction(constants::ALLOW_SCRIPT);
    setWidget(mFrame);
    setBorder(std::int64_t(-1));
}

// The page is a child of the view, the view of the frame.
HtmlViewCompatObject::~HtmlViewCompatObject() {
    delete mFrame.data();
    delete mWebView.data();
}

QJEXWebEnginePageCompat* HtmlViewCompatObject::page() const {
    return mWebView ? static_cast<QJEXWebEnginePageCompat*>(mWebView->page()) : nullptr;
}

std::unique_ptr<Class> HtmlViewCompatObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<HtmlViewCompatObject>::make(c, k, name));
        },
        mixinsInitializer(spec()));
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"AllowAction"), 8, [](IJEXObject* o) { return Variant(Primitive::Integer(viewOf(o).allowAction())); },
        [](IJEXObject* o, Variant&& v) { viewOf(o).setAllowAction(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"Scroll"), 8, [](IJEXObject* o) { return Variant(Primitive::Integer(viewOf(o).mScrollMode)); },
        [](IJEXObject* o, Variant&& v) {
            HtmlViewCompatObject& self = viewOf(o);
            self.mScrollMode = v.toInteger();
            if (self.mWebView)
                self.mWebView->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, self.mScrollMode != 1);
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"Silent"), 8, [](IJEXObject* o) { return Variant(Primitive::Boolean(viewOf(o).silent())); },
        [](IJEXObject* o, Variant&& v) { viewOf(o).setSilent(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"Url"), 8,
        [](IJEXObject* o) {
            const QPointer<QWebEngineView>& view = viewOf(o).mWebView;
            return nativeText(view ? view->url().toString() : QString());
        },
        {}, TypeInfo::NativeString(false), N);
    cls->registerMemberProperty(
        sym(u"Value"), 8, [](IJEXObject* o) { return viewOf(o).value(); },
        [](IJEXObject* o, Variant&& v) { viewOf(o).setValue(std::move(v)); }, TypeInfo::Unspecified(), N);
    using Fn = Variant (HtmlViewCompatObject::*)(std::vector<Variant>&&);
    const auto bind = [&](const char16_t* name, Fn fn) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 8,
            [fn](IJEXObject* o, std::vector<Variant>&& args) { return (viewOf(o).*fn)(std::move(args)); }, N);
    };
    bind(u"<init>", &HtmlViewCompatObject::constructor);
    bind(u"GoBack", &HtmlViewCompatObject::fncGoBack);
    bind(u"GoForward", &HtmlViewCompatObject::fncGoForward);
    bind(u"GoUrl", &HtmlViewCompatObject::fncGoUrl);
    bind(u"IsBusy", &HtmlViewCompatObject::fncIsBusy);
    bind(u"Preview", &HtmlViewCompatObject::fncPreview);
    bind(u"Print", &HtmlViewCompatObject::fncPrint);
    bind(u"Refresh", &HtmlViewCompatObject::fncRefresh);
    bind(u"ScrollBy", &HtmlViewCompatObject::fncScrollBy);
    bind(u"Stop", &HtmlViewCompatObject::fncStop);
    bind(u"Zoom", &HtmlViewCompatObject::fncZoom);
    return cls;
}

// --- life cycle and the render widget ---

Variant HtmlViewCompatObject::constructor(std::vector<Variant>&&) {
    mInitialBlank = true;
    if (mWebView)
        mWebView->setUrl(QUrl(QStringLiteral("about:blank")));
    return Variant();
}

void HtmlViewCompatObject::onInstancing() {
    ui::FocusObject::onInstancing();
    const Handle::Id id = handleId();
    using ui::answerInContext;
    using ui::inContext;
    using Self = HtmlViewCompatObject;
    QWebEngineView* view = mWebView.data();
    QJEXWebEnginePageCompat* page = this->page();
    constexpr Qt::ConnectionType D = Qt::DirectConnection;
    QObject::connect(view, &QWebEngineView::loadStarted, view,
                     inContext<Self>(id, [](Self& o) { o.performOnLoadStarted(); }), D);
    QObject::connect(view, &QWebEngineView::loadFinished, view,
                     inContext<Self>(id, [](Self& o, bool ok) { o.performOnLoadFinished(ok); }), D);
    // The title property reads the page's last title.
    QObject::connect(view, &QWebEngineView::titleChanged, view,
                     inContext<Self>(id, [](Self& o, const QString& title) { o.ui::FocusObject::setTitle(title); }), D);
    QObject::connect(page, &QJEXWebEnginePageCompat::onNavigationRequest, page,
                     answerInContext<Self>(id, true,
                                           [](Self& o, const QUrl& url, auto&&...) {
                                               return o.performOnNavigationRequest(url);
                                           }),
                     D);
    QObject::connect(page, &QJEXWebEnginePageCompat::onAlert, page,
                     inContext<Self>(id, [](Self& o, const QString& message) { o.performOnAlert(message); }), D);
    QObject::connect(page, &QJEXWebEnginePageCompat::onConfirm, page,
                     answerInContext<Self>(id, false,
                                           [](Self& o, const QString& message) { return o.performOnConfirm(message); }),
                     D);
    QObject::connect(page, &QWebEnginePage::scrollPositionChanged, page,
                     inContext<Self>(id, [](Self& o, const QPointF& at) { o.performOnScrollPositionChanged(at); }), D);
    QObject::connect(page, &QWebEnginePage::authenticationRequired, page,
                     inContext<Self>(id,
                                     [](Self& o, const QUrl& url, QAuthenticator* authenticator) {
                                         o.performAuthenticationRequired(url, authenticator);
                                     }),
                     D);
    QObject::connect(page, &QWebEnginePage::proxyAuthenticationRequired, page,
                     inContext<Self>(id,
                                     [](Self& o, const QUrl& url, QAuthenticator* authenticator, const QString& host) {
                                         o.performProxyAuthenticationRequired(url, authenticator, host);
                                     }),
                     D);
    QObject::connect(page, &QWebEnginePage::printRequested, page,
                     inContext<Self>(id, [](Self& o) { o.performOnPrintRequested(); }), D);
    if (QWidget* render = renderWidget()) {
        hookRenderWidget(render);
        mRenderHooked = true;
    }
}

void HtmlViewCompatObject::onDestroying() {
    if (QWidget* render = renderWidget()) {
        if (QEventFilter* filter = eventFilter())
            filter->removeFilteringChild(render);
        if (QObject* focus = focusEventFilter())
            render->removeEventFilter(focus);
    }
    ui::FocusObject::onDestroying();
}

// Nothing of the page is copied.
void HtmlViewCompatObject::onCloning(IJEXObject& clone) const { ui::FocusObject::onCloning(clone); }

void HtmlViewCompatObject::onSyncing(bool& heavy) {
    if (isBeforeFirstSync())
        setupComponent(false);
    ui::FocusObject::onSyncing(heavy);
}

// The engine's drawing surface, which it creates and may replace.
QWidget* HtmlViewCompatObject::renderWidget() const {
    return mWebView ? mWebView->findChild<QWidget*>() : nullptr;
}

void HtmlViewCompatObject::hookRenderWidget(QWidget* render) {
    render->setObjectName(QStringLiteral("jex-htmlview-render"));
    if (QEventFilter* filter = eventFilter())
        filter->addFilteringChild(render);
    if (QObject* focus = focusEventFilter())
        render->installEventFilter(focus);
}

void HtmlViewCompatObject::setupComponent(bool force) {
    QWidget* render = renderWidget();
    if (!render)
        return;
    render->setObjectName(QStringLiteral("jex-htmlview-render"));
    if (force || !mRenderHooked) {
        hookRenderWidget(render);
        mFrame->setFocusProxy(render);
        auto* effect = new QGraphicsOpacityEffect(render);
        effect->setOpacity(1.0);
        effect->setEnabled(false);
        render->setGraphicsEffect(effect);
        mRenderHooked = true;
    }
    setSkipTabFocus(skipTabFocus());
}

// --- navigation and its events ---

bool HtmlViewCompatObject::performOnNavigationRequest(const QUrl& url) {
    if (mInitialBlank)
        return true;
    IJEXObject::EventArguments arguments;
    arguments[sym(u"reason")] = Variant(Primitive::Integer(kBeforeNavigate));
    arguments[sym(u"url")] = nativeText(url.toString());
    const IJEXObject::EventResult result = IJEXObject::issueEvent(
        LocalReference(self()), sym(u"BeforeNavigate"), std::move(arguments), nullptr, EventModel::Send);
    const bool go = !result.first || result.second.toBoolean();
    mNavigationCancelled = !go;
    return go;
}

void HtmlViewCompatObject::performOnLoadStarted() {
    mBusy = true;
    mStopped = false;
}

void HtmlViewCompatObject::performOnLoadFinished(bool ok) {
    mBusy = false;
    mAuthSite.clear();
    mAuthAnswers = 0;
    if (!ok) {
        if (mNavigationCancelled || mStopped)
            return;
        IJEXObject::EventArguments arguments;
        arguments[sym(u"reason")] = Variant(Primitive::Integer(kNavigateError));
        arguments[sym(u"url")] = nativeText(page()->requestedUrl().toString());
        IJEXObject::postEvent(LocalReference(self()), sym(u"NavigateError"), std::move(arguments));
        return;
    }
    if (QWidget* render = renderWidget(); render && render->objectName().isEmpty()) {
        Log::w(LogType::Other, string_t(QStringLiteral("%1:%2 setupComponent").arg(QLatin1String(__FILE__)).arg(__LINE__)));
        setupComponent(true);
    }
    if (mInitialBlank) {
        mInitialBlank = false;
        mValueIsPrimitive = true;
        return;
    }
    if (mWebView->url().toString().startsWith(QLatin1String("data:"))) {
        mValueIsPrimitive = true;
    } else {
        mValueIsPrimitive = false;
        IJEXObject::EventArguments arguments;
        arguments[sym(u"reason")] = Variant(Primitive::Integer(kDocumentComplete));
        IJEXObject::postEvent(LocalReference(self()), sym(u"DocumentComplete"), std::move(arguments));
    }
    const Handle::Id id = handleId();
    page()->toHtml([id](const QString& html) {
        if (const Reference::Local<HtmlViewCompatObject> object(id); object)
            object->mHtml = string_t(html);
    });
}

void HtmlViewCompatObject::performOnAlert(const QString& message) {
    IJEXObject::EventArguments arguments;
    arguments[sym(u"message")] = Variant(Primitive::String(string_t(message)));
    IJEXObject::postEvent(LocalReference(self()), sym(u"Alert"), std::move(arguments));
}

bool HtmlViewCompatObject::performOnConfirm(const QString& message) {
    IJEXObject::EventArguments arguments;
    arguments[sym(u"message")] = Variant(Primitive::String(string_t(message)));
    const IJEXObject::EventResult result = IJEXObject::issueEvent(
        LocalReference(self()), sym(u"Confirm"), std::move(arguments), nullptr, EventModel::Send);
    return result.first && result.second.toBoolean();
}

Variant HtmlViewCompatObject::fncGoUrl(std::vector<Variant>&& args) {
    const string_t text = args[0].toString();
    const QUrl url =
        text.empty() ? QUrl() : context().resourceLoader().resolveUrl(QUrl(text.q_str(), QUrl::TolerantMode));
    mInitialBlank = false;
    if (mWebView)
        mWebView->setUrl(url);
    return Variant();
}

Variant HtmlViewCompatObject::fncGoBack(std::vector<Variant>&&) {
    if (mWebView)
        mWebView->back();
    return Variant();
}

Variant HtmlViewCompatObject::fncGoForward(std::vector<Variant>&&) {
    if (mWebView)
        mWebView->forward();
    return Variant();
}

Variant HtmlViewCompatObject::fncRefresh(std::vector<Variant>&&) {
    if (mWebView)
        mWebView->reload();
    return Variant();
}

Variant HtmlViewCompatObject::fncStop(std::vector<Variant>&&) {
    mStopped = true;
    if (mWebView)
        mWebView->stop();
    return Variant();
}

Variant HtmlViewCompatObject::fncIsBusy(std::vector<Variant>&&) { return Variant(Primitive::Boolean(mBusy)); }

Variant HtmlViewCompatObject::fncZoom(std::vector<Variant>&& args) {
    const double ratio = args.empty() ? 1.0 : args[0].toNumber();
    if (!(ratio >= 0.3 && ratio <= 5.0))
        ExceptionObject::throwException(context(), string_t(u"EXT"), 1, string_t(u"Zoom"), string_t(), string_t(),
                                        string_t());
    if (mWebView)
        mWebView->setZoomFactor(ratio);
    return Variant();
}

// --- the value, the title and the silent flag ---

Variant HtmlViewCompatObject::value() const {
    return mValueIsPrimitive ? Variant(mValue) : Variant(Primitive::String(mHtml));
}

// The text shows as HTML; its load is a "data:" URL, so the value stays the one given.
void HtmlViewCompatObject::setValue(Variant&& value) {
    mValue = variantToSubtype(value);
    mInitialBlank = false;
    if (mWebView)
        mWebView->setHtml(Variant(mValue).toString().q_str(), QUrl());
}

// The text reaches the page as a JSON string, which is a JavaScript string literal.
void HtmlViewCompatObject::setTitle(const QString& title) {
    const QByteArray array = QJsonDocument(QJsonArray{title}).toJson(QJsonDocument::Compact);
    const QString literal = QString::fromUtf8(array.mid(1, array.size() - 2));
    execJavaScript(QStringLiteral("document.title=%1;").arg(literal));
}

bool HtmlViewCompatObject::silent() const {
    const QJEXWebEnginePageCompat* page = this->page();
    return page && page->isSilent();
}

void HtmlViewCompatObject::setSilent(bool silent) {
    if (QJEXWebEnginePageCompat* page = this->page())
        page->setSilent(silent);
}

// --- allowed actions ---

std::int64_t HtmlViewCompatObject::allowAction() const {
    if (!mWebView)
        return 0;
    const QWebEngineSettings* settings = mWebView->settings();
    return (settings->testAttribute(QWebEngineSettings::JavascriptEnabled) ? constants::ALLOW_SCRIPT : 0) |
           (settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows) ? constants::ALLOW_POPUP : 0);
}

// The previous generation's Java and ActiveX bits stand for the engine's plugins.
void HtmlViewCompatObject::setAllowAction(std::int64_t flags) {
    if (!mWebView)
        return;
    QWebEngineSettings* settings = mWebView->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, flags & constants::ALLOW_SCRIPT);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled,
                           flags & (constants::ALLOW_JAVA | constants::ALLOW_ACTIVEX));
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, flags & constants::ALLOW_POPUP);
    const bool remote = flags & constants::ALLOW_ACCESS_FROM_LOCAL_CONTENT;
    if (remote)
        Log::w(LogType::Runtime, u"HtmlViewCompatObject : local content may reach remote URLs");
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, remote);
}

// --- JavaScript ---

Primitive HtmlViewCompatObject::execJavaScript(const QString& script) {
    QJEXWebEnginePageCompat* page = this->page();
    if (!page)
        return Primitive();
    QGetResultCompat result;
    JEXEventLoop loop(context());
    QObject::connect(&result, &QGetResultCompat::valueChanged, &loop, &JEXEventLoop::quit);
    const QPointer<QGetResultCompat> holder(&result);
    page->runJavaScript(script, [holder](const QVariant& value) {
        if (holder)
            QMetaObject::invokeMethod(holder.data(), "setValue", Qt::QueuedConnection, Q_ARG(QVariant, value));
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return qvariantToPrimitive(result.value());
}

Primitive HtmlViewCompatObject::qvariantToPrimitive(const QVariant& value) { return core::qvariantToPrimitive(value); }

// --- scrolling ---

Variant HtmlViewCompatObject::fncScrollBy(std::vector<Variant>&& args) {
    execJavaScript(QStringLiteral("window.scrollBy(%1,%2)").arg(args[0].toInteger()).arg(args[1].toInteger()));
    return Variant();
}

Variant HtmlViewCompatObject::fncGetScrollPos(std::vector<Variant>&& args) const {
    const bool horizontal = scrollDirection(args, 0) == ui::constants::SCROLL_HORIZONTAL;
    return Variant(const_cast<HtmlViewCompatObject*>(this)->execJavaScript(
        horizontal ? QStringLiteral("document.body.scrollLeft") : QStringLiteral("document.body.scrollTop")));
}

Variant HtmlViewCompatObject::fncSetScrollPos(std::vector<Variant>&& args) {
    const bool horizontal = scrollDirection(args, 1) == ui::constants::SCROLL_HORIZONTAL;
    execJavaScript((horizontal ? QStringLiteral("document.body.scrollLeft=") : QStringLiteral("document.body.scrollTop=")) +
                   QString::number(args[0].toInteger()));
    return Variant();
}

void HtmlViewCompatObject::performOnScrollPositionChanged(const QPointF& position) {
    performOnScrolled(position.y() == mScrollPos.y());
    mScrollPos = position;
}

// --- printing ---

Variant HtmlViewCompatObject::fncPreview(std::vector<Variant>&&) {
    if (mPreviewRunning)
        return Variant(Primitive::False());
    mPreviewRunning = true;
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintPreviewDialog preview(&printer, mWebView);
    preview.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* p) { performOnPaintRequested(p); }, Qt::DirectConnection);
    preview.exec();
    mPreviewRunning = false;
    return Variant();
}

Variant HtmlViewCompatObject::fncPrint(std::vector<Variant>&&) {
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, mWebView);
    if (dialog.exec() == QDialog::Accepted)
        performOnPaintRequested(&printer);
    return Variant();
}

void HtmlViewCompatObject::performOnPaintRequested(QPrinter* printer) {
    bool printed = false;
    if (QJEXWebEnginePageCompat* page = this->page()) {
        QEventLoop wait;
        page->print(printer, [&printed, &wait](bool ok) {
            printed = ok;
            wait.quit();
        });
        wait.exec();
    }
    if (printed)
        return;
    QPainter painter;
    if (painter.begin(printer)) {
        QFont font = painter.font();
        font.setPixelSize(20);
        painter.setFont(font);
        const std::string scope = jex::demangle(typeid(HtmlViewCompatObject));
        painter.drawText(QPointF(10, 25),
                         QCoreApplication::translate(scope.c_str(), "Could not generate print preview."));
        painter.end();
    }
}

void HtmlViewCompatObject::performOnPrintRequested() { fncPreview({}); }

// --- input and focus ---

void HtmlViewCompatObject::setSkipTabFocus(bool skip) {
    ui::FocusObject::setSkipTabFocus(skip);
    if (QWidget* render = renderWidget()) {
        const Qt::FocusPolicy policy = render->focusPolicy();
        render->setFocusPolicy(skipTabFocus() ? Qt::FocusPolicy(policy & ~Qt::TabFocus)
                                              : Qt::FocusPolicy(policy | Qt::TabFocus));
    }
}

bool HtmlViewCompatObject::performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    ui::DisplayObject::performOnMouseMove(pos, mods, buttons);
    return false;
}

// Tab and Backtab go to the page.
bool HtmlViewCompatObject::performObjectKey(std::int64_t, Qt::KeyboardModifiers) { return false; }

// GetFocus and LostFocus come as the focus enters and leaves the whole view, not for moves
// between the frame and the engine's widgets.
void HtmlViewCompatObject::performOnGetFocus(std::int64_t reason) {
    if (mFocusEntered)
        return;
    if (reason != Qt::PopupFocusReason)
        mFocusEntered = true;
    ui::FocusObject::performOnGetFocus(reason);
}

void HtmlViewCompatObject::performOnLostFocus(std::int64_t reason) {
    const QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == mFrame || mFrame->isAncestorOf(focused)))
        return;
    if (!mFocusEntered)
        return;
    if (reason != Qt::PopupFocusReason)
        mFocusEntered = false;
    ui::FocusObject::performOnLostFocus(reason);
}

// --- credentials ---

namespace {

struct AuthTexts {
    const char16_t* request;
    const char16_t* start;
    const char16_t* end;
    const char16_t* requestEnd;
};

const AuthTexts kSiteTexts = {u"HtmlViewCompatObject : auth request", u"HtmlViewCompatObject : auth start",
                              u"HtmlViewCompatObject : auth end", u"HtmlViewCompatObject : auth request end"};
const AuthTexts kProxyTexts = {u"HtmlViewCompatObject : proxy auth request", u"HtmlViewCompatObject : proxy auth start",
                               u"HtmlViewCompatObject : proxy auth end",
                               u"HtmlViewCompatObject : proxy auth request end"};

// Asks on the GUI thread while the page's request waits; the authenticator gets the answer
// only when it holds something, else the engine gives the request up. False when the user
// cancelled.
bool askFor(ActorContext& context, const QString& site, bool proxy, QAuthenticator* authenticator) {
    const AuthTexts& texts = proxy ? kProxyTexts : kSiteTexts;
    Log::d(LogType::Runtime, texts.request);
    QString user;
    QString password;
    AppContext::mainLooper().send([&] {
        Log::v(LogType::Runtime, texts.start);
        askHttpCredentials(site, proxy, user, password);
        context.checkAndRethrowException();
        Log::v(LogType::Runtime, texts.end);
    });
    const bool answered = !user.isEmpty() || !password.isEmpty();
    if (answered) {
        authenticator->setUser(user);
        authenticator->setPassword(password);
    }
    Log::v(LogType::Runtime, texts.requestEnd);
    return answered;
}

} // namespace

// The engine asks again for each refused answer; a site that keeps refusing would keep the
// dialog coming back.
bool HtmlViewCompatObject::refusedTooOften(const QString& site) {
    if (site != mAuthSite) {
        mAuthSite = site;
        mAuthAnswers = 0;
    }
    if (mAuthAnswers < kAuthAnswersPerLoad)
        return false;
    Log::w(LogType::Runtime, string_t(QStringLiteral("HtmlViewCompatObject : %1 refused %2 answers, giving up")
                                          .arg(site)
                                          .arg(kAuthAnswersPerLoad)));
    return true;
}

// A cancelled dialog ends the asking for the load too.
void HtmlViewCompatObject::performAuthenticationRequired(const QUrl& url, QAuthenticator* authenticator) {
    const QString site = HostLocator(url).toString().q_str();
    if (!refusedTooOften(site))
        mAuthAnswers = askFor(context(), site, false, authenticator) ? mAuthAnswers + 1 : kAuthAnswersPerLoad;
}

void HtmlViewCompatObject::performProxyAuthenticationRequired(const QUrl&, QAuthenticator* authenticator,
                                                              const QString& proxyHost) {
    if (!refusedTooOften(proxyHost))
        mAuthAnswers = askFor(context(), proxyHost, true, authenticator) ? mAuthAnswers + 1 : kAuthAnswersPerLoad;
}

} // namespace jex::objects::compatible
