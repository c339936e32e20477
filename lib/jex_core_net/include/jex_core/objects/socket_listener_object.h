#pragma once

// The abstract script class "JEX::Common::Net::SocketListener": a server that accepts
// connections of one transport and hands each to the script as a socket through "Accept".

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>
#include <jex_core/objects/socket_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <QHostAddress>
#include <QList>
#include <QNetworkProxy>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace jex::objects::net {

class SocketListenerObject : public core::Object {
public:
    SocketListenerObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SocketListenerObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    virtual bool isListening() const = 0;
    virtual std::int64_t port() const = 0;
    virtual void performOnAccept() = 0;
    virtual Variant fncStart(std::vector<Variant>&& args) = 0;
    virtual Variant fncStop(std::vector<Variant>&& args) = 0;

protected:
    // The addresses a listener binds: every local address, IPv4 and IPv6 (one dual-stack
    // socket). Makes the process's network set-up first.
    QList<QHostAddress> listenAddresses() const;
    // The Info log line naming an address and port a listener opened.
    void logListening(const QHostAddress& address, quint16 port) const;
    // Names an accepted socket "<listener>_socket_<handle id>", appends it and sends "Accept".
    void acceptSocket(Reference::Local<IJEXObject>&& socket);

    // The script method start for one kind of Qt server: one server from `make` per listen
    // address, all on the port the first takes (0: the system's choice); an address the host
    // lacks (no IPv6) is left out. False when already listening or the first cannot listen.
    template <typename Server, typename Make>
    Variant startServers(std::vector<std::unique_ptr<Server>>& servers, const Variant& portValue, Make make);

    JEX_CORE_CLASS_GLUE(SocketListenerObject)
};

template <typename Server, typename Make>
Variant SocketListenerObject::startServers(std::vector<std::unique_ptr<Server>>& servers, const Variant& portValue,
                                           Make make) {
    quint16 listenPort = SocketObject::portArgument(portValue);
    if (isListening())
        return Variant(Primitive::Boolean(false));
    servers.clear();
    for (const QHostAddress& address : listenAddresses()) {
        std::unique_ptr<Server> server = make();
        // A listener listens here: no proxy carries it, whatever proxy the process names.
        server->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        if (!server->listen(address, listenPort)) {
            if (servers.empty())
                return Variant(Primitive::Boolean(false));
            continue;
        }
        listenPort = server->serverPort();
        logListening(address, listenPort);
        QObject::connect(server.get(), &Server::newConnection, [this] {
            runInContext(context(), [&] { performOnAccept(); });
        });
        servers.push_back(std::move(server));
    }
    return Variant(Primitive::Boolean(true));
}

} // namespace jex::objects::net
