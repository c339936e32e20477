#include <jexrt/runtime/debug_protocol.h>

#include "../runtime/app/ending_signals.h"

#include <jex/crypto/cipher.h>
#include <jex/files/regular_file.h>
#include <jex/types/assert.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <array>
#include <limits>
#include <mutex>
#include <set>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jex::debugger {

namespace {

constexpr int kTokenBytes = 32;

// Writes the bytes to a new file of mode 0600, then puts it in place: the IDE never reads a
// part of a token, nor one that others could read or change.
bool writePrivateFile(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + '.' + QByteArray::number(qint64(::getpid()));
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        written += count;
    }
    const bool complete = written == bytes.size() && ::fchmod(fd, 0600) == 0;
    if (::close(fd) != 0 || !complete || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

// The token files this process has put in place and not withdrawn: an ending signal removes
// them as the receiver's end would.
std::mutex& publishedTokensMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<QByteArray>& publishedTokens() {
    static std::set<QByteArray> paths;
    return paths;
}

void removePublishedTokens() {
    const std::lock_guard<std::mutex> lock(publishedTokensMutex());
    for (const QByteArray& path : publishedTokens())
        ::unlink(path.constData());
}

} // namespace

QString loginTokenPath(int port) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QStringLiteral("debug-%1.token").arg(port));
}

string_t newLoginToken() {
    std::array<quint32, kTokenBytes / 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), int(words.size()));
    return string_t(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words.data()), int(sizeof(words))).toHex()));
}

string_t publishLoginToken(int port) {
    const QString path = loginTokenPath(port);
    if (path.isEmpty())
        return string_t();
    const string_t token = newLoginToken();
    if (!writePrivateFile(path, token.q_str().toLatin1()))
        return string_t();
    {
        const std::lock_guard<std::mutex> lock(publishedTokensMutex());
        publishedTokens().insert(QFile::encodeName(path));
    }
    cleanUpOnEndingSignals("debug login tokens", removePublishedTokens);
    return token;
}

void beforeEndingSignalEnds(std::function<void()> work) {
    cleanUpOnEndingSignals("debug receiver", work ? std::move(work) : [] {});
}

void withdrawLoginToken(int port) {
    const QString path = loginTokenPath(port);
    if (path.isEmpty())
        return;
    QFile::remove(path);
    const std::lock_guard<std::mutex> lock(publishedTokensMutex());
    publishedTokens().erase(QFile::encodeName(path));
}

string_t takeTokenFromEnvironment() {
    const QByteArray token = qgetenv(kTokenVariable);
    qunsetenv(kTokenVariable);
    return string_t(QString::fromUtf8(token));
}

string_t loginKeyText(int port) {
    // The runtime folder is the user's: something other than a file there is no token.
    QFile file(loginTokenPath(port));
    if (!files::openRegularFile(file))
        return string_t();
    return string_t(QString::fromLatin1(file.read(kTokenBytes * 2)));
}

QString makeChallenge(const QUuid& session, const string_t& token) {
    binary_t challenge;
    const crypto::EncryptStatus status = crypto::Cipher::encryptData(binary_t(session.toRfc4122()), challenge, token);
    JEX_ASSERT(status == crypto::EncryptStatus::Success);
    return QString::fromUtf8(challenge->toBase64());
}

QUuid answerChallenge(const QString& challenge, const string_t& token) {
    binary_t plain;
    if (crypto::Cipher::decryptData(binary_t(QByteArray::fromBase64(challenge.toUtf8())), plain, token) !=
            crypto::DecryptStatus::Success ||
        plain->size() != 16)
        return QUuid();
    return QUuid::fromRfc4122(*plain);
}

// The peers of this conversation speak Qt's binary JSON form, which Qt keeps only as a
// deprecated interface.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

QJsonObject leftOutLine(int lines, const QString& why) {
    return {{QStringLiteral("text"), QStringLiteral("(%1 lines of output were left out: %2)").arg(lines).arg(why)},
            {QStringLiteral("leftOut"), lines}};
}

int linesStoodFor(const QString& text) {
    static const QRegularExpression note(QStringLiteral("^\\((\\d{1,10}) lines of output were left out: "));
    // Every line of a log comes here: most are no count, and tell so by their first character.
    if (!text.startsWith(QLatin1Char('(')))
        return 1;
    const QRegularExpressionMatch counted = note.match(text);
    if (!counted.hasMatch())
        return 1;
    const qint64 lines = counted.captured(1).toLongLong();
    return lines >= 1 && lines <= std::numeric_limits<int>::max() ? int(lines) : 1;
}

int linesStoodFor(const QJsonObject& params) {
    // From a peer: a count that is no positive whole number stands for the one line it is.
    const double lines = params.value(QStringLiteral("leftOut")).toDouble(1);
    return lines >= 1 && lines <= std::numeric_limits<int>::max() ? int(lines) : 1;
}

QByteArray encodeMessage(const QJsonObject& object) {
    return QJsonDocument(object).toBinaryData();
}

LogLevel logLevelOf(const QJsonValue& level) {
    const double number = level.toDouble(int(LogLevel::Verbose));
    if (!(number >= int(LogLevel::Verbose)))
        return LogLevel::Verbose;
    // The fatal and silent levels end the process that writes them: a peer never reaches them.
    if (number >= int(LogLevel::Error))
        return LogLevel::Error;
    return static_cast<LogLevel>(static_cast<int>(number));
}

QJsonObject decodeMessage(const QByteArray& message) {
    return QJsonDocument::fromBinaryData(message, QJsonDocument::Validate).object();
}

QT_WARNING_POP

} // namespace jex::debugger
