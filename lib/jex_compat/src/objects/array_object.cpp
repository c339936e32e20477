#include <jex_compat/objects/array_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

ArrayObject::ArrayObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::MapObject(context, cls, name) {}

ArrayObject::~ArrayObject() = default;

const ClassSpec& ArrayObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Array")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Map")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))}, core::MapObject::spec().features(),
        {}, {}, {}, {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ArrayObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ArrayObject>::make(c, k, name));
        },
        {});
}

} // namespace jex::objects::compatible
