// The declaration of "JEX::Common::Net::HttpSession", its runtime class and its members: the
// verbs load through the actor's resource loader and wait for the complete answer.

#include <jex_core/objects/http_session_object.h>
#include <jex_core/net_class_specs.h>

#include "objects/script_values.h"

#include <jex_core/declaration_text.h>
#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/http_request_object.h>
#include <jex_core/objects/http_response_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/loader_network_source.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/network_services.h>
#include <jexrt/runtime/network_setup.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/transport_failure.h>
#include <jexrt/runtime/type_estimator.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>

#include <QList>
#include <QNetworkCookie>

#include <optional>
#include <utility>

namespace jex::objects::net {

using core::declareMethod;
using core::declareProperty;
using core::signature;
using core::sym;

namespace {

HttpSessionObject& sessionOf(IJEXObject* object) { return *static_cast<HttpSessionObject*>(object); }

using core::text;

QUrl tolerantUrl(const Variant& value) { return QUrl(value.toQString(), QUrl::TolerantMode); }

} // namespace

HttpSessionObject::HttpSessionObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                                     const QUrl& url)
    : Object(context, cls, subType), mLocator(url), mPath(string_t(url.path(QUrl::FullyDecoded))) {}

HttpSessionObject::~HttpSessionObject() = default;

const ClassSpec& HttpSessionObject::spec() { return specs::httpSession(); }

std::unique_ptr<Class> HttpSessionObject::makeClass(ActorContext& context) {
    // Sessions come only from findSession and getSession.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerStaticProperty(
        sym(u"isAccessible"), 1,
        [](ActorContext& c) { return Variant(Primitive::Boolean(c.resourceLoader().isAccessible())); }, {});
    cls->registerStaticMethod(sym(u"findSession"), 1, &HttpSessionObject::fncFindSession);
    cls->registerStaticMethod(sym(u"getSession"), 1, &HttpSessionObject::fncGetSession);
    cls->registerStaticMethod(sym(u"toAbsoluteUrl"), 1, &HttpSessionObject::fncToAbsoluteUrl);
    cls->registerMemberProperty(
        sym(u"protocol"), 1, [](IJEXObject* o) { return Variant(Primitive::String(sessionOf(o).mLocator.scheme().str())); },
        {}, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"proxy"), 1, [](IJEXObject* o) { return Variant(Primitive::String(sessionOf(o).getProxyServer())); }, {},
        TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"server"), 1, [](IJEXObject* o) { return Variant(Primitive::String(sessionOf(o).mLocator.makeHostAndPort())); },
        {}, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"lastUrl"), 1,
        [](IJEXObject* o) {
            return text(sessionOf(o).context().resourceLoader().getLastAccessUrl(sessionOf(o).mLocator).toString());
        },
        {}, TypeInfo::String(false), N);
    const auto bind = [&cls](const symbol_t& name, ApiVersion since, Variant (HttpSessionObject::*handler)(Args&&)) {
        cls->registerMemberMethod(
            name, since, [handler](IJEXObject* o, Args&& args) { return (sessionOf(o).*handler)(std::move(args)); }, N);
    };
    bind(sym(u"createRequest"), 1, &HttpSessionObject::fncCreateRequest);
    bind(sym(u"dele"), 1, &HttpSessionObject::fncDele);
    bind(sym(u"get"), 1, &HttpSessionObject::fncGet);
    bind(sym(u"getCookie"), 1, &HttpSessionObject::fncGetCookieV1);
    bind(sym(u"getCookie"), 5, &HttpSessionObject::fncGetCookieV5);
    bind(sym(u"isLoginSession"), 1, &HttpSessionObject::fncIsLoginSession);
    bind(sym(u"post"), 1, &HttpSessionObject::fncPost);
    bind(sym(u"put"), 1, &HttpSessionObject::fncPut);
    bind(sym(u"patch"), 5, &HttpSessionObject::fncPatch);
    return cls;
}

