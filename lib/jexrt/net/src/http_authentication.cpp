#include "http_authentication.h"

#include <QCryptographicHash>
#include <QList>
#include <QStringList>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace jex::loader::http_authentication {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

bool isScheme(const QByteArray& scheme, const char* name) { return scheme.compare(name, Qt::CaseInsensitive) == 0; }

// A reading of a challenge list: "scheme param=value, param="quoted", other-scheme ...".
class ChallengeList {
public:
    explicit ChallengeList(const QByteArray& text) : mText(text) {}

    std::vector<std::pair<QByteArray, Challenge>> read() {
        std::vector<std::pair<QByteArray, Challenge>> out;
        bool schemeLast = false; // the last token named a scheme, and no comma came since
        for (;;) {
            const int before = mPos;
            skip(" \t,");
            if (atEnd())
                return out;
            const bool comma = mText.indexOf(',', before) >= 0 && mText.indexOf(',', before) < mPos;
            const QByteArray token = readToken();
            if (token.isEmpty()) {
                ++mPos; // a byte that starts nothing: passed over
                continue;
            }
            skip(" \t");
            if (!out.empty() && !atEnd() && mText[mPos] == '=') {
                ++mPos;
                skip(" \t");
                out.back().second.params.insert(token.toLower(), readValue());
                schemeLast = false;
            } else if (schemeLast && !comma) {
                // The scheme's one opaque value (its "token68", as NTLM and Negotiate send):
                // no scheme of its own.
                schemeLast = false;
            } else {
                out.emplace_back(token, Challenge()); // the scheme as the server names it
                schemeLast = true;
            }
        }
    }

private:
    bool atEnd() const { return mPos >= mText.size(); }

    void skip(const char* bytes) {
        while (!atEnd() && std::strchr(bytes, mText[mPos]))
            ++mPos;
    }

    QByteArray readToken() {
        const int start = mPos;
        while (!atEnd() && !isSpace(mText[mPos]) && mText[mPos] != '=' && mText[mPos] != ',')
            ++mPos;
        return mText.mid(start, mPos - start);
    }

    QByteArray readValue() {
        QByteArray value;
        if (!atEnd() && mText[mPos] == '"') {
            for (++mPos; !atEnd() && mText[mPos] != '"'; ++mPos) {
                if (mText[mPos] == '\\' && mPos + 1 < mText.size())
                    ++mPos;
                value += mText[mPos];
            }
            ++mPos;
            return value;
        }
        while (!atEnd() && !isSpace(mText[mPos]) && mText[mPos] != ',')
            value += mText[mPos++];
        return value;
    }

    const QByteArray& mText;
    int mPos = 0;
};

struct DigestAlgorithm {
    const char* name;
    QCryptographicHash::Algorithm hash;
    bool session;
};

constexpr std::array<DigestAlgorithm, 4> kDigestAlgorithms{{
    {"MD5", QCryptographicHash::Md5, false},
    {"MD5-SESS", QCryptographicHash::Md5, true},
    {"SHA-256", QCryptographicHash::Sha256, false},
    {"SHA-256-SESS", QCryptographicHash::Sha256, true},
}};

const DigestAlgorithm* digestAlgorithm(const Challenge& challenge) {
    const QByteArray name = challenge.params.value("algorithm", "MD5").toUpper();
    for (const DigestAlgorithm& algorithm : kDigestAlgorithms)
        if (name == algorithm.name)
            return &algorithm;
    return nullptr;
}

bool offersAuthQop(const Challenge& challenge) {
    for (const QByteArray& qop : challenge.params.value("qop").split(','))
        if (qop.trimmed().compare("auth", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A Digest challenge answered here: a known algorithm, a nonce, and no protection of the
// body alone (qop "auth-int") as its only choice.
bool answerable(const Challenge& challenge) {
    return digestAlgorithm(challenge) && challenge.params.contains("nonce") &&
           (!challenge.params.contains("qop") || offersAuthQop(challenge));
}

// What a Digest challenge with a nonce asks for that is not spoken here ("Digest with the qop
// auth-int"); empty when it asks for nothing of the kind.
QString unspokenDigest(const Challenge& challenge) {
    if (!challenge.params.contains("nonce") || answerable(challenge))
        return QString();
    QStringList asked;
    if (!digestAlgorithm(challenge))
        asked << QStringLiteral("the algorithm ") + QString::fromLatin1(challenge.params.value("algorithm"));
    if (challenge.params.contains("qop") && !offersAuthQop(challenge))
        asked << QStringLiteral("the qop ") + QString::fromLatin1(challenge.params.value("qop").simplified());
    return QStringLiteral("Digest with ") + asked.join(QStringLiteral(" and "));
}

bool isTrue(const QByteArray& value) { return value.compare("true", Qt::CaseInsensitive) == 0; }

bool isLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xff; });
}

