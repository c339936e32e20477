#include <jexrt/runtime/actor.h>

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

} // namespace jex
