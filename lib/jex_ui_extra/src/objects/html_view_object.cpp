// The HtmlView: the frame and web view, navigation and its events, the value
// shown as HTML or bytes, JavaScript in the page, scrolling, zoom, the print preview, the
// render widget's wiring, focus tracking, and credentials asked for the page.

#include <jex_ui_extra/objects/html_view_object.h>
#include <jex_ui_extra/widgets/web_view_support.h>

#include <jex_core/qvariant_value.h>

#include "base/extra_declaration.h"
#include <jexrt/runtime/in_context.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/type_estimator.h>

#include <jex/types/host_locator.h>

#include <QApplication>
#include <QAuthenticator>
#include <QDateTime>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEngineSettings>


namespace jex::objects::ui {

using charts::className;
using charts::declareProperty;
using charts::kNode;
using charts::kRead;
using charts::kReadWrite;
using core::declareMethod;
using core::signature;
using core::sym;

namespace {

// A page that never answers (a script's result, a print) must not hold the script for ever.
constexpr int kEngineAnswerTimeoutMs = 30000;

} // namespace

HtmlViewObject::HtmlViewObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FocusObject(context, cls, name), mFrame(new QJEXWebFrame) {
    mView = fillFrameWithView(mFrame, [](QWebEngineView* view) { return new QJEXWebEnginePage(view); });
    QWebEngineSettings* settings = mView->settings();
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    // Local pages must not reach out and send local files away: access from local content
    // stays off until the script allows it.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    setWidget(mFrame);
    setBorder(std::int64_t(-1));
}

// The page is a child of the view and goes with it.
HtmlViewObject::~HtmlViewObject() {
    delete mFrame.data();
    delete mView.data();
}

QJEXWebEnginePage* HtmlViewObject::page() const {
    return mView ? static_cast<QJEXWebEnginePage*>(mView->page()) : nullptr;
}

std::unique_ptr<Class> HtmlViewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            requireWebEngine(c);
            return Reference::Local<IJEXObject>(Reference::Local<HtmlViewObject>::make(c, k, name));
        },
        {});
    const auto of = [](IJEXObject* o) -> HtmlViewObject& { return *static_cast<HtmlViewObject*>(o); };
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set, const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), 1, std::move(get), std::move(set), type, kNode);
    };
    reg(
        u"value", [of](IJEXObject* o) { return Variant(Primitive::String(of(o).mValue)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setValue(std::move(v)); }, TypeInfo::Unspecified());
    reg(
        u"url",
        [of](IJEXObject* o) {
            const HtmlViewObject& self = of(o);
            return Variant(Primitive::String(string_t(self.mView ? self.mView->url().toString() : QString())));
        },
        {}, TypeInfo::String(false));
    reg(
        u"allowAction", [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).allowAction())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setAllowAction(v.toInteger()); }, TypeInfo::Integer(false));
    reg(
        u"silent",
        [of](IJEXObject* o) {
            const QJEXWebEnginePage* page = of(o).page();
            return Variant(Primitive::Boolean(page && page->isSilent()));
        },
        [of](IJEXObject* o, Variant&& v) {
            if (QJEXWebEnginePage* page = of(o).page())
                page->setSilent(v.toBoolean());
        },
        TypeInfo::Boolean(false));
    reg(
        u"isBusy", [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).mBusy)); }, {},
        TypeInfo::Boolean(false));
    using Fn = Variant (HtmlViewObject::*)(std::vector<Variant>&&);
    const auto bind = [&](const char16_t* name, Fn fn) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [of, fn](IJEXObject* o, std::vector<Variant>&& args) { return (of(o).*fn)(std::move(args)); }, kNode);
    };
    bind(u"goUrl", &HtmlViewObject::fncGoUrl);
    bind(u"goBack", &HtmlViewObject::fncGoBack);
    bind(u"goForward", &HtmlViewObject::fncGoForward);
    bind(u"refresh", &HtmlViewObject::fncRefresh);
    bind(u"stop", &HtmlViewObject::fncStop);
    bind(u"zoom", &HtmlViewObject::fncZoom);
    bind(u"printPage", &HtmlViewObject::fncPrintPage);
    bind(u"scrollBy", &HtmlViewObject::fncScrollBy);
    bind(u"execJavaScript", &HtmlViewObject::fncExecJavaScript);
    return cls;
}

