#include <jexrt/runtime/validator.h>

#include <jexrt/runtime/variant.h>

namespace jex {

Validator Validator::InstanceOf(const qname_t& cls) {
    return Validator([cls](ActorContext&, const Variant& v) { return v.inheritsFrom(cls); },
                     [cls] { return string_t(u"x instanceof ") + cls.str(); });
}

} // namespace jex
