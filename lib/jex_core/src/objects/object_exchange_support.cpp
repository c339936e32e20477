// What the JSON and XML forms of object trees share.

#include "object_exchange_support.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/exception.h>

#include <QString>

namespace jex::objects::core::exchange {

Reference::Local<IJEXObject> freshInstance(const Class& cls) {
    if (flagged(cls.features() & ClassFeature::KindMask))
        return Reference::Local<IJEXObject>();
    try {
        return cls.instantiation({}, symbol_t(), symbol_t(), false);
    } catch (const jex_exception&) {
        return Reference::Local<IJEXObject>();
    }
}

bool bothEmptyOrStrictlyEqual(const Variant& a, const Variant& b) {
    if (a.isPrimitive() && b.isPrimitive())
        return a.isNull() ? b.isNull() : a.isVoid() ? b.isVoid() : a.equalsStrict(b);
    return a.isNullReference() && b.isNullReference();
}

Reference::Local<IJEXObject> makePropertyObject(ActorContext& actor, const Class& owner,
                                                const Property::Accessor& property, const QString* typeName) {
    if (typeName == nullptr) {
        const Variant current = property.get();
        return current.isReference() && current.object() != nullptr ? current.object()->clone()
                                                                     : Reference::Local<IJEXObject>();
    }
    const Class& named = actor.classManager().get(qname_t::fromString(string_t(*typeName)), owner.name().ns());
    if (!flagged(named.features() & ClassFeature::EmbeddedValue) || flagged(named.features() & ClassFeature::KindMask))
        return Reference::Local<IJEXObject>();
    const TypeInfo& declared = property.spec().type();
    if (declared.isReference()) {
        const Class* holds = actor.classManager().find(declared.referenceType(), property.cls().name().ns());
        if (holds == nullptr || !named.inheritsFrom(holds->spec()))
            return Reference::Local<IJEXObject>();
    } else if (!declared.isUnspecified() && !declared.isReferenceAll()) {
        return Reference::Local<IJEXObject>();
    }
    return named.instantiation({}, symbol_t(), symbol_t(), false);
}

} // namespace jex::objects::core::exchange
