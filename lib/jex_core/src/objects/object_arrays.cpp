// The members of object arrays: insert, truncate, "[]" and "<iterator>" on the prototype,
// insert on an element. The array holder keeps the elements; these members only choose
// where new elements go.

#include <jex_core/objects/object.h>

#include "objects/script_values.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/objects/builtin_integer_range_iterator_object.h>

#include <jex/types/assert.h>

#include <cstdint>
#include <utility>

namespace jex::objects::core {

namespace {

// The count argument of the insert forms: 1 when absent; never negative.
std::uint64_t insertCount(const std::vector<Variant>& args) {
    const long long count = args.empty() ? 1 : args[0].toInteger();
    if (count < 0)
        throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
    return static_cast<std::uint64_t>(count);
}

} // namespace

Variant Object::fncInsertAP(std::vector<Variant>&& args) {
    JEX_ASSERT(isArrayPrototype());
    const Reference::Local<IJEXArrayHolder> ah = getArrayHolder();
    JEX_ASSERT(ah);
    const std::uint64_t count = insertCount(args);
    for (std::uint64_t i = 0; i < count; ++i)
        ah->appendArrayItem(LocalReference(), kAtEnd);
    return Variant();
}

Variant Object::fncInsertAE(std::vector<Variant>&& args) {
    JEX_ASSERT(isArrayElement());
    const Reference::Local<IJEXArrayHolder> ah = getArrayHolder();
    JEX_ASSERT(ah);
    const std::uint64_t count = insertCount(args);
    const std::int64_t position = ah->arrayElementIndexOf(handleId());
    if (position < 0)
        throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
    // Each new element goes in at the same position, so all of them end up before this one.
    for (std::uint64_t i = 0; i < count; ++i)
        ah->appendArrayItem(LocalReference(), static_cast<std::uint64_t>(position));
    return Variant();
}

Variant Object::fncTruncateAP(std::vector<Variant>&&) {
    JEX_ASSERT(isArrayPrototype());
    const Reference::Local<IJEXArrayHolder> ah = getArrayHolder();
    JEX_ASSERT(ah);
    ah->removeAllArrayItem();
    return Variant();
}

Variant Object::fncSubscGetAP(std::vector<Variant>&& args) const {
    JEX_ASSERT(isArrayPrototype());
    const Reference::Local<IJEXArrayHolder> ah = getArrayHolder();
    JEX_ASSERT(ah);
    const long long index = args[0].toInteger();
    // A negative position is out of range like one past the end: null, not an error.
    if (index < 0)
        return Variant(LocalReference());
    return Variant(ah->getArrayItemAt(static_cast<std::uint64_t>(index)));
}

Variant Object::fncCreateIteratorAP(std::vector<Variant>&&) const {
    JEX_ASSERT(isArrayPrototype());
    const Reference::Local<IJEXArrayHolder> ah = getArrayHolder();
    JEX_ASSERT(ah);
    // The length is taken now: elements added while iterating are not visited.
    return Variant(LocalReference(Reference::Local<builtin::IntegerRangeIteratorObject>::make(
        context(), LocalReference(ah), 0, static_cast<std::int64_t>(ah->getArraySize()))));
}

} // namespace jex::objects::core
