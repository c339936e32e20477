// The declaration of "JEX::Common::Net::HttpAsyncSession", its runtime class, its members and
// its watchdog: requests start through the actor's resource loader and end as "SessionEnd".

#include <jex_core/objects/http_async_session_object.h>

#include "objects/script_values.h"

#include <jex_core/declaration_text.h>
#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/http_request_object.h>
#include <jex_core/objects/http_response_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/type_estimator.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <optional>
#include <utility>

namespace jex::objects::net {

using core::declareMethod;
using core::declareProperty;
using core::signature;
using core::sym;

namespace {

HttpAsyncSessionObject& asyncSessionOf(IJEXObject* object) { return *static_cast<HttpAsyncSessionObject*>(object); }

} // namespace

HttpAsyncSessionObject::WatchdogTimer::WatchdogTimer(ActorContext& context, HttpAsyncSessionObject& session)
    : mContext(context), mSession(session) {
    setInterval(100);
    setSingleShot(false);
}

void HttpAsyncSessionObject::WatchdogTimer::timerEvent(QTimerEvent* event) {
    runInContext(mContext, [this] { mSession.poll(); });
    QTimer::timerEvent(event);
}

HttpAsyncSessionObject::HttpAsyncSessionObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType), mWatchdog(context, *this) {}

HttpAsyncSessionObject::~HttpAsyncSessionObject() = default;

const ClassSpec& HttpAsyncSessionObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Net::HttpAsyncSession")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::None, {}, {}, {},
        {declareProperty(ApiInfo(1), u"sessions", PropertyModifier::Readable, u"int")},
        {
            declareMethod(ApiInfo(1), u"abort", MM::None, {signature(u"void ()"), signature(u"void (str id)")}),
            declareMethod(ApiInfo(1), u"createRequest", MM::None, signature(u"HttpRequest (str id, str url)")),
            declareMethod(ApiInfo(1), u"get", MM::None,
                          {signature(u"void (HttpRequest req)"), signature(u"void (str id, str url)")}),
            declareMethod(ApiInfo(1), u"isBusy", MM::None, {signature(u"bool ()"), signature(u"bool (str id)")}),
            declareMethod(ApiInfo(1), u"post", MM::None, signature(u"void (HttpRequest req)")),
        },
        {EventSpec(ApiInfo(1), sym(u"SessionEnd"), EventModel::Post)}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> HttpAsyncSessionObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<HttpAsyncSessionObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"sessions"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Integer(static_cast<std::int64_t>(asyncSessionOf(o).mFutures.size()))); },
        {}, TypeInfo::Integer(false), N);
    const auto bind = [&cls](const symbol_t& name, Variant (HttpAsyncSessionObject::*handler)(Args&&)) {
        cls->registerMemberMethod(
            name, 1, [handler](IJEXObject* o, Args&& args) { return (asyncSessionOf(o).*handler)(std::move(args)); }, N);
    };
    bind(sym(u"abort"), &HttpAsyncSessionObject::fncAbort);
    bind(sym(u"createRequest"), &HttpAsyncSessionObject::fncCreateRequest);
    bind(sym(u"get"), &HttpAsyncSessionObject::fncGet);
    bind(sym(u"isBusy"), &HttpAsyncSessionObject::fncIsBusy);
    bind(sym(u"post"), &HttpAsyncSessionObject::fncPost);
    return cls;
}

void HttpAsyncSessionObject::onInstancing() {
    Object::onInstancing();
    mWatchdog.start();
}

void HttpAsyncSessionObject::onDestroying() {
    mWatchdog.stop();
    Object::onDestroying();
}

void HttpAsyncSessionObject::poll() {
    const auto now = std::chrono::steady_clock::now();
    for (auto it = mFutures.begin(); it != mFutures.end();) {
        bool done = false;
        try {
            done = it->second.future.update();
        } catch (const jex_exception& e) {
            // The transfer failed on the way (its body passed the size limit): the request ends
            // with the reason, as the timer's event must not end in an exception.
            const string_t id = it->first;
            it = mFutures.erase(it);
            postEnd(id, 0, e.message().q_str(), Variant());
            continue;
        }
        if (done) {
            const string_t id = it->first;
            loader::Future future = std::move(it->second.future);
            it = mFutures.erase(it);
            postSessionEndEvent(id, std::move(future));
        } else if (now >= it->second.deadline) {
            // A transfer past its deadline ends here; the loader only applies it to waits.
            const string_t id = it->first;
            it->second.future.abort();
            it = mFutures.erase(it);
            postEnd(id, 0, tr("The connection has timed out."), Variant());
        } else {
            ++it;
        }
    }
}

Variant HttpAsyncSessionObject::fncCreateRequest(Args&& args) {
    const string_t id = args[0].toString();
    const QUrl url(args[1].toQString(), QUrl::TolerantMode);
    if (id.empty())
        throw exceptions::Core::General_InvalidValue();
    if (getAsyncRequest(id) || mFutures.count(id))
        throw exceptions::Net::HttpAsyncSession::General_DuplicateId(id);
    Reference::Local<HttpRequestObject> request = HttpRequestObject::make(context(), url, id);
    cleanupRequests();
    mRequests.emplace(request->getRequest().id(), Reference::Weak<HttpRequestObject>(request));
    return Variant(std::move(request));
}

