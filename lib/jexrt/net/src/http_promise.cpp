#include <jexrt/runtime/http_promise.h>

#include "content_decoder.h"
#include "http_authentication.h"
#include "http_wire_reply.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/http_request.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/transport_failure.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace jex::loader {

namespace {

// What the reply may hold that the body has not taken: the reply stops reading the connection
// while it is full, so a body that never ends is not held in memory meanwhile and
// the size limit stops the transfer when it is reached.
constexpr qint64 kReplyBufferSize = 1 << 20;
// A server that sent nothing for this long stopped sending; one that sent within it was still
// sending, if slowly. Under a limit of a second or two, half the limit: a server silent for the
// whole of a 1 s limit would otherwise count as still sending whenever the wait woke on time.
constexpr std::chrono::milliseconds kStopped{1000};

std::chrono::milliseconds stoppedAfter(std::int64_t limitSeconds) {
    if (limitSeconds <= 0 || limitSeconds >= 2)
        return kStopped;
    return std::chrono::milliseconds(limitSeconds * 500);
}

} // namespace

HttpAsyncPromise::HttpAsyncPromise(const Request& request, ActorContext& context,
                                   std::shared_ptr<std::atomic<bool>> canceled, Clock::time_point limit,
                                   std::int64_t limitSeconds, std::int64_t sizeLimit)
    : mRequest(request), mContext(context), mCanceled(std::move(canceled)), mLimit(limit), mLimitSeconds(limitSeconds),
      mSizeLimit(sizeLimit), mBody(request.createResponseBody(binary_t())) {}

void HttpAsyncPromise::start(QNetworkReply* reply) {
    mReply = reply;
    if (mReply)
        mReply->setReadBufferSize(kReplyBufferSize);
}

void HttpAsyncPromise::take(const QByteArray& bytes) {
    if (!mCodingKnown) {
        mCodingKnown = true;
        if (decodesContent(mRequest))
            mDecoder = ContentDecoder::forCodings(mReply->rawHeader(QByteArrayLiteral("Content-Encoding")));
    }
    const auto add = [this](const QByteArray& piece) {
        mReceived += piece.size();
        if (mReceived > mSizeLimit)
            return false;
        mBody->write(piece, 0, -1);
        return true;
    };
    using Fed = ContentDecoder::Fed;
    const Fed fed = mDecoder ? mDecoder->feed(bytes, add) : add(bytes) ? Fed::Taken : Fed::Stopped;
    if (fed == Fed::Taken)
        return;
    mReply->abort();
    // Only the size limit refuses a piece; only the decoder finds a body broken.
    checkBodySize(mReceived, mSizeLimit);
    JEX_ASSERT(mDecoder);
    // A body that does not decode is a malformed answer, as one whose framing breaks is.
    mTransportError = QNetworkReply::ProtocolFailure;
    throw transportFailure(std::int64_t(mTransportError), string_t(mDecoder->failure()));
}

HttpAsyncPromise::~HttpAsyncPromise() {
    // Aborting makes the reply finish at once: nothing of this promise may hear it.
    stopFollowing();
    if (mReply) {
        mReply->abort();
        mReply->deleteLater();
    }
}

bool HttpAsyncPromise::update() {
    if (!mReply)
        return true;
    const ActorStatusNotifier receiving(mContext, ContextStatus::NetworkDown);
    if (mReply->bytesAvailable() > 0 && !mBody->isFinalized())
        take(mReply->readAll());
    return mReply->isFinished() && mReply->bytesAvailable() == 0;
}

bool HttpAsyncPromise::connectionRefused() const {
    return mTransportError == QNetworkReply::ConnectionRefusedError ||
           (mReply && mReply->isFinished() && mReply->error() == QNetworkReply::ConnectionRefusedError);
}

void HttpAsyncPromise::abort() {
    if (mReply)
        mReply->abort();
}

QString HttpAsyncPromise::incompleteness() const {
    // Failures of the transfer itself are below 100, or the answer's broken framing; those
    // above are statuses and proxy answers, which are complete answers.
    const QNetworkReply::NetworkError error = mReply->error();
    if (error != QNetworkReply::NoError &&
        (error < QNetworkReply::ProxyConnectionRefusedError || error == QNetworkReply::ProtocolFailure))
        return mReply->errorString();
    return QString();
}

