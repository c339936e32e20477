// The declaration of "JEX::Common::Core::Runtime" and its runtime class: the environment,
// program, shell and identifier members, the window modes and the two process events.

#include <jex_core/objects/runtime_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>

#include <cstdint>
#include <iterator>

namespace jex::objects::core {

namespace {

template <std::size_t N, std::size_t S>
MethodSpec withModeCandidates(const char16_t (&name)[N], const char16_t (&sig)[S]) {
    static const char16_t kCandidates[] = u"enum:WindowMode";
    return MethodSpec(ApiInfo(1), sym(name), MethodModifier::None, signature(sig),
                      MethodSpec::ParamCandidates{
                          {sym(u"mode"), CandidateInfo::fromStringLiteral(kCandidates, std::size(kCandidates) - 1)}});
}

ConstantSpec mode(const char16_t* name, std::int64_t value) {
    return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
}

} // namespace

const ClassSpec& RuntimeObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec(
        v1, qname_t::fromString(string_t(u"JEX::Common::Core::Runtime")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Cloneable,
        {EnumSpec(v1, sym(u"WindowMode"), EnumType::Enum,
                  {mode(u"MODE_DEFAULT", 1), mode(u"MODE_MAXIMIZE", 2), mode(u"MODE_MINIMIZE", 3)})},
        {},
        {
            declareMethod(v1, u"getEnv", MethodModifier::None, signature(u"String? (str name)")),
            declareMethod(ApiInfo(ApiVersion(1), ApiVersion(8)), u"getUuid", MethodModifier::None,
                          signature(u"str (str id[, str cryptKey])")),
            declareMethod(ApiInfo(8), u"getUuid", MethodModifier::None, signature(u"str ([str id[, str cryptKey]])")),
            declareMethod(v1, u"deleteUuid", MethodModifier::None, signature(u"bool (str id[, str cryptKey])")),
            declareMethod(v1, u"shellLink", MethodModifier::None, signature(u"bool (str url)")),
            declareMethod(v1, u"shellOpen", MethodModifier::None, signature(u"bool (str file[, FileSystem fs])")),
            declareMethod(v1, u"getUserName", MethodModifier::None, signature(u"str ()")),
            withModeCandidates(u"syncExec", u"int (str program[, str arguments[, int mode[, int timeout]]])"),
            declareMethod(v1, u"getHostName", MethodModifier::None, signature(u"str ()")),
        },
        {},
        {withModeCandidates(u"exec", u"bool (str program[, str arguments[, str processId[, int mode]]])")},
        {EventSpec(v1, sym(u"EndProcess"), EventModel::Send), EventSpec(v1, sym(u"ProcessOutput"), EventModel::Send)},
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> RuntimeObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<RuntimeObject>::make(c, k, name));
        },
        {});
    cls->registerStaticMethod(sym(u"getEnv"), 1, &RuntimeObject::fncGetEnv, -1);
    cls->registerStaticMethod(sym(u"getUuid"), 1, &RuntimeObject::fncGetUuidV1, -1);
    cls->registerStaticMethod(sym(u"getUuid"), 8, &RuntimeObject::fncGetUuidV8, -1);
    cls->registerStaticMethod(sym(u"deleteUuid"), 1, &RuntimeObject::fncDeleteUuid, -1);
    cls->registerStaticMethod(sym(u"shellLink"), 1, &RuntimeObject::fncShellLink, -1);
    cls->registerStaticMethod(sym(u"shellOpen"), 1, &RuntimeObject::fncShellOpen, -1);
    cls->registerStaticMethod(sym(u"getUserName"), 1, &RuntimeObject::fncGetUserName, -1);
    cls->registerStaticMethod(sym(u"syncExec"), 1, &RuntimeObject::fncSyncExec, -1);
    cls->registerStaticMethod(sym(u"getHostName"), 1, &RuntimeObject::fncGetHostName, -1);
    cls->registerMemberMethod(
        sym(u"exec"), 1,
        [](IJEXObject* o, Args&& args) { return static_cast<RuntimeObject*>(o)->fncExec(std::move(args)); },
        NodeType::Normal, -1);
    return cls;
}

} // namespace jex::objects::core
