// "JEX::Common::Net::TcpSocketListener": QTcpServers on the listener's addresses whose
// connections become TcpSocket children of the listener.

#include <jex_core/objects/tcp_socket_listener_object.h>
#include <jex_core/net_class_specs.h>

#include <jex_core/objects/tcp_socket_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::net {

TcpSocketListenerObject::TcpSocketListenerObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SocketListenerObject(context, cls, subType) {}

TcpSocketListenerObject::~TcpSocketListenerObject() = default;

const ClassSpec& TcpSocketListenerObject::spec() { return specs::tcpSocketListener(); }

std::unique_ptr<Class> TcpSocketListenerObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<TcpSocketListenerObject>::make(c, k, name));
        },
        {});
}

bool TcpSocketListenerObject::isListening() const { return !mServers.empty() && mServers.front()->isListening(); }

std::int64_t TcpSocketListenerObject::port() const { return isListening() ? mServers.front()->serverPort() : 0; }

Variant TcpSocketListenerObject::fncStart(std::vector<Variant>&& args) {
    return startServers(mServers, args[0], [] { return std::make_unique<QTcpServer>(); });
}

Variant TcpSocketListenerObject::fncStop(std::vector<Variant>&&) {
    for (const auto& server : mServers)
        server->close();
    return Variant();
}

void TcpSocketListenerObject::performOnAccept() {
    for (const auto& server : mServers)
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            // The socket object owns the connection, so a restarted or destroyed server
            // never deletes a connection a script still holds.
            socket->setParent(nullptr);
            acceptSocket(TcpSocketObject::fromQTcpSocket(context(), socket));
        }
}

} // namespace jex::objects::net
