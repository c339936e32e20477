// The declaration of "JEX::Common::Core::Functions" and its runtime class: twenty static
// methods, ten public and ten hidden.

#include <jex_core/objects/functions_object.h>

#include "objects/member_names.h"

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>

#include <string>

namespace jex::objects::core {

namespace {

MethodSpec bySignature(ApiInfo api, const char16_t* member, MethodModifier modifiers, const char16_t* signature) {
    return MethodSpec(api, symbolOf(member), modifiers,
                      SignatureText{signature, std::char_traits<char16_t>::length(signature)},
                      MethodSpec::ParamCandidates());
}

// A hidden member known by its result type and its least and greatest argument count.
MethodSpec byCount(const char16_t* member, const TypeInfo& result, int minArgs, int maxArgs) {
    return MethodSpec(ApiInfo::hidden(1), symbolOf(member), MethodModifier::None, result, minArgs, maxArgs,
                      MethodSpec::ParamCandidates());
}

constexpr auto C = MethodModifier::Constant;
constexpr auto N = MethodModifier::None;

} // namespace

const ClassSpec& Functions::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Functions")),
        qname_t::fromString(string_t(u"__builtin::__Object")), {}, ClassFeature::Indirect, {}, {},
        {
            bySignature(ApiInfo(1), u"print", N, u"void (... args)"),
            bySignature(ApiInfo(1), u"str", C, u"str  (_any v)"),
            bySignature(ApiInfo(1), u"val", C, u"num  (_any v)"),
            bySignature(ApiInfo(1), u"int", C, u"num  (_any v)"),
            bySignature(ApiInfo(1), u"or", C, u"int  (int lhs, int rhs)"),
            bySignature(ApiInfo(1), u"and", C, u"int  (int lhs, int rhs)"),
            bySignature(ApiInfo(1), u"xor", C, u"int  (int lhs, int rhs)"),
            bySignature(ApiInfo(4), u"rshl", C, u"int  (int value, int shift)"),
            bySignature(ApiInfo(4), u"rsha", C, u"int  (int value, int shift)"),
            bySignature(ApiInfo(4), u"lsh", C, u"int  (int value, int shift)"),
            byCount(u"_quit", TypeInfo::Void(), 0, 0),
            byCount(u"_engine_log", TypeInfo::Void(), 2, -1),
            byCount(u"_assert", TypeInfo::Void(), 1, 2),
            byCount(u"_dumpTree", TypeInfo::Void(), 1, 2),
            byCount(u"_dumpAllMemberProps", TypeInfo::Any(), 0, 0),
            byCount(u"_getClassSpec", TypeInfo::Any(), 1, 1),
            byCount(u"_varExport", TypeInfo::String(), 1, 1),
            bySignature(ApiInfo::hidden(1), u"_enumProps", N, u"Map (_ref target)"),
            bySignature(ApiInfo::hidden(4), u"_enumClasses", N, u"String[] ([str filter])"),
            bySignature(ApiInfo::hidden(6), u"_dumpReflectDependency", N, u"void([bool showDetailName])"),
        },
        {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> Functions::makeClass(ActorContext& context) {
    // No instances: the class exists for its static methods alone.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerStaticMethod(symbolOf(u"print"), 1, &Functions::fncPrint, -1);
    cls->registerStaticMethod(symbolOf(u"str"), 1, &Functions::fncStr, -1);
    cls->registerStaticMethod(symbolOf(u"val"), 1, &Functions::fncVal, -1);
    cls->registerStaticMethod(symbolOf(u"int"), 1, &Functions::fncInt, -1);
    cls->registerStaticMethod(symbolOf(u"or"), 1, &Functions::fncOr, -1);
    cls->registerStaticMethod(symbolOf(u"and"), 1, &Functions::fncAnd, -1);
    cls->registerStaticMethod(symbolOf(u"xor"), 1, &Functions::fncXor, -1);
    cls->registerStaticMethod(symbolOf(u"rshl"), 4, &Functions::fncRshl, -1);
    cls->registerStaticMethod(symbolOf(u"rsha"), 4, &Functions::fncRsha, -1);
    cls->registerStaticMethod(symbolOf(u"lsh"), 4, &Functions::fncLsh, -1);
    cls->registerStaticMethod(symbolOf(u"_quit"), 1, &Functions::fncQuit, -1);
    cls->registerStaticMethod(symbolOf(u"_assert"), 1, &Functions::fncAssert, -1);
    cls->registerStaticMethod(symbolOf(u"_engine_log"), 1, &Functions::fncEngineLog, -1);
    cls->registerStaticMethod(symbolOf(u"_dumpTree"), 1, &Functions::fncDumpTree, -1);
    cls->registerStaticMethod(symbolOf(u"_dumpAllMemberProps"), 1, &Functions::fncAllDumpMemberProps, -1);
    cls->registerStaticMethod(symbolOf(u"_getClassSpec"), 1, &Functions::fncGetClassSpec, -1);
    cls->registerStaticMethod(symbolOf(u"_varExport"), 1, &Functions::fncVarExport, -1);
    cls->registerStaticMethod(symbolOf(u"_enumProps"), 1, &Functions::fncEnumProps, -1);
    cls->registerStaticMethod(symbolOf(u"_enumClasses"), 4, &Functions::fncEnumClasses, -1);
    cls->registerStaticMethod(symbolOf(u"_dumpReflectDependency"), 6, &Functions::fncDumpReflectDependency, -1);
    return cls;
}

} // namespace jex::objects::core
