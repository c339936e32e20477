// The declaration of "JEX::Common::Net::Socket", its runtime class (members bound to the
// transport's virtual operations) and the argument rules every transport shares.

#include <jex_core/objects/socket_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/assert.h>

#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <utility>

namespace jex::objects::net {

using core::declareMethod;
using core::declareProperty;
using core::signature;
using core::sym;

namespace {

SocketObject& socketOf(IJEXObject* object) { return *static_cast<SocketObject*>(object); }

template <std::size_t N>
PropertySpec timeoutProperty(const char16_t (&name)[N]) {
    return PropertySpec(ApiInfo(1), sym(name), PropertyModifier::Readable | PropertyModifier::Writable,
                        TypeInfo::fromStringLiteral(u"num", 3), Validator::Range(std::int64_t(0), std::int64_t(86400)),
                        std::vector<CandidateInfo>());
}

} // namespace

SocketObject::SocketObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType) {}

SocketObject::~SocketObject() = default;

const ClassSpec& SocketObject::spec() {
    using MM = MethodModifier;
    constexpr PropertyModifier R = PropertyModifier::Readable;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Net::Socket")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Abstract, {}, {}, {},
        {declareProperty(ApiInfo(1), u"bufferSize", R | PropertyModifier::Writable, u"int"),
         declareProperty(ApiInfo(1), u"host", R, u"str"), declareProperty(ApiInfo(1), u"isConnected", R, u"bool"),
         declareProperty(ApiInfo(1), u"port", R, u"int"), timeoutProperty(u"readTimeout"),
         timeoutProperty(u"writeTimeout")},
        {
            declareMethod(ApiInfo(1), u"open", MM::None, signature(u"bool (str host[, int port[, num timeout]])")),
            declareMethod(ApiInfo(1), u"close", MM::None, signature(u"void ([num timeout])")),
            declareMethod(ApiInfo(1), u"read", MM::None, signature(u"bin  ([int size])")),
            declareMethod(ApiInfo(1), u"write", MM::None, signature(u"void (_prim data)")),
            declareMethod(ApiInfo(1), u"readLine", MM::None, signature(u"str? ()")),
            declareMethod(ApiInfo(1), u"getError", MM::Constant, signature(u"Record ()")),
        },
        {EventSpec(ApiInfo(1), sym(u"Receive"), EventModel::Post)}, sym(u"isConnected"), {});
    return spec;
}

std::unique_ptr<Class> SocketObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"bufferSize"), 1, [](IJEXObject* o) { return Variant(Primitive::Integer(socketOf(o).bufferSize())); },
        [](IJEXObject* o, Variant&& value) { socketOf(o).setBufferSize(value.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"host"), 1, [](IJEXObject* o) { return Variant(Primitive::String(socketOf(o).host())); }, {},
        TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"isConnected"), 1, [](IJEXObject* o) { return Variant(Primitive::Boolean(socketOf(o).isConnected())); }, {},
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"port"), 1, [](IJEXObject* o) { return Variant(Primitive::Integer(socketOf(o).port())); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"readTimeout"), 1, [](IJEXObject* o) { return Variant(Primitive::Number(socketOf(o).mReadTimeout)); },
        [](IJEXObject* o, Variant&& value) { socketOf(o).mReadTimeout = value.toNumber(); }, TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"writeTimeout"), 1, [](IJEXObject* o) { return Variant(Primitive::Number(socketOf(o).mWriteTimeout)); },
        [](IJEXObject* o, Variant&& value) { socketOf(o).mWriteTimeout = value.toNumber(); }, TypeInfo::Number(false), N);
    cls->registerMemberMethod(
        sym(u"open"), 1, [](IJEXObject* o, std::vector<Variant>&& a) { return socketOf(o).fncOpen(std::move(a)); }, N);
    cls->registerMemberMethod(
        sym(u"close"), 1, [](IJEXObject* o, std::vector<Variant>&& a) { return socketOf(o).fncClose(std::move(a)); }, N);
    cls->registerMemberMethod(
        sym(u"read"), 1, [](IJEXObject* o, std::vector<Variant>&& a) { return socketOf(o).fncRead(std::move(a)); }, N);
    cls->registerMemberMethod(
        sym(u"write"), 1, [](IJEXObject* o, std::vector<Variant>&& a) { return socketOf(o).fncWrite(std::move(a)); }, N);
    cls->registerMemberMethod(
        sym(u"readLine"), 1, [](IJEXObject* o, std::vector<Variant>&& a) { return socketOf(o).fncReadLine(std::move(a)); },
        N);
    cls->registerMemberMethod(
        sym(u"getError"), 1, [](IJEXObject* o, std::vector<Variant>&& a) { return socketOf(o).fncGetError(std::move(a)); },
        N);
    return cls;
}

quint16 SocketObject::portArgument(const Variant& value) {
    const std::int64_t port = value.toInteger();
    if (port < 0 || port > 65535)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return static_cast<quint16>(port);
}

int SocketObject::timeoutArgument(const std::vector<Variant>& args, std::size_t at) {
    const double seconds = args.size() > at ? args[at].toNumber() : 30.0;
    if (seconds < -1)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return seconds == -1 ? -1 : milliseconds(seconds);
}

int SocketObject::milliseconds(double seconds) {
    // Time-outs are at most a day, so the product always fits.
    return static_cast<int>(seconds * 1000);
}

int SocketObject::left(int timeout, const QElapsedTimer& clock) {
    return timeout < 0 ? -1 : static_cast<int>(std::max<qint64>(0, timeout - clock.elapsed()));
}

void SocketObject::performOnReceive() { IJEXObject::postEvent(self(), sym(u"Receive"), {}); }

Variant SocketObject::errorRecord(std::int64_t code, const QString& message) const {
    Reference::Local<IJEXObject> record = context().makeRecordObject();
    JEX_ASSERT(record);
    record->appendChild(context().makeNumberObject(static_cast<double>(code)), sym(u"code"), Handle::Id());
    record->appendChild(context().makeStringObject(string_t(message)), sym(u"message"), Handle::Id());
    return Variant(std::move(record));
}

} // namespace jex::objects::net
