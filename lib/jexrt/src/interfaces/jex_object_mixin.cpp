#include <jexrt/interfaces/interface.h>

#include <jexrt/interfaces/mixin_interface.h>

namespace jex {

// Only objects whose class has mixins keep mixin parts; they answer for themselves.
IJEXMixinObject& IJEXObject::mixinedObject(const ClassSpec&) const {
    JEX_ASSERT_X(false, "the object has no mixin part");
}

} // namespace jex
