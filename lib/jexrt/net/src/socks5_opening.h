#pragma once

// The opening of a way through a SOCKS5 proxy (RFC 1928), with a user name and password
// (RFC 1929) when the proxy asks for them: the greeting with the ways of authenticating that
// are offered, the credentials, the request to CONNECT, and what the proxy's answers to them
// mean.

#include "way_opening.h"

namespace jex::loader {

class Socks5Opening final : public WayOpening {
public:
    // `proxy`: "host:port"; `host` and `port`: where the way leads; an empty `user` offers no
    // credentials.
    Socks5Opening(const QString& proxy, QString host, quint16 port, QString user, QString password);

    QByteArray greeting() const override;
    QByteArray take(const QByteArray& bytes) override;
    QString awaited() const override;

private:
    enum class Step { Method, Credentials, Reply };

    // The answer to the greeting, the credentials' or the reply: what to send next.
    QByteArray methodAnswered(quint8 method);
    QByteArray credentialsAnswered(quint8 status);
    void replied(const QByteArray& reply);
    QByteArray connectRequest();
    // The bytes of the answer awaited; 0 while they do not tell yet.
    qint64 answerLength() const;

    QString mUser;
    QString mPassword;
    Step mStep = Step::Method;
    QByteArray mPending; // of the answer awaited
};

} // namespace jex::loader
