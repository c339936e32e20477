#pragma once

// The opening of a way to a server through a proxy: the proxy's tunnel, asked for by the
// client, one request at a time, each answered by the proxy once. What the proxy is sent, and
// what its answers mean, read as their bytes come. The proxy answers nothing it was not asked:
// a byte beyond an answer, before the way carried anything, is neither an answer's nor the
// server's, so the proxy is broken and the way is refused, in the proxy's name and quoting
// those bytes (a way whose first bytes are a proxy's own would answer for the server). A
// refusal of the proxy is told in its own terms.

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

namespace jex::loader {

class WayOpening {
public:
    enum class State { Going, Open, Failed };

    virtual ~WayOpening() = default;

    // The first bytes for the proxy.
    virtual QByteArray greeting() const = 0;
    // Reads what the proxy sent; gives what to send it next (maybe nothing).
    virtual QByteArray take(const QByteArray& bytes) = 0;
    // The answer that did not come, as a time-out tells it: "the SOCKS5 proxy H:P did not
    // answer ...", to which the words of the time limit are added.
    virtual QString awaited() const = 0;

    State state() const noexcept { return mState; }
    // Once failed: the reply's error and the words that say what the proxy answered.
    QNetworkReply::NetworkError error() const noexcept { return mError; }
    const QString& failure() const noexcept { return mFailure; }
    // The proxy asks for credentials that were not offered, or refused those that were: others
    // may go on a new connection.
    bool wantsCredentials() const noexcept { return mWantsCredentials; }
    // "the SOCKS5 proxy H:P", as the words name the proxy.
    const QString& proxy() const noexcept { return mProxy; }

    // "host:port" of a way's end as the words name it, an IPv6 address in brackets.
    static QString wayEnd(const QString& host, quint16 port);
    // "the SOCKS5 proxy H:P" for `kind` "SOCKS5" and `proxy` "H:P".
    static QString named(const char* kind, const QString& proxy);

protected:
    // `kind`: "SOCKS5" or "HTTP"; `proxy`: "host:port"; `host` and `port`: where the way leads.
    WayOpening(const char* kind, const QString& proxy, QString host, quint16 port);

    void fail(QNetworkReply::NetworkError error, const QString& words);
    void fail(QNetworkReply::NetworkError error, const QString& words, bool wantsCredentials);
    void open() noexcept { mState = State::Open; }
    // The answer (as "its reply to CONNECT") took fewer bytes than came: the proxy is broken.
    // False when nothing came beyond it.
    bool refusedBeyond(const QByteArray& beyond, const char* answer);
    QString target() const { return wayEnd(mHost, mPort); }

    QString mProxy;
    QString mHost;
    quint16 mPort;

private:
    State mState = State::Going;
    QNetworkReply::NetworkError mError = QNetworkReply::NoError;
    QString mFailure;
    bool mWantsCredentials = false;
};

} // namespace jex::loader
