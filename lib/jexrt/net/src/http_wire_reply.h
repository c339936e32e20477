#pragma once

// One request over "http" or "https", exchanged on a connection of its manager's own: the
// request goes out, and the answer is read by HttpResponseReader as its bytes come, so that an
// answer whose framing breaks fails at that byte. Redirects are followed by the manager's
// policy, a server's or an HTTP proxy's call for credentials is answered once credentials are
// known or given, and cookies go to and come from the manager's jar. The body is handed on as
// it arrives and no faster than it is taken: past the read buffer's size, the connection is
// left unread. Each hop to an "https" server presents the client certificate that the loader's
// rule chooses for that server, asked by way of the hop's own way, never the one chosen for the
// server before it.

#include "http_access_manager.h"
#include "http_authentication.h"

#include <jexrt/runtime/client_certificates.h>
#include "http_response_reader.h"
#include "way_opening.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QSslError>
#include <QSslConfiguration>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QTcpSocket;

namespace jex::loader {

class HttpWireReply final : public QNetworkReply {
public:
    // `body`: what the request carries, when it carries anything (an empty body is sent as one).
    HttpWireReply(HttpAccessManager& manager, const QNetworkRequest& request,
                  QNetworkAccessManager::Operation operation, QByteArray verb, std::optional<QByteArray> body);
    ~HttpWireReply() override;

    void abort() override;
    void close() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

