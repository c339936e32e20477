#include <jex_compat/objects/string_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

using core::sym;

namespace {

// Neither class is marshalled or reports its default property after a call, unlike its base.
ClassSpec stringSpec(const char16_t* name, const char16_t* base, std::vector<MethodSpec> methods) {
    return ClassSpec(ApiInfo::hidden(8), qname_t::fromString(string_t(name)), qname_t::fromString(string_t(base)),
                     {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::NetObject"))},
                     ClassFeature::Cloneable | ClassFeature::NoNeedInitIfArgsIsEmpty, {}, {}, {}, {},
                     std::move(methods), {}, symbol_t(), {});
}

template <typename Made>
std::unique_ptr<Class> makeStringClass(ActorContext& context, const ClassSpec& spec) {
    return Class::make(
        context, spec,
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<Made>::make(c, k, name));
        },
        {});
}

} // namespace

StringObject::StringObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::NativeStringObject(context, cls, name) {}

StringObject::~StringObject() = default;

const ClassSpec& StringObject::spec() {
    static const ClassSpec spec = stringSpec(
        u"JEX::Compatible::V51::System::String", u"JEX::Common::Core::NativeString",
        {core::declareMethod(ApiInfo(8), u"toString", MethodModifier::Constant, core::signature(u"native_str ()"))});
    return spec;
}

std::unique_ptr<Class> StringObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeStringClass<StringObject>(context, spec());
    cls->registerMemberMethod(
        sym(u"toString"), 8,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<StringObject*>(o)->fncToStringV(std::move(args));
        },
        NodeType::Normal, -1);
    return cls;
}

Variant StringObject::fncToStringV(std::vector<Variant>&&) const {
    return Variant(Primitive::NativeString(toPrimitive().toNativeString()));
}

UStringObject::UStringObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::StringObject(context, cls, name) {}

UStringObject::~UStringObject() = default;

const ClassSpec& UStringObject::spec() {
    static const ClassSpec spec =
        stringSpec(u"JEX::Compatible::V51::System::UString", u"JEX::Common::Core::String", {});
    return spec;
}

std::unique_ptr<Class> UStringObject::makeClass(ActorContext& context) {
    return makeStringClass<UStringObject>(context, spec());
}

} // namespace jex::objects::compatible
