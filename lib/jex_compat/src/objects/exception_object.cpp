// The exception class's declaration, its script constructor and properties, and its static
// raising and loading members over the shared tables.

#include <jex_compat/objects/exception_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/vm/exception_keys.h>

namespace jex::objects::compatible {

using core::sym;

namespace {

ExceptionObject& exceptionOf(IJEXObject* o) {
    return *static_cast<ExceptionObject*>(o);
}

Variant nativeText(const string_t& text) {
    return Variant(Primitive::NativeString(text));
}

string_t argumentText(const std::vector<Variant>& args, std::size_t index) {
    return index < args.size() ? args[index].toString() : string_t();
}

} // namespace

ExceptionObject::ExceptionObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::ExceptionObject(context, cls, subType) {}

ExceptionObject::~ExceptionObject() = default;

const ClassSpec& ExceptionObject::spec() {
    using core::declareMethod;
    using core::declareProperty;
    using core::signature;
    const ApiInfo api = ApiInfo::hidden(5);
    constexpr PropertyModifier kRead = PropertyModifier::Readable;
    static const ClassSpec spec(
        api, qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Exception")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))},
        ClassFeature::Cloneable | ClassFeature::Marshallable, {}, {},
        {declareMethod(api, u"throwException", MethodModifier::None,
                       signature(u"void (str prefix, int num[, _prim arg1[, _prim arg2[, _prim arg3[, _prim arg4]]]])")),
         declareMethod(api, u"throwRangeException", MethodModifier::None, signature(u"void (str objName, str propName)")),
         declareMethod(api, u"throwNoChangesAllowedException", MethodModifier::None,
                       signature(u"void (str clsName, str propName)")),
         declareMethod(api, u"loadMessages", MethodModifier::None,
                       signature(u"void (str locale, str category, XmlDocument doc)")),
         declareMethod(api, u"loadExceptionMap", MethodModifier::None, signature(u"void (CsvDocument doc)"))},
        {declareProperty(api, u"Code", kRead, u"int"), declareProperty(api, u"Message", kRead, u"native_str"),
         declareProperty(api, u"Method", kRead, u"native_str"), declareProperty(api, u"SourceOffset", kRead, u"int"),
         declareProperty(api, u"SourceURL", kRead, u"native_str"), declareProperty(api, u"SubCode", kRead, u"int"),
         declareProperty(api, u"SubMessage", kRead, u"native_str")},
        {declareMethod(api, u"<init>", MethodModifier::None, signature(u"void (str method, int code[, str message])"))},
        {}, sym(u"Message"), {});
    return spec;
}

std::unique_ptr<Class> ExceptionObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ExceptionObject>::make(c, k, name));
        },
        {});
    cls->registerStaticMethod(sym(u"throwException"), 5, &ExceptionObject::fncThrowException);
    cls->registerStaticMethod(sym(u"throwRangeException"), 5, &ExceptionObject::fncThrowRangeException);
    cls->registerStaticMethod(sym(u"throwNoChangesAllowedException"), 5,
                              &ExceptionObject::fncThrowNoChangesAllowedException);
    cls->registerStaticMethod(sym(u"loadMessages"), 5, &ExceptionObject::fncLoadMessages);
    cls->registerStaticMethod(sym(u"loadExceptionMap"), 5, &ExceptionObject::fncLoadExceptionMap);

    using Read = Variant (*)(const ExceptionObject&);
    const std::pair<symbol_t, Read> integers[] = {
        {sym(u"Code"), [](const ExceptionObject& e) { return Variant(Primitive::Integer(e.record() ? e.record()->code() : 0)); }},
        {sym(u"SourceOffset"), [](const ExceptionObject& e) { return Variant(Primitive::Integer(e.vmStackTop().pc)); }},
        {sym(u"SubCode"), [](const ExceptionObject& e) { return Variant(Primitive::Integer(e.record() ? e.record()->subCode() : 0)); }},
    };
    const std::pair<symbol_t, Read> texts[] = {
        {sym(u"Message"), [](const ExceptionObject& e) { return nativeText(e.record() ? e.record()->message() : string_t()); }},
        {sym(u"Method"), [](const ExceptionObject& e) { return nativeText(e.record() ? e.record()->category().str() : string_t()); }},
        {sym(u"SourceURL"), [](const ExceptionObject& e) {
             const vm::StackDigest top = e.vmStackTop();
             return nativeText(top.executable ? string_t(top.url().toString()) : string_t());
         }},
        {sym(u"SubMessage"), [](const ExceptionObject& e) { return nativeText(e.record() ? e.record()->message() : string_t()); }},
    };
    for (const auto& [name, read] : integers)
        cls->registerMemberProperty(
            name, 5, [read = read](IJEXObject* o) { return read(exceptionOf(o)); }, {}, TypeInfo::Integer(false),
            NodeType::Normal, -1);
    for (const auto& [name, read] : texts)
        cls->registerMemberProperty(
            name, 5, [read = read](IJEXObject* o) { return read(exceptionOf(o)); }, {}, TypeInfo::NativeString(false),
            NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"<init>"), 5,
        [](IJEXObject* o, std::vector<Variant>&& args) { return exceptionOf(o).constructorV(std::move(args)); },
        NodeType::Normal, -1);
    return cls;
}

// A script's own exception carries exactly its text; the tables are not asked.
Variant ExceptionObject::constructorV(std::vector<Variant>&& args) {
    string_t message = args.size() > 2 ? args[2].toString() : string_t();
    auto info = std::make_shared<jex_exception_info>(namespace_t::fromString(args[0].toString()), args[1].toInteger(),
                                                     0, std::move(message), string_t(),
                                                     jex_exception_info::extra_info_t());
    info->extraInfo().emplace(vm::stackTraceKey(), context().engine().getStackTrace(vm::StackDigestOption::WithVariables));
    core::ExceptionObject::setExceptionInfo(info);
    return Variant();
}

void ExceptionObject::setExceptionInfo(const std::shared_ptr<jex_exception_info>& info) {
    core::ExceptionObject::setExceptionInfo(convert(context(), info));
}

Variant ExceptionObject::fncThrowException(ActorContext& context, std::vector<Variant>&& args) {
    throwException(context, argumentText(args, 0), args.size() > 1 ? args[1].toInteger() : 0, argumentText(args, 2),
                   argumentText(args, 3), argumentText(args, 4), argumentText(args, 5));
}

Variant ExceptionObject::fncThrowRangeException(ActorContext& context, std::vector<Variant>&& args) {
    throwRangeException(context, symbol_t(argumentText(args, 0)), symbol_t(argumentText(args, 1)));
}

Variant ExceptionObject::fncThrowNoChangesAllowedException(ActorContext& context, std::vector<Variant>&& args) {
    throwNoChangesAllowedException(context, qname_t::fromString(argumentText(args, 0)),
                                   symbol_t(argumentText(args, 1)));
}

} // namespace jex::objects::compatible
