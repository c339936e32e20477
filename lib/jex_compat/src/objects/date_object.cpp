#include <jex_compat/objects/date_object.h>

#include "base/member_declarations.h"

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <cstdint>

namespace jex::objects::compatible {

using core::sym;

namespace {

// 1900-01-01T00:00:00Z, the earliest instant the previous generation wrote in UTC.
constexpr std::int64_t kEarliestUtc = -2208988800000LL;

const QString kDateTextFormat = QStringLiteral("yyyy/MM/dd hh:mm:ss");

Variant dateText(const QDateTime& date) {
    return Variant(Primitive::NativeString(string_t(date.toString(kDateTextFormat)).toStdString()));
}

// The setters that drop milliseconds: the script name, the base member and the place of the
// milliseconds argument.
struct DateSetter {
    const char16_t* name;
    const char16_t* base;
    std::size_t msIndex;
};

constexpr DateSetter kDateSetters[] = {
    {u"SetSeconds", u"setSeconds", 1},   {u"SetUtcSeconds", u"setUtcSeconds", 1},
    {u"SetMinutes", u"setMinutes", 2},   {u"SetUtcMinutes", u"setUtcMinutes", 2},
    {u"SetHours", u"setHours", 3},       {u"SetUtcHours", u"setUtcHours", 3},
};

MethodSpec dateMember(const char16_t* name, MethodModifier modifier, std::vector<SignatureText> overloads) {
    return declaredMethod(8, name, modifier, std::move(overloads));
}

} // namespace

DateObject::DateObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::DateObject(context, cls, name, date_t::now()) {}

DateObject::~DateObject() = default;

const ClassSpec& DateObject::spec() {
    using MM = MethodModifier;
    using core::signature;
    static const ClassSpec spec(
        ApiInfo::hidden(8), qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Date")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Date")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::NetObject"))},
        ClassFeature::Cloneable | ClassFeature::NoNeedInitIfArgsIsEmpty, {}, {},
        {
            dateMember(u"Parse", MM::Constant, {signature(u"int  (native_str value)")}),
            dateMember(u"Utc", MM::Constant,
                   {signature(u"int  (int year, int month, int day[, int hour[, int min[, int sec[, int msec]]]])")}),
        },
        {},
        {
            dateMember(u"<init>", MM::None,
                   {signature(u"void ()"), signature(u"void (native_str dateStr)"), signature(u"void (int serial)"),
                    signature(u"void (int year, int month, int day[, int hour[, int min[, int sec[, int msec]]]])")}),
            dateMember(u"ValueOf", MM::Constant, {signature(u"int ()")}),
            dateMember(u"SetMilliSeconds", MM::None, {signature(u"void (int value)")}),
            dateMember(u"SetUtcMilliSeconds", MM::None, {signature(u"void (int value)")}),
            dateMember(u"SetSeconds", MM::None, {signature(u"void (int value[, int ms])")}),
            dateMember(u"SetUtcSeconds", MM::None, {signature(u"void (int value[, int ms])")}),
            dateMember(u"SetMinutes", MM::None, {signature(u"void (int value[, int sec[, int ms]])")}),
            dateMember(u"SetUtcMinutes", MM::None, {signature(u"void (int value[, int sec[, int ms]])")}),
            dateMember(u"SetHours", MM::None, {signature(u"void (int value[, int min[, int sec[, int ms]]])")}),
            dateMember(u"SetUtcHours", MM::None, {signature(u"void (int value[, int min[, int sec[, int ms]]])")}),
            dateMember(u"ToUTCString", MM::Constant, {signature(u"native_str ()")}),
            dateMember(u"ToString", MM::Constant, {signature(u"native_str ()")}),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> DateObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<DateObject>::make(c, k, name));
        },
        {});
    cls->registerStaticMethod(sym(u"Parse"), 8, &DateObject::fncParseV);
    cls->registerStaticMethod(sym(u"Utc"), 8, &DateObject::fncUtcV);
    constexpr NodeType N = NodeType::Normal;
    const auto as = [](IJEXObject* o) { return static_cast<DateObject*>(o); };
    cls->registerMemberMethod(
        sym(u"<init>"), 8, [as](IJEXObject* o, std::vector<Variant>&& a) { return as(o)->constructorV(std::move(a)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"ValueOf"), 8, [as](IJEXObject* o, std::vector<Variant>&& a) { return as(o)->fncValueOf(std::move(a)); },
        N, -1);
    for (const char16_t* name : {u"SetMilliSeconds", u"SetUtcMilliSeconds"})
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 8, [](IJEXObject*, std::vector<Variant>&&) { return Variant(); }, N, -1);
    for (const DateSetter& setter : kDateSetters)
        cls->registerMemberMethod(
            symbol_t(string_t(setter.name)), 8,
            [as, setter](IJEXObject* o, std::vector<Variant>&& a) {
                return as(o)->setWithoutMilliseconds(setter.base, setter.msIndex, std::move(a));
            },
            N, -1);
    cls->registerMemberMethod(
        sym(u"ToUTCString"), 8,
        [as](IJEXObject* o, std::vector<Variant>&& a) { return as(o)->fncToUTCString(std::move(a)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"ToString"), 8,
        [as](IJEXObject* o, std::vector<Variant>&& a) { return as(o)->fncToStringV(std::move(a)); }, N, -1);
    return cls;
}

