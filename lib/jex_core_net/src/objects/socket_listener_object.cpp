// The declaration of "JEX::Common::Net::SocketListener", its runtime class and what every
// transport does with an accepted connection.

#include <jex_core/objects/socket_listener_object.h>
#include <jex_core/net_class_specs.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/network_setup.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/logging/log.h>

#include <QString>
#include <QTextStream>

#include <utility>

namespace jex::objects::net {

using core::declareMethod;
using core::declareProperty;
using core::signature;
using core::sym;

namespace {

SocketListenerObject& listenerOf(IJEXObject* object) { return *static_cast<SocketListenerObject*>(object); }

} // namespace

SocketListenerObject::SocketListenerObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType) {}

SocketListenerObject::~SocketListenerObject() = default;

const ClassSpec& SocketListenerObject::spec() { return specs::socketListener(); }

std::unique_ptr<Class> SocketListenerObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"isListening"), 1, [](IJEXObject* o) { return Variant(Primitive::Boolean(listenerOf(o).isListening())); }, {},
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"port"), 1, [](IJEXObject* o) { return Variant(Primitive::Integer(listenerOf(o).port())); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberMethod(
        sym(u"start"), 1, [](IJEXObject* o, std::vector<Variant>&& a) { return listenerOf(o).fncStart(std::move(a)); }, N);
    cls->registerMemberMethod(
        sym(u"stop"), 1, [](IJEXObject* o, std::vector<Variant>&& a) { return listenerOf(o).fncStop(std::move(a)); }, N);
    return cls;
}

QList<QHostAddress> SocketListenerObject::listenAddresses() const {
    // Asked by every transport just before it listens.
    network_setup::ensure();
    return {QHostAddress(QHostAddress::Any)};
}

void SocketListenerObject::logListening(const QHostAddress& address, quint16 port) const {
    Log::i(LogType::ClsLib, [&](QTextStream& s) {
        s << "SocketListener : " << name().str().q_str() << " listens on " << address.toString() << " port " << port;
    });
}

void SocketListenerObject::acceptSocket(Reference::Local<IJEXObject>&& socket) {
    const symbol_t name = symbol_t::fromString(
        string_t(QStringLiteral("%1_socket_%2").arg(this->name().str().q_str()).arg(socket.handleId().id())));
    appendChild(socket, name, Handle::Id());
    IJEXObject::sendEvent(self(), sym(u"Accept"), {{sym(u"socket"), Variant(std::move(socket))}}, nullptr);
}

} // namespace jex::objects::net
