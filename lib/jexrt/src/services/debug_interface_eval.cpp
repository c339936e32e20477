// Evaluation of the IDE's text, exceptions, the event and network logs, the call-time
// profile, and the one way out for every event of the debug interface.

#include <jexrt/runtime/debug_interface.h>

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/debug_receiver.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/performance_profiler.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/reflect_key.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/widgets/base_widget.h>

#include <jex/types/finally_action.h>

#include <QDateTime>
#include <QStringList>

#include <any>
#include <exception>

namespace jex {

namespace {

// Bodies go to the IDE as their first 64 KiB at most.
constexpr int kMaxLoggedBody = 65535;

// Secrets of a request or response never reach the log's readers.
bool isSecretHeader(const symbol_t& name) {
    static const symbol_t secrets[] = {symbol_t(string_t(u"Authorization")), symbol_t(string_t(u"Cookie")),
                                       symbol_t(string_t(u"Set-Cookie")),
                                       symbol_t(string_t(u"Proxy-Authorization"))};
    for (const symbol_t& secret : secrets) {
        if (secret == name)
            return true;
    }
    return false;
}

QJsonObject headersOf(const loader::HeaderMap& headers) {
    QJsonObject object;
    for (const auto& [name, value] : headers)
        object.insert(name.str().q_str(),
                      isSecretHeader(name) ? QStringLiteral("***") : QString::fromUtf8(*value));
    return object;
}

QString bodyText(const QByteArray& body) {
    return QString::fromLatin1(body.left(kMaxLoggedBody).toBase64());
}

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// What the request log and its update share.
QJsonObject requestEntry(const loader::Request& request) {
    return {{QStringLiteral("id"), QString::number(request.id().id())},
            {QStringLiteral("headers"), headersOf(request.rawHeaders())},
            {QStringLiteral("body"), bodyText(*request.body())},
            {QStringLiteral("time"), now()}};
}

// The profile's name of a method: constructors and invocations by their own names, other
// internal members and the built-in objects left out.
std::optional<QString> profileName(const QString& owner, const QString& method) {
    if (owner.startsWith(QLatin1String("__builtin::")))
        return std::nullopt;
    if (method.startsWith(QLatin1Char('<')) && method != QLatin1String("<<")) {
        if (method == QLatin1String("<init>"))
            return owner + QLatin1String(".constructor");
        if (method == QLatin1String("<invoke>"))
            return owner;
        return std::nullopt;
    }
    return owner + QLatin1Char('.') + method;
}

// The profiler keeps whole microseconds already.
QJsonObject profileRecord(const profiler::call_time::Data& data) {
    return {{QStringLiteral("count"), qint64(data.count)},
            {QStringLiteral("time"), qint64(data.total)},
            {QStringLiteral("maxTime"), qint64(data.max)},
            {QStringLiteral("minTime"), qint64(data.min)}};
}

} // namespace

void DebugInterface::postEvent(const symbol_t& event, const QJsonObject& params) const {
    DebugReceiver* receiver = context().appContext().debugReceiver();
    if (!receiver)
        return;
    const BaseWidget* tab = context().shell().baseWidget();
    receiver->postEvent(event, params, tab ? tab->holderId() : QUuid());
}

void DebugInterface::eval(const QString& script, const QJsonValue& id) {
    try {
        Engine& engine = context().engine();
        std::shared_ptr<vm::Executable> unit;
        std::exception_ptr error;
        try {
            unit = engine.compileEvaluation(script);
        } catch (const jex_exception&) {
            error = std::current_exception();
        }
        if (!unit) {
            // A typed expression often lacks its closing semicolon; when that is all it
            // lacks it is evaluated, otherwise the text's own error is reported.
            try {
                unit = engine.compileEvaluation(script + QStringLiteral("\n;"));
            } catch (const jex_exception&) {
                std::rethrow_exception(error);
            }
        }
        mUnknownNames.emplace();
        // The expression runs alone: in a paused program, what it raises waits with the rest.
        const _finally_action done([this] { mUnknownNames.reset(); });
        Variant result = engine.evaluate(std::move(unit), context().rootObject());
        if (!mUnknownNames->isEmpty()) {
            postEvalFailed((mUnknownNames->size() == 1 ? QStringLiteral("Unknown name: ") : QStringLiteral("Unknown names: ")) +
                               mUnknownNames->join(QStringLiteral(", ")),
                           id);
            return;
        }
        postEvalSuccess(std::move(result), id);
    } catch (const jex_exception& error) {
        postEvalFailed(error, id);
    }
}

void DebugInterface::noteUnknownName(const string_t& name) {
    if (mUnknownNames && !mUnknownNames->contains(name.q_str()))
        mUnknownNames->append(name.q_str());
}

// An undefined id (the request had none) leaves the key out.
void DebugInterface::postEvalSuccess(Variant&& result, const QJsonValue& id) {
    const QString type = TypeInfo::fromVariant(result).toString().q_str();
    const QString value = result.toString().q_str();
    postEvent(symbol_t(string_t(u"evalSuccess")),
              {{QStringLiteral("type"), type}, {QStringLiteral("value"), value}, {QStringLiteral("id"), id}});
}

void DebugInterface::postEvalFailed(const jex_exception& error, const QJsonValue& id) {
    postEvalFailed(AppContext::formatExceptionString(error.info()).q_str(), id);
}

void DebugInterface::postEvalFailed(const QString& message, const QJsonValue& id) {
    postEvent(symbol_t(string_t(u"evalFailed")), {{QStringLiteral("message"), message}, {QStringLiteral("id"), id}});
}

void DebugInterface::postException(const jex_exception& error) {
    postEvent(symbol_t(string_t(u"exceptionOccerred")),
              {{QStringLiteral("category"), error.category().str().q_str()},
               {QStringLiteral("code"), qint64(error.code())},
               {QStringLiteral("message"), AppContext::formatExceptionString(error.info()).q_str()}});
}

void DebugInterface::postEventLog(const Reference::Local<IJEXObject>& event, bool posted) {
    if (!mEventLogEnabled || !event)
        return;
    auto* entry = dynamic_cast<IJEXEventObject*>(event.get());
    if (!entry)
        return;
    QJsonObject params;
    for (const auto& [name, value] : entry->getAllSpecialEventProperty()) {
        // A value whose text cannot be made must not break the handling of the event.
        QString text;
        try {
            text = value.toString().q_str();
        } catch (const jex_exception& error) {
            text = AppContext::formatExceptionString(error.info()).q_str();
        }
        params.insert(name.str().q_str(), QJsonArray{text, TypeInfo::fromVariant(value).toString().q_str()});
    }
    const Reference::Local<IJEXObject> from = entry->eventFrom();
    postEvent(symbol_t(string_t(u"eventLog")),
              {{QStringLiteral("time"), now()},
               {QStringLiteral("post"), posted},
               {QStringLiteral("name"), entry->eventName().str().q_str()},
               {QStringLiteral("from"), from ? from->makePathName(false).q_str() : QString()},
               {QStringLiteral("params"), params}});
}

void DebugInterface::postRequestLog(const loader::Request& request) {
    if (!mNetworkLogEnabled)
        return;
    QJsonObject entry = requestEntry(request);
    entry.insert(QStringLiteral("url"), request.url().toString());
    entry.insert(QStringLiteral("verb"), int(request.verb()));
    postEvent(symbol_t(string_t(u"requestLog")), entry);
}

void DebugInterface::postUpdateRequestLog(const loader::Request& request) {
    if (mNetworkLogEnabled)
        postEvent(symbol_t(string_t(u"updateRequestLog")), requestEntry(request));
}

void DebugInterface::postResponseLog(const loader::Response& response) {
    if (!mNetworkLogEnabled)
        return;
    // Archives are not logged.
    const bool archive = response.hasHeader(symbol_t(string_t(u"X-JEX-Archive")));
    postEvent(symbol_t(string_t(u"responseLog")),
              {{QStringLiteral("id"), QString::number(response.id().id())},
               {QStringLiteral("status"), qint64(response.statusCode())},
               {QStringLiteral("headers"), headersOf(response.rawHeaders())},
               {QStringLiteral("body"), archive ? QString() : bodyText(*response.body())},
               {QStringLiteral("time"), now()}});
}

symbol_t DebugInterface::showContentMember(const Class& cls) {
    static const qname_t key = qname_t::fromString(string_t(u"ide.debugger.showContent"));
    for (const Class* c = &cls; c; c = c->hasSuper() ? &c->super() : nullptr) {
        const auto& metadata = c->spec().metadata();
        const auto found = metadata.find(key);
        if (found == metadata.end())
            continue;
        const auto* member = std::any_cast<symbol_t>(&found->second);
        return member ? *member : symbol_t();
    }
    return symbol_t();
}

void DebugInterface::requestContent(const string_t& handleId, int widgetId) {
    if (!isInspectable())
        return;
    QString content;
    const Reference::Local<IJEXObject> object = reflect::Key::resolve(
        Handle::Id(handleId.q_str().toULongLong(nullptr, 10), context().referenceManager().id()));
    const symbol_t member = object ? showContentMember(object->cls()) : symbol_t();
    if (!member.empty()) {
        if (const Property::Accessor property = object->property(member, -1))
            content = property.get().toString().q_str();
        else if (const Method::Accessor method = object->method(member, -1))
            content = method.invoke({}, false).toString().q_str();
    }
    postEvent(symbol_t(string_t(u"objectContent")),
              {{QStringLiteral("widgetId"), widgetId}, {QStringLiteral("content"), content}});
}

void DebugInterface::enableProfiling(bool on) {
    PerformanceProfiler& profiler = context().profiler();
    if (on) {
        profiler.startCallTimeProfiling(true);
        return;
    }
    if (!profiler.callTimeProfilingEnabled())
        return;
    profiler.stopCallTimeProfiling();
    postProfiling();
}

void DebugInterface::postProfiling() {
    const PerformanceProfiler& profiler = context().profiler();
    QJsonObject instances;
    for (const auto& [key, data] : profiler.saveCallTimePerInstance()) {
        if (const auto name = profileName(key.path().q_str(), key.funcName().str().q_str()))
            instances.insert(*name, profileRecord(data));
    }
    QJsonObject classes;
    for (const auto& [key, data] : profiler.saveCallTimePerClass()) {
        if (const auto name = profileName(key.cls().name().str().q_str(), key.funcName().str().q_str()))
            classes.insert(*name, profileRecord(data));
    }
    postEvent(symbol_t(string_t(u"profiling")),
              {{QStringLiteral("instance"), instances}, {QStringLiteral("class"), classes}});
}

} // namespace jex
