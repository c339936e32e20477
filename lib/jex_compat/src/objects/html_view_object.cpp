// The compatibility HtmlView: the frame and web view, navigation and its events, the value,
// JavaScript in the page, scrolling, zoom, printing, the render widget's wiring, focus
// tracking, and credentials asked for the page.

#include <jex_compat/objects/html_view_object.h>
#include <jex_compat/objects/exception_object.h>
#include <jex_compat/widgets/small_helpers.h>


#include <jexrt/runtime/in_context.h>
#include <jex_ui_extra/widgets/web_view_support.h>

#include <jex_core/declaration_text.h>
#include <jex_core/qvariant_value.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>
#include <jex/types/host_locator.h>

#include <QApplication>
#include <QAuthenticator>
#include <QJsonArray>
#include <QJsonDocument>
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
    return Variant(Primitive::NativeString(string_t(text)));
}

} // namespace

HtmlViewCompatObject::HtmlViewCompatObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::FocusObject(context, cls, name), mFrame(new QJEXWebFrameCompat) {
    mWebView = ui::fillFrameWithView(mFrame, [](QWebEngineView* view) { return new QJEXWebEnginePageCompat(view); });
    QWebEngineSettings* settings = mWebView->settings();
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
            ui::requireWebEngine(c);
            return Reference::Local<IJEXObject>(Reference::Local<HtmlViewCompatObject>::make(c, k, name));
        },
        {});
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
                                           [](Self& o, const QUrl& url, auto, bool isMainFrame) {
                                               const bool go = o.performOnNavigationRequest(url);
                                               if (go && isMainFrame)
                                                   o.mMainFrameAddresses.asked(url);
                                               return go;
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
        ui::hookRenderWidget(render, eventFilter(), focusEventFilter());
        mRenderHooked = true;
    }
}

void HtmlViewCompatObject::onDestroying() {
    if (QWidget* render = renderWidget())
        ui::unhookRenderWidget(render, eventFilter(), focusEventFilter());
    ui::FocusObject::onDestroying();
}

// Nothing of the page is copied.
void HtmlViewCompatObject::onCloning(IJEXObject& clone) const { ui::FocusObject::onCloning(clone); }

void HtmlViewCompatObject::onSyncing(bool& heavy) {
    if (isBeforeFirstSync())
        setupComponent(false);
    ui::FocusObject::onSyncing(heavy);
}

QWidget* HtmlViewCompatObject::renderWidget() const { return ui::renderWidgetOf(mWebView); }

