#pragma once

// The script class "JEX::Common::Net::WebSocket": a client or accepted WebSocket connection
// over QWebSocket. Received messages wait in a bounded queue that read and readLine serve;
// every wait runs a nested event loop of the actor, so the actor's events go on meanwhile.

#include <jex_core/objects/socket_object.h>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslError>
#include <QWebSocket>

#include <deque>
#include <functional>
#include <memory>

namespace jex::objects::net {

class WebSocketSendQueue;

class WebSocketObject : public SocketObject {
public:
    // Past this many queued bytes the connection closes with 1009 (message too big), so a peer
    // cannot fill the actor's memory with messages the script does not read.
    static constexpr qint64 kMaxQueuedBytes = qint64(64) << 20;

    // Without a connection the object makes its own, unconnected one; an accepted one comes
    // with the server that accepted it (which holds its TCP socket).
    WebSocketObject(ActorContext& context, const Class& cls, const symbol_t& subType, QWebSocket* socket,
                    QObject* server = nullptr);
    ~WebSocketObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // A socket object that owns a connection the server accepted.
    static Reference::Local<IJEXObject> fromQWebSocket(ActorContext& context, QWebSocket* socket, QObject& server);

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
    // One received message; reads move the offset instead of copying the rest.
    struct Message {
        QByteArray bytes;
        int offset = 0;
        int left() const { return bytes.size() - offset; }
    };

    void performOnTextMessageReceived(const QString& message);
    void performOnBinaryMessageReceived(const QByteArray& message);
    void performOnSslErrors(const QList<QSslError>& errors);
    void queue(QByteArray&& bytes);
    // Waits for a message up to the milliseconds (0: no limit, but never past the end of the
    // connection); whether one is queued afterwards. General_NotOpen when the connection ended
    // with none queued.
    bool waitForReadyRead(std::int64_t ms);
    QWebSocket& connected() const;
    // General_NotOpen unless connected or messages that came before the end wait to be read:
    // the end shows once all of them have been read.
    void readable() const;
    // Runs a nested loop of the actor until `done` holds, `ms` pass (-1: no limit), the
    // connection closes or the run is stopped; `arm` connects the notifications that may end the wait to `quit`,
    // with `scope` as their context object.
    void wait(int ms, const std::function<void(QObject* scope, const std::function<void()>& quit)>& arm,
              const std::function<bool()>& done, const std::function<void()>& onTimeout = {});

    // The queue of the messages written, once the connection's TCP socket is known.
    WebSocketSendQueue* sendQueue();

    QPointer<QWebSocket> mSocket;
    QPointer<QObject> mServer;
    std::unique_ptr<WebSocketSendQueue> mSendQueue;
    QString mTlsRefusal; // the words of a refused handshake, by the rule of every request's
    std::deque<Message> mMessages;
    qint64 mQueuedBytes = 0;

    JEX_CORE_CLASS_GLUE(WebSocketObject)
};

} // namespace jex::objects::net
