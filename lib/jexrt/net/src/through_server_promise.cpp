#include "through_server_promise.h"

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <utility>

namespace jex::loader {

ThroughServerPromise::ThroughServerPromise(std::unique_ptr<HttpAsyncPromise> throughServer, StartDirect startDirect)
    : mThroughServer(std::move(throughServer)), mStartDirect(std::move(startDirect)) {}

bool ThroughServerPromise::goStraight() {
    if (mDirect || mAborted || !mThroughServer->connectionRefused())
        return false;
    Log::v(LogType::Runtime, u"ResourceLoader::load use fallback to normal connection");
    mDirect = mStartDirect();
    return true;
}

bool ThroughServerPromise::update() {
    if (mDirect)
        return mDirect->update();
    if (!mThroughServer->update())
        return false;
    return goStraight() ? mDirect->update() : true;
}

void ThroughServerPromise::abort() {
    mAborted = true;
    (mDirect ? *mDirect : *mThroughServer).abort();
}

Response ThroughServerPromise::get() {
    if (!mDirect) {
        try {
            // Taking the response has put it in the debugger's network log already.
            return mThroughServer->get();
        } catch (const jex_exception&) {
            if (!goStraight())
                throw;
        }
    }
    return mDirect->get();
}

void ThroughServerPromise::whenSettled(QObject* receiver, std::function<void()> settled) {
    if (mDirect) {
        mDirect->whenSettled(receiver, std::move(settled));
        return;
    }
    // The promise owns the server's promise, whose call it is: this outlives it.
    mThroughServer->whenSettled(receiver, [this, receiver, settled = std::move(settled)]() mutable {
        if (goStraight())
            mDirect->whenSettled(receiver, std::move(settled));
        else
            settled();
    });
}

} // namespace jex::loader
