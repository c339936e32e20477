#pragma once

#include <jexrt/runtime/loader_request.h>

#include <jex/types/date.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace jex::loader {

// Where a transfer stood when its time ran out.
struct Stall {
    // Of the body, the bytes that came after its head; -1 when not even the head came.
    std::int64_t bodyBytes = -1;
    // Bytes of the answer came within the last second: it was still coming, only slowly.
    bool stillComing = false;
    // Bytes of the answer's head came, but not the whole head (bodyBytes is then -1).
    bool headBegun = false;
    // What was awaited on the way, before the server was reached (a proxy's answer, as "the
    // SOCKS5 proxy H:P sent no reply to CONNECT ..."); empty once the way was open.
    string_t onTheWay{};
};

// The answer to a request, also when the resource is missing (status 404). Movable only; a
// response from the loader always has a finalised body.
class Response {
public:
    // Takes the body as it is; no headers.
    Response(const Request& request, std::int64_t statusCode, std::unique_ptr<ResponseBody>&& body,
             std::int64_t errorCode = 0, const string_t& errorMessage = string_t());
    // A finalised body made by the request from the bytes; no headers.
    Response(const Request& request, std::int64_t statusCode, binary_t&& bytes, std::int64_t errorCode = 0,
             const string_t& errorMessage = string_t());
    Response(Response&&) noexcept;
    Response& operator=(Response&&) noexcept;
    Response(const Response&) = delete;
    Response& operator=(const Response&) = delete;
    virtual ~Response();

    const Request& request() const noexcept { return mRequest; }
    const QUrl& url() const noexcept { return mRequest.url(); }
    // The URL that answered: where the redirects, if any, led; the request's URL otherwise.
    const QUrl& answeredUrl() const noexcept { return mAnsweredUrl.isEmpty() ? mRequest.url() : mAnsweredUrl; }
    void setAnsweredUrl(const QUrl& url) { mAnsweredUrl = url; }
    RequestId id() const noexcept { return mRequest.id(); }
    std::int64_t statusCode() const noexcept { return mStatusCode; }
    std::int64_t errorCode() const noexcept { return mErrorCode; }
    const string_t& errorMessage() const noexcept { return mErrorMessage; }
    // The seconds the transport waited for an answer that did not come whole: its status 408
    // is then no server's. 0 for an answer that came.
    std::int64_t waitedInVain() const noexcept { return mWaitedInVain; }
    // Where such a transfer stood.
    const Stall& stall() const noexcept { return mStall; }
    // Of such an answer, the bytes of the body that came after its head; -1 when not even the
    // head came.
    std::int64_t bodyBeforeStall() const noexcept { return mStall.bodyBytes; }
    void setWaitedInVain(std::int64_t seconds, Stall stall = {}) {
        mWaitedInVain = seconds;
        mStall = std::move(stall);
    }
    // Why a refusal of the server stands beyond its status (a scheme of credentials the
    // transport does not speak, say); empty for any other answer.
    const string_t& refusalNote() const noexcept { return mRefusalNote; }
    void setRefusalNote(const string_t& note) { mRefusalNote = note; }

    const HeaderMap& rawHeaders() const noexcept { return mHeaders; }
    // Empty bytes (text) when absent; the text form decodes UTF-8.
    binary_t getRawHeader(const symbol_t& name) const;
    string_t getHeader(const symbol_t& name) const;
    bool hasHeader(const symbol_t& name) const { return mHeaders.count(name) != 0; }
    void setRawHeader(const symbol_t& name, binary_t&& value) { mHeaders[name] = std::move(value); }
    void setHeader(const symbol_t& name, const string_t& value);

    // The whole body; the read position stays where it was.
    binary_t body() const;
    // Releases the body's storage early (a file body closes its file).
    void close();
    bool isResponseBodyFinalized() const;

    Response* operator->() noexcept { return this; }
    const Response* operator->() const noexcept { return this; }
    Response& operator*() noexcept { return *this; }
    const Response& operator*() const noexcept { return *this; }

    // The caching verdict of "JEX-Cache-Control", then "Cache-Control", then "Pragma".
    CacheControl queryCacheControlFromHeader() const;
    // The "charset=" parameter of "Content-Type"; empty when none.
    string_t queryCharsetFromHeader() const;
    // Whether "X-JEX-Archive" is present: the body came out of a password-protected archive.
    bool queryEncryptedFromHeader() const;
    // "Last-Modified" (RFC 2822 form); invalid when absent or unreadable.
    date_t queryLastModifiedFromHeader() const;
    // "X-Norvane-Resource-Id"; empty when absent.
    string_t queryResourceIdFromHeader() const;
    // The attributes of a server-side script error ("JEX-Exception": "name: value; ...").
    std::unordered_map<symbol_t, string_t> queryExceptionFromHeader() const;

private:
    Request mRequest;
    std::int64_t mStatusCode;
    std::int64_t mErrorCode;
    string_t mErrorMessage;
    std::int64_t mWaitedInVain = 0;
    Stall mStall;
    QUrl mAnsweredUrl;
    string_t mRefusalNote;
    HeaderMap mHeaders;
    std::unique_ptr<ResponseBody> mBody;
};

} // namespace jex::loader
