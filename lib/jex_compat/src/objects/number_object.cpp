#include <jex_compat/objects/number_object.h>

#include "base/member_declarations.h"

#include <jex_compat/objects/exception_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/strings.h>

#include <cmath>

namespace jex::objects::compatible {

using core::sym;

namespace {

constexpr int kMaxFixedDigits = 15;

MethodSpec numberTextMethod(const char16_t* name, SignatureText sig) {
    return declaredMethod(8, name, MethodModifier::Constant, {sig});
}

} // namespace

NumberObject::NumberObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::NumberObject(context, cls, name, 0.0) {}

NumberObject::~NumberObject() = default;

const ClassSpec& NumberObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(8), qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Number")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Number")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::NetObject"))},
        ClassFeature::Cloneable | ClassFeature::NoNeedInitIfArgsIsEmpty, {}, {}, {}, {},
        {
            numberTextMethod(u"ToFixed", core::signature(u"native_str ([int fractionDigits])")),
            numberTextMethod(u"ToLocaleString", core::signature(u"native_str ()")),
            numberTextMethod(u"ToExponential", core::signature(u"native_str ([int fractionDigits])")),
            numberTextMethod(u"ToPrecision", core::signature(u"native_str ([int fractionDigits])")),
            numberTextMethod(u"ToString", core::signature(u"native_str ([int base])")),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> NumberObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<NumberObject>::make(c, k, name));
        },
        {});
    cls->registerMemberMethod(
        sym(u"ToFixed"), 8,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<NumberObject*>(o)->fncToFixedV(std::move(args));
        },
        NodeType::Normal, -1);
    // Each of these is the base member of the lower-case name, written as a native string.
    static const std::pair<const char16_t*, const char16_t*> delegating[] = {
        {u"ToLocaleString", u"toString"},
        {u"ToExponential", u"toExponential"},
        {u"ToPrecision", u"toPrecision"},
        {u"ToString", u"toString"},
    };
    for (const auto& [own, base] : delegating) {
        const char16_t* name = base;
        cls->registerMemberMethod(
            symbol_t(string_t(own)), 8,
            [name](IJEXObject* o, std::vector<Variant>&& args) {
                return static_cast<NumberObject*>(o)->delegated(name, std::move(args));
            },
            NodeType::Normal, -1);
    }
    return cls;
}

Variant NumberObject::delegated(const char16_t* name, std::vector<Variant>&& args) const {
    Variant text = superMethod(symbol_t(string_t(name)), spec()).invoke(std::move(args), false);
    return Variant(Primitive::NativeString(std::move(text).toNativeString()));
}

Variant NumberObject::fncToFixedV(std::vector<Variant>&& args) const {
    const double digits = args.empty() ? 0.0 : args.front().toNumber();
    if (!(digits >= 0.0 && digits <= kMaxFixedDigits))
        ExceptionObject::throwRangeException(context(), name(), sym(u"toFixed"));
    return Variant(Primitive::NativeString(fixedText(toPrimitive().toNumber(), static_cast<int>(digits))));
}

std::string NumberObject::fixedText(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    const double rounded = std::floor(scale * value + 0.5) / scale;
    std::string text = strings::from(rounded).toStdString();
    // A value without a finite text ("nan", "inf") keeps it as it is.
    if (digits == 0 || !std::isfinite(rounded))
        return text;
    std::size_t point = text.find('.');
    if (point == std::string::npos) {
        // A whole rounded value still shows its fraction places, as every other value does.
        point = text.size();
        text += '.';
    }
    const std::size_t fraction = text.size() - point - 1;
    if (fraction < static_cast<std::size_t>(digits))
        text.append(static_cast<std::size_t>(digits) - fraction, '0');
    return text;
}

} // namespace jex::objects::compatible
