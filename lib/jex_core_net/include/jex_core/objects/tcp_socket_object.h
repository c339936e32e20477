#pragma once

// The script class "JEX::Common::Net::TcpSocket": a client or accepted TCP connection over
// QTcpSocket. Its waits block the actor's thread up to their time-outs. What a script writes
// waits in a queue of its own until the connection sends it; a socket that goes sends what is
// left first.

#include <jex_core/objects/socket_object.h>

#include <QPointer>
#include <QTcpSocket>

#include <memory>

namespace jex::objects::net {

class TcpSendQueue;

class TcpSocketObject : public SocketObject {
public:
    // Without a connection the object makes its own, unconnected one.
    TcpSocketObject(ActorContext& context, const Class& cls, const symbol_t& subType, QTcpSocket* socket);
    ~TcpSocketObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // A socket object around an accepted connection.
    static Reference::Local<IJEXObject> fromQTcpSocket(ActorContext& context, QTcpSocket* socket);

    std::int64_t bufferSize() const override;
    void setBufferSize(std::int64_t size) override;
    string_t host() const override;
    bool isConnected() const override;
    std::int64_t port() const override;

    Variant fncOpen(std::vector<Variant>&& args) override;
    Variant fncClose(std::vector<Variant>&& args) override;
    Variant fncRead(std::vector<Variant>&& args) override;
    Variant fncWrite(std::vector<Variant>&& args) override;
    Variant fncReadLine(std::vector<Variant>&& args) override;
    Variant fncGetError(std::vector<Variant>&& args) const override;

private:
    // General_NotOpen unless connected; a connection deleted with its server counts as closed.
    QTcpSocket& connected() const;
    // The same, but what the peer sent before the connection ended stays readable: the end
    // shows as General_NotOpen once all of it has been read.
    QTcpSocket& readable() const;
    // Waits for data up to readTimeout when none is buffered: General_OperationTimeOut when
    // none came, General_NotOpen when the connection ended meanwhile.
    void awaitData(QTcpSocket& socket) const;
    // Sends what is still waiting before the connection goes, up to writeTimeout (30 s when
    // 0), unless the run was aborted; a W line tells what could not be sent.
    void sendTheRest();

    QPointer<QTcpSocket> mSocket;
    std::unique_ptr<TcpSendQueue> mQueue;

    JEX_CORE_CLASS_GLUE(TcpSocketObject)
};

} // namespace jex::objects::net
