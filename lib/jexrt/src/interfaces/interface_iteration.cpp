// Native iteration over any script collection: its "<iterator>" gives the keys, its "[]"
// the value of each key, without the caller knowing the collection's class.

#include <jexrt/interfaces/interface.h>

#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>

namespace jex {

namespace {

const symbol_t& kIterator() {
    return symbol_t::fromStringLiteral(u"<iterator>", 10);
}
const symbol_t& kHasNext() {
    return symbol_t::fromStringLiteral(u"hasNext", 7);
}
const symbol_t& kNext() {
    return symbol_t::fromStringLiteral(u"next", 4);
}
const symbol_t& kSubscript() {
    return symbol_t::fromStringLiteral(u"[]", 2);
}

} // namespace

std::tuple<IJEXObject::LocalReference, Property::Accessor, Method::Accessor, Method::Accessor>
IJEXObject::getValidIterator() const {
    // The lookups are const in effect; only the accessor API takes a mutable object.
    IJEXObject* object = const_cast<IJEXObject*>(this);
    const Method::Accessor iteratorMethod = object->method(kIterator(), -1);
    if (!iteratorMethod)
        return {};
    LocalReference iterator = iteratorMethod.invoke({}, false).toReference(context(), TypeInfo::Unspecified());
    if (!iterator)
        return {};
    Property::Accessor hasNext = iterator->property(kHasNext(), -1);
    Method::Accessor next = iterator->method(kNext(), -1);
    Method::Accessor subscript = object->method(kSubscript(), -1);
    if (!hasNext || !next || !subscript)
        return {};
    return {std::move(iterator), std::move(hasNext), std::move(next), std::move(subscript)};
}

bool IJEXObject::forEach(const IterationVisitor& visitor) {
    auto [iterator, hasNext, next, subscript] = getValidIterator();
    if (!iterator)
        return false;
    while (hasNext.get().toBoolean()) {
        Variant key = next.invoke({}, false);
        std::vector<Variant> arguments;
        arguments.push_back(key);
        Variant value = subscript.invoke(std::move(arguments), false);
        visitor(std::move(key), std::move(value));
    }
    return true;
}

bool IJEXObject::forEach(const LocalReference& object, const IterationVisitor& visitor) {
    return object ? object->forEach(visitor) : false;
}

bool IJEXObject::isIterableObject() const {
    return static_cast<bool>(std::get<0>(getValidIterator()));
}

bool IJEXObject::isIterableObject(const LocalReference& object) {
    return object ? object->isIterableObject() : false;
}

} // namespace jex
