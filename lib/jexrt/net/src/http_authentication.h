#pragma once

// Answers to a server's (or a proxy's) call for credentials: the challenges of its
// "WWW-Authenticate" or "Proxy-Authenticate" fields, and the "Authorization" value that
// answers the strongest of those answered here, Digest before Basic.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace jex::loader::http_authentication {

struct Challenge {
    enum class Scheme { Basic, Digest };
    Scheme scheme = Scheme::Basic;
    // The parameters by their names in lower case, quoted values unquoted.
    QHash<QByteArray, QByteArray> params;

    QByteArray realm() const { return params.value("realm"); }
};

// The strongest challenge of the field's values (several fields joined by ", ") that can be
// answered here; none when the server offers only other schemes.
std::optional<Challenge> strongest(const QByteArray& challenges);

// The field value that answers the challenge for a request of `method` to `target` (its
// request target as sent); a Digest answer takes `clientNonce`, a new one for each answer.
QByteArray answer(const Challenge& challenge, const QString& user, const QString& password,
                  const QByteArray& method, const QByteArray& target, const QByteArray& clientNonce);

// A client nonce for a Digest answer: random, in hexadecimal.
QByteArray newClientNonce();

} // namespace jex::loader::http_authentication