// --- life cycle ---

void HtmlViewObject::onInstancing() {
    FocusObject::onInstancing();
    const Handle::Id id = handleId();
    QJEXWebEnginePage* page = this->page();
    QObject::connect(mView, &QWebEngineView::loadStarted, mView,
                     inContext<HtmlViewObject>(id, [](HtmlViewObject& o) { o.mBusy = true; }), Qt::DirectConnection);
    // The title property reads the page's title.
    QObject::connect(mView, &QWebEngineView::titleChanged, mView,
                     inContext<HtmlViewObject>(id,
                                               [](HtmlViewObject& o, const QString& title) {
                                                   o.FocusObject::setTitle(title);
                                               }),
                     Qt::DirectConnection);
    QObject::connect(mView, &QWebEngineView::loadFinished, mView,
                     inContext<HtmlViewObject>(id, [](HtmlViewObject& o, bool ok) { o.performOnLoadFinished(ok); }),
                     Qt::DirectConnection);
    QObject::connect(page, &QJEXWebEnginePage::onNavigationRequest, page,
                     answerInContext<HtmlViewObject>(id, true,
                                                     [](HtmlViewObject& o, const QUrl& url, auto, bool isMainFrame) {
                                                         return o.performOnNavigationRequest(url, isMainFrame);
                                                     }),
                     Qt::DirectConnection);
    QObject::connect(page, &QJEXWebEnginePage::onAlert, page,
                     inContext<HtmlViewObject>(id,
                                               [](HtmlViewObject& o, const QString& message) {
                                                   IJEXObject::EventArguments arguments;
                                                   arguments[sym(u"message")] = Variant(Primitive::String(string_t(message)));
                                                   o.raiseEvent(u"Alert", std::move(arguments));
                                               }),
                     Qt::DirectConnection);
    QObject::connect(page, &QJEXWebEnginePage::onConfirm, page,
                     answerInContext<HtmlViewObject>(id, false,
                                                     [](HtmlViewObject& o, const QString& message) {
                                                         IJEXObject::EventArguments arguments;
                                                         arguments[sym(u"message")] =
                                                             Variant(Primitive::String(string_t(message)));
                                                         return o.raiseEvent(u"Confirm", std::move(arguments));
                                                     }),
                     Qt::DirectConnection);
    QObject::connect(page, &QWebEnginePage::scrollPositionChanged, page,
                     inContext<HtmlViewObject>(id,
                                               [](HtmlViewObject& o, const QPointF& position) {
                                                   o.performOnScrollPositionChanged(position);
                                               }),
                     Qt::DirectConnection);
    QObject::connect(page, &QWebEnginePage::authenticationRequired, page,
                     inContext<HtmlViewObject>(id,
                                               [](HtmlViewObject& o, const QUrl& url, QAuthenticator* authenticator) {
                                                   o.performAuthenticationRequired(url, authenticator);
                                               }),
                     Qt::DirectConnection);
    QObject::connect(page, &QWebEnginePage::proxyAuthenticationRequired, page,
                     inContext<HtmlViewObject>(id,
                                               [](HtmlViewObject& o, const QUrl& url, QAuthenticator* authenticator,
                                                  const QString& host) {
                                                   o.performProxyAuthenticationRequired(url, authenticator, host);
                                               }),
                     Qt::DirectConnection);
    QObject::connect(page, &QWebEnginePage::printRequested, page,
                     inContext<HtmlViewObject>(id, [](HtmlViewObject& o) { o.fncPrintPage({}); }), Qt::DirectConnection);
    page->setAllowNewTab(true);
    newSubPage();
    if (QWidget* render = renderWidget()) {
        hookRenderWidget(render, eventFilter(), focusEventFilter());
        mComponentSetUp = true;
    }
}

