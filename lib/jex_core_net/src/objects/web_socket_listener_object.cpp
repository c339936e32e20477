// "JEX::Common::Net::WebSocketListener": plain QWebSocketServers on the listener's addresses
// whose connections become WebSocket children of the listener.

#include <jex_core/objects/web_socket_listener_object.h>
#include <jex_core/net_class_specs.h>

#include <jex_core/objects/web_socket_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::net {

WebSocketListenerObject::WebSocketListenerObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SocketListenerObject(context, cls, subType) {}

WebSocketListenerObject::~WebSocketListenerObject() = default;

const ClassSpec& WebSocketListenerObject::spec() { return specs::webSocketListener(); }

std::unique_ptr<Class> WebSocketListenerObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<WebSocketListenerObject>::make(c, k, name));
        },
        {});
}

bool WebSocketListenerObject::isListening() const { return !mServers.empty() && mServers.front()->isListening(); }

std::int64_t WebSocketListenerObject::port() const { return isListening() ? mServers.front()->serverPort() : 0; }

Variant WebSocketListenerObject::fncStart(std::vector<Variant>&& args) {
    return startServers(mServers, args[0], [] {
        return std::make_unique<QWebSocketServer>(AppInfo::appName().longName.q_str(), QWebSocketServer::NonSecureMode);
    });
}

Variant WebSocketListenerObject::fncStop(std::vector<Variant>&&) {
    for (const auto& server : mServers)
        server->close();
    return Variant();
}

void WebSocketListenerObject::performOnAccept() {
    // The server does not own its pending connections: each socket object owns its own.
    for (const auto& server : mServers)
        while (QWebSocket* socket = server->nextPendingConnection())
            acceptSocket(WebSocketObject::fromQWebSocket(context(), socket, *server));
}

} // namespace jex::objects::net