void HttpAsyncSessionObject::cleanupRequests() {
    for (auto it = mRequests.begin(); it != mRequests.end();)
        it = it->second.toLocal() ? std::next(it) : mRequests.erase(it);
}

Reference::Local<HttpRequestObject> HttpAsyncSessionObject::getAsyncRequest(const string_t& id) const {
    for (const auto& entry : mRequests) {
        Reference::Local<HttpRequestObject> request = entry.second.toLocal();
        if (request && request->asyncRequestId() == id)
            return request;
    }
    return {};
}

void HttpAsyncSessionObject::takeRequestObject(const Variant& value, loader::Request& request, string_t& id) const {
    const auto* object = dynamic_cast<const HttpRequestObject*>(value.object());
    JEX_ASSERT(object);
    const auto found = mRequests.find(object->getRequest().id());
    if (found == mRequests.end() || !found->second.toLocal())
        throw exceptions::Net::HttpSession::General_DifferentRequestForConnection();
    request = object->getRequest();
    id = object->asyncRequestId();
}

Variant HttpAsyncSessionObject::fncGet(Args&& args) {
    static const TypeInfo requestType = TypeInfo::fromStringLiteral(u"JEX::Common::Net::HttpRequest", 29);
    loader::Request request;
    string_t id;
    bool isRequestObject = false;
    TypeEstimator::Estimate(
        context(), Variant(args[0]), requestType,
        [&](Variant&& fitted) {
            isRequestObject = true;
            takeRequestObject(fitted, request, id);
        },
        TypeEstimator::Config::None);
    if (!isRequestObject) {
        id = TypeEstimator::Estimate(context(), Variant(args[0]), TypeInfo::String(false), TypeEstimator::Config::Cast)
                 .toString();
        request.setURL(QUrl(args[1].toQString(), QUrl::TolerantMode));
    }
    send(std::move(request), id, loader::Verb::Get);
    return Variant();
}

Variant HttpAsyncSessionObject::fncPost(Args&& args) {
    IJEXObject* object = args[0].isReference() ? args[0].object() : nullptr;
    if (!object || !object->cls().inheritsFrom(HttpRequestObject::spec()))
        throw exceptions::Net::HttpAsyncSession::General_InvalidRequest();
    loader::Request request;
    string_t id;
    takeRequestObject(args[0], request, id);
    send(std::move(request), id, loader::Verb::Post);
    return Variant();
}

void HttpAsyncSessionObject::send(loader::Request&& request, const string_t& id, loader::Verb verb) {
    QUrl target = request.url();
    // The session's base is empty: only dot segments change before the loader resolves the URL.
    if (target.isRelative())
        target = mLocator.toUrl(mPath).resolved(target);
    request.setURL(target);
    request.setVerb(verb);
    if (id.empty())
        throw exceptions::Core::General_InvalidValue();
    if (mFutures.count(id))
        throw exceptions::Net::HttpAsyncSession::General_DuplicateId(id);
    mRequests.erase(request.id());
    ResourceLoader& loader = context().resourceLoader();
    const auto deadline = loader.calcLimitTime(request, std::chrono::steady_clock::now());
    loader::Future future = loader.loadAsync(std::move(request));
    if (future.isAsync())
        mFutures.emplace(id, Pending{std::move(future), deadline});
    else
        postSessionEndEvent(id, std::move(future));
}

Variant HttpAsyncSessionObject::fncAbort(Args&& args) {
    if (args.empty()) {
        for (auto& entry : mFutures)
            entry.second.future.abort();
        return Variant();
    }
    const string_t id = args[0].toString();
    const auto found = mFutures.find(id);
    if (found == mFutures.end())
        throw exceptions::Net::HttpAsyncSession::General_IdIsNotFound(id);
    found->second.future.abort();
    return Variant();
}

Variant HttpAsyncSessionObject::fncIsBusy(Args&& args) {
    return Variant(Primitive::Boolean(args.empty() ? !mFutures.empty() : mFutures.count(args[0].toString()) != 0));
}

void HttpAsyncSessionObject::postSessionEndEvent(const string_t& id, loader::Future&& future) {
    JEX_ASSERT_X(context().isActorThread(), "mCtx.isActorThread()");
    std::optional<loader::Response> response;
    try {
        response.emplace(future.get({}));
    } catch (const jex_exception&) {
        postEnd(id, 0, tr("The connection has been aborted."), Variant());
        return;
    }
    if (!response->request().responseBodySavePath().empty())
        response->close();
    if (response->statusCode() == 408) {
        postEnd(id, 0, tr("The connection has timed out."), Variant());
        return;
    }
    const std::int64_t status = response->statusCode();
    postEnd(id, status, QString(), Variant(HttpResponseObject::make(context(), std::move(*response))));
}

void HttpAsyncSessionObject::postEnd(const string_t& id, std::int64_t status, const QString& message,
                                     Variant&& response) {
    EventArguments arguments;
    arguments.emplace(sym(u"id"), core::stringValue(id));
    arguments.emplace(sym(u"status"), Variant(Primitive::Integer(status)));
    arguments.emplace(sym(u"message"), core::stringValue(string_t(message)));
    if (!response.isNullReference())
        arguments.emplace(sym(u"response"), std::move(response));
    IJEXObject::postEvent(self(), sym(u"SessionEnd"), std::move(arguments));
}

} // namespace jex::objects::net
