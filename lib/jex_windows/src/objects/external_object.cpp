// "JEX::Option::Windows::ExternalObject": its declaration, the process-wide table of host
// connections, the permission check, and the requests of its script members.

#include <jex_windows/objects/external_object.h>

#include "invoker_manager.h"
#include "message_queue.h"

#include <jex_windows/exceptions/windows_errors.h>
#include <jex_windows/windows_failures.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <cerrno>

#include <utility>

namespace jex::objects::windows {

using core::declareProperty;
using core::signature;
using core::sym;

std::mutex ExternalObject::sInvokersLock;
std::vector<std::unique_ptr<InvokerManager>> ExternalObject::mInvokers;

namespace {

string_t textAt(const std::vector<Variant>& args, std::size_t index) {
    return index < args.size() ? args[index].toString() : string_t();
}

// The context's setting, read only from the levels that neither scripts nor an actor's start
// can write: the user's store, the administrator's settings file, the built-in value (false).
bool externalExecutionAllowed(const ActorContext& context) {
    static const qname_t key = qname_t::fromString(string_t(u"security.external_execution"));
    for (const ContextProperty::Level level : {ContextProperty::Level::PerUser, ContextProperty::Level::SettingsFile,
                                               ContextProperty::Level::BuiltIn}) {
        const Primitive value = context.property().get(level, key, Primitive());
        if (!value.isVoid())
            return value.toBoolean();
    }
    return false;
}

} // namespace

ExternalObject::ExternalObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name), mInvokerIndex(findExistingInvoker(context)) {}

ExternalObject::~ExternalObject() = default;

const ClassSpec& ExternalObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Option::Windows::ExternalObject")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::None, {}, {},
        {core::declareMethod(ApiInfo(1), u"invokeStatic", MethodModifier::None,
                signature(u"_any (str className, str libraryName, str methodName, ... params)")),
         core::declareMethod(ApiInfo(1), u"getPropStatic", MethodModifier::Constant,
                signature(u"_any (str className, str libraryName, str propertyName, ... indexes)")),
         core::declareMethod(ApiInfo(1), u"setPropStatic", MethodModifier::None,
                signature(u"void (str className, str libraryName, str propertyName, _any value, ... indexes)"))},
        {declareProperty(u"objectId", PropertyModifier::Readable, u"int"),
         declareProperty(u"type", PropertyModifier::Readable, u"str")},
        {core::declareMethod(ApiInfo(1), u"<init>", MethodModifier::None, signature(u"void (str className[,   str libraryName, ... params])")),
         core::declareMethod(ApiInfo(1), u"invoke", MethodModifier::None, signature(u"_any (str methodName,   ... params)")),
         core::declareMethod(ApiInfo(1), u"getProperty", MethodModifier::Constant, signature(u"_any (str propertyName, ... indexes)")),
         core::declareMethod(ApiInfo(1), u"setProperty", MethodModifier::None, signature(u"void (str propertyName, _any value, ... indexes)"))},
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ExternalObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ExternalObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> ExternalObject& { return *static_cast<ExternalObject*>(o); };
    cls->registerStaticMethod(sym(u"getPropStatic"), 1, &ExternalObject::fncGetPropStatic);
    cls->registerStaticMethod(sym(u"invokeStatic"), 1, &ExternalObject::fncInvokeStatic);
    cls->registerStaticMethod(sym(u"setPropStatic"), 1, &ExternalObject::fncSetPropStatic);
    cls->registerMemberProperty(
        sym(u"objectId"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mObjectId)); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"type"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(of(o).mType)); }, {},
        TypeInfo::String(false), N);
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).constructor(std::move(a)); },
        N);
    cls->registerMemberMethod(
        sym(u"getProperty"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).fncGetProperty(std::move(a)); }, N);
    cls->registerMemberMethod(
        sym(u"invoke"), 1, [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).fncInvoke(std::move(a)); },
        N);
    cls->registerMemberMethod(
        sym(u"setProperty"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).fncSetProperty(std::move(a)); }, N);
    return cls;
}

int ExternalObject::findExistingInvoker(ActorContext& context) {
    const std::lock_guard<std::mutex> lock(sInvokersLock);
    for (std::size_t slot = 0; slot < mInvokers.size(); ++slot)
        if (mInvokers[slot] && mInvokers[slot]->belongsTo(context))
            return static_cast<int>(slot);
    return -1;
}

