// The declaration of "JEX::Common::Core::Date" and its runtime class.

#include <jex_core/objects/date_object.h>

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

using MM = MethodModifier;

// The signature texts are kept exactly as written, blanks included; the runtime parses them.
template <std::size_t N, std::size_t S>
MethodSpec declareDateMethod(const char16_t (&name)[N], MethodModifier modifiers, const char16_t (&text)[S],
                  ApiVersion since = 1) {
    return MethodSpec(ApiInfo(since), sym(name), modifiers, signature(text), MethodSpec::ParamCandidates());
}

template <std::size_t N>
MethodSpec declareDateMethod(const char16_t (&name)[N], MethodModifier modifiers, std::vector<SignatureText> overloads) {
    return MethodSpec(ApiInfo(1), sym(name), modifiers, std::move(overloads), MethodSpec::ParamCandidates());
}

template <typename Handler>
Method::Invoker dateHandler(Handler handler) {
    return [handler](IJEXObject* object, std::vector<Variant>&& args) {
        return (static_cast<DateObject*>(object)->*handler)(std::move(args));
    };
}

} // namespace

const ClassSpec& DateObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Date")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Primitive")), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::NotifyDefaultOnInvoke |
            ClassFeature::NoNeedInitIfArgsIsEmpty,
        {}, {},
        {
            declareDateMethod(u"parse", MM::Constant, u"int  (str value)"),
            declareDateMethod(u"utc", MM::Constant, u"int  (int year, int month, int day[, int hour[, int min[, int sec[, int msec]]]])"),
            declareDateMethod(u"setLocalCalendar", MM::Constant, u"void (str sym, str sym2, dt from)"),
            declareDateMethod(u"getEndOfMonth", MM::Constant,
                   {signature(u"dt   (dt date)"), signature(u"dt   (int year, int month)")}),
            declareDateMethod(u"isLeapYear", MM::Constant, u"bool (int year)"),
            declareDateMethod(u"getDaysInMonth", MM::Constant,
                   {signature(u"int  (dt date)"), signature(u"int  (int year, int month)")}),
            declareDateMethod(u"isValid", MM::Constant, u"bool (int year, int month[, int day])"),
            declareDateMethod(u"datedif", MM::Constant, u"int  (dt st, dt ed, str mode)"),
            declareDateMethod(u"fromLocalCalendar", MM::Constant,
                   u"dt   (str era, int year[, int month[, int day[, int hour[, int min[, int sec[, int msec]]]]]])"),
        },
        {PropertySpec(ApiInfo(1), sym(u"value"), PropertyModifier::Readable | PropertyModifier::Writable,
                      TypeInfo::fromStringLiteral(u"dt", 2), Validator(), std::vector<CandidateInfo>())},
        {
            declareDateMethod(u"<init>", MM::None,
                   {signature(u"void ()"), signature(u"void (dt date)"), signature(u"void (str dateStr)"),
                    signature(u"void (int serial)"),
                    signature(u"void (int year, int month, int day[, int hour[, int min[, int sec[, int msec]]]])")}),
            declareDateMethod(u"toDateString", MM::Constant, u"str ()"),
            declareDateMethod(u"toTimeString", MM::Constant, u"str ()"),
            declareDateMethod(u"toLocaleString", MM::Constant, u"str ()"),
            declareDateMethod(u"toLocaleDateString", MM::Constant, u"str ()"),
            declareDateMethod(u"toLocaleTimeString", MM::Constant, u"str ()"),
            declareDateMethod(u"getTime", MM::Constant, u"int ()"),
            declareDateMethod(u"getFullYear", MM::Constant, u"int ()"),
            declareDateMethod(u"getUtcFullYear", MM::Constant, u"int ()"),
            declareDateMethod(u"getMonth", MM::Constant, u"int ()"),
            declareDateMethod(u"getUtcMonth", MM::Constant, u"int ()"),
            declareDateMethod(u"getDate", MM::Constant, u"int ()"),
            declareDateMethod(u"getUtcDate", MM::Constant, u"int ()"),
            declareDateMethod(u"getDay", MM::Constant, u"int ()"),
            declareDateMethod(u"getUtcDay", MM::Constant, u"int ()"),
            declareDateMethod(u"getHours", MM::Constant, u"int ()"),
            declareDateMethod(u"getUtcHours", MM::Constant, u"int ()"),
            declareDateMethod(u"getMinutes", MM::Constant, u"int ()"),
            declareDateMethod(u"getUtcMinutes", MM::Constant, u"int ()"),
            declareDateMethod(u"getSeconds", MM::Constant, u"int ()"),
            declareDateMethod(u"getUtcSeconds", MM::Constant, u"int ()"),
            declareDateMethod(u"getMilliSeconds", MM::Constant, u"int ()"),
            declareDateMethod(u"getUtcMilliSeconds", MM::Constant, u"int ()"),
            declareDateMethod(u"getTimezoneOffset", MM::Constant, u"int ()"),
            declareDateMethod(u"setTime", MM::None, u"dt  (int value)"),
            declareDateMethod(u"setMilliSeconds", MM::None, u"dt  (int value)"),
            declareDateMethod(u"setUtcMilliSeconds", MM::None, u"dt  (int value)"),
            declareDateMethod(u"setSeconds", MM::None, u"dt  (int value[, int ms])"),
            declareDateMethod(u"setUtcSeconds", MM::None, u"dt  (int value[, int ms])"),
            declareDateMethod(u"setMinutes", MM::None, u"dt  (int value[, int sec[, int ms]])"),
            declareDateMethod(u"setUtcMinutes", MM::None, u"dt  (int value[, int sec[, int ms]])"),
            declareDateMethod(u"setHours", MM::None, u"dt  (int value[, int min[, int sec[, int ms]]])"),
            declareDateMethod(u"setUtcHours", MM::None, u"dt  (int value[, int min[, int sec[, int ms]]])"),
            declareDateMethod(u"setDate", MM::None, u"dt  (int value)"),
            declareDateMethod(u"setUtcDate", MM::None, u"dt  (int value)"),
            declareDateMethod(u"setMonth", MM::None, u"dt  (int value[, int day])"),
            declareDateMethod(u"setUtcMonth", MM::None, u"dt  (int value[, int day])"),
            declareDateMethod(u"setFullYear", MM::None, u"dt  (int value[, int mon[,int day]])"),
            declareDateMethod(u"setUtcFullYear", MM::None, u"dt  (int value[, int mon[,int day]])"),
            declareDateMethod(u"toUtcString", MM::Constant, u"str ()"),
            declareDateMethod(u"toInternetString", MM::Constant, u"str ()"),
            declareDateMethod(u"toString", MM::Constant, u"str ([str format])"),
            declareDateMethod(u"getDayOfYear", MM::Constant, u"int ()"),
            declareDateMethod(u"addYears", MM::None, u"dt  (int yars)"),
            declareDateMethod(u"addMonths", MM::None, u"dt  (int months)"),
            declareDateMethod(u"addDays", MM::None, u"dt  (int days)"),
            declareDateMethod(u"addHours", MM::None, u"dt  (int hours)"),
            declareDateMethod(u"addMinutes", MM::None, u"dt  (int minutes)"),
            declareDateMethod(u"addSeconds", MM::None, u"dt  (int seconds)"),
            declareDateMethod(u"addMilliSeconds", MM::None, u"dt  (int milliseconds)"),
            declareDateMethod(u"getLocalCalendarYear", MM::Constant, u"Record ()"),
            declareDateMethod(u"isEmpty", MM::Constant, u"bool ()", 5),
        },
        {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> DateObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<DateObject>::make(c, k, name, date_t::now()));
        },
        {});

    cls->registerStaticMethod(sym(u"parse"), 1, &DateObject::fncParse);
    cls->registerStaticMethod(sym(u"utc"), 1, &DateObject::fncUtc);
    cls->registerStaticMethod(sym(u"setLocalCalendar"), 1, &DateObject::fncSetLocalCalendar);
    cls->registerStaticMethod(sym(u"getEndOfMonth"), 1, &DateObject::fncGetEndOfMonth);
    cls->registerStaticMethod(sym(u"isLeapYear"), 1, &DateObject::fncIsLeapYear);
    cls->registerStaticMethod(sym(u"getDaysInMonth"), 1, &DateObject::fncGetDaysInMonth);
    cls->registerStaticMethod(sym(u"isValid"), 1, &DateObject::fncIsValid);
    cls->registerStaticMethod(sym(u"datedif"), 1, &DateObject::fncDatedif);
    cls->registerStaticMethod(sym(u"fromLocalCalendar"), 1, &DateObject::fncFromLocalCalendar);

    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"value"), 1, [](IJEXObject* o) { return static_cast<const DateObject*>(o)->getValue(); },
        [](IJEXObject* o, Variant&& value) { static_cast<DateObject*>(o)->setValue(std::move(value)); },
        TypeInfo::Date(false), N);

    const auto bind = [&cls](const symbol_t& name, Method::Invoker invoker, ApiVersion since = 1) {
        cls->registerMemberMethod(name, since, std::move(invoker), N);
    };
    bind(sym(u"<init>"), dateHandler(&DateObject::constructor));
    bind(sym(u"toDateString"), dateHandler(&DateObject::fncToDateString));
    bind(sym(u"toTimeString"), dateHandler(&DateObject::fncToTimeString));
    bind(sym(u"toLocaleString"), dateHandler(&DateObject::fncToLocaleString));
    bind(sym(u"toLocaleDateString"), dateHandler(&DateObject::fncToLocaleDateString));
    bind(sym(u"toLocaleTimeString"), dateHandler(&DateObject::fncToLocaleTimeString));
    bind(sym(u"getTime"), dateHandler(&DateObject::fncGetTime));
    bind(sym(u"getFullYear"), dateHandler(&DateObject::fncGetFullYear));
    bind(sym(u"getUtcFullYear"), dateHandler(&DateObject::fncGetUtcFullYear));
    bind(sym(u"getMonth"), dateHandler(&DateObject::fncGetMonth));
    bind(sym(u"getUtcMonth"), dateHandler(&DateObject::fncGetUtcMonth));
    bind(sym(u"getDate"), dateHandler(&DateObject::fncGetDate));
    bind(sym(u"getUtcDate"), dateHandler(&DateObject::fncGetUtcDate));
    bind(sym(u"getDay"), dateHandler(&DateObject::fncGetDay));
    bind(sym(u"getUtcDay"), dateHandler(&DateObject::fncGetUtcDay));
    bind(sym(u"getHours"), dateHandler(&DateObject::fncGetHours));
    bind(sym(u"getUtcHours"), dateHandler(&DateObject::fncGetUtcHours));
    bind(sym(u"getMinutes"), dateHandler(&DateObject::fncGetMinutes));
    bind(sym(u"getUtcMinutes"), dateHandler(&DateObject::fncGetUtcMinutes));
    bind(sym(u"getSeconds"), dateHandler(&DateObject::fncGetSeconds));
    bind(sym(u"getUtcSeconds"), dateHandler(&DateObject::fncGetUtcSeconds));
    bind(sym(u"getMilliSeconds"), dateHandler(&DateObject::fncGetMilliSeconds));
    bind(sym(u"getUtcMilliSeconds"), dateHandler(&DateObject::fncGetUtcMilliSeconds));
    bind(sym(u"getTimezoneOffset"), dateHandler(&DateObject::fncGetTimezoneOffset));
    bind(sym(u"setTime"), dateHandler(&DateObject::fncSetTime));
    bind(sym(u"setMilliSeconds"), dateHandler(&DateObject::fncSetMilliSeconds));
    bind(sym(u"setUtcMilliSeconds"), dateHandler(&DateObject::fncSetUtcMilliSeconds));
    bind(sym(u"setSeconds"), dateHandler(&DateObject::fncSetSeconds));
    bind(sym(u"setUtcSeconds"), dateHandler(&DateObject::fncSetUtcSeconds));
    bind(sym(u"setMinutes"), dateHandler(&DateObject::fncSetMinutes));
    bind(sym(u"setUtcMinutes"), dateHandler(&DateObject::fncSetUtcMinutes));
    bind(sym(u"setHours"), dateHandler(&DateObject::fncSetHours));
    bind(sym(u"setUtcHours"), dateHandler(&DateObject::fncSetUtcHours));
    bind(sym(u"setDate"), dateHandler(&DateObject::fncSetDate));
    bind(sym(u"setUtcDate"), dateHandler(&DateObject::fncSetUtcDate));
    bind(sym(u"setMonth"), dateHandler(&DateObject::fncSetMonth));
    bind(sym(u"setUtcMonth"), dateHandler(&DateObject::fncSetUtcMonth));
    bind(sym(u"setFullYear"), dateHandler(&DateObject::fncSetFullYear));
    bind(sym(u"setUtcFullYear"), dateHandler(&DateObject::fncSetUtcFullYear));
    bind(sym(u"toUtcString"), dateHandler(&DateObject::fncToUtcString));
    bind(sym(u"toInternetString"), dateHandler(&DateObject::fncToInternetString));
    bind(sym(u"toString"), dateHandler(&DateObject::fncToString));
    bind(sym(u"getDayOfYear"), dateHandler(&DateObject::fncGetDayOfYear));
    bind(sym(u"addYears"), dateHandler(&DateObject::fncAddYears));
    bind(sym(u"addMonths"), dateHandler(&DateObject::fncAddMonths));
    bind(sym(u"addDays"), dateHandler(&DateObject::fncAddDays));
    bind(sym(u"addHours"), dateHandler(&DateObject::fncAddHours));
    bind(sym(u"addMinutes"), dateHandler(&DateObject::fncAddMinutes));
    bind(sym(u"addSeconds"), dateHandler(&DateObject::fncAddSeconds));
    bind(sym(u"addMilliSeconds"), dateHandler(&DateObject::fncAddMilliSeconds));
    bind(sym(u"getLocalCalendarYear"), dateHandler(&DateObject::fncGetLocalCalendarYear));
    bind(sym(u"isEmpty"), dateHandler(&DateObject::fncIsEmpty), 5);
    return cls;
}

} // namespace jex::objects::core
