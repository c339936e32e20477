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
    // A Digest challenge that says only the nonce of the last answer was out of date.
    bool isStale() const {
        return scheme == Scheme::Digest && params.value("stale").compare("true", Qt::CaseInsensitive) == 0;
    }
};

// The strongest challenge of the field's values (several fields joined by ", ") that can be
// answered here; none when the server offers only other schemes.
std::optional<Challenge> strongest(const QByteArray& challenges);

// Why a refusal (401, or a proxy's 407) stands when the challenges of its field offer only
// schemes that are not answered here, such as NTLM or Negotiate, or Digest with a qop or an
// algorithm not spoken here (auth-int, SHA-512-256), naming them; empty when it offers one
// that is answered, or none at all.
QString unspokenSchemes(int status, const QByteArray& challenges);

// The field value that answers the challenge for a request of `method` to `target` (its
// request target as sent); a Digest answer takes `clientNonce`, a new one for each answer,
// and counts the answers given to the challenge's nonce so far, this one included.
QByteArray answer(const Challenge& challenge, const QString& user, const QString& password,
                  const QByteArray& method, const QByteArray& target, const QByteArray& clientNonce,
                  quint32 nonceCount = 1);

// A client nonce for a Digest answer: random, in hexadecimal.
QByteArray newClientNonce();

} // namespace jex::loader::http_authentication
