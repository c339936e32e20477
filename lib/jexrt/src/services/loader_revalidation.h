#pragma once

// A stored response and the source it came from: the source is asked whether the response
// changed (with its validators, for a web server), and the stored one answers when it did not
// change, or when the source does not answer at all.

#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/loader_future.h>
#include <jexrt/runtime/resource_loader.h>

#include <memory>

namespace jex::loader {

// The stored response as the answer to the request: status 200 with the kept headers.
Response cachedResponse(const Request& request, const CacheItem& stored);

// The request to the source, with the validators of the stored response: "If-Modified-Since"
// its Last-Modified time, "If-None-Match" its entity tag.
void addValidators(Request& request, const CacheItem& stored);

// Whether the request makes a conditional or partial request of its own: its answer (a 304,
// a part) is the caller's, and the cache keeps out of it.
bool asksConditionally(const Request& request);

// Whether a failure means the source gave no answer (refused, unreachable, broken off).
bool isNoAnswer(const jex_exception& failure);

// The stored response in place of the source's answer, with a W line saying why.
Response standIn(const Request& request, const CacheItem& stored, const QString& why);

// The answer of the asked source, or the stored response where the source says it has not
// changed (304) or did not answer: a transport failure, the time limit (408), a gateway that
// could not reach it (502, 503, 504).
//
// A stored response that a redirect led to (its target) was asked for without following it:
// where the redirect still leads to the target, the target is asked with the validators
// (without following it further), and its whole new answer is stored under the URL asked
// for; where it leads elsewhere, or the target now redirects, the URL is fetched anew. Those
// further requests are made as the answer is taken (get), through the loader's network.
class RevalidatedPromise final : public Promise {
public:
    RevalidatedPromise(Future&& asked, const Request& request, std::unique_ptr<CacheItem> stored,
                       ResourceLoader& loader);

    bool isAsync() const override { return mAsked.isAsync(); }
    bool update() override { return mAsked.update(); }
    void abort() override { mAsked.abort(); }
    void whenSettled(QObject* receiver, std::function<void()> settled) override {
        mAsked.whenSettled(receiver, std::move(settled));
    }
    Response get() override;

private:
    // The answer the redirect of the stored response's URL leads to, as above; the answer
    // itself when it is no redirect.
    Response followToTarget(Response&& hop);

    Future mAsked;
    Request mRequest; // as the caller gave it, without the validators
    std::unique_ptr<CacheItem> mStored;
    ResourceLoader& mLoader;
};

} // namespace jex::loader
