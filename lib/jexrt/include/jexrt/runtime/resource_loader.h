#pragma once

#include <jexrt/runtime/actor_service.h>

#include <jex/types/binary.h>

#include <QUrl>

#include <cstdint>

namespace jex {

namespace loader {

// The method of a request.
enum class Verb : std::uint32_t { Unknown = 0, Get = 1, Post = 2, Put = 3, Delete = 4, Head = 5, Patch = 6 };

// The answer to a request, also when the resource is missing (status 404).
class Response {
public:
    Response(const QUrl& url, std::int64_t statusCode, binary_t body)
        : mUrl(url), mStatusCode(statusCode), mBody(std::move(body)) {}

    const QUrl& url() const noexcept { return mUrl; }
    std::int64_t statusCode() const noexcept { return mStatusCode; }
    const binary_t& body() const noexcept { return mBody; }

private:
    QUrl mUrl;
    std::int64_t mStatusCode;
    binary_t mBody;
};

} // namespace loader

// The actor's road to resources named by URL. Serves local files ("file") and resources built
// into the program ("assets", Qt's resource paths below ":"); other sources are not available
// yet and fail with ResourceLoading_RequestFailed. Used on the actor's thread.
class ResourceLoader : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::ResourceLoader;

    explicit ResourceLoader(ActorContext& context);
    ~ResourceLoader() override;

    void setup() override;
    void dispose() override;

    // Loads synchronously; a status other than 200 is no failure (callers test statusCode).
    // A verb other than GET fails with ResourceLoading_RequestFailed.
    loader::Response load(const QUrl& url, loader::Verb verb);

    // A relative URL against the source URL of the code running in the actor.
    QUrl resolveUrl(const QUrl& url) const;
    // A relative URL against the base; an absolute one unchanged.
    static QUrl resolveUrl(const QUrl& url, const QUrl& base);

private:
    loader::Response loadFromFile(const QUrl& url, const QString& localPath);
};

} // namespace jex
