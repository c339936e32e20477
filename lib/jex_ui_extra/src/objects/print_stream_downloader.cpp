// The print-stream downloader: one numbered piece at a time through the actor's resource
// loader, polled by a timer so that the actor's event loop keeps running, with growing waits
// between failed attempts up to a retry budget for the whole stream.

#include <jex_ui_extra/objects/print_stream_document_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <algorithm>
#include <cmath>

namespace jex::objects::printing {
namespace {

// An answer without bytes is no piece yet: its producer may still be writing it, so it is
// waited for as a missing one is, and named when the retries run out.
bool isPiece(const loader::Response& response) {
    return response.statusCode() == 200 && !response.body().empty();
}

string_t whyNoPiece(const loader::Response& response) {
    return response.statusCode() == 200 ? string_t(u"the piece is empty") : response.errorMessage();
}

} // namespace

PrintStreamDownloader::PrintStreamDownloader(ActorContext& context) : mContext(context), mTimer(new QTimer) {
    connect(mTimer, &QTimer::timeout, this, &PrintStreamDownloader::downloadTimer);
    reset();
}

PrintStreamDownloader::~PrintStreamDownloader() { delete mTimer.data(); }

void PrintStreamDownloader::reset() {
    mSourceUrl = mContext.getSourceURL();
    mBase = string_t();
    mPieceNumber = 1;
    mPieceUrl = QUrl();
    mState = 0;
    mAttempts = 0;
    mCurrentWait = 0;
}

void PrintStreamDownloader::updatePieceUrl() {
    const QString text = mBase.empty() ? QString()
                                       : mBase.q_str() + QStringLiteral("%1.pss").arg(mPieceNumber, 8, 10, QLatin1Char('0'));
    mPieceUrl = ResourceLoader::resolveUrl(QUrl(text), mSourceUrl);
}

void PrintStreamDownloader::requestPiece() {
    if (mBase.empty())
        return;
    try {
        // The retries and the later pieces are asked from the event loop, where no script
        // runs for the loader to judge: the script that asked for the stream is judged here.
        ResourceLoader::requireReachableFrom(mPieceUrl, mSourceUrl);
        loader::Request request;
        request.setURL(mPieceUrl);
        request.setVerb(loader::Verb::Get);
        loader::Future future = mContext.resourceLoader().loadAsync(std::move(request));
        mHeld.reset();
        if (future.isAsync()) {
            mPending = std::move(future);
            mState = 1;
            mTimer->setSingleShot(false);
            mTimer->start(100);
            return;
        }
        mPending = loader::Future();
        loader::Response response = future.get({});
        if (isPiece(response)) {
            // Handed over from the event loop, never inside the caller.
            mHeld.emplace(std::move(response));
            mState = 1;
            mTimer->setSingleShot(true);
            mTimer->start(1);
            return;
        }
        mErrorMessage = whyNoPiece(response);
    } catch (const jex_exception& e) {
        mErrorMessage = AppContext::formatExceptionString(e.info());
    }
    retryOrFail();
}

void PrintStreamDownloader::downloadTimer() {
    switch (mState) {
    case 1:
        if (mHeld) {
            emit downloadSucceeded(mHeld->body());
            return;
        }
        try {
            if (!mPending.update())
                return;
            loader::Response response = mPending.get({});
            if (isPiece(response)) {
                mTimer->stop();
                emit downloadSucceeded(response.body());
                return;
            }
            mErrorMessage = whyNoPiece(response);
        } catch (const jex_exception& e) {
            const string_t detailed = AppContext::formatExceptionString(e.info());
            Log::w(LogType::Other, string_t(QStringLiteral("print_stream_downloader.cpp:%1 - catch exception: ").arg(__LINE__) +
                                            detailed.q_str()));
            mErrorMessage = detailed;
        }
        retryOrFail();
        return;
    case 2:
        mTimer->stop();
        requestPiece();
        return;
    default:
        return;
    }
}

// The k-th retry of a download waits the first wait times the scale to the k - 1; a wait
// beyond the timer's range is held at its longest.
void PrintStreamDownloader::retryOrFail() {
    if (mRetryCount < 0 || mAttempts < mRetryCount) {
        mCurrentWait = mAttempts == 0 ? mWaitTime : mCurrentWait * mWaitScale;
        mState = 2;
        ++mAttempts;
        mTimer->setSingleShot(true);
        mTimer->start(int(std::min(std::trunc(mCurrentWait * 1000), kMaxWaitMilliseconds)));
        return;
    }
    mTimer->stop();
    emit downloadFailed(mPieceUrl, mErrorMessage.q_str());
}

} // namespace jex::objects::printing
