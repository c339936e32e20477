#pragma once

// A GET through the IDE's internal web server, which goes straight to its host when that server
// does not run (its port refuses the connection). It is as asynchronous as any request: a
// session's `get` returns at once, whether the answer comes through the server or not.

#include <jexrt/runtime/http_promise.h>

#include <functional>
#include <memory>

namespace jex::loader {

class ThroughServerPromise final : public Promise {
public:
    using StartDirect = std::function<std::unique_ptr<HttpAsyncPromise>()>;

    ThroughServerPromise(std::unique_ptr<HttpAsyncPromise> throughServer, StartDirect startDirect);

    bool isAsync() const override { return true; }
    bool update() override;
    void abort() override;
    Response get() override;
    void whenSettled(QObject* receiver, std::function<void()> settled) override;

private:
    // Once the server's port refused the request: it goes straight, once. True when it did now.
    bool goStraight();

    std::unique_ptr<HttpAsyncPromise> mThroughServer;
    StartDirect mStartDirect;
    std::unique_ptr<HttpAsyncPromise> mDirect;
    bool mAborted = false;
};

} // namespace jex::loader
