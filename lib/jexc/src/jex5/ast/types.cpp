#include <jexc/jex5/ast/types.h>

namespace jex::compiler::jex5 {

string_t Modifiers::toString() const {
    if (isStatic() && isDefault())
        return string_t(u"static default");
    if (isStatic())
        return string_t(u"static");
    if (isDefault())
        return string_t(u"default");
    return string_t();
}

} // namespace jex::compiler::jex5