void DateObject::applyTwoDigitYear(date_t& date, const string_t& text) {
    if (text.size() > 2 && text.c_str()[2] == u'/' && date.valid() && date->date().year() < 1950)
        date.addYears(100);
}

void DateObject::clear() {
    std::vector<Variant> month;
    month.emplace_back(Primitive::Integer(99));
    method(sym(u"setMonth"), -1).invoke(std::move(month), false);
}

Variant DateObject::constructorV(std::vector<Variant>&& args) {
    const bool fromText = args.size() == 1 && args.front().isPrimitive() &&
                          (args.front().getPrimitive().isString() || args.front().getPrimitive().isNativeString());
    const string_t text = fromText ? args.front().toString() : string_t();
    superMethod(sym(u"<init>"), spec()).invoke(std::move(args), false);
    if (fromText) {
        date_t date = value();
        applyTwoDigitYear(date, text);
        if (date != value())
            property(sym(u"value"), -1).set(Variant(Primitive::Date(std::move(date))), false);
    }
    return Variant();
}

Variant DateObject::fncValueOf(std::vector<Variant>&&) { return method(sym(u"getTime"), -1).invoke({}, false); }

Variant DateObject::setWithoutMilliseconds(const char16_t* name, std::size_t msIndex, std::vector<Variant>&& args) {
    if (args.size() > msIndex)
        args[msIndex] = Variant(Primitive::Integer(0));
    superMethod(symbol_t(string_t(name)), spec()).invoke(std::move(args), false);
    return Variant();
}

Variant DateObject::fncToUTCString(std::vector<Variant>&&) const {
    const QDateTime& date = *value();
    if (!date.isValid() || date.toMSecsSinceEpoch() < kEarliestUtc)
        return Variant(Primitive::NativeString(std::string()));
    return dateText(date.toUTC());
}

Variant DateObject::fncToStringV(std::vector<Variant>&&) const { return dateText(*value()); }

Variant DateObject::fncParseV(ActorContext&, std::vector<Variant>&& args) {
    const string_t text = args.front().toString();
    date_t date = date_t::fromString(text);
    applyTwoDigitYear(date, text);
    return Variant(Primitive::Integer(date->toMSecsSinceEpoch()));
}

Variant DateObject::fncUtcV(ActorContext& context, std::vector<Variant>&& args) {
    const Variant utc =
        IJEXObject::staticMethod(context, core::DateObject::spec(), sym(u"utc"), -1).invoke(std::move(args), false);
    return utc.toInteger() < kEarliestUtc ? Variant(Primitive::Integer(kEarliestUtc)) : utc;
}

} // namespace jex::objects::compatible
