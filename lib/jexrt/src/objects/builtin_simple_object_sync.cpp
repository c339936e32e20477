#include <jexrt/objects/builtin_simple_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/object_manager.h>

namespace jex::objects::builtin {

void SimpleObject::sync(bool force) {
    if (!force && !isSyncable())
        return;
    bool heavy = false;
    onSyncing(heavy);
    if (heavy)
        onHeavySyncing();
    if (mBeforeFirstSync) {
        mBeforeFirstSync = false;
        onAfterFirstSync();
    }
}

void SimpleObject::regSync() { context().objectManager().regSync(handleId()); }

} // namespace jex::objects::builtin