int ExternalObject::getInvoker(ActorContext& context) {
    int slot = -1;
    {
        const std::lock_guard<std::mutex> lock(sInvokersLock);
        for (std::size_t i = 0; i < mInvokers.size(); ++i) {
            if (mInvokers[i] && mInvokers[i]->belongsTo(context))
                return static_cast<int>(i);
            if (!mInvokers[i] && slot < 0)
                slot = static_cast<int>(i);
        }
        auto manager = std::make_unique<InvokerManager>(context);
        if (slot < 0) {
            slot = static_cast<int>(mInvokers.size());
            mInvokers.push_back(std::move(manager));
        } else {
            mInvokers[slot] = std::move(manager);
        }
    }
    // The sentinel is made outside the lock: its instancing runs the permission check, and
    // when the check fails the connection stays without a sentinel until the actor ends.
    Reference::Local<ExternalObject> sentinel =
        Reference::Local<ExternalObject>::make(context, Class::getClassFromSpec(context, spec()), symbol_t());
    sentinel->mIsSentinel = true;
    sentinel->mInvokerIndex = slot;
    const std::lock_guard<std::mutex> lock(sInvokersLock);
    mInvokers[slot]->setSentinel(
        Reference::Strong<IJEXObject>(context.referenceManager().getPermanentHandle(), sentinel.handleId()));
    return slot;
}

void ExternalObject::checkPermission(ActorContext& context) {
    if (!externalExecutionAllowed(context))
        throw exceptions::SYS::SecurityControl_ExecuteNotPermitted();
}

void ExternalObject::onInstancing() {
    Object::onInstancing();
    checkPermission(context());
}

void ExternalObject::onDestroying() {
    if (mIsSentinel) {
        std::unique_ptr<InvokerManager> ended;
        {
            const std::lock_guard<std::mutex> lock(sInvokersLock);
            if (mInvokerIndex >= 0 && static_cast<std::size_t>(mInvokerIndex) < mInvokers.size() &&
                mInvokers[mInvokerIndex]) {
                mInvokers[mInvokerIndex]->dispose();
                ended = std::move(mInvokers[mInvokerIndex]);
            }
        }
        // The host's shutdown runs outside the lock.
        ended.reset();
    } else if (mObjectId != 0 && mInvokerIndex >= 0) {
        InvokerManager* manager = nullptr;
        {
            const std::lock_guard<std::mutex> lock(sInvokersLock);
            if (static_cast<std::size_t>(mInvokerIndex) < mInvokers.size())
                manager = mInvokers[mInvokerIndex].get();
        }
        if (manager && manager->belongsTo(context()) && manager->ensureRunning()) {
            try {
                FrameWriter request;
                request.writeString(string_t(u"#DELETE"));
                request.writeInt(static_cast<std::int32_t>(mObjectId));
                manager->writeQueue().send(request.bytes());
                if (manager->ensureRunning()) {
                    const std::int32_t status = manager->readQueue().readInt();
                    const string_t text = manager->readQueue().readString();
                    if (status == 4095)
                        Log::e(LogType::ClsLib, [&](QTextStream& s) {
                            s << "JEX::Option::Windows:General:InvokerError :" << text.q_str();
                        });
                }
            } catch (const QueueFailure& failure) {
                manager->kill();
                Log::e(LogType::ClsLib, [&](QTextStream& s) { s << "OS Error :" << failure.code; });
            } catch (const QueueProtocolFailure& failure) {
                manager->kill();
                Log::e(LogType::ClsLib, [&](QTextStream& s) { s << "OS Error :" << failure.text; });
            }
        }
    }
    Object::onDestroying();
}

template <typename Reply>
Variant ExternalObject::exchange(ActorContext&, int slot, const FrameWriter& request, Reply&& reply) {
    InvokerManager* manager = nullptr;
    {
        const std::lock_guard<std::mutex> lock(sInvokersLock);
        if (slot >= 0 && static_cast<std::size_t>(slot) < mInvokers.size())
            manager = mInvokers[slot].get();
    }
    if (!manager || !manager->ensureRunning())
        throw exceptions::Windows::Invoker_InvokerStartFailed();
    try {
        manager->writeQueue().send(request.bytes());
        if (!manager->ensureRunning())
            throw exceptions::Windows::Invoker_InvokerUnexpectedlyStopped();
        return reply(manager->readQueue());
    } catch (const QueueFailure& failure) {
        // The reply broke off: a host that has just ended has stopped unexpectedly; any other
        // is out of step with this library for good and is ended.
        if (failure.code != ETIMEDOUT && manager->waitStopped(1000))
            throw exceptions::Windows::Invoker_InvokerUnexpectedlyStopped();
        manager->kill();
        exceptions::Windows::throwWindowsError(failure.code);
    } catch (const QueueProtocolFailure& failure) {
        manager->kill();
        throw exceptions::Windows::General_InvokerError(string_t(failure.text));
    } catch (const jex_exception& e) {
        // A reply not read to its end leaves the rest of it in the pipe.
        if (exceptions::Windows::is_General_DataMismatch(e))
            manager->kill();
        throw;
    }
}

void ExternalObject::prepare(std::int64_t first, std::int64_t count, std::vector<Variant>& args) {
    if (!checkParams(first, count, args))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
}

