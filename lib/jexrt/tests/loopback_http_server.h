#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests of the network source: it records every
// request and answers each with what the test's handler returns, over plain TCP or TLS.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace jex::test {

struct HttpExchange {
    QByteArray method;
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QSslCertificate clientCertificate;    // what a TLS client presented

    QByteArray header(const char* name) const { return headers.value(QByteArray(name).toLower()); }
    bool hasHeader(const char* name) const { return headers.contains(QByteArray(name).toLower()); }
};

struct HttpAnswer {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    qint64 streamedBytes = 0; // extra body bytes sent in chunks as the client takes them
    bool hold = false;        // never answer
    qint64 withheldBytes = 0; // counted in Content-Length but never sent: the body stays open
    QByteArray raw{};         // when set, sent as it is instead of all above; the connection then closes
    bool rawHeld = false;     // unless this is set: the connection then stays open, answering nothing more
    int dripMs = 0;           // when set, the withheld bytes (or the raw ones) come one every so many ms
};

class LoopbackHttpServer : public QTcpServer {
public:
    using Handler = std::function<HttpAnswer(const HttpExchange&)>;

    explicit LoopbackHttpServer(Handler handler = {}) : mHandler(std::move(handler)) {
        listen(QHostAddress::LocalHost, 0);
    }

    // Every later connection is TLS with this identity; `mode` decides whether the server
    // asks the client for a certificate.
    void useTls(const QSslCertificate& certificate, const QSslKey& key,
                QSslSocket::PeerVerifyMode mode = QSslSocket::VerifyNone) {
        mCertificate = certificate;
        mKey = key;
        mVerifyMode = mode;
    }

    QUrl url(const QString& path = QStringLiteral("/")) const {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(mCertificate.isNull() ? QStringLiteral("http") : QStringLiteral("https"))
                        .arg(serverPort())
                        .arg(path));
    }

    std::vector<HttpExchange> received;
    int connections = 0; // accepted so far
    // The connections whose request was held (HttpAnswer::hold), in order: the test answers
    // them when it likes, or sees them closed by the client.
    std::vector<QPointer<QTcpSocket>> held;

    // Answers a held request now.
    static void answer(QTcpSocket* socket, const HttpAnswer& answer) { respond(socket, answer); }

    // Closes every connection it has open, as a server closes the idle ones.
    void closeConnections() {
        for (QTcpSocket* socket : findChildren<QTcpSocket*>())
            socket->disconnectFromHost();
    }

protected:
    void incomingConnection(qintptr descriptor) override {
        ++connections;
        QTcpSocket* socket;
        if (mCertificate.isNull()) {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        } else {
            auto* tls = new QSslSocket(this);
            tls->setSocketDescriptor(descriptor);
            tls->setLocalCertificate(mCertificate);
            tls->setPrivateKey(mKey);
            tls->setPeerVerifyMode(mVerifyMode);
            // The test decides about client certificates; their issuers are not checked.
            connect(tls, qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors), tls,
                    [tls](const QList<QSslError>&) { tls->ignoreSslErrors(); });
            tls->startServerEncryption();
            socket = tls;
        }
        auto* buffer = new QByteArray;
        connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            serve(socket, *buffer);
        });
    }

private:
    void serve(QTcpSocket* socket, QByteArray& buffer) {
        for (;;) {
            const int end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            HttpExchange exchange;
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            exchange.method = requestLine.value(0);
            exchange.target = requestLine.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    exchange.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const int length = exchange.headers.value("content-length", "0").toInt();
            if (buffer.size() < end + 4 + length)
                return;
            exchange.body = buffer.mid(end + 4, length);
            buffer.remove(0, end + 4 + length);
            if (auto* tls = qobject_cast<QSslSocket*>(socket))
                exchange.clientCertificate = tls->peerCertificate();
            received.push_back(exchange);
            const HttpAnswer answer = mHandler ? mHandler(exchange) : HttpAnswer();
            if (answer.hold) {
                held.emplace_back(socket);
                return;
            }
            respond(socket, answer);
        }
    }

    static void respond(QTcpSocket* socket, const HttpAnswer& answer) {
        if (!answer.raw.isEmpty() && answer.dripMs > 0) {
            auto* drip = new QTimer(socket);
            auto sent = std::make_shared<int>(0);
            const QByteArray raw = answer.raw;
            QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, sent, raw] {
                socket->write(raw.constData() + (*sent)++, 1);
                if (*sent == raw.size())
                    drip->stop();
            });
            drip->start(answer.dripMs);
            return;
        }
        if (!answer.raw.isEmpty()) {
            socket->write(answer.raw);
            if (!answer.rawHeld)
                socket->disconnectFromHost();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
        for (const auto& [name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        head += "Content-Length: " + QByteArray::number(answer.body.size() + answer.streamedBytes + answer.withheldBytes) + "\r\n\r\n";
        socket->write(head + answer.body);
        if (answer.dripMs > 0) {
            auto* drip = new QTimer(socket);
            auto left = std::make_shared<qint64>(answer.withheldBytes);
            QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, left] {
                socket->write("x", 1);
                if (--*left == 0)
                    drip->stop();
            });
            drip->start(answer.dripMs);
        }
        if (answer.streamedBytes > 0) {
            // Chunks follow as the client takes them, so the server never holds the whole body.
            auto left = std::make_shared<qint64>(answer.streamedBytes);
            const QByteArray chunk(1 << 20, 'x');
            auto feed = [socket, left, chunk] {
                while (*left > 0 && socket->bytesToWrite() < 4 * chunk.size()) {
                    const qint64 n = std::min<qint64>(*left, chunk.size());
                    socket->write(chunk.constData(), n);
                    *left -= n;
                }
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
            feed();
        }
    }

    Handler mHandler;
    QSslCertificate mCertificate;
    QSslKey mKey;
    QSslSocket::PeerVerifyMode mVerifyMode = QSslSocket::VerifyNone;
};

} // namespace jex::test