void HtmlViewCompatObject::setupComponent(bool force) {
    QWidget* render = renderWidget();
    if (!render)
        return;
    render->setObjectName(QStringLiteral("jex-htmlview-render"));
    if (force || !mRenderHooked) {
        ui::hookRenderWidget(render, eventFilter(), focusEventFilter());
        ui::adoptRenderWidget(mFrame, render);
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
    // A load that ends while the page still asks for the address it showed never left it.
    const bool failedHere = mMainFrameAddresses.failedLoad(page()->requestedUrl());
    if (!ok) {
        if (mNavigationCancelled || mStopped || !failedHere)
            return;
        IJEXObject::EventArguments arguments;
        arguments[sym(u"reason")] = Variant(Primitive::Integer(kNavigateError));
        arguments[sym(u"url")] = nativeText(page()->requestedUrl().toString());
        IJEXObject::postEvent(LocalReference(self()), sym(u"NavigateError"), std::move(arguments));
        return;
    }
    if (ui::isNewRenderWidget(renderWidget()))
        setupComponent(true);
    if (mInitialBlank) {
        mInitialBlank = false;
        mValueIsPrimitive = true;
        return;
    }
    // A given text loads as a "data:" address, which the page shows under the script's.
    if (page()->requestedUrl().scheme() == QLatin1String("data")) {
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
    // As the view's own goUrl: a script from the network shows no local file.
    context().resourceLoader().requireReachable(url);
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

// The text shows as HTML; its load is a "data:" URL, so the value stays the one given. Its
// relative addresses are read against the script's, as GoUrl reads its argument.
void HtmlViewCompatObject::setValue(Variant&& value) {
    mValue = variantToSubtype(value);
    mInitialBlank = false;
    if (mWebView)
        mWebView->setHtml(Variant(mValue).toString().q_str(), context().getSourceURL());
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
    std::int64_t flags = constants::ALLOW_NONE;
    if (settings->testAttribute(QWebEngineSettings::JavascriptEnabled))
        flags |= constants::ALLOW_SCRIPT;
    if (settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows))
        flags |= constants::ALLOW_POPUP;
    return flags;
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
    return qvariantToPrimitive(ui::runPageScript<QGetResultCompat>(context(), *page, script, 0));
}

Primitive HtmlViewCompatObject::qvariantToPrimitive(const QVariant& value) { return core::qvariantToPrimitive(value); }

// --- scrolling ---

Variant HtmlViewCompatObject::fncScrollBy(std::vector<Variant>&& args) {
    execJavaScript(QStringLiteral("window.scrollBy(%1,%2)").arg(args[0].toInteger()).arg(args[1].toInteger()));
    return Variant();
}

Variant HtmlViewCompatObject::fncGetScrollPos(std::vector<Variant>&& args) const {
    const bool horizontal = scrollDirection(args, 0) == ui::constants::SCROLL_HORIZONTAL;
    const QString script = horizontal ? QString(QStringLiteral("document.body.scrollLeft"))
                                      : QString(QStringLiteral("document.body.scrollTop"));
    return Variant(const_cast<HtmlViewCompatObject*>(this)->execJavaScript(script));
}

Variant HtmlViewCompatObject::fncSetScrollPos(std::vector<Variant>&& args) {
    const bool horizontal = scrollDirection(args, 1) == ui::constants::SCROLL_HORIZONTAL;
    const QString property = horizontal ? QString(QStringLiteral("document.body.scrollLeft="))
                                        : QString(QStringLiteral("document.body.scrollTop="));
    execJavaScript(property + QString::number(args[0].toInteger()));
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
    const std::string scope = jex::demangle(typeid(HtmlViewCompatObject));
    if (QJEXWebEnginePageCompat* page = this->page())
        ui::printPage(*page, printer, QCoreApplication::translate(scope.c_str(), "Could not generate print preview."), 0);
}

void HtmlViewCompatObject::performOnPrintRequested() { fncPreview({}); }

// --- input and focus ---

void HtmlViewCompatObject::setSkipTabFocus(bool skip) {
    ui::FocusObject::setSkipTabFocus(skip);
    if (QWidget* render = renderWidget())
        ui::setRenderTabFocus(render, skipTabFocus());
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

const ui::CredentialsLog kSiteLog = {u"HtmlViewCompatObject : auth request", u"HtmlViewCompatObject : auth start",
                                     u"HtmlViewCompatObject : auth end", u"HtmlViewCompatObject : auth request end"};
const ui::CredentialsLog kProxyLog = {
    u"HtmlViewCompatObject : proxy auth request", u"HtmlViewCompatObject : proxy auth start",
    u"HtmlViewCompatObject : proxy auth end", u"HtmlViewCompatObject : proxy auth request end"};

} // namespace

// The engine asks again for each refused answer: a site that keeps refusing would keep the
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
    if (refusedTooOften(site))
        ui::cancelCredentials(authenticator);
    else
        mAuthAnswers = ui::askPageCredentials(context(), site, false, authenticator, kSiteLog) ? mAuthAnswers + 1 : kAuthAnswersPerLoad;
}

void HtmlViewCompatObject::performProxyAuthenticationRequired(const QUrl& url, QAuthenticator* authenticator,
                                                              const QString& proxyHost) {
    if (page() && ui::answerWithNamedProxyCredentials(*page(), url, proxyHost, authenticator))
        return;
    if (refusedTooOften(proxyHost))
        ui::cancelCredentials(authenticator);
    else
        mAuthAnswers = ui::askPageCredentials(context(), proxyHost, true, authenticator, kProxyLog) ? mAuthAnswers + 1 : kAuthAnswersPerLoad;
}

} // namespace jex::objects::compatible
