#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/app_context.h>

#include <jex/logging/log.h>
#include <jex/threading/looper.h>

namespace jex {

Actor::Actor(AppContext& appContext, Looper& looper, const ActorAddress& group, const ActorAddress& address)
    : mAppContext(appContext), mLooper(looper), mGroup(group.isNull() ? address : group), mAddress(address) {
    Log::d(LogType::Runtime, [this](QTextStream& s) {
        s << "[" << mAddress.shortString() << "] Actor : ctor FullId=" << mAddress.toString();
    });
}

Actor::~Actor() {
    mLooper.release();
}

ActorManager& Actor::actorManager() const {
    return mAppContext.actorManager();
}

Actor::InitParams::InitParams(const QUrl& startUrl) : url(startUrl) {}

Actor::InitParams::InitParams(const QUrl& startUrl, ApiVersion apiVersion) : url(startUrl) {
    properties.emplace(qname_t::fromString(string_t(u"app.compatibility.api_version")),
                       Primitive::Integer(static_cast<std::uint8_t>(apiVersion)));
}

Actor::InitParams::InitParams(compiler::common::SourceHolder&& source) : sourceHolder(std::move(source)) {}

} // namespace jex
