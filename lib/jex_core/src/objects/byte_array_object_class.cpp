// The declaration of "JEX::Common::Core::ByteArray" and its runtime class: the properties
// "value" (the default) and "length", the script constructor and the byte members.

#include <jex_core/objects/byte_array_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <cstddef>
#include <utility>

namespace jex::objects::core {

const ClassSpec& ByteArrayObject::spec() {
    using MM = MethodModifier;
    using PM = PropertyModifier;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::ByteArray")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Primitive")), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::NotifyDefaultOnInvoke |
            ClassFeature::NoNeedInitIfArgsIsEmpty,
        {}, {}, {},
        {
            declareProperty(u"value", PM::Readable | PM::Writable, u"bin"),
            declareProperty(u"length", PM::Readable, u"int"),
        },
        {
            declareMethodSince(1, u"<init>", MM::None, u"void (... args)"),
            declareMethodSince(1, u"byteAt", MM::Constant, u"int  (int idx)"),
            declareMethodSince(1, u"setAt", MM::None, u"void (int idx, int value)"),
            declareMethodSince(1, u"resize", MM::None, u"void (int new_size)"),
            declareMethodSince(7, u"toHexString", MM::Constant, u"str ()"),
        },
        {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> ByteArrayObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ByteArrayObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> ByteArrayObject& { return *static_cast<ByteArrayObject*>(object); };

    cls->registerMemberProperty(
        sym(u"value"), 1, [of](IJEXObject* o) { return Variant(Primitive::Binary(of(o).mBytes)); },
        [of](IJEXObject* o, Variant&& value) { of(o).setValue(std::move(value).toBinary()); }, TypeInfo::Binary(false),
        N);
    cls->registerMemberProperty(
        sym(u"length"), 1,
        [of](IJEXObject* o) { return Variant(Primitive::Integer(static_cast<long long>(of(o).mBytes.size()))); }, {},
        TypeInfo::Integer(false), N);

    // A handler of the object, called with the argument list.
    const auto handledBy = [of](Variant (ByteArrayObject::*handler)(std::vector<Variant>&&)) {
        return [of, handler](IJEXObject* o, std::vector<Variant>&& args) { return (of(o).*handler)(std::move(args)); };
    };
    const auto constHandledBy = [of](Variant (ByteArrayObject::*handler)(std::vector<Variant>&&) const) {
        return [of, handler](IJEXObject* o, std::vector<Variant>&& args) { return (of(o).*handler)(std::move(args)); };
    };
    cls->registerMemberMethod(sym(u"<init>"), 1, handledBy(&ByteArrayObject::constructor), N);
    cls->registerMemberMethod(sym(u"byteAt"), 1, constHandledBy(&ByteArrayObject::fncByteAt), N);
    cls->registerMemberMethod(sym(u"setAt"), 1, handledBy(&ByteArrayObject::fncSetAt), N);
    cls->registerMemberMethod(sym(u"resize"), 1, handledBy(&ByteArrayObject::fncResize), N);
    cls->registerMemberMethod(sym(u"toHexString"), 7, constHandledBy(&ByteArrayObject::fncToHexString), N);
    return cls;
}

} // namespace jex::objects::core
