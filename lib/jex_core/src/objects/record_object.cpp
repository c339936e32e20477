// The record: its declaration, its class and its layer of cloning and marshalling.

#include <jex_core/objects/record_object.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::core {

RecordObject::RecordObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType) {}

RecordObject::~RecordObject() = default;

const ClassSpec& RecordObject::spec() {
    static const ClassSpec spec(ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Record")),
                                qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {},
                                ClassFeature::Cloneable | ClassFeature::Marshallable |
                                    ClassFeature::NoNeedInitIfArgsIsEmpty,
                                {}, {}, {}, {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> RecordObject::makeClass(ActorContext& context) {
    // Every script member of a record is the Object class's.
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<RecordObject>::make(c, k, subType));
        },
        {});
}

void RecordObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    JEX_ASSERT_X(dynamic_cast<const RecordObject*>(&target) != nullptr, "the clone of a Record is a Record");
}

Parcel RecordObject::onMarshalling() {
    Parcel parcel = Object::onMarshalling();
    parcel.writeCheckPoint();
    return parcel;
}

void RecordObject::onUnmarshalling(Parcel& parcel) {
    Object::onUnmarshalling(parcel);
    parcel.readCheckPoint();
}

} // namespace jex::objects::core
