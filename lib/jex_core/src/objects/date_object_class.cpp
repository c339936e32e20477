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
MethodSpec declareMethod(const char16_t (&name)[N], MethodModifier modifiers, const char16_t (&text)[S],
                  ApiVersion since = 1) {
    return MethodSpec(ApiInfo(since), sym(name), modifiers, signature(text), MethodSpec::ParamCandidates());
}

template <std::size_t N>
MethodSpec declareMethod(const char16_t (&name)[N], MethodModifier modifiers, std::vector<MethodSignature> overloads) {
    return MethodSpec(ApiInfo(1), sym(name), modifiers, std::move(overloads), MethodSpec::ParamCandidates());
}

template <typename Handler>
Method::Invoker handledBy(Handler handler) {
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
            declareMethod(u"parse", MM::Constant, u"int  (str value)"),
            declareMethod(u"utc", MM::Constant, u"int  (int year, int month, int day[, int hour[, int min[, int sec[, int msec]]]])"),
            declareMethod(u"setLocalCalendar", MM::Constant, u"void (str sym, str sym2, dt from)"),
            declareMethod(u"getEndOfMonth", MM::Constant,
                   {signature(u"dt   (dt date)"), signature(u"dt   (int year, int month)")}),
            declareMethod(u"isLeapYear", MM::Constant, u"bool (int year)"),
            declareMethod(u"getDaysInMonth", MM::Constant,
                   {signature(u"int  (dt date)"), signature(u"int  (int year, int month)")}),
            declareMethod(u"isValid", MM::Constant, u"bool (int year, int month[, int day])"),
            declareMethod(u"datedif", MM::Constant, u"int  (dt st, dt ed, str mode)"),
            declareMethod(u"fromLocalCalendar", MM::Constant,
                   u"dt   (str era, int year[, int month[, int day[, int hour[, int min[, int sec[, int msec]]]]]])"),
        },
        {PropertySpec(ApiInfo(1), sym(u"value"), PropertyModifier::Readable | PropertyModifier::Writable,
                      TypeInfo::fromStringLiteral(u"dt", 2), Validator(), std::vector<CandidateInfo>())},
        {
            declareMethod(u"<init>", MM::None,
                   {signature(u"void ()"), signature(u"void (dt date)"), signature(u"void (str dateStr)"),
                    signature(u"void (int serial)"),
                    signature(u"void (int year, int month, int day[, int hour[, int min[, int sec[, int msec]]]])")}),
            declareMethod(u"toDateString", MM::Constant, u"str ()"),
            declareMethod(u"toTimeString", MM::Constant, u"str ()"),
            declareMethod(u"toLocaleString", MM::Constant, u"str ()"),
            declareMethod(u"toLocaleDateString", MM::Constant, u"str ()"),
            declareMethod(u"toLocaleTimeString", MM::Constant, u"str ()"),
            declareMethod(u"getTime", MM::Constant, u"int ()"),
            declareMethod(u"getFullYear", MM::Constant, u"int ()"),
            declareMethod(u"getUtcFullYear", MM::Constant, u"int ()"),
            declareMethod(u"getMonth", MM::Constant, u"int ()"),
            declareMethod(u"getUtcMonth", MM::Constant, u"int ()"),
            declareMethod(u"getDate", MM::Constant, u"int ()"),
            declareMethod(u"getUtcDate", MM::Constant, u"int ()"),
            declareMethod(u"getDay", MM::Constant, u"int ()"),
            declareMethod(u"getUtcDay", MM::Constant, u"int ()"),
            declareMethod(u"getHours", MM::Constant, u"int ()"),
            declareMethod(u"getUtcHours", MM::Constant, u"int ()"),
            declareMethod(u"getMinutes", MM::Constant, u"int ()"),
            declareMethod(u"getUtcMinutes", MM::Constant, u"int ()"),
            declareMethod(u"getSeconds", MM::Constant, u"int ()"),
            declareMethod(u"getUtcSeconds", MM::Constant, u"int ()"),
            declareMethod(u"getMilliSeconds", MM::Constant, u"int ()"),
            declareMethod(u"getUtcMilliSeconds", MM::Constant, u"int ()"),
            declareMethod(u"getTimezoneOffset", MM::Constant, u"int ()"),
            declareMethod(u"setTime", MM::None, u"dt  (int value)"),
            declareMethod(u"setMilliSeconds", MM::None, u"dt  (int value)"),
            declareMethod(u"setUtcMilliSeconds", MM::None, u"dt  (int value)"),
            declareMethod(u"setSeconds", MM::None, u"dt  (int value[, int ms])"),
            declareMethod(u"setUtcSeconds", MM::None, u"dt  (int value[, int ms])"),
            declareMethod(u"setMinutes", MM::None, u"dt  (int value[, int sec[, int ms]])"),
            declareMethod(u"setUtcMinutes", MM::None, u"dt  (int value[, int sec[, int ms]])"),
            declareMethod(u"setHours", MM::None, u"dt  (int value[, int min[, int sec[, int ms]]])"),
            declareMethod(u"setUtcHours", MM::None, u"dt  (int value[, int min[, int sec[, int ms]]])"),
            declareMethod(u"setDate", MM::None, u"dt  (int value)"),
            declareMethod(u"setUtcDate", MM::None, u"dt  (int value)"),
            declareMethod(u"setMonth", MM::None, u"dt  (int value[, int day])"),
            declareMethod(u"setUtcMonth", MM::None, u"dt  (int value[, int day])"),
            declareMethod(u"setFullYear", MM::None, u"dt  (int value[, int mon[,int day]])"),
            declareMethod(u"setUtcFullYear", MM::None, u"dt  (int value[, int mon[,int day]])"),
            declareMethod(u"toUtcString", MM::Constant, u"str ()"),
            declareMethod(u"toInternetString", MM::Constant, u"str ()"),
            declareMethod(u"toString", MM::Constant, u"str ([str format])"),
            declareMethod(u"getDayOfYear", MM::Constant, u"int ()"),
            declareMethod(u"addYears", MM::None, u"dt  (int yars)"),
            declareMethod(u"addMonths", MM::None, u"dt  (int months)"),
            declareMethod(u"addDays", MM::None, u"dt  (int days)"),
            declareMethod(u"addHours", MM::None, u"dt  (int hours)"),
            declareMethod(u"addMinutes", MM::None, u"dt  (int minutes)"),
            declareMethod(u"addSeconds", MM::None, u"dt  (int seconds)"),
            declareMethod(u"addMilliSeconds", MM::None, u"dt  (int milliseconds)"),
            declareMethod(u"getLocalCalendarYear", MM::Constant, u"Record ()"),
            declareMethod(u"isEmpty", MM::Constant, u"bool ()", 5),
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
    bind(sym(u"<init>"), handledBy(&DateObject::constructor));
    bind(sym(u"toDateString"), handledBy(&DateObject::fncToDateString));
    bind(sym(u"toTimeString"), handledBy(&DateObject::fncToTimeString));
    bind(sym(u"toLocaleString"), handledBy(&DateObject::fncToLocaleString));
    bind(sym(u"toLocaleDateString"), handledBy(&DateObject::fncToLocaleDateString));
    bind(sym(u"toLocaleTimeString"), handledBy(&DateObject::fncToLocaleTimeString));
    bind(sym(u"getTime"), handledBy(&DateObject::fncGetTime));
    bind(sym(u"getFullYear"), handledBy(&DateObject::fncGetFullYear));
    bind(sym(u"getUtcFullYear"), handledBy(&DateObject::fncGetUtcFullYear));
    bind(sym(u"getMonth"), handledBy(&DateObject::fncGetMonth));
    bind(sym(u"getUtcMonth"), handledBy(&DateObject::fncGetUtcMonth));
    bind(sym(u"getDate"), handledBy(&DateObject::fncGetDate));
    bind(sym(u"getUtcDate"), handledBy(&DateObject::fncGetUtcDate));
    bind(sym(u"getDay"), handledBy(&DateObject::fncGetDay));
    bind(sym(u"getUtcDay"), handledBy(&DateObject::fncGetUtcDay));
    bind(sym(u"getHours"), handledBy(&DateObject::fncGetHours));
    bind(sym(u"getUtcHours"), handledBy(&DateObject::fncGetUtcHours));
    bind(sym(u"getMinutes"), handledBy(&DateObject::fncGetMinutes));
    bind(sym(u"getUtcMinutes"), handledBy(&DateObject::fncGetUtcMinutes));
    bind(sym(u"getSeconds"), handledBy(&DateObject::fncGetSeconds));
    bind(sym(u"getUtcSeconds"), handledBy(&DateObject::fncGetUtcSeconds));
    bind(sym(u"getMilliSeconds"), handledBy(&DateObject::fncGetMilliSeconds));
    bind(sym(u"getUtcMilliSeconds"), handledBy(&DateObject::fncGetUtcMilliSeconds));
    bind(sym(u"getTimezoneOffset"), handledBy(&DateObject::fncGetTimezoneOffset));
    bind(sym(u"setTime"), handledBy(&DateObject::fncSetTime));
    bind(sym(u"setMilliSeconds"), handledBy(&DateObject::fncSetMilliSeconds));
    bind(sym(u"setUtcMilliSeconds"), handledBy(&DateObject::fncSetUtcMilliSeconds));
    bind(sym(u"setSeconds"), handledBy(&DateObject::fncSetSeconds));
    bind(sym(u"setUtcSeconds"), handledBy(&DateObject::fncSetUtcSeconds));
    bind(sym(u"setMinutes"), handledBy(&DateObject::fncSetMinutes));
    bind(sym(u"setUtcMinutes"), handledBy(&DateObject::fncSetUtcMinutes));
    bind(sym(u"setHours"), handledBy(&DateObject::fncSetHours));
    bind(sym(u"setUtcHours"), handledBy(&DateObject::fncSetUtcHours));
    bind(sym(u"setDate"), handledBy(&DateObject::fncSetDate));
    bind(sym(u"setUtcDate"), handledBy(&DateObject::fncSetUtcDate));
    bind(sym(u"setMonth"), handledBy(&DateObject::fncSetMonth));
    bind(sym(u"setUtcMonth"), handledBy(&DateObject::fncSetUtcMonth));
    bind(sym(u"setFullYear"), handledBy(&DateObject::fncSetFullYear));
    bind(sym(u"setUtcFullYear"), handledBy(&DateObject::fncSetUtcFullYear));
    bind(sym(u"toUtcString"), handledBy(&DateObject::fncToUtcString));
    bind(sym(u"toInternetString"), handledBy(&DateObject::fncToInternetString));
    bind(sym(u"toString"), handledBy(&DateObject::fncToString));
    bind(sym(u"getDayOfYear"), handledBy(&DateObject::fncGetDayOfYear));
    bind(sym(u"addYears"), handledBy(&DateObject::fncAddYears));
    bind(sym(u"addMonths"), handledBy(&DateObject::fncAddMonths));
    bind(sym(u"addDays"), handledBy(&DateObject::fncAddDays));
    bind(sym(u"addHours"), handledBy(&DateObject::fncAddHours));
    bind(sym(u"addMinutes"), handledBy(&DateObject::fncAddMinutes));
    bind(sym(u"addSeconds"), handledBy(&DateObject::fncAddSeconds));
    bind(sym(u"addMilliSeconds"), handledBy(&DateObject::fncAddMilliSeconds));
    bind(sym(u"getLocalCalendarYear"), handledBy(&DateObject::fncGetLocalCalendarYear));
    bind(sym(u"isEmpty"), handledBy(&DateObject::fncIsEmpty), 5);
    return cls;
}

} // namespace jex::objects::core
