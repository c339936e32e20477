#pragma once

// Local stream sockets that carry one message per connection between the processes of one
// user: a listening socket file that only its user may open, and the sending side. Plain
// POSIX sockets under Qt Core's notifier, so that the start of a process needs no network
// library for them.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

namespace jex {

// The longest path of a socket file that the system takes (its address holds the path and a
// NUL).
constexpr int kMaxSocketPathBytes = 107;

class LocalMessageServer : public QObject {
public:
    // Called on the server's thread with the bytes of each connection, up to the sender's
    // close or the receive time-out.
    using Receiver = std::function<void(const QByteArray&)>;

    explicit LocalMessageServer(QObject* parent = nullptr);
    ~LocalMessageServer() override;

    // Listens at the absolute path. The socket is bound in a private folder beside it, closed
    // to the group and others, then moved to the path, so nobody else can open it meanwhile.
    // False on a failure, whose cause `errorString` then names.
    bool listen(const QString& path, int receiveTimeoutMs, Receiver receiver);
    QString errorString() const { return mError; }
    // Stops listening and removes the socket file.
    void close();
    // Removes the socket file only, from any thread: for a process that ends at once.
    void removeSocketFile() const;

private:
    void acceptPending();

    int mFd = -1;
    QString mPath;
    QString mError;
    QByteArray mEncodedPath;
    int mReceiveTimeoutMs = 0;
    Receiver mReceiver;
    QSocketNotifier* mNotifier = nullptr;
};

enum class LocalDelivery {
    Delivered, // every byte was written and the connection closed
    NoListener, // no socket file at the path, or nobody listens at it
    Failed,
};

// Connects to the socket file at the path within the connect time-out and writes the bytes,
// each write waiting at most the transfer time-out.
LocalDelivery sendLocalMessage(const QString& path, const QByteArray& bytes, int connectTimeoutMs,
                               int transferTimeoutMs);

} // namespace jex
