#pragma once

// The opening of a way through a SOCKS5 proxy (RFC 1928), with a user name and password
// (RFC 1929) when the proxy asks for them: what to send the proxy, and what its answers mean.
// It reads the proxy's answers off the connection as they come, and no byte beyond them, so
// that what follows on the connection is the way's own. A refusal is told in the proxy's own
// terms.

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

class QIODevice;

namespace jex::loader {

class Socks5Opening {
public:
    enum class State { Going, Open, Failed };

    // `proxy`: the proxy as the words name it ("host:port"); `host` and `port`: where the way
    // leads; an empty `user` offers no credentials.
    Socks5Opening(QString proxy, QString host, quint16 port, QString user, QString password);

    // The first bytes for the proxy: the ways of authenticating that are offered.
    QByteArray greeting() const;
    // Reads what the proxy answered so far; returns what to send it next (maybe nothing).
    QByteArray advance(QIODevice& connection);

    State state() const noexcept { return mState; }
    // Once failed: the reply's error and the words that say what the proxy answered.
    QNetworkReply::NetworkError error() const noexcept { return mError; }
    const QString& failure() const noexcept { return mFailure; }
    // The proxy asks for credentials that were not offered, or refused those that were: others
    // may go on a new connection.
    bool wantsCredentials() const noexcept { return mWantsCredentials; }

private:
    enum class Step { Method, Credentials, Reply };

    QByteArray connectRequest();
    void fail(QNetworkReply::NetworkError error, const QString& words);

    QString mProxy;
    QString mHost;
    quint16 mPort;
    QString mUser;
    QString mPassword;
    Step mStep = Step::Method;
    State mState = State::Going;
    QNetworkReply::NetworkError mError = QNetworkReply::NoError;
    QString mFailure;
    bool mWantsCredentials = false;
};

} // namespace jex::loader
