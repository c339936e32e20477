#include <jexrt/objects/builtin_simple_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_feature.h>

#include <jex/types/assert.h>

namespace jex::objects::builtin {

Parcel SimpleObject::marshal() {
    if (!flagged(mClass->features() & ClassFeature::Marshallable))
        throw exceptions::SYS::ObjectAccess_NonMarshallableObject();
    return onMarshalling();
}

void SimpleObject::unmarshal(Parcel& m) {
    if (!flagged(mClass->features() & ClassFeature::Marshallable))
        throw exceptions::SYS::ObjectAccess_NonMarshallableObject();
    onUnmarshalling(m);
    JEX_ASSERT(m.count() == 0);
}

// A check point, then the name; a subclass appends its own part after it.
Parcel SimpleObject::onMarshalling() {
    Parcel parcel;
    parcel.writeCheckPoint();
    parcel.writeAny(mName);
    return parcel;
}

void SimpleObject::onUnmarshalling(Parcel& parcel) {
    parcel.readCheckPoint();
    symbol_t name = parcel.read<symbol_t>();
    // Renaming asserts that the object is not linked.
    _setName(name);
}

} // namespace jex::objects::builtin