Variant HttpSessionObject::makeSession(ActorContext& context, const QUrl& url) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Variant(Reference::Local<HttpSessionObject>::make(context, cls, symbol_t(), url));
}

Variant HttpSessionObject::fncFindSession(ActorContext& context, Args&& args) {
    return makeSession(context, tolerantUrl(args[0]));
}

Variant HttpSessionObject::fncGetSession(ActorContext& context, Args&&) {
    return makeSession(context, context.getSourceURL());
}

Variant HttpSessionObject::fncToAbsoluteUrl(ActorContext& context, Args&& args) {
    const QUrl path = tolerantUrl(args[0]);
    const QUrl base = args.size() > 1 ? tolerantUrl(args[1]) : QUrl();
    const QUrl resolved =
        base.isEmpty() ? context.resourceLoader().resolveUrl(path) : ResourceLoader::resolveUrl(path, base);
    return text(resolved.toString());
}

QUrl HttpSessionObject::baseUrl() const { return mLocator.toUrl(mPath); }

Variant HttpSessionObject::send(Args&& args, loader::Verb verb) {
    static const TypeInfo requestType = TypeInfo::fromStringLiteral(u"JEX::Common::Net::HttpRequest", 29);
    loader::Request request;
    QUrl target;
    bool isRequestObject = false;
    TypeEstimator::Estimate(
        context(), Variant(args[0]), requestType,
        [&](Variant&& fitted) {
            const auto* object = dynamic_cast<const HttpRequestObject*>(fitted.object());
            JEX_ASSERT(object);
            const auto found = mRequests.find(object->getRequest().id());
            if (found == mRequests.end())
                throw exceptions::Net::HttpSession::General_DifferentRequestForConnection();
            isRequestObject = true;
            request = object->getRequest();
            target = request.url();
        },
        TypeEstimator::Config::None);
    if (!isRequestObject)
        target = QUrl(TypeEstimator::Estimate(context(), Variant(args[0]), TypeInfo::String(false),
                                              TypeEstimator::Config::Cast)
                          .toQString(),
                      QUrl::TolerantMode);
    if (target.isRelative())
        target = baseUrl().resolved(target);
    request.setURL(target);
    request.setVerb(verb);
    if (verb == loader::Verb::Put && !isRequestObject) {
        bool isReadable = false;
        TypeEstimator::Estimate(
            context(), Variant(args[1]), TypeInfo::Readable(false),
            [&](Variant&& readable) {
                isReadable = true;
                Variant contents = context()
                                       .engine()
                                       .findInvocable(readable.toReference(context(), TypeInfo()), sym(u"read"), -1)
                                       .first.invoke({}, false);
                if (!contents.isNullReference())
                    request.addBody(std::move(contents).toBinary());
            },
            TypeEstimator::Config::None);
        if (!isReadable)
            request.addBody(binary_t::fromString(
                TypeEstimator::Estimate(context(), Variant(args[1]), TypeInfo::String(false), TypeEstimator::Config::Cast)
                    .toString()));
    }
    mRequests.erase(request.id());
    const bool savesToFile = !request.responseBodySavePath().empty();
    const loader::Request sent = request;
    std::optional<loader::Response> answer;
    try {
        answer.emplace(context().resourceLoader().load(std::move(request)));
    } catch (const jex_exception& failure) {
        // No HTTP answer at all: the script reads the error from the response.
        answer = loader::transportFailureResponse(failure, sent);
        if (!answer)
            throw;
    }
    loader::Response& response = *answer;
    if (response.statusCode() != 0 && HostLocator(target) == mLocator)
        mServerAnswered = true;
    if (response.statusCode() == 408) {
        // The transport gave up waiting, or the server itself said it did. The error is the
        // script's: it carries no status, which would tell a start page that its script was
        // not answered.
        const std::int64_t waited = response.waitedInVain();
        throw exceptions::SYS::ResourceLoading_CommunicationError(
            string_t(waited > 0 ? loader::timeoutWords(waited, response.stall())
                                : tr("the server answered 408 (request timeout)")));
    }
    if (savesToFile)
        response.close();
    return Variant(HttpResponseObject::make(context(), std::move(response)));
}

