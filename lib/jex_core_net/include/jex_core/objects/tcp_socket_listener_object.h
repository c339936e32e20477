#pragma once

// The script class "JEX::Common::Net::TcpSocketListener": a TCP server that hands each
// accepted connection to the script as a TcpSocket through "Accept".

#include <jex_core/objects/socket_listener_object.h>

#include <QTcpServer>

#include <memory>
#include <vector>

namespace jex::objects::net {

class TcpSocketListenerObject : public SocketListenerObject {
public:
    TcpSocketListenerObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~TcpSocketListenerObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool isListening() const override;
    std::int64_t port() const override;
    void performOnAccept() override;
    Variant fncStart(std::vector<Variant>&& args) override;
    Variant fncStop(std::vector<Variant>&& args) override;

private:
    // One server per bound address, all on the same port; the first decides the port.
    std::vector<std::unique_ptr<QTcpServer>> mServers;

    JEX_CORE_CLASS_GLUE(TcpSocketListenerObject)
};

} // namespace jex::objects::net
