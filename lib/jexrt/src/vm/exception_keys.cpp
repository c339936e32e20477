#include <jexrt/vm/exception_keys.h>

namespace jex::vm {

const qname_t& stackTraceKey() {
    static const qname_t key = qname_t::fromString(string_t(u"vm.stack_trace"));
    return key;
}

const qname_t& exceptionObjectKey() {
    static const qname_t key = qname_t::fromString(string_t(u"vm.exception_object"));
    return key;
}

} // namespace jex::vm