void HtmlViewObject::newSubPage() {
    if (mPreviousSubPage)
        mPreviousSubPage->deleteLater();
    mPreviousSubPage = mSubPage;
    mSubPage = new QJEXWebEnginePage(webView());
    page()->setSubPage(mSubPage);
    QObject::connect(mSubPage, &QWebEnginePage::urlChanged, mSubPage,
                     inContext<HtmlViewObject>(handleId(),
                                               [](HtmlViewObject& o, const QUrl& url) {
                                                   o.newSubPage();
                                                   o.performOnNewWindow(url);
                                               }),
                     Qt::DirectConnection);
}

void HtmlViewObject::performOnNewWindow(const QUrl& url) {
    if (mView)
        mView->setUrl(url);
}

void HtmlViewObject::onDestroying() {
    if (QWidget* render = renderWidget())
        unhookRenderWidget(render, eventFilter(), focusEventFilter());
    FocusObject::onDestroying();
}

// Nothing of the page is copied: a clone shows nothing until told to.
void HtmlViewObject::onCloning(IJEXObject& clone) const { FocusObject::onCloning(clone); }

void HtmlViewObject::onSyncing(bool& heavy) {
    if (isBeforeFirstSync())
        setupComponent(false);
    FocusObject::onSyncing(heavy);
}

// The engine's drawing surface: the view's first direct child widget.
QWidget* HtmlViewObject::renderWidget() const { return renderWidgetOf(mView); }

void HtmlViewObject::setupComponent(bool force) {
    QWidget* render = renderWidget();
    if (!render)
        return;
    render->setObjectName(QStringLiteral("jex-htmlview-render"));
    if (force || !mComponentSetUp) {
        hookRenderWidget(render, eventFilter(), focusEventFilter());
        adoptRenderWidget(mFrame, render);
        mComponentSetUp = true;
    }
    setSkipTabFocus(skipTabFocus());
}

// --- page loads and their events ---

// A refused navigation of the page ends as a failed load: that is no error of the page's.
bool HtmlViewObject::performOnNavigationRequest(const QUrl& url, bool isMainFrame) {
    // The page the script gave is shown as given: it is no address of the page's to ask about.
    if (isMainFrame && mValueLoads > 0 && url.scheme() == QLatin1String("data")) {
        --mValueLoads;
        mMainFrameAddresses.asked(url);
        return true;
    }
    IJEXObject::EventArguments arguments;
    arguments[sym(u"url")] = Variant(Primitive::String(string_t(url.toString())));
    const IJEXObject::EventResult result =
        IJEXObject::sendEvent(LocalReference(self()), sym(u"BeforeNavigate"), std::move(arguments), nullptr);
    const bool go = !result.first || result.second.toBoolean();
    if (!go && isMainFrame)
        ++mRefusedLoads;
    if (go && isMainFrame)
        mMainFrameAddresses.asked(url);
    return go;
}

void HtmlViewObject::performOnLoadFinished(bool ok) {
    mBusy = false;
    if (!ok && mRefusedLoads > 0) {
        --mRefusedLoads;
        return;
    }
    mRefusedLoads = 0;
    // A load that ends while the page still asks for the address it showed never left it.
    const bool failedHere = mMainFrameAddresses.failedLoad(page()->requestedUrl());
    if (!ok && !failedHere)
        return;
    if (!ok) {
        IJEXObject::EventArguments arguments;
        arguments[sym(u"url")] = Variant(Primitive::String(string_t(page()->requestedUrl().toString())));
        raiseEvent(u"NavigateError", std::move(arguments));
        return;
    }
    if (isNewRenderWidget(renderWidget()))
        setupComponent(true);
    raiseEvent(u"DocumentComplete", {});
    const Handle::Id id = handleId();
    page()->toHtml([id](const QString& html) {
        if (const Reference::Local<HtmlViewObject> object(id); object)
            object->mValue = string_t(html);
    });
}

