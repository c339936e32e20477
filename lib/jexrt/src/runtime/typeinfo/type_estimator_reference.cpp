#include "runtime/typeinfo/type_estimator_reference.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/connection_rule.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>

namespace jex::estimator {

namespace {

bool isArrayHolder(const IJEXObject& object) { return object.nodeType() == NodeType::ArrayHolder; }

// A script array of the core library: every element must be an object of the target class,
// read through the array's own "length" and "[]"; null elements never pass.
bool fitArrayElements(IJEXObject& array, const qname_t& elementClass, bool freeze) {
    static const symbol_t length(u"length");
    static const symbol_t index(u"[]");
    static const symbol_t freezeName(u"<freeze>");
    const long long count = array.property(length, -1).get().toInteger();
    if (count > 0) {
        const Method::Accessor at = array.method(index, -1);
        for (long long i = 0; i < count; ++i) {
            std::vector<Variant> arguments;
            arguments.emplace_back(Primitive::Integer(i));
            const Variant element = at.invoke(std::move(arguments), true);
            IJEXObject* object = element.object();
            if (!object || isArrayHolder(*object) || !object->cls().inheritsFrom(elementClass))
                return false;
        }
    }
    if (freeze)
        array.method(freezeName, -1).invoke({}, true);
    return true;
}

} // namespace

bool fitClassReference(ActorContext& context, Variant& value, const TypeInfo& to, TypeEstimator::Config config,
                       Variant& out) {
    if (value.isNullReference()) {
        if (!to.isNullable())
            return false;
        out = Variant::LocalReference();
        return true;
    }
    if (!flagged(config & TypeEstimator::Config::Cast) && !value.isReference())
        return false;
    // Boxing or re-boxing happens in both manners; a refusal releases what it made.
    Variant::LocalReference ref = value.toReference(context, to);
    JEX_ASSERT(ref);
    IJEXObject& object = *ref;
    const qname_t& target = to.referenceType();
    bool accepted;
    if (!to.isArray()) {
        accepted = !isArrayHolder(object) && object.cls().inheritsFrom(target);
    } else if (isArrayHolder(object)) {
        accepted = object.cls().inheritsFrom(target);
    } else {
        static const qname_t arrayClass = qname_t::fromString(string_t(u"JEX::Common::Core::Array"));
        accepted = object.cls().inheritsFrom(arrayClass) &&
                   fitArrayElements(object, target, flagged(config & TypeEstimator::Config::FreezeArray));
    }
    if (accepted)
        out = std::move(ref);
    return accepted;
}

} // namespace jex::estimator
