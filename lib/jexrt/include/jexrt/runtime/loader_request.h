#pragma once

#include <jex/types/binary.h>
#include <jex/types/id_base.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QUrl>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace jex {

class ResourceLoader;

namespace loader {

class ResponseBody;

// The method of a request.
enum class Verb : std::uint32_t { Unknown = 0, Get = 1, Post = 2, Put = 3, Delete = 4, Head = 5, Patch = 6 };

// "GET", "POST", ...; "<unknown>" for Unknown and nothing for a value outside the enumeration.
const char16_t* verbText(Verb verb) noexcept;

// A URL as log lines show it: never with its user name or password.
QString urlForLog(const QUrl& url);

// A request's use of the response cache, and the caching verdict of a response's headers.
enum class CacheControl : std::int32_t {
    Default = 0, // request: cache neither read nor written; verdict: no rule
    Cache = 1,   // request: a GET may be answered from the cache and is stored; verdict: may be stored
    NoCache = 2, // request: bypass the cache and ask for a fresh answer; verdict: must not be stored
};

// One number per request, shared by its copies, its response and its log lines.
using RequestId = issuable_id_base_t<ResourceLoader>;

// Header names compare without regard to ASCII case, so one name holds one value.
using HeaderMap = std::map<symbol_t, binary_t>;

// What to load. A plain value: copies keep the id.
class Request {
public:
    using Params = std::vector<std::pair<symbol_t, binary_t>>;

    Request() : mId(RequestId::issue()) {}
    explicit Request(const QUrl& url) : Request() { mUrl = url; }

    RequestId id() const noexcept { return mId; }

    const QUrl& url() const noexcept { return mUrl; }
    void setURL(const QUrl& url) { mUrl = url; }
    Verb verb() const noexcept { return mVerb; }
    void setVerb(Verb verb) noexcept { mVerb = verb; }
    CacheControl cacheMode() const noexcept { return mCacheMode; }
    void setCacheMode(CacheControl mode) noexcept { mCacheMode = mode; }
    // Whether the transport follows a redirect (the default) or answers with it.
    bool followsRedirects() const noexcept { return mFollowsRedirects; }
    void setFollowsRedirects(bool follows) noexcept { mFollowsRedirects = follows; }
    // Seconds; 1 or more overrides the time-out setting.
    std::int64_t timeout() const noexcept { return mTimeout; }
    void setTimeout(std::int64_t seconds) noexcept { mTimeout = seconds; }

    const binary_t& body() const noexcept { return mBody; }
    void setBody(binary_t&& body) { mBody = std::move(body); }
    void addBody(const binary_t& bytes) { mBody->append(*bytes); }

    // Form parameters in insertion order; a name may repeat.
    void addParam(const symbol_t& name, binary_t&& value) { mParams.emplace_back(name, std::move(value)); }
    const Params& params() const noexcept { return mParams; }

    void setHeader(const symbol_t& name, binary_t&& value) { mHeaders[name] = std::move(value); }
    // Empty bytes when absent.
    binary_t getHeader(const symbol_t& name) const;
    bool hasHeader(const symbol_t& name) const { return mHeaders.count(name) != 0; }
    const HeaderMap& rawHeaders() const noexcept { return mHeaders; }

    // The internal web server's URL prefix the request goes through; empty for none.
    const string_t& internalProxy() const noexcept { return mInternalProxy; }
    void setInternalProxy(const string_t& prefix) { mInternalProxy = prefix; }
    // When set, the response body goes into this file instead of memory.
    const string_t& responseBodySavePath() const noexcept { return mResponseBodySavePath; }
    void setResponseBodySavePath(const string_t& path) { mResponseBodySavePath = path; }

    // A body still being written: in memory, or in the save file (opened and truncated here;
    // ResourceLoading_RequestFailed when it cannot be). Initial bytes are written at once.
    std::unique_ptr<ResponseBody> createResponseBody(binary_t&& initial) const;

private:
    RequestId mId;
    Verb mVerb = Verb::Get;
    CacheControl mCacheMode = CacheControl::Default;
    string_t mResponseBodySavePath;
    binary_t mBody;
    Params mParams;
    HeaderMap mHeaders;
    QUrl mUrl;
    std::int64_t mTimeout = 0;
    bool mFollowsRedirects = true;
    string_t mInternalProxy;
};

} // namespace loader
} // namespace jex
