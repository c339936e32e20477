#include <jexrt/runtime/loader_future.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/debug_interface.h>

#include <jex/types/assert.h>

namespace jex::loader {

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

Response Future::get(const std::set<int>& acceptedStatus) {
    Response response = mPromise->get();
    if (!acceptedStatus.empty() && acceptedStatus.count(int(response.statusCode())) == 0) {
        if (response.statusCode() != 0)
            throw exceptions::SYS::ResourceLoading_CommunicationError(
                string_t(QStringLiteral("http status failed [%1]").arg(response.statusCode())));
        throw exceptions::SYS::ResourceLoading_CommunicationError(
            string_t(QStringLiteral("http request failed [%1] ").arg(response.errorCode()) +
                     response.errorMessage().q_str()));
    }
    return response;
}

} // namespace jex::loader
