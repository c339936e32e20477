#include <jex_compat/objects/byte_array_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <cstdint>

namespace jex::objects::compatible {

using core::sym;

ByteArrayObject::ByteArrayObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::ByteArrayObject(context, cls, name) {}

ByteArrayObject::~ByteArrayObject() = default;

const ClassSpec& ByteArrayObject::spec() {
    const ApiInfo api(8);
    static const ClassSpec spec(
        ApiInfo::hidden(8), qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ByteArray")),
        qname_t::fromString(string_t(u"JEX::Common::Core::ByteArray")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::NetObject"))},
        ClassFeature::Cloneable | ClassFeature::NoNeedInitIfArgsIsEmpty, {}, {}, {}, {},
        {
            core::declareMethod(api, u"<init>", MethodModifier::None, core::signature(u"void (... args)")),
            core::declareMethod(api, u"ToString", MethodModifier::Constant, core::signature(u"native_str ()")),
            core::declareMethod(api, u"ToUString", MethodModifier::Constant, core::signature(u"str ()")),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ByteArrayObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ByteArrayObject>::make(c, k, name));
        },
        {});
    cls->registerMemberMethod(
        sym(u"<init>"), 8,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<ByteArrayObject*>(o)->constructorV(std::move(args));
        },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"ToString"), 8,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<ByteArrayObject*>(o)->fncToStringV(std::move(args));
        },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"ToUString"), 8,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<ByteArrayObject*>(o)->fncToUString(std::move(args));
        },
        NodeType::Normal, -1);
    return cls;
}

QByteArray ByteArrayObject::argumentBytes(Primitive&& value) {
    std::uint64_t n = 0;
    if (value.isInteger())
        n = static_cast<std::uint64_t>(value.getInteger());
    else if (value.isNumber() && value.getNumber() >= 0.0 && value.getNumber() <= 18446744073709549568.0)
        n = static_cast<std::uint64_t>(value.getNumber()); // NaN and the infinities fail the test
    else
        n = UINT64_MAX;
    if (n >= 0x100000000u) {
        const std::string text = std::move(value).toNativeString();
        return QByteArray(text.data(), static_cast<int>(text.size()));
    }
    const int width = n < 0x100u ? 1 : n < 0x10000u ? 2 : 4;
    QByteArray bytes(width, Qt::Uninitialized);
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<char>(n >> (8 * i));
    return bytes;
}

Variant ByteArrayObject::constructorV(std::vector<Variant>&& args) {
    QByteArray bytes;
    for (Variant& arg : args)
        bytes.append(argumentBytes(std::move(arg).toPrimitive()));
    std::vector<Variant> value;
    value.emplace_back(Primitive::Binary(binary_t(std::move(bytes))));
    return superMethod(sym(u"<init>"), spec()).invoke(std::move(value), false);
}

Variant ByteArrayObject::fncToStringV(std::vector<Variant>&&) const {
    const binary_t value = toPrimitive().getBinary();
    const QByteArray& bytes = *value;
    return Variant(Primitive::NativeString(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

Variant ByteArrayObject::fncToUString(std::vector<Variant>&&) const {
    const binary_t value = toPrimitive().getBinary();
    const QByteArray& bytes = *value;
    std::u16string text;
    for (int i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                    static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return Variant(Primitive::String(text.data(), text.size()));
}

} // namespace jex::objects::compatible
