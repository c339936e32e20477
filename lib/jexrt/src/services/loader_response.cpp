#include <jexrt/runtime/loader_future.h>

#include <jex/types/finally_action.h>

#include <QDateTime>

namespace jex::loader {

namespace {

template <std::size_t N>
const symbol_t& cacheHeader(const char16_t (&text)[N]) {
    return symbol_t::fromStringLiteral(text, N - 1);
}

// The verdict of one caching header. Cache-Control and Pragma may list directives
// ("private, no-store"); a directive that forbids storing wins over one that allows it.
CacheControl verdictOf(const QByteArray& value, bool directiveList) {
    CacheControl verdict = CacheControl::Default;
    const QList<QByteArray> directives = directiveList ? value.split(',') : QList<QByteArray>{value};
    for (const QByteArray& directive : directives) {
        // "no-cache" may carry field names: no-cache="Set-Cookie".
        const int equals = directive.indexOf('=');
        const QByteArray name = directiveList ? (equals < 0 ? directive : directive.left(equals)).trimmed() : directive;
        if (name.compare("no-cache", Qt::CaseInsensitive) == 0 ||
            (directiveList && name.compare("no-store", Qt::CaseInsensitive) == 0))
            return CacheControl::NoCache;
        if (name.compare("cache", Qt::CaseInsensitive) == 0)
            verdict = CacheControl::Cache;
    }
    return verdict;
}

} // namespace

Response::Response(const Request& request, std::int64_t statusCode, std::unique_ptr<ResponseBody>&& body,
                   std::int64_t errorCode, const string_t& errorMessage)
    : mRequest(request), mStatusCode(statusCode), mErrorCode(errorCode), mErrorMessage(errorMessage),
      mBody(std::move(body)) {}

Response::Response(const Request& request, std::int64_t statusCode, binary_t&& bytes, std::int64_t errorCode,
                   const string_t& errorMessage)
    : Response(request, statusCode, request.createResponseBody(std::move(bytes)), errorCode, errorMessage) {
    mBody->finalize();
}

Response::Response(Response&&) noexcept = default;
Response& Response::operator=(Response&&) noexcept = default;
Response::~Response() = default;

binary_t Response::getRawHeader(const symbol_t& name) const {
    const auto found = mHeaders.find(name);
    return found == mHeaders.end() ? binary_t() : found->second;
}

string_t Response::getHeader(const symbol_t& name) const {
    return string_t(QString::fromUtf8(*getRawHeader(name)));
}

void Response::setHeader(const symbol_t& name, const string_t& value) {
    mHeaders[name] = binary_t(value.q_str().toUtf8());
}

binary_t Response::body() const {
    const std::int64_t position = mBody->pos();
    mBody->seek(0);
    const _finally_action restore([&] { mBody->seek(position); });
    return mBody->read(-1);
}

void Response::close() {
    mBody->close();
}

bool Response::isResponseBodyFinalized() const {
    return mBody->isFinalized();
}

CacheControl Response::queryCacheControlFromHeader() const {
    const struct {
        const symbol_t& name;
        bool directiveList;
    } headers[] = {
        {cacheHeader(u"JEX-Cache-Control"), false},
        {cacheHeader(u"Cache-Control"), true},
        {cacheHeader(u"Pragma"), true},
    };
    for (const auto& header : headers) {
        const auto found = mHeaders.find(header.name);
        if (found == mHeaders.end())
            continue;
        const CacheControl verdict = verdictOf(*found->second, header.directiveList);
        if (verdict != CacheControl::Default)
            return verdict;
    }
    return CacheControl::Default;
}

string_t Response::queryCharsetFromHeader() const {
    const QByteArray contentType = *getRawHeader(cacheHeader(u"Content-Type"));
    // Parameters follow the media type, each "name=value" after a semicolon; the name ignores
    // case and the value may be quoted.
    const QList<QByteArray> parts = contentType.split(';');
    for (int i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const int equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().compare("charset", Qt::CaseInsensitive) != 0)
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        if (!value.isEmpty())
            return string_t(QString::fromLatin1(value));
    }
    return string_t();
}

bool Response::queryEncryptedFromHeader() const {
    return hasHeader(cacheHeader(u"X-JEX-Archive"));
}

date_t Response::queryLastModifiedFromHeader() const {
    const auto found = mHeaders.find(cacheHeader(u"Last-Modified"));
    if (found == mHeaders.end())
        return date_t();
    return date_t(QDateTime::fromString(QString::fromUtf8(*found->second), Qt::RFC2822Date));
}

string_t Response::queryResourceIdFromHeader() const {
    return getHeader(cacheHeader(u"X-Norvane-Resource-Id"));
}

std::unordered_map<symbol_t, string_t> Response::queryExceptionFromHeader() const {
    std::unordered_map<symbol_t, string_t> attributes;
    const auto found = mHeaders.find(cacheHeader(u"JEX-Exception"));
    if (found == mHeaders.end())
        return attributes;
    const QStringList items = QString::fromUtf8(*found->second).split(QLatin1Char(';'));
    for (const QString& item : items) {
        const QStringList pieces = item.split(QLatin1Char(':'));
        const QString value = pieces.size() > 1 ? pieces[1].trimmed() : QString();
        attributes[symbol_t(string_t(pieces[0].trimmed()))] = string_t(value);
    }
    return attributes;
}

} // namespace jex::loader
