// The declaration of "JEX::Common::Core::Exception" and its runtime class: read-only views
// of the record (identity, message, innermost source position), the script constructor and
// the hidden text form.

#include <jex_core/objects/exception_object.h>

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

namespace {

template <std::size_t N, std::size_t S>
MethodSpec declareExceptionMethod(ApiInfo api, const char16_t (&name)[N], MethodModifier modifiers,
                         const char16_t (&signature)[S]) {
    return MethodSpec(api, sym(name), modifiers, SignatureText{signature, S - 1},
                      MethodSpec::ParamCandidates());
}

} // namespace

const ClassSpec& ExceptionObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Exception")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable, {}, {}, {},
        {
            readOnly(u"code", u"int"),
            readOnly(u"category", u"str"),
            readOnly(u"subCode", u"int"),
            readOnly(u"message", u"str"),
            readOnly(u"sourceURL", u"str"),
            readOnly(u"sourceOffset", u"int"),
            readOnly(u"sourceLine", u"int"),
            readOnly(u"sourceCol", u"int"),
        },
        {
            declareExceptionMethod(ApiInfo(1), u"<init>", MM::None,
                          u"void (str category, int code, int subCode [, str message])"),
            declareExceptionMethod(ApiInfo::hidden(1), u"_toString", MM::Constant, u"str ([bool includeStacks])"),
        },
        {}, sym(u"message"), {});
    return spec;
}

std::unique_ptr<Class> ExceptionObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ExceptionObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> ExceptionObject& { return *static_cast<ExceptionObject*>(object); };
    // An object that never got a record reads as empty values.
    const auto integer = [of](std::int64_t (*read)(const jex_exception_info&)) {
        return [of, read](IJEXObject* o) {
            const jex_exception_info* info = of(o).mInfo.get();
            return Variant(Primitive::Integer(info ? read(*info) : 0));
        };
    };
    const auto text = [of](string_t (*read)(const jex_exception_info&)) {
        return [of, read](IJEXObject* o) {
            const jex_exception_info* info = of(o).mInfo.get();
            return Variant(Primitive::String(info ? read(*info) : string_t()));
        };
    };

    cls->registerMemberProperty(sym(u"code"), 1, integer([](const jex_exception_info& i) { return i.code(); }), {},
                                TypeInfo::Integer(false), N);
    cls->registerMemberProperty(sym(u"category"), 1,
                                text([](const jex_exception_info& i) { return i.category().str(); }), {},
                                TypeInfo::String(false), N);
    cls->registerMemberProperty(sym(u"subCode"), 1,
                                integer([](const jex_exception_info& i) { return i.subCode(); }), {},
                                TypeInfo::Integer(false), N);
    cls->registerMemberProperty(sym(u"message"), 1, text([](const jex_exception_info& i) { return i.message(); }),
                                {}, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"sourceURL"), 1,
        [of](IJEXObject* o) {
            const vm::StackDigest top = of(o).vmStackTop();
            return Variant(Primitive::String(top.executable ? string_t(top.url().toString()) : string_t()));
        },
        {}, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"sourceOffset"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).vmStackTop().pc)); },
        {}, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"sourceLine"), 1,
        [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).vmStackTop().position.line())); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"sourceCol"), 1,
        [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).vmStackTop().position.col())); }, {},
        TypeInfo::Integer(false), N);

    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).constructor(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u"_toString"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncToString(std::move(args)); }, N);
    return cls;
}

} // namespace jex::objects::core
