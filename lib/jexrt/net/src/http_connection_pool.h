#pragma once

// The open connections of one network access manager that sit idle after a whole answer,
// kept for the next request that goes the same way: the same server, through the same proxy,
// with the same client certificate. One that closes or speaks while idle is given up.

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <deque>

class QTcpSocket;

namespace jex::loader {

class HttpConnectionPool {
public:
    HttpConnectionPool() = default;
    ~HttpConnectionPool();
    HttpConnectionPool(const HttpConnectionPool&) = delete;
    HttpConnectionPool& operator=(const HttpConnectionPool&) = delete;

    // An idle connection that goes that way, still open; null when there is none.
    QTcpSocket* take(const QString& way);
    // Keeps the connection, which nothing else listens to any more, for the next request.
    void keep(const QString& way, QTcpSocket* socket);

private:
    struct Idle {
        QString way;
        QPointer<QTcpSocket> socket;
        QMetaObject::Connection closed;
        QMetaObject::Connection spoke;
    };
    void drop(QTcpSocket* socket);
    void release(Idle& idle);

    std::deque<Idle> mIdle; // the longest idle first
};

} // namespace jex::loader
