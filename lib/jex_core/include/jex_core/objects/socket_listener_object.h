#pragma once

// The abstract script class "JEX::Common::Net::SocketListener": a server that accepts
// connections of one transport and hands each to the script as a socket through "Accept".

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <QHostAddress>
#include <QList>

#include <cstdint>
#include <memory>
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
    // The addresses a listener binds: the loopback addresses, IPv4 first; every address only
    // when the setting "security.network.listen_all_addresses" allows it, which scripts cannot
    // change.
    QList<QHostAddress> listenAddresses() const;
    // Names an accepted socket "<listener>_socket_<handle id>", appends it and sends "Accept".
    void acceptSocket(Reference::Local<IJEXObject>&& socket);

    JEX_CORE_CLASS_GLUE(SocketListenerObject)
};

} // namespace jex::objects::net
