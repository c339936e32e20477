// "JEX::Option::Windows::ExtVal": its declaration, runtime class and the checks of its type word.

#include <jex_windows/objects/extval_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>

#include <utility>

namespace jex::objects::windows {

using core::declareProperty;
using core::signature;
using core::sym;

namespace {

template <std::size_t N>
ConstantSpec constant(const char16_t (&name)[N], std::int64_t value) {
    return ConstantSpec(ApiInfo(1), sym(name), Primitive::Integer(value));
}

const qname_t& className() {
    static const qname_t name = qname_t::fromString(string_t(u"JEX::Option::Windows::ExtVal"));
    return name;
}

} // namespace

ExtValObject::ExtValObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name) {}

ExtValObject::~ExtValObject() = default;

const ClassSpec& ExtValObject::spec() {
    using namespace constants;
    static const ClassSpec spec(
        ApiInfo(1), className(), qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::None,
        {EnumSpec(ApiInfo(1), sym(u"ExtValType"), EnumType::Enum,
                  {constant(u"INT32", INT32), constant(u"UINT32", UINT32), constant(u"BOOLEAN", BOOLEAN),
                   constant(u"INT16", INT16), constant(u"UINT16", UINT16), constant(u"BYTE", BYTE),
                   constant(u"SBYTE", SBYTE), constant(u"INT64", INT64), constant(u"UINT64", UINT64),
                   constant(u"SINGLE", SINGLE), constant(u"DOUBLE", DOUBLE), constant(u"CHAR", CHAR),
                   constant(u"INTPTR", INTPTR), constant(u"UINTPTR", UINTPTR), constant(u"STRING", STRING),
                   constant(u"BYTEARRAY", BYTEARRAY), constant(u"DATETIME", DATETIME), constant(u"ENUME", ENUME)}),
         EnumSpec(ApiInfo(1), sym(u"ParameterPassType"), EnumType::Flag,
                  {constant(u"BYVAL", BYVAL), constant(u"BYREF", BYREF)})},
        {}, {},
        {declareProperty(u"library", PropertyModifier::Readable, u"str"),
         declareProperty(u"type", PropertyModifier::Readable, u"int"),
         declareProperty(u"value", PropertyModifier::Readable, u"_any")},
        {MethodSpec(ApiInfo(1), sym(u"<init>"), MethodModifier::None,
                    signature(u"void ([_any value, int type[, str libraryName]])"), MethodSpec::ParamCandidates()),
         MethodSpec(ApiInfo(1), sym(u"setValue"), MethodModifier::None,
                    signature(u"void (_any value, int type[, str libraryName])"), MethodSpec::ParamCandidates())},
        {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> ExtValObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ExtValObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> ExtValObject& { return *static_cast<ExtValObject*>(o); };
    cls->registerMemberProperty(
        sym(u"library"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(of(o).library())); }, {},
        TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"type"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).type())); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"value"), 1, [of](IJEXObject* o) { return of(o).value(); }, {}, TypeInfo::Unspecified(), N);
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).constructor(std::move(a)); },
        N);
    cls->registerMemberMethod(
        sym(u"setValue"), 1, [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).fncSetValue(std::move(a)); },
        N);
    return cls;
}

Variant ExtValObject::value() const { return Variant(mValue); }

void ExtValObject::setValue(Primitive&& value) { mValue = std::move(value); }

string_t ExtValObject::library() const { return mLibrary; }

int ExtValObject::type() const { return mType; }

bool ExtValObject::isAcceptedType(std::int32_t word) {
    const auto bits = static_cast<std::uint32_t>(word);
    if ((bits & ~0x1FFFFu) != 0)
        return false;
    const std::uint32_t kind = bits & 0xFFFFu;
    return kind <= 16 || kind == 19 || kind == 20;
}

Variant ExtValObject::constructor(std::vector<Variant>&& args) {
    if (args.empty())
        return Variant();
    if (args.size() == 1)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return fncSetValue(std::move(args));
}

Variant ExtValObject::fncSetValue(std::vector<Variant>&& args) {
    if (args.size() < 2)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    Primitive value = args[0].toPrimitive();
    const auto word = static_cast<std::int32_t>(static_cast<std::uint64_t>(args[1].toInteger()));
    if (!isAcceptedType(word))
        throw exceptions::SYS::PropertyAccess_OutOfRange(className(), sym(u"Type"));
    string_t library = args.size() >= 3 ? args[2].toString() : string_t();
    mValue = std::move(value);
    mType = word;
    mLibrary = std::move(library);
    return Variant();
}

void ExtValObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    auto& clone = static_cast<ExtValObject&>(target);
    clone.mValue = mValue;
    clone.mType = mType;
    clone.mLibrary = mLibrary;
}

} // namespace jex::objects::windows