Variant ExternalObject::constructor(std::vector<Variant>&& args) {
    ActorContext& ctx = context();
    mInvokerIndex = getInvoker(ctx);
    const string_t className = textAt(args, 0);
    if (className.size() == 0)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const string_t libraryName = textAt(args, 1);
    prepare(2, -1, args);
    FrameWriter request;
    request.writeString(string_t(u"#CREATE"));
    request.writeString(className);
    request.writeString(libraryName);
    sendParams(request, 2, args);
    return exchange(ctx, mInvokerIndex, request, [&](MessageQueue& queue) {
        const std::int32_t status = queue.readInt();
        if (status == 4095)
            throw exceptions::Windows::General_InvokerError(queue.readString());
        mObjectId = queue.readInt();
        mType = className;
        readRefParam(ctx, queue, 2, args);
        return Variant();
    });
}

namespace {

// A status reply: 4095 fails the call with the host's text; any other status succeeds.
Variant readStatus(MessageQueue& queue) {
    const std::int32_t status = queue.readInt();
    string_t text = queue.readString();
    if (status == 4095)
        throw exceptions::Windows::General_InvokerError(text);
    return Variant();
}

// What a call that sends nothing gives: a setter nothing, the others null.
Variant nothingSent(bool setter) { return setter ? Variant() : Variant(Primitive::Null()); }

} // namespace

void ExternalObject::sendValueAt(FrameWriter& request, std::vector<Variant>& args, std::size_t index) {
    // A missing value goes as the void value, so that the request keeps its form.
    if (index < args.size())
        sendParam(request, args[index]);
    else
        request.writeInt(17);
}

void ExternalObject::prepareFor(CallKind kind, std::int64_t first, std::vector<Variant>& args) {
    if (kind == CallKind::Set) {
        prepare(first, 1, args);
        prepare(first + 1, -1, args);
    } else {
        prepare(first, -1, args);
    }
}

Variant ExternalObject::call(ActorContext& context, int slot, std::vector<Variant>& args, std::int64_t first,
                             CallKind kind, FrameWriter& request) {
    if (kind == CallKind::Set) {
        // The index list comes before the value, which carries no count of its own.
        sendParams(request, first + 1, args);
        sendValueAt(request, args, static_cast<std::size_t>(first));
        return exchange(context, slot, request, &readStatus);
    }
    sendParams(request, first, args);
    return exchange(context, slot, request, [&](MessageQueue& queue) {
        Variant result;
        if (!readData(context, queue, result))
            return Variant(Primitive::Null());
        if (kind == CallKind::Invoke && !readRefParam(context, queue, first, args))
            return Variant(Primitive::Null());
        return result;
    });
}

Variant ExternalObject::memberCall(std::vector<Variant>& args, const char16_t* command, CallKind kind) const {
    // Every call asks: a permission withdrawn after an object was made holds for it too.
    checkPermission(context());
    const string_t name = textAt(args, 0);
    if (mObjectId == 0 || name.size() == 0)
        return nothingSent(kind == CallKind::Set);
    FrameWriter request;
    request.writeString(string_t(command));
    request.writeInt(static_cast<std::int32_t>(mObjectId));
    request.writeString(name);
    prepareFor(kind, 1, args);
    return call(context(), mInvokerIndex, args, 1, kind, request);
}

Variant ExternalObject::classCall(ActorContext& context, std::vector<Variant>& args, const char16_t* command,
                                  CallKind kind) {
    checkPermission(context);
    const string_t className = textAt(args, 0);
    const string_t name = textAt(args, 2);
    if (className.size() == 0 || name.size() == 0)
        return nothingSent(kind == CallKind::Set);
    FrameWriter request;
    request.writeString(string_t(command));
    request.writeString(className);
    request.writeString(textAt(args, 1));
    request.writeString(name);
    prepareFor(kind, 3, args);
    return call(context, getInvoker(context), args, 3, kind, request);
}

Variant ExternalObject::fncInvoke(std::vector<Variant>&& args) const {
    return memberCall(args, u"#INVOKE", CallKind::Invoke);
}

Variant ExternalObject::fncGetProperty(std::vector<Variant>&& args) const {
    return memberCall(args, u"#GETPROP", CallKind::Get);
}

Variant ExternalObject::fncSetProperty(std::vector<Variant>&& args) const {
    return memberCall(args, u"#SETPROP", CallKind::Set);
}

Variant ExternalObject::fncInvokeStatic(ActorContext& context, std::vector<Variant>&& args) {
    return classCall(context, args, u"#INVOKES", CallKind::Invoke);
}

Variant ExternalObject::fncGetPropStatic(ActorContext& context, std::vector<Variant>&& args) {
    return classCall(context, args, u"#GETPROPS", CallKind::Get);
}

Variant ExternalObject::fncSetPropStatic(ActorContext& context, std::vector<Variant>&& args) {
    return classCall(context, args, u"#SETPROPS", CallKind::Set);
}

} // namespace jex::objects::windows
