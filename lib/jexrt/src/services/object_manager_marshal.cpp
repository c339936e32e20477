#include <jexrt/runtime/object_manager_impl.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/assert.h>
#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <any>
#include <utility>

namespace jex {

// Class name, raw sub-type, the object's own parcel, check point 0, one parcel per child
// (array elements included), the sentinel, check point 1.
Parcel ObjectManager::Impl::marshal(const Reference::Local<IJEXObject>& object) {
    JEX_ASSERT(object);
    Parcel parcel(0);
    parcel.writeAny(object->cls().name());
    parcel.writeAny(object->rawSubType());
    parcel.writeAny(object->marshal());
    parcel.writeCheckPoint();
    for (const Reference::Local<IJEXObject>& child : object->getChildren(IJEXObject::EnumChildrenMode::WithArrayElements))
        parcel.writeAny(marshal(child));
    parcel.writeAny(_marshaling_sentinel{});
    parcel.writeCheckPoint();
    return parcel;
}

ObjectManager::MarshalledValue ObjectManager::Impl::marshal(Variant&& value) {
    if (const IJEXObject* object = value.object();
        object && flagged(object->cls().features() & ClassFeature::Marshallable))
        return marshal(value.getReference());
    return std::move(value).toPrimitive();
}

Variant ObjectManager::Impl::unmarshal(MarshalledValue&& value) {
    if (Parcel* parcel = std::get_if<Parcel>(&value))
        return Variant(unmarshal(std::move(*parcel)));
    return Variant(std::get<Primitive>(std::move(value)));
}

Reference::Local<IJEXObject> ObjectManager::Impl::unmarshal(Parcel&& parcel) {
    parcel.resetCheckPoint();
    const qname_t className = parcel.read<qname_t>();
    const symbol_t subType = parcel.read<symbol_t>();
    Parcel payload = parcel.read<Parcel>();
    parcel.readCheckPoint();

    const Class& cls = mContext.classManager().get(className);
    Reference::Local<IJEXObject> object = cls.allocate(symbol_t(), subType);
    JEX_ASSERT(object);
    payload.resetCheckPoint();
    object->unmarshal(payload);

    for (;;) {
        std::any value = parcel.readAny();
        if (std::any_cast<_marshaling_sentinel>(&value))
            break;
        Parcel* childParcel = std::any_cast<Parcel>(&value);
        if (!childParcel)
            throw std::bad_any_cast();
        const Reference::Local<IJEXObject> child = unmarshal(std::move(*childParcel));
        object->appendChild(child, child->name(), Handle::Id());
    }
    parcel.readCheckPoint();
    return object;
}

} // namespace jex
