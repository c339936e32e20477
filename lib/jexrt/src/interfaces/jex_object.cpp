#include <jexrt/interfaces/interface.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/reference_manager.h>

namespace jex {

IJEXObject::IJEXObject(ActorContext& context)
    : mSelfId(context.referenceManager().createHandle(this)), mContext(&context) {}

} // namespace jex