struct Encoded {
    QByteArray user;
    QByteArray password;
};

// The user and the password as UTF-8 when the challenge asks for it or when Latin-1 cannot
// write them (it would write "?"), else as Latin-1, as servers have long taken them.
Encoded encoded(const Challenge& challenge, const QString& user, const QString& password) {
    if (challenge.params.value("charset").compare("UTF-8", Qt::CaseInsensitive) == 0 || !isLatin1(user) ||
        !isLatin1(password))
        return {user.toUtf8(), password.toUtf8()};
    return {user.toLatin1(), password.toLatin1()};
}

QByteArray quotedValue(const QByteArray& value) {
    QByteArray out = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

QByteArray digestAnswer(const Challenge& challenge, const QString& user, const QString& password,
                        const QByteArray& method, const QByteArray& target, const QByteArray& cnonce,
                        quint32 nonceCount) {
    const DigestAlgorithm& algorithm = *digestAlgorithm(challenge);
    const auto hash = [&algorithm](const QByteArray& text) {
        return QCryptographicHash::hash(text, algorithm.hash).toHex();
    };
    const QByteArray realm = challenge.realm();
    const QByteArray nonce = challenge.params.value("nonce");
    const QByteArray count = QByteArray::number(nonceCount, 16).rightJustified(8, '0');
    const bool qop = offersAuthQop(challenge);
    const Encoded credentials = encoded(challenge, user, password);
    QByteArray secret = hash(credentials.user + ':' + realm + ':' + credentials.password);
    if (algorithm.session)
        secret = hash(secret + ':' + nonce + ':' + cnonce);
    const QByteArray request = hash(method + ':' + target);
    const QByteArray response = qop ? hash(secret + ':' + nonce + ':' + count + ':' + cnonce + ":auth:" + request)
                                    : hash(secret + ':' + nonce + ':' + request);
    // A server that offers to take the user name hashed gets it so (RFC 7616 3.4.4): it goes
    // over the wire in no form that a reader could use elsewhere.
    const bool userhash = isTrue(challenge.params.value("userhash"));
    const QByteArray named = userhash ? hash(credentials.user + ':' + realm) : credentials.user;
    QByteArray value = "Digest username=" + quotedValue(named) + ", realm=" + quotedValue(realm) +
                       ", nonce=" + quotedValue(nonce) + ", uri=" + quotedValue(target) +
                       ", algorithm=" + challenge.params.value("algorithm", "MD5") +
                       ", response=" + quotedValue(response);
    if (challenge.params.contains("opaque"))
        value += ", opaque=" + quotedValue(challenge.params.value("opaque"));
    if (qop)
        value += ", qop=auth, nc=" + count + ", cnonce=" + quotedValue(cnonce);
    if (userhash)
        value += ", userhash=true";
    return value;
}

} // namespace

std::optional<Challenge> strongest(const QByteArray& challenges) {
    std::optional<Challenge> basic;
    for (auto& [scheme, challenge] : ChallengeList(challenges).read()) {
        if (isScheme(scheme, "digest")) {
            challenge.scheme = Challenge::Scheme::Digest;
            if (answerable(challenge))
                return challenge;
        } else if (isScheme(scheme, "basic") && !basic) {
            challenge.scheme = Challenge::Scheme::Basic;
            basic = challenge;
        }
    }
    return basic;
}

QString unspokenSchemes(int status, const QByteArray& challenges) {
    if ((status != 401 && status != 407) || strongest(challenges))
        return QString();
    QStringList others;
    for (const auto& offered : ChallengeList(challenges).read()) {
        QString scheme = QString::fromLatin1(offered.first);
        if (isScheme(offered.first, "digest")) {
            Challenge digest = offered.second;
            digest.scheme = Challenge::Scheme::Digest;
            scheme = unspokenDigest(digest);
        } else if (isScheme(offered.first, "basic")) {
            scheme.clear();
        }
        if (!scheme.isEmpty() && !others.contains(scheme))
            others.append(scheme);
    }
    if (others.isEmpty())
        return QString();
    return QStringLiteral("the %1 takes credentials only by %2, which this runtime does not speak")
        .arg(status == 407 ? QStringLiteral("proxy") : QStringLiteral("server"), others.join(QStringLiteral(" or ")));
}

QByteArray answer(const Challenge& challenge, const QString& user, const QString& password,
                  const QByteArray& method, const QByteArray& target, const QByteArray& clientNonce,
                  quint32 nonceCount) {
    if (challenge.scheme == Challenge::Scheme::Digest)
        return digestAnswer(challenge, user, password, method, target, clientNonce, nonceCount);
    const Encoded credentials = encoded(challenge, user, password);
    return "Basic " + (credentials.user + ':' + credentials.password).toBase64();
}

QByteArray newClientNonce() {
    return QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

} // namespace jex::loader::http_authentication
