#include <jexrt/objects/builtin_array_holder_object.h>

#include "objects/builtin_shared.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/exception.h>

#include <QCoreApplication>

namespace jex::objects::builtin {

ArrayHolderObject::ArrayHolderObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : IJEXArrayHolder(context), mClass(cls), mSubType(subType) {}

// The members release the elements first, then the prototype, then the sub type.
ArrayHolderObject::~ArrayHolderObject() = default;

void ArrayHolderObject::onInstancing() {
    // New elements are clones of the prototype, so the element class must be a cloneable
    // generic object.
    if (!mClass.inheritsFrom(SimpleObject::spec()) || !flagged(mClass.spec().features() & ClassFeature::Cloneable))
        throw exceptions::SYS::ObjectAccess_NonArrayableObject();
    const Reference::Local<IJEXObject> prototype = mClass.instantiation({}, symbol_t(), mSubType, false);
    prototype.cast<SimpleObject>()->_switchToArrayPrototype(self());
    mPrototype.assign(handleId(), prototype.handleId());
}

const symbol_t& ArrayHolderObject::name() const {
    // The strong reference keeps the prototype, and so the returned name, alive.
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        return prototype->name();
    return emptySymbol();
}

const symbol_t& ArrayHolderObject::rawSubType() const {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        return prototype->rawSubType();
    return emptySymbol();
}

Parcel ArrayHolderObject::marshal() { throw exceptions::SYS::ObjectAccess_NonMarshallableObject(); }

void ArrayHolderObject::unmarshal(Parcel&) { throw exceptions::SYS::ObjectAccess_NonMarshallableObject(); }

void ArrayHolderObject::sync(bool force) {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        prototype->sync(force);
}

bool ArrayHolderObject::setMonitorable() {
    mFlags |= kMonitorable;
    return true;
}

Property::Accessor ArrayHolderObject::property(const symbol_t& name, std::int64_t depth) {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        return prototype->property(name, depth);
    return {};
}

IJEXObject::PropertyMap ArrayHolderObject::enumVisibleProperties() {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        return prototype->enumVisibleProperties();
    return {};
}

Method::Accessor ArrayHolderObject::method(const symbol_t& name, std::int64_t depth) {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        return prototype->method(name, depth);
    return {};
}

IJEXObject::MethodMap ArrayHolderObject::enumVisibleMethods() {
    if (const Reference::Local<IJEXObject> prototype = mPrototype.toLocal())
        return prototype->enumVisibleMethods();
    return {};
}

Reference::Local<ArrayHolderObject> ArrayHolderObject::self() const {
    return Reference::Local<ArrayHolderObject>(handleId());
}

QString ArrayHolderObject::tr(const char* text, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(ArrayHolderObject));
    return QCoreApplication::translate(context.c_str(), text, disambiguation, n);
}

void ArrayHolderObject::_jex_class_definition_assert() const { JEX_ASSERT_X(false, "# for compiler check"); }

} // namespace jex::objects::builtin