void HttpAsyncPromise::waitForEvents() {
    // A timer at the limit wakes the sleep; without one only the reply's own events do.
    QTimer limitTimer;
    if (mLimit != Clock::time_point::max()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(mLimit - Clock::now()).count();
        limitTimer.setSingleShot(true);
        limitTimer.start(int(std::clamp<long long>(left + 1, 0, std::numeric_limits<int>::max())));
    }
    AppContext::processEvents(true);
    mContext.checkAndRethrowException();
}

void HttpAsyncPromise::whenSettled(QObject* receiver, std::function<void()> settled) {
    JEX_ASSERT(!mSettled && mValid);
    mSettledReceiver = receiver;
    mSettled = std::move(settled);
    if (!mReply) {
        settle();
        return;
    }
    mFollowing.push_back(QObject::connect(mReply, &QNetworkReply::readyRead, receiver, [this] { pump(); }));
    mFollowing.push_back(QObject::connect(mReply, &QNetworkReply::finished, receiver, [this] { settle(); }));
    if (mLimit != Clock::time_point::max()) {
        mLimitTimer = std::make_unique<QTimer>();
        mLimitTimer->setSingleShot(true);
        mLimitTimer->setTimerType(Qt::PreciseTimer);
        const auto armed = [this] {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(mLimit - Clock::now()).count();
            mLimitTimer->start(int(std::clamp<long long>(left + 1, 0, std::numeric_limits<int>::max())));
        };
        mFollowing.push_back(QObject::connect(mLimitTimer.get(), &QTimer::timeout, receiver, [this, armed] {
            // A timer may wake a little early, and a limit days away is reached in steps.
            if (Clock::now() >= mLimit)
                settle();
            else
                armed();
        }));
        armed();
    }
    if (mReply->isFinished())
        settle();
    else
        pump();
}

void HttpAsyncPromise::pump() {
    try {
        if (update())
            settle();
    } catch (...) {
        mFailure = std::current_exception();
        settle();
    }
}

void HttpAsyncPromise::settle() {
    if (!mSettled)
        return;
    stopFollowing();
    std::function<void()> settled = std::move(mSettled);
    mSettled = nullptr;
    if (mSettledReceiver)
        QMetaObject::invokeMethod(mSettledReceiver, std::move(settled), Qt::QueuedConnection);
}

void HttpAsyncPromise::stopFollowing() {
    for (const QMetaObject::Connection& connection : mFollowing)
        QObject::disconnect(connection);
    mFollowing.clear();
    // The timer's own signal may be what settles: it goes once that has returned.
    if (mLimitTimer) {
        mLimitTimer->stop();
        mLimitTimer.release()->deleteLater();
    }
}

Stall HttpAsyncPromise::stall() const {
    Stall stall;
    const auto* wire = dynamic_cast<const HttpWireReply*>(mReply.data());
    if (mReply && mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        // A head came: the server answered, and its body did not come whole.
        stall.bodyBytes = mReceived;
        stall.stillComing = wire && Clock::now() - wire->lastReceived() < stoppedAfter(mLimitSeconds);
    } else if (wire) {
        stall.onTheWay = string_t(wire->awaitedOnTheWay());
        stall.headBegun = wire->answerBegun();
    }
    return stall;
}

Response HttpAsyncPromise::makeTimeoutResponse(Stall stall) {
    std::unique_ptr<ResponseBody> body = mRequest.createResponseBody(binary_t());
    body->finalize();
    Response response(mRequest, 408, std::move(body));
    response.setWaitedInVain(mLimitSeconds, std::move(stall));
    postToDebugger(response);
    return response;
}

void HttpAsyncPromise::postToDebugger(const Response& response) const {
    if (mContext.options(ContextOptions::DebuggingEnabled))
        mContext.debugInterface().postResponseLog(response);
}