Variant HttpSessionObject::fncGet(Args&& args) { return send(std::move(args), loader::Verb::Get); }
Variant HttpSessionObject::fncPost(Args&& args) { return send(std::move(args), loader::Verb::Post); }
Variant HttpSessionObject::fncPut(Args&& args) { return send(std::move(args), loader::Verb::Put); }
Variant HttpSessionObject::fncDele(Args&& args) { return send(std::move(args), loader::Verb::Delete); }
Variant HttpSessionObject::fncPatch(Args&& args) { return send(std::move(args), loader::Verb::Patch); }

Variant HttpSessionObject::fncCreateRequest(Args&& args) {
    Reference::Local<HttpRequestObject> request = HttpRequestObject::make(context(), tolerantUrl(args[0]), string_t());
    cleanupRequests();
    mRequests.emplace(request->getRequest().id(), Reference::Weak<HttpRequestObject>(request));
    return Variant(std::move(request));
}

void HttpSessionObject::cleanupRequests() {
    for (auto it = mRequests.begin(); it != mRequests.end();)
        it = it->second.toLocal() ? std::next(it) : mRequests.erase(it);
}

Variant HttpSessionObject::fncGetCookieV1(Args&& args) {
    return getCookieImpl(args.empty() ? string_t() : args[0].toString(), string_t());
}

Variant HttpSessionObject::fncGetCookieV5(Args&& args) {
    return getCookieImpl(args.empty() ? string_t() : args[0].toString(),
                         args.size() > 1 ? args[1].toString() : string_t());
}

bool HttpSessionObject::mayReadCookies() {
    return mServerAnswered || HostLocator(context().getSourceURL()) == mLocator;
}

Variant HttpSessionObject::getCookieImpl(const string_t& id, const string_t& path) {
    const QUrl url = mLocator.toUrl(path);
    QList<QNetworkCookie> cookies;
    if (mayReadCookies()) {
        ResourceLoader& loader = context().resourceLoader();
        cookies = context().isCompatMode() && path.empty() ? loader.network().getCookiesForCompatNorvaneV(url)
                                                           : loader.network().getCookies(url);
    }
    if (!id.empty()) {
        const QString wanted = id.q_str();
        for (const QNetworkCookie& cookie : cookies)
            if (QString::fromUtf8(cookie.name()) == wanted)
                return text(QString::fromUtf8(cookie.value()));
        return text(QString());
    }
    Reference::Local<IJEXArrayHolder> array = context().makeRecordArrayObject(static_cast<std::uint64_t>(cookies.size()));
    JEX_ASSERT(array);
    for (int i = 0; i < cookies.size(); ++i) {
        Reference::Local<IJEXObject> record = array->getArrayItemAt(static_cast<std::uint64_t>(i));
        JEX_ASSERT(record);
        record->appendChild(context().makeStringObject(string_t(QString::fromUtf8(cookies[i].name()))), sym(u"cookieId"),
                            Handle::Id());
        record->appendChild(context().makeStringObject(string_t(QString::fromUtf8(cookies[i].value()))),
                            sym(u"cookieValue"), Handle::Id());
        record->appendChild(context().makeStringObject(string_t(cookies[i].path())), sym(u"cookiePath"), Handle::Id());
    }
    return Variant(std::move(array));
}

Variant HttpSessionObject::fncIsLoginSession(Args&&) {
    return Variant(Primitive::Boolean(HostLocator(baseUrl()) == HostLocator(context().getInitialLoginURL())));
}

string_t HttpSessionObject::getProxyServer() const {
    // The process's proxies are set at the first network use.
    network_setup::ensure();
    NetworkServices* const services = network_services::get();
    return services ? string_t(services->httpProxyOf(baseUrl())) : string_t();
}

} // namespace jex::objects::net