// Text shows as HTML, anything else convertible to bytes as content the engine identifies.
void HtmlViewObject::setValue(Variant&& value) {
    string_t text;
    const std::uint64_t fit = TypeEstimator::Estimate(
        context(), std::move(value), TypeInfo::String(false), [&](Variant&& v) { text = v.toString(); },
        TypeEstimator::Config::None);
    // Relative addresses in the page are read against the script's, as goUrl reads them.
    const QUrl base = context().getSourceURL();
    if (fit != TypeEstimator::kRefused) {
        ++mValueLoads;
        mView->setHtml(text.q_str(), base);
        return;
    }
    const Variant bytes = TypeEstimator::Estimate(context(), std::move(value), TypeInfo::Binary(false),
                                                  TypeEstimator::Config::Cast);
    const QByteArray content = bytes.toPrimitive().toBinary();
    ++mValueLoads;
    mView->setContent(content, QString(), base);
}

Variant HtmlViewObject::fncGoUrl(std::vector<Variant>&& args) {
    const string_t text = args[0].toString();
    const QUrl url =
        text.empty() ? QUrl() : context().resourceLoader().resolveUrl(QUrl(text.q_str(), QUrl::TolerantMode));
    // The page's text is the script's to read (value, execJavaScript): a script from the
    // network shows no local file, as the loader reads none for it.
    context().resourceLoader().requireReachable(url);
    mView->setUrl(url);
    return Variant();
}

Variant HtmlViewObject::fncGoBack(std::vector<Variant>&&) {
    mView->back();
    return Variant();
}

Variant HtmlViewObject::fncGoForward(std::vector<Variant>&&) {
    mView->forward();
    return Variant();
}

Variant HtmlViewObject::fncRefresh(std::vector<Variant>&&) {
    mView->reload();
    return Variant();
}

Variant HtmlViewObject::fncStop(std::vector<Variant>&&) {
    mView->stop();
    return Variant();
}

Variant HtmlViewObject::fncZoom(std::vector<Variant>&& args) {
    const double ratio = args.empty() ? 1.0 : args[0].toNumber();
    if (!(ratio >= 0.3 && ratio <= 5.0))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mView->setZoomFactor(ratio);
    return Variant();
}

// --- JavaScript ---

Primitive HtmlViewObject::execJavaScript(const QString& script) {
    return qvariantToPrimitive(runPageScript<QGetResult>(context(), *page(), script, kEngineAnswerTimeoutMs));
}

Primitive HtmlViewObject::qvariantToPrimitive(const QVariant& value) { return core::qvariantToPrimitive(value); }

Variant HtmlViewObject::fncExecJavaScript(std::vector<Variant>&& args) {
    return Variant(execJavaScript(args[0].toString().q_str()));
}

// The title is the page's: a new one is written into the document.
void HtmlViewObject::setTitle(const QString& title) {
    QString literal = title;
    literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    literal.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    execJavaScript(QStringLiteral("document.title=\"%1\";").arg(literal));
}

// --- scrolling ---

Variant HtmlViewObject::fncScrollBy(std::vector<Variant>&& args) {
    execJavaScript(QStringLiteral("window.scrollBy(%1,%2)").arg(args[0].toInteger()).arg(args[1].toInteger()));
    return Variant();
}

Variant HtmlViewObject::fncGetScrollPos(std::vector<Variant>&& args) const {
    const bool horizontal = scrollDirection(args, 0) == constants::SCROLL_HORIZONTAL;
    return Variant(const_cast<HtmlViewObject*>(this)->execJavaScript(
        horizontal ? QStringLiteral("document.body.scrollLeft") : QStringLiteral("document.body.scrollTop")));
}

Variant HtmlViewObject::fncSetScrollPos(std::vector<Variant>&& args) {
    const bool horizontal = scrollDirection(args, 1) == constants::SCROLL_HORIZONTAL;
    execJavaScript((horizontal ? QStringLiteral("document.body.scrollLeft=") : QStringLiteral("document.body.scrollTop=")) +
                   QString::number(args[0].toInteger()));
    return Variant();
}