Response HttpAsyncPromise::get() {
    JEX_ASSERT(mValid);
    mValid = false;
    stopFollowing();
    if (mFailure)
        std::rethrow_exception(mFailure);
    const ActorStatusNotifier receiving(mContext, ContextStatus::NetworkDown);
    const auto id = mRequest.id().id();
    Log::v(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id << "] waiting response"; });

    for (;;) {
        if (!mReply) {
            Log::w(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id << "] : invalid reply state"; });
            throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"invalid reply state"));
        }
        if (mCanceled->load() || mReply->error() == QNetworkReply::OperationCanceledError) {
            mReply->abort();
            Log::w(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id << "] : request is canceled"; });
            throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"request is canceled"));
        }
        // The debugger's Stop (an abort) ends the wait: the program goes, with nothing to report.
        if (mContext.engine().isAborted()) {
            mReply->abort();
            Log::i(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id << "] : given up, the program stops"; });
            throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"the program stops"));
        }
        if (update())
            break;
        if (Clock::now() >= mLimit) {
            // Where it stood, before the abort ends the way.
            Stall stood = stall();
            mReply->abort();
            return makeTimeoutResponse(std::move(stood));
        }
        try {
            waitForEvents();
        } catch (...) {
            if (mReply)
                mReply->abort();
            throw;
        }
    }

    Log::v(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id << "] : received response"; });
    if (mReply->url() != mRequest.url() && mRequest.internalProxy()->isEmpty())
        Log::d(LogType::Runtime,
               [&](QTextStream& ts) { ts << "Req[" << id << "] : url changed '" << urlForLog(mReply->url()) << "'"; });
    const bool failed = mReply->error() != QNetworkReply::NoError;
    if (failed)
        Log::w(LogType::Runtime,
               [&](QTextStream& ts) { ts << "Req[" << id << "] : error - " << mReply->errorString(); });

    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0) {
        mTransportError = mReply->error();
        throw transportFailure(std::int64_t(mReply->error()), string_t(mReply->errorString()));
    }

    update();
    // Part of a body is no answer: run as a script it would be a wrong one.
    if (const QString cut = incompleteness(); !cut.isEmpty()) {
        mTransportError = mReply->error();
        Log::w(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id << "] : incomplete body - " << cut; });
        throw transportFailure(std::int64_t(mTransportError), string_t(cut));
    }
    // A compressed body is whole where its stream ends, whatever its framing said.
    if (mDecoder && !mDecoder->isWhole()) {
        mTransportError = QNetworkReply::ProtocolFailure;
        Log::w(LogType::Runtime,
               [&](QTextStream& ts) { ts << "Req[" << id << "] : incomplete body - " << mDecoder->failure(); });
        throw transportFailure(std::int64_t(mTransportError), string_t(mDecoder->failure()));
    }
    mBody->finalize();
    Response response(mRequest, status, std::move(mBody), failed ? std::int64_t(mReply->error()) : 0,
                      failed ? string_t(mReply->errorString()) : string_t());
    // Through the internal web server, the reply's URL is the server's, not the one answered.
    if (mRequest.internalProxy()->isEmpty())
        response.setAnsweredUrl(mReply->url());
    response.setRefusalNote(string_t(http_authentication::unspokenSchemes(
        status, mReply->rawHeader(status == 407 ? "Proxy-Authenticate" : "WWW-Authenticate"))));
    for (const auto& [name, value] : mReply->rawHeaderPairs()) {
        // A decoded body has neither the coding nor the length it was sent with, as Qt drops
        // them from the bodies it decodes.
        if (mDecoder && (name.compare("Content-Encoding", Qt::CaseInsensitive) == 0 ||
                          name.compare("Content-Length", Qt::CaseInsensitive) == 0))
            continue;
        response.setRawHeader(symbol_t(string_t(QString::fromUtf8(name))), binary_t(value));
    }
    if (!failed && mRequest.cacheMode() == CacheControl::Cache &&
        response.queryCacheControlFromHeader() != CacheControl::NoCache)
        mContext.service<CacheManager>().addCache(response);
    postToDebugger(response);
    Log::d(LogType::Runtime, [&](QTextStream& ts) {
        ts << "Req[" << id << "] End[" << status << "] " << mReceived << "[byte]";
    });
    return response;
}

} // namespace jex::loader
