#include <jexrt/runtime/loader_future.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/transport_failure.h>

#include <jex/types/assert.h>

#include <QMetaObject>
#include <QObject>

namespace jex::loader {

void Promise::whenSettled(QObject* receiver, std::function<void()> settled) {
    QMetaObject::invokeMethod(receiver, std::move(settled), Qt::QueuedConnection);
}

BasicPromise::BasicPromise() : mValid(false), mResponse(Request(), 0, binary_t()) {}

BasicPromise::BasicPromise(Response&& response) : mValid(true), mResponse(std::move(response)) {}

bool BasicPromise::update() {
    return mResponse.isResponseBodyFinalized();
}

Response BasicPromise::get() {
    JEX_ASSERT(mValid);
    mValid = false;
    return std::move(mResponse);
}

Future::Future() : mPromise(std::make_unique<BasicPromise>()) {}

Future::Future(Response&& response) : mPromise(std::make_unique<BasicPromise>(std::move(response))) {}

Future::Future(ActorContext& context, Response&& response) {
    if (context.options(ContextOptions::DebuggingEnabled))
        context.debugInterface().postResponseLog(response);
    mPromise = std::make_unique<BasicPromise>(std::move(response));
}

Future& Future::operator=(Future&& other) noexcept {
    if (this != &other)
        mPromise = std::move(other.mPromise);
    return *this;
}

Future::~Future() = default;

void checkStatus(const Response& response, const std::set<int>& accepted) {
    const std::int64_t status = response.statusCode();
    if (accepted.count(int(status)) > 0)
        return;
    const QUrl& url = response.url();
    const bool disk = url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
    if (status != 0 && (disk || url.scheme().compare(QLatin1String("assets"), Qt::CaseInsensitive) == 0)) {
        // The user must learn which file it was, not an HTTP status of no request.
        const QString file = disk ? url.toLocalFile() : url.toString();
        // One substitution: a "%" in the file's name is no placeholder.
        throw statusFailure({status, true}, string_t((status == 404 ? QStringLiteral("%1 was not found [%2]")
                                                                    : QStringLiteral("%1 cannot be read [%2]"))
                                                         .arg(file, QString::number(status))));
    }
    // The transport gave up waiting: no server sent this status.
    if (const std::int64_t waited = response.waitedInVain(); waited > 0)
        throw statusFailure({status, false, waited, {}, response.stall()},
                            string_t(timeoutWords(waited, response.stall())));
    if (status != 0) {
        const string_t& note = response.refusalNote();
        throw statusFailure({status, false, 0, note},
                            string_t(QStringLiteral("http status failed [%1]").arg(status) +
                                     (note.empty() ? QString() : QLatin1Char(' ') + note.q_str())));
    }
    throw transportFailure(response.errorCode(), response.errorMessage());
}

Response Future::get(const std::set<int>& acceptedStatus) {
    Response response = mPromise->get();
    if (!acceptedStatus.empty())
        checkStatus(response, acceptedStatus);
    return response;
}

} // namespace jex::loader
