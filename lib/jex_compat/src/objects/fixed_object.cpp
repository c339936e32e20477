#include <jex_compat/objects/fixed_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

using core::sym;

FixedObject::FixedObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::FixedObject(context, cls, name, fixed_t()) {}

FixedObject::~FixedObject() = default;

const ClassSpec& FixedObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(8), qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Fixed")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Fixed")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::NetObject"))},
        ClassFeature::Cloneable | ClassFeature::NoNeedInitIfArgsIsEmpty, {}, {}, {}, {},
        {core::declareMethod(ApiInfo(8), u"ToString", MethodModifier::Constant, core::signature(u"native_str ()"))},
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> FixedObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<FixedObject>::make(c, k, name));
        },
        {});
    cls->registerMemberMethod(
        sym(u"ToString"), 8,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<FixedObject*>(o)->fncToStringV(std::move(args));
        },
        NodeType::Normal, -1);
    return cls;
}

Variant FixedObject::fncToStringV(std::vector<Variant>&& args) const {
    Variant text = superMethod(sym(u"toString"), spec()).invoke(std::move(args), false);
    return Variant(Primitive::NativeString(std::move(text).toNativeString()));
}

} // namespace jex::objects::compatible