    // What a time-out says was awaited on the way to the server, a proxy's answer (as "the
    // SOCKS5 proxy H:P sent no reply to CONNECT ..."); empty when the way was open.
    QString awaitedOnTheWay() const;
    // When bytes of the answer last came off the connection; the epoch while none came.
    std::chrono::steady_clock::time_point lastReceived() const noexcept { return mLastReceived; }
    // Whether a byte of the current exchange's answer came.
    bool answerBegun() const noexcept { return mReader && mReader->hasStarted(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    void ignoreSslErrorsImplementation(const QList<QSslError>& errors) override;

private:
    // Who is asked for credentials, and what was answered last.
    struct Authentication {
        std::optional<http_authentication::Challenge> challenge;
        std::optional<HttpAccessManager::Credentials> credentials;
        QString realm;       // the site and the realm, as the manager remembers credentials
        bool givenTried = false;  // those of the URL, or of the proxy's settings, answered a challenge
        QString givenAheadFor;    // the realm they went to unasked, its challenge remembered
        bool knownTried = false;  // those the manager remembers
        bool known = false;       // the credentials are those the manager remembers
        bool remembered = false;  // the manager holds them for the space already
        bool staleTried = false;  // a new nonce was answered with the same credentials
        bool fromMemory = false;  // the challenge answered is one the manager remembered
        bool asked = false;
    };

    // What the head of an answer leads to.
    enum class Turn {
        Stands,   // the answer is the reply's
        PassOver, // another exchange follows once the rest of this answer is read
        Left,     // the reply finished, or was deleted: nothing of it may be touched
    };

    // The way to the current URL: straight, through a tunnel of the proxy (a SOCKS5 proxy's, or
    // an HTTP proxy's by CONNECT; each opened by the reply itself, way_opening.h), or to an HTTP
    // proxy that takes the whole URL as its target.
    struct Way {
        QNetworkProxy proxy{QNetworkProxy::NoProxy};
        bool toProxy = false;
        bool socks = false;
        bool tunnel = false;   // an HTTP proxy's
        bool proxyTls = false; // TLS to the HTTP proxy, an "https://" one
        QString refused;       // why the proxy the settings name is not taken: the request fails
        QString key;

        // "SOCKS5", "HTTPS" or "HTTP", as the words name the proxy.
        const char* kind() const { return socks ? "SOCKS5" : proxyTls ? "HTTPS" : "HTTP"; }
        // The same proxy, as its credentials go: of the same kind, at the same place, with the
        // same credentials of its setting.
        bool sameProxy(const Way& other) const;
    };

    void beginExchange(bool freshConnection);
    // A hop to another server than the last "https" one chooses its client certificate anew;
    // false when the reply ended, or was deleted, while the server was asked (nothing of it
    // may be touched then).
    bool chooseCertificate();
    QSslConfiguration& tlsConfiguration();
    // The proxy of the way to the URL; its key (wayKey) once the certificate is chosen.
    Way wayTo(const QUrl& url);
    // Idle connections are kept by the way they take and the certificate they present.
    QString wayKey(const QUrl& url);
    // The opening of the current way's tunnel; none for other ways.
    std::unique_ptr<WayOpening> opening();
    // The way the certificate probe takes: the current way.
    client_certificates::ProbeWay probeWay();
    void follow(QTcpSocket* socket);
    void onConnected();
    // TLS is up: to the proxy, whose way is opened now, or to the server.
    void onEncrypted();
    // The connection to an "https://" proxy, whose certificate is checked as a server's.
    void connectToTlsProxy();
    // TLS to the server starts on the way that the proxy opened.
    void startServerTls();
    // Reads the proxy's answers; once the way is open, the exchange goes through it.
    void advanceOpening();
    // The proxy refused, or its connection failed, before the way was open: new credentials
    // are asked for when it wants them, else the reply fails with what the proxy answered.
    void openingFailed(QNetworkReply::NetworkError error, QString words, bool wantsCredentials);
    // The proxy's way is opened anew with the credentials it asked for, on a new connection; a
    // secure hop chooses its client certificate again, asked by way of those credentials.
    void reopenWithCredentials();
    // The connection to the proxy failed, or ended, before the way was open.
    void proxyConnectionFailed();
    // The proxy whose tunnel the way is, as the words name it; empty for other ways.
    QString tunnelOf() const;
    // "the HTTPS proxy H:P": the current way's proxy, as the words name it.
    QString proxyNamed() const;
    // Why the handshake with an https:// proxy failed: "SSL handshake failed with the HTTPS
    // proxy H:P: " and the faults of its certificate.
    QString proxyTlsRefusal() const;
    // The words of a connection that ended before any byte of the answer came: a proxy's way
    // that closed as soon as it opened is the proxy's doing, and said so.
    QString closedBeforeAnswer() const;
    // What the SOCKS5 proxy is offered: the user's answer, else the proxy's own credentials.
    HttpAccessManager::Credentials socksCredentials() const;
    void sendRequest();
    // Each Digest answer in it takes the next count of its nonce.
    QByteArray requestHead(const QByteArray& target);
    // What answers the proxy's challenge for a request of `method` to `target`; empty when none
    // was answered.
    QByteArray proxyAuthorization(const QByteArray& method, const QByteArray& target);
    void pump();
    void onSocketError();
    void onConnectionEnded();
    // The kept connection ended before any byte of the answer came.
    void lostBeforeAnswer();
    // Decides what the head of the answer leads to: false when this answer is left (another
    // exchange began, or the reply finished, or was deleted while credentials were asked for:
    // nothing of it may be touched then).
    bool headRead();
    Turn answerCredentials(bool proxy);
    // Chooses the credentials that answer the strongest of the challenges: PassOver when they
    // were chosen, Stands when the refusal stands, Left when the reply was deleted or ended
    // while they were asked for.
    Turn chooseCredentials(bool proxy, const QByteArray& challenges);
    Turn followRedirect();
    // Credentials known for the space of the current URL go with its first request.
    void takeKnownCredentials();
    void rememberAccepted(Authentication& auth, bool proxy);
    QString siteOf(bool proxy) const;
    // The rest of an answer that leads to another exchange (a call for credentials, a redirect)
    // is read and passed over, so that its connection carries that exchange, when it is short
    // and comes at once; one that runs to the close, on past a bound or stalls leaves its
    // connection.
    Turn passOver();
    // Passes over the bytes; true once the next exchange began.
    bool passedOver(qint64 bodyBytes, bool leftover);
    void nextExchange(bool keepConnection);
    void publishHead();
    // The URL whose cookies go with the request and are kept from its answer.
    QUrl cookieUrl() const;
    // The Cookie field's value: the jar's cookies for cookieUrl that a field may hold.
    QByteArray cookieField() const;
    void storeCookies();
    void deliver(const QByteArray& body);
    void answerEnded(bool leftover);
    void failAnswer();
    void finish();
    void finishWithError(NetworkError error, const QString& text);
    // Lets the connection go: closed, or kept idle for the next request going the same way.
    void leaveConnection(bool keep);

    HttpAccessManager& mManager;
    QByteArray mVerb;
    std::optional<QByteArray> mBody;
    bool mBodyDropped = false; // a redirect turned the request into a GET without its body
    QUrl mCurrent;
    // The request's TLS configuration with the client certificate chosen for the server of
    // mCertificateSite ("scheme://host:port"), empty before the first secure hop; read at that
    // hop only, as a plain request never loads TLS.
    std::optional<QSslConfiguration> mTls;
    QString mCertificateSite;
    int mRedirectsLeft;
    Way mWay;
    QPointer<QTcpSocket> mSocket;
    std::unique_ptr<WayOpening> mOpening; // while a proxy opens the way
    std::optional<HttpAccessManager::Credentials> mSocksCredentials; // given in place of the proxy's own
    std::vector<QMetaObject::Connection> mFollowing;
    bool mReused = false;
    bool mConnectionEnded = false;
    bool mCloseNotified = false; // a TLS connection ended by the server's close_notify
    std::unique_ptr<HttpResponseReader> mReader;
    bool mHeadHandled = false;
    bool mAsking = false; // credentials are being asked for: the connection is read afterwards
    bool mPassing = false; // the answer is passed over: another exchange follows
    qint64 mPassedOver = 0;
    QTimer mPassingBound; // a body that stalls is not waited for
    QList<QSslError> mForgiven; // the TLS errors the reply was told to ignore
    Authentication mServerAuth;
    Authentication mProxyAuth;
    // The body as it came, and how much of it was read.
    QByteArray mBuffer;
    qint64 mTaken = 0;
    qint64 mDelivered = 0;
    bool mHeld = false;        // the buffer was full: reading goes on once it is taken
    std::chrono::steady_clock::time_point mLastReceived{};
    bool mPumpQueued = false;
    bool mEnded = false;
};

} // namespace jex::loader