void HtmlViewObject::performOnScrollPositionChanged(const QPointF& position) {
    performOnScrolled(position.y() == mLastScrollPosition.y());
    mLastScrollPosition = position;
}

// --- allowed actions ---

std::int64_t HtmlViewObject::allowAction() const {
    if (!mView)
        return 0;
    const QWebEngineSettings* settings = mView->settings();
    return (settings->testAttribute(QWebEngineSettings::JavascriptEnabled) ? int(constants::ALLOW_SCRIPT) : 0) |
           (settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows) ? int(constants::ALLOW_POPUP) : 0);
}

void HtmlViewObject::setAllowAction(std::int64_t flags) {
    QWebEngineSettings* settings = mView->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, flags & constants::ALLOW_SCRIPT);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, flags & constants::ALLOW_POPUP);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls,
                           flags & constants::ALLOW_ACCESSFROMLOCALCONTENT);
}

// --- print preview ---

Variant HtmlViewObject::fncPrintPage(std::vector<Variant>&&) {
    if (mPrinting)
        return Variant(Primitive::False());
    mPrinting = true;
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintPreviewDialog preview(&printer, mView);
    preview.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* p) { performOnPaintRequested(p); }, Qt::DirectConnection);
    preview.exec();
    mPrinting = false;
    return Variant(Primitive::False());
}

void HtmlViewObject::performOnPaintRequested(QPrinter* printer) {
    printPage(*page(), printer,
              QCoreApplication::translate("jex::objects::ui::HtmlViewObject", "Could not generate print preview."),
              kEngineAnswerTimeoutMs);
}

// --- input and focus ---

void HtmlViewObject::setSkipTabFocus(bool skip) {
    FocusObject::setSkipTabFocus(skip);
    if (QWidget* render = renderWidget())
        setRenderTabFocus(render, skip);
}

bool HtmlViewObject::performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    DisplayObject::performOnMouseMove(pos, mods, buttons);
    return false;
}

bool HtmlViewObject::performObjectKey(std::int64_t, Qt::KeyboardModifiers) { return false; }

// GetFocus and LostFocus come once as the focus enters and leaves the whole view, not for
// moves between the frame and the engine's widgets.
void HtmlViewObject::performOnGetFocus(std::int64_t reason) {
    if (mHasFocus)
        return;
    if (reason != Qt::PopupFocusReason)
        mHasFocus = true;
    FocusObject::performOnGetFocus(reason);
}

void HtmlViewObject::performOnLostFocus(std::int64_t reason) {
    const QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == mFrame || mFrame->isAncestorOf(focused)))
        return;
    if (!mHasFocus)
        return;
    if (reason != Qt::PopupFocusReason)
        mHasFocus = false;
    FocusObject::performOnLostFocus(reason);
}

// --- credentials ---

namespace {

const CredentialsLog kSiteLog = {u"HtmlViewObject : auth request", u"HtmlViewObject : auth start",
                                 u"HtmlViewObject : auth end", u"HtmlViewObject : auth request end"};
const CredentialsLog kProxyLog = {u"HtmlViewObject : proxy auth request", u"HtmlViewObject : proxy auth start",
                                  u"HtmlViewObject : proxy auth end", u"HtmlViewObject : proxy auth request end"};

} // namespace

void HtmlViewObject::performAuthenticationRequired(const QUrl& url, QAuthenticator* authenticator) {
    askPageCredentials(context(), HostLocator(url).toString().q_str(), false, authenticator, kSiteLog);
}

void HtmlViewObject::performProxyAuthenticationRequired(const QUrl& url, QAuthenticator* authenticator,
                                                        const QString& proxyHost) {
    if (!page() || !answerWithNamedProxyCredentials(*page(), url, proxyHost, authenticator))
        askPageCredentials(context(), proxyHost, true, authenticator, kProxyLog);
}

} // namespace jex::objects::ui
