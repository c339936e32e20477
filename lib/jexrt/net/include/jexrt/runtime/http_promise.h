#pragma once

#include <jexrt/runtime/loader_future.h>

#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace jex {

class ActorContext;

namespace loader {

class ContentDecoder;

// The pending answer of one network request, read on the actor's thread that owns the
// reply. Taking the response waits by sleeping on that thread's events (user input held
// back), so the actor's timers and scripts keep running meanwhile.
class HttpAsyncPromise final : public Promise {
public:
    using Clock = std::chrono::steady_clock;

    // Made before the request goes out, with its response body (a download's target file
    // opened) in place, so that nothing is left to do between issuing the request and bounding
    // what its reply holds. `limit` comes `limitSeconds` after the request began (none: 0).
    HttpAsyncPromise(const Request& request, ActorContext& context, std::shared_ptr<std::atomic<bool>> canceled,
                     Clock::time_point limit, std::int64_t limitSeconds, std::int64_t sizeLimit);
    ~HttpAsyncPromise() override;

    // Takes the reply of the request just issued and bounds what it holds, before anything
    // else runs on this thread: the reply reads its connection only from the event loop.
    void start(QNetworkReply* reply);

    bool isAsync() const override { return true; }
    // Moves the bytes that arrived into the body; true once the reply has finished. A body
    // past the size limit aborts the reply and fails with ResourceLoading_RequestFailed.
    bool update() override;
    void abort() override;
    // Waits for the reply. Status 408 when the time limit passes; a reply without any HTTP
    // status (host not found, refused, TLS failure), or whose connection ended before its body
    // did, fails with ResourceLoading_CommunicationError.
    Response get() override;
    // Follows the reply from the event loop: the bytes that arrive go into the body as they
    // come (a failure on the way, such as the size limit, is what `get` then throws), and the
    // time limit has a timer of its own.
    void whenSettled(QObject* receiver, std::function<void()> settled) override;
    // Whether the reply has ended because the server's port refused the connection.
    bool connectionRefused() const;

private:
    // The bytes that arrived into the body, decoded when the response is compressed; past the
    // size limit the reply is aborted and ResourceLoading_RequestFailed raised.
    void take(const QByteArray& bytes);
    void waitForEvents();
    // Why the body that came is not the whole body: the transfer failed on the way, the
    // connection ended before the body did, or the answer's framing broke. Empty when whole.
    QString incompleteness() const;
    // Where the transfer stands.
    Stall stall() const;
    Response makeTimeoutResponse(Stall stall);
    // For whenSettled: takes what arrived, and settles once nothing more is to come.
    void pump();
    // Hands `settled` to the receiver's event loop, once; stops following the reply.
    void settle();
    void stopFollowing();
    // Under the actor's debugging option, into the debugger's network log.
    void postToDebugger(const Response& response) const;

    Request mRequest;
    ActorContext& mContext;
    QPointer<QNetworkReply> mReply;
    std::shared_ptr<std::atomic<bool>> mCanceled;
    Clock::time_point mLimit;
    std::int64_t mLimitSeconds; // the limit, as a time-out names it
    std::int64_t mSizeLimit;
    std::unique_ptr<ResponseBody> mBody;
    std::int64_t mReceived = 0;
    std::unique_ptr<ContentDecoder> mDecoder; // for a compressed body
    bool mCodingKnown = false;
    QNetworkReply::NetworkError mTransportError = QNetworkReply::NoError;
    bool mValid = true;
    // Set by whenSettled until the promise has settled.
    std::function<void()> mSettled;
    QPointer<QObject> mSettledReceiver;
    std::vector<QMetaObject::Connection> mFollowing;
    std::unique_ptr<QTimer> mLimitTimer;
    // What failed while the reply was followed, for `get` to throw.
    std::exception_ptr mFailure;
};

} // namespace loader
} // namespace jex
