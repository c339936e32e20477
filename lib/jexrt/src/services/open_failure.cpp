#include <jexrt/runtime/open_failure.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/transport_failure.h>
#include <jexrt/runtime/typed_address.h>

#include <any>
#include <cstdint>

namespace jex::open_failure {

namespace {

const qname_t& noteKey() {
    static const qname_t key = qname_t::fromString(string_t(u"open.failure"));
    return key;
}

// Set when the note names the resource that failed (noteOf).
const qname_t& namedKey() {
    static const qname_t key = qname_t::fromString(string_t(u"open.failure.named"));
    return key;
}

// Set by noteRun: the failure ended the run of a script that was opened.
const qname_t& ranKey() {
    static const qname_t key = qname_t::fromString(string_t(u"open.failure.ran"));
    return key;
}

// Whether at its first line or its last: the words say it ran, not where it stopped.
QString stoppedWords() { return QStringLiteral("its script stopped with an error"); }

// The reason phrases of the statuses a server commonly refuses a script with.
const char* reasonOf(std::int64_t status) {
    switch (status) {
    case 400: return "bad request";
    case 401: return "unauthorized";
    case 403: return "forbidden";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 407: return "proxy authentication required";
    case 408: return "request timeout";
    case 410: return "gone";
    case 429: return "too many requests";
    case 500: return "internal server error";
    case 501: return "not implemented";
    case 502: return "bad gateway";
    case 503: return "service unavailable";
    case 504: return "gateway timeout";
    default: return nullptr;
    }
}

QString statusWords(const loader::RefusedStatus& refused) {
    const std::int64_t status = refused.status;
    // A file of the disk or of the runtime's own: its status is no server's.
    if (refused.file)
        return status == 404 ? QStringLiteral("no such file") : QStringLiteral("the file cannot be read");
    if (refused.waitedInVain > 0)
        return loader::timeoutWords(refused.waitedInVain, refused.stall);
    const char* reason = reasonOf(status);
    const QString answered = reason ? QStringLiteral("the server answered %1 (%2)").arg(status).arg(QLatin1String(reason))
                                    : QStringLiteral("the server answered %1").arg(status);
    return refused.note.empty() ? answered : answered + QStringLiteral(": ") + refused.note.q_str();
}

// The transport errors of Qt's network replies (QNetworkReply::NetworkError, whose module the
// runtime opens only on first use) that a user can act on.
enum TransportError : std::int64_t {
    ConnectionRefused = 1,
    RemoteHostClosed = 2,
    HostNotFound = 3,
    Timeout = 4,
    OperationCanceled = 5,
    SslHandshakeFailed = 6,
    TooManyRedirects = 10,
    InsecureRedirect = 11,
    ProxyConnectionRefused = 101,
    ProxyConnectionClosed = 102,
    ProxyNotFound = 103,
    ProxyTimeout = 104,
    ProtocolUnknown = 301,
    ProtocolFailure = 399,
};

// `message`: the transport's text, which tells a redirect that was not followed from an
// address of no known kind, both of the same error.
QString transportWords(std::int64_t error, const QString& message) {
    switch (error) {
    case HostNotFound:
        return QStringLiteral("the host is unknown");
    case ConnectionRefused:
        return QStringLiteral("the server refused the connection");
    case RemoteHostClosed:
        return QStringLiteral("the server closed the connection before its answer was complete");
    case Timeout:
        return QStringLiteral("the server did not answer in time");
    case OperationCanceled:
        return QStringLiteral("the opening was cancelled");
    case SslHandshakeFailed:
        return QStringLiteral("the secure connection failed");
    case TooManyRedirects:
        return QStringLiteral("the server redirected it too many times");
    case InsecureRedirect:
        return QStringLiteral("the server redirected it from a secure address to one that is not");
    case ProxyConnectionRefused:
    case ProxyConnectionClosed:
    case ProxyNotFound:
    case ProxyTimeout:
        return QStringLiteral("the proxy could not be reached");
    case ProtocolUnknown:
        if (message.startsWith(QLatin1String("the server redirected to ")))
            return QStringLiteral("the server redirected it to an address that is not http or https");
        return QStringLiteral("the kind of address is unknown");
    case ProtocolFailure:
        return QStringLiteral("the server's answer is malformed");
    default:
        return QStringLiteral("the connection failed");
    }
}

} // namespace

void note(jex_exception& failure, const QString& words) {
    failure.info()->extraInfo().emplace(noteKey(), std::any(words));
}

void noteOf(jex_exception& failure, const QString& resource) {
    auto& extras = failure.info()->extraInfo();
    extras[noteKey()] = std::any(QStringLiteral("%1 failed: %2").arg(resource, words(failure)));
    extras[namedKey()] = std::any(true);
}

void noteRun(jex_exception& failure) {
    auto& extras = failure.info()->extraInfo();
    extras[ranKey()] = std::any(true);
    if (extras.find(namedKey()) == extras.end())
        extras[noteKey()] = std::any(stoppedWords());
}

QString words(const jex_exception& failure) {
    const auto& extras = failure.info()->extraInfo();
    if (const auto found = extras.find(noteKey()); found != extras.end())
        if (const auto* noted = std::any_cast<QString>(&found->second))
            return *noted;
    if (const std::optional<loader::RefusedStatus> refused = loader::refusedStatus(failure))
        return statusWords(*refused);
    if (const std::optional<std::int64_t> error = loader::transportError(failure))
        return transportWords(*error, loader::transportMessage(failure).value_or(string_t()).q_str());
    if (exceptions::SYS::is_ResourceLoading_InvalidUrl(failure))
        return QStringLiteral("the kind of address is unknown");
    static const namespace_t compiler = namespace_t::fromString(string_t(u"Compiler"));
    if (failure.info()->category() == compiler)
        return QStringLiteral("its script does not compile");
    return stoppedWords();
}

QString text(const QUrl& address, const jex_exception& failure) {
    // A script that opened and ran (it or an import of it) and then stopped was no failure to
    // open: the words say what happened without it.
    const auto& extras = failure.info()->extraInfo();
    const QString form = extras.find(ranKey()) != extras.end() ? QStringLiteral("%1: %2. %3")
                                                               : QStringLiteral("Could not open %1: %2. %3");
    return form.arg(typed_address::shown(address), words(failure), AppContext::formatExceptionString(failure.info()).q_str());
}

} // namespace jex::open_failure
