// The Date object's behaviour: construction, fields in local time and in UTC, setters without
// carry, arithmetic, text forms, equivalence, cloning and marshalling.

#include <jex_core/objects/date_object.h>

#include "objects/script_values.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/local_calendar.h>
#include <jexrt/runtime/locale_manager.h>

#include <jex/types/assert.h>

#include <QDate>
#include <QLocale>
#include <QTime>

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace jex::objects::core {

namespace {

// Qt's fields are ints; a wider value would wrap into some other, valid field.
bool fitsInt(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Script months count from 0.
QDate makeDate(std::int64_t year, std::int64_t month0, std::int64_t day) {
    if (!fitsInt(year) || !fitsInt(month0) || month0 == std::numeric_limits<int>::max() || !fitsInt(day))
        return QDate();
    return QDate(static_cast<int>(year), static_cast<int>(month0) + 1, static_cast<int>(day));
}

QTime makeTime(std::int64_t hour, std::int64_t minute, std::int64_t second, std::int64_t msec) {
    if (!fitsInt(hour) || !fitsInt(minute) || !fitsInt(second) || !fitsInt(msec))
        return QTime();
    return QTime(static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second), static_cast<int>(msec));
}

// The integer argument at the index, or the fallback when it was not given.
std::int64_t intArg(const std::vector<Variant>& args, std::size_t index, std::int64_t fallback) {
    return index < args.size() ? args[index].toInteger() : fallback;
}

// Qt counts Sunday as 7; scripts count it as 0.
int scriptDayOfWeek(const QDate& date) { return date.dayOfWeek() % 7; }

// The time with the arguments from the field index on (0 hour, 1 minute, 2 second,
// 3 millisecond) in place of the held ones.
QTime replacedTime(const QTime& held, const std::vector<Variant>& args, std::size_t first) {
    std::array<std::int64_t, 4> fields{held.hour(), held.minute(), held.second(), held.msec()};
    for (std::size_t i = 0; i < args.size() && first + i < fields.size(); ++i)
        fields[first + i] = args[i].toInteger();
    return makeTime(fields[0], fields[1], fields[2], fields[3]);
}

// The date with the arguments from the field index on (0 year, 1 month from 0, 2 day) in
// place of the held ones.
QDate replacedDate(const QDate& held, const std::vector<Variant>& args, std::size_t first) {
    std::array<std::int64_t, 3> fields{held.year(), std::int64_t{held.month()} - 1, held.day()};
    for (std::size_t i = 0; i < args.size() && first + i < fields.size(); ++i)
        fields[first + i] = args[i].toInteger();
    return makeDate(fields[0], fields[1], fields[2]);
}

// A date argument of a static helper: a date value or a Date object.
date_t dateArgument(const Variant& value) {
    if (value.isDate())
        return value.getDate();
    if (const auto* date = dynamic_cast<const DateObject*>(value.object()))
        return date->value();
    throw exceptions::SYS::MethodAccess_InvalidArgs();
}

bool isJapanese(const QLocale& locale) { return locale.name() == QLatin1String("ja_JP"); }

} // namespace

DateObject::DateObject(ActorContext& context, const Class& cls, const symbol_t& name, date_t&& date)
    : PrimitiveObject(context, cls, name), mValue(std::move(date)) {}

DateObject::~DateObject() = default;

Primitive DateObject::toPrimitive() const { return Primitive::Date(mValue); }

void DateObject::clear() {
    mValue = date_t::now();
    markAsDirty();
}

bool DateObject::equalsEquivalent(const IJEXComparableObject& other) const {
    const auto* date = dynamic_cast<const DateObject*>(&other);
    // A subclass of Date is a different kind of value, even with the same instant.
    return date && &date->cls() == &cls() && date->mValue == mValue;
}

void DateObject::onCloning(IJEXObject& target) const {
    PrimitiveObject::onCloning(target);
    auto* clone = dynamic_cast<DateObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a Date is a Date");
    clone->mValue = mValue;
}

Parcel DateObject::onMarshalling() {
    Parcel parcel = PrimitiveObject::onMarshalling();
    parcel.writeCheckPoint();
    parcel.writeAny(mValue);
    return parcel;
}

void DateObject::onUnmarshalling(Parcel& parcel) {
    PrimitiveObject::onUnmarshalling(parcel);
    parcel.readCheckPoint();
    mValue = parcel.read<date_t>();
}

void DateObject::markAsDirty() { notifyChange(symbol_t::fromStringLiteral(u"value", 5)); }

Variant DateObject::store(QDateTime&& value) {
    mValue = value.isValid() ? date_t(std::move(value)) : date_t();
    markAsDirty();
    return Variant(Primitive::Date(mValue));
}

Variant DateObject::constructor(std::vector<Variant>&& args) {
    if (args.empty())
        return Variant();
    if (args.size() == 2) {
        mValue = date_t::now();
        return Variant();
    }
    if (args.size() == 1) {
        const Primitive value = args.front().toPrimitive();
        if (value.isDate())
            mValue = value.getDate();
        else if (value.isString() || value.isNativeString())
            mValue = date_t::fromString(value.toString());
        else
            mValue = date_t::fromMsecsSinceEpoch(value.toInteger());
    } else {
        mValue = QDateTime(makeDate(args[0].toInteger(), args[1].toInteger(), args[2].toInteger()),
                           makeTime(intArg(args, 3, 0), intArg(args, 4, 0), intArg(args, 5, 0), intArg(args, 6, 0)));
    }
    if (!mValue.valid())
        mValue = date_t();
    return Variant();
}

Variant DateObject::getValue() const { return Variant(Primitive::Date(mValue)); }

void DateObject::setValue(Variant&& value) { mValue = std::move(value).toDate(); }

// --- getters ---

Variant DateObject::fncGetTime(std::vector<Variant>&&) const { return integer(mValue->toMSecsSinceEpoch()); }
Variant DateObject::fncGetFullYear(std::vector<Variant>&&) const { return integer(mValue->date().year()); }
Variant DateObject::fncGetUtcFullYear(std::vector<Variant>&&) const { return integer(mValue.toUTC()->date().year()); }
Variant DateObject::fncGetMonth(std::vector<Variant>&&) const { return integer(mValue->date().month() - 1); }
Variant DateObject::fncGetUtcMonth(std::vector<Variant>&&) const {
    return integer(mValue.toUTC()->date().month() - 1);
}
Variant DateObject::fncGetDate(std::vector<Variant>&&) const { return integer(mValue->date().day()); }
Variant DateObject::fncGetUtcDate(std::vector<Variant>&&) const { return integer(mValue.toUTC()->date().day()); }
Variant DateObject::fncGetDay(std::vector<Variant>&&) const { return integer(scriptDayOfWeek(mValue->date())); }
Variant DateObject::fncGetUtcDay(std::vector<Variant>&&) const {
    return integer(scriptDayOfWeek(mValue.toUTC()->date()));
}
Variant DateObject::fncGetHours(std::vector<Variant>&&) const { return integer(mValue->time().hour()); }
Variant DateObject::fncGetUtcHours(std::vector<Variant>&&) const { return integer(mValue.toUTC()->time().hour()); }
Variant DateObject::fncGetMinutes(std::vector<Variant>&&) const { return integer(mValue->time().minute()); }
Variant DateObject::fncGetUtcMinutes(std::vector<Variant>&&) const {
    return integer(mValue.toUTC()->time().minute());
}
Variant DateObject::fncGetSeconds(std::vector<Variant>&&) const { return integer(mValue->time().second()); }
Variant DateObject::fncGetUtcSeconds(std::vector<Variant>&&) const {
    return integer(mValue.toUTC()->time().second());
}
Variant DateObject::fncGetMilliSeconds(std::vector<Variant>&&) const { return integer(mValue->time().msec()); }
Variant DateObject::fncGetUtcMilliSeconds(std::vector<Variant>&&) const {
    return integer(mValue.toUTC()->time().msec());
}
Variant DateObject::fncGetDayOfYear(std::vector<Variant>&&) const { return integer(mValue->date().dayOfYear()); }

Variant DateObject::fncGetTimezoneOffset(std::vector<Variant>&&) const {
    // Minutes west of UTC, as scripts have always counted them.
    return integer(-(mValue->offsetFromUtc() / 60));
}

// --- setters: the arguments replace fields, nothing carries over into the next field ---

Variant DateObject::fncSetTime(std::vector<Variant>&& args) {
    return store(std::move(*date_t::fromMsecsSinceEpoch(args.front().toInteger())));
}

Variant DateObject::setTimeFields(const std::vector<Variant>& args, std::size_t first) {
    QDateTime value = *mValue;
    value.setTime(replacedTime(value.time(), args, first));
    return store(std::move(value));
}

Variant DateObject::setDateFields(const std::vector<Variant>& args, std::size_t first) {
    QDateTime value = *mValue;
    value.setDate(replacedDate(value.date(), args, first));
    return store(std::move(value));
}

// The fields not given are the UTC form's too: a zone half an hour off, or a UTC day that is
// not the local one, would otherwise shift the result.
Variant DateObject::setUtcTimeFields(const std::vector<Variant>& args, std::size_t first) {
    QDateTime value = mValue->toUTC();
    value.setTime(replacedTime(value.time(), args, first));
    return store(std::move(*date_t(value).toLocalTime()));
}

Variant DateObject::setUtcDateFields(const std::vector<Variant>& args, std::size_t first) {
    QDateTime value = mValue->toUTC();
    value.setDate(replacedDate(value.date(), args, first));
    return store(std::move(*date_t(value).toLocalTime()));
}

Variant DateObject::fncSetMilliSeconds(std::vector<Variant>&& args) { return setTimeFields(args, 3); }
Variant DateObject::fncSetUtcMilliSeconds(std::vector<Variant>&& args) { return setUtcTimeFields(args, 3); }
Variant DateObject::fncSetSeconds(std::vector<Variant>&& args) { return setTimeFields(args, 2); }
Variant DateObject::fncSetUtcSeconds(std::vector<Variant>&& args) { return setUtcTimeFields(args, 2); }
Variant DateObject::fncSetMinutes(std::vector<Variant>&& args) { return setTimeFields(args, 1); }
Variant DateObject::fncSetUtcMinutes(std::vector<Variant>&& args) { return setUtcTimeFields(args, 1); }
Variant DateObject::fncSetHours(std::vector<Variant>&& args) { return setTimeFields(args, 0); }
Variant DateObject::fncSetUtcHours(std::vector<Variant>&& args) { return setUtcTimeFields(args, 0); }
Variant DateObject::fncSetDate(std::vector<Variant>&& args) { return setDateFields(args, 2); }
Variant DateObject::fncSetUtcDate(std::vector<Variant>&& args) { return setUtcDateFields(args, 2); }
Variant DateObject::fncSetMonth(std::vector<Variant>&& args) { return setDateFields(args, 1); }
Variant DateObject::fncSetUtcMonth(std::vector<Variant>&& args) { return setUtcDateFields(args, 1); }
Variant DateObject::fncSetFullYear(std::vector<Variant>&& args) { return setDateFields(args, 0); }
Variant DateObject::fncSetUtcFullYear(std::vector<Variant>&& args) { return setUtcDateFields(args, 0); }

// --- arithmetic ---

Variant DateObject::fncAddYears(std::vector<Variant>&& args) {
    const std::int64_t years = args.front().toInteger();
    date_t value = mValue;
    // Beyond 32 bits of years lies beyond every representable instant.
    if (years < std::numeric_limits<std::int32_t>::min() || years > std::numeric_limits<std::int32_t>::max())
        value = date_t();
    else
        value.addYears(static_cast<std::int32_t>(years));
    return store(std::move(*value));
}

Variant DateObject::fncAddMonths(std::vector<Variant>&& args) {
    const std::int64_t months = args.front().toInteger();
    date_t value = mValue;
    if (months < std::numeric_limits<std::int32_t>::min() || months > std::numeric_limits<std::int32_t>::max())
        value = date_t();
    else
        value.addMonths(static_cast<std::int32_t>(months));
    return store(std::move(*value));
}

Variant DateObject::fncAddDays(std::vector<Variant>&& args) {
    date_t value = mValue;
    value.addDays(args.front().toInteger());
    return store(std::move(*value));
}

namespace {

// Seconds in `count` units of `unitSeconds`; the empty date when the product overflows.
date_t addedSeconds(date_t value, std::int64_t count, std::int64_t unitSeconds) {
    std::int64_t seconds;
    if (__builtin_mul_overflow(count, unitSeconds, &seconds))
        return date_t();
    value.addSec(seconds);
    return value;
}

} // namespace

Variant DateObject::fncAddHours(std::vector<Variant>&& args) {
    return store(std::move(*addedSeconds(mValue, args.front().toInteger(), 3600)));
}

Variant DateObject::fncAddMinutes(std::vector<Variant>&& args) {
    return store(std::move(*addedSeconds(mValue, args.front().toInteger(), 60)));
}

Variant DateObject::fncAddSeconds(std::vector<Variant>&& args) {
    return store(std::move(*addedSeconds(mValue, args.front().toInteger(), 1)));
}

Variant DateObject::fncAddMilliSeconds(std::vector<Variant>&& args) {
    date_t value = mValue;
    value.addMSec(args.front().toInteger());
    return store(std::move(*value));
}

// --- texts ---

Variant DateObject::fncToDateString(std::vector<Variant>&&) const {
    return Variant(Primitive::String(string_t(mValue->toString(QStringLiteral("yyyy/MM/dd")))));
}

Variant DateObject::fncToTimeString(std::vector<Variant>&&) const {
    return Variant(Primitive::String(string_t(mValue->toString(QStringLiteral("HH:mm:ss")))));
}

Variant DateObject::fncToUtcString(std::vector<Variant>&&) const {
    return Variant(Primitive::String(mValue.toUTC().toString()));
}

Variant DateObject::fncToInternetString(std::vector<Variant>&&) const {
    // Mail headers name the weekday in English whatever the actor's language.
    const QLocale english(QLocale::English, QLocale::AnyCountry);
    return Variant(Primitive::String(
        string_t(english.toString(*mValue, QStringLiteral("ddd, ")) + mValue->toString(Qt::RFC2822Date))));
}

Variant DateObject::fncToString(std::vector<Variant>&& args) const {
    if (args.empty())
        return Variant(Primitive::String(toPrimitive().toString()));
    return Variant(Primitive::String(format(context(), args.front().toString(), mValue)));
}

Variant DateObject::fncToLocaleString(std::vector<Variant>&&) const {
    const QLocale& locale = context().localeManager().locale();
    if (isJapanese(locale))
        return Variant(Primitive::String(
            format(context(), string_t(u"WRWYY\"年\"MM\"月\"DD\"日\" HH24\"時\"MI\"分\"SS\"秒\""), mValue)));
    return Variant(Primitive::String(string_t(locale.toString(*mValue, QLocale::LongFormat))));
}

Variant DateObject::fncToLocaleDateString(std::vector<Variant>&&) const {
    const QLocale& locale = context().localeManager().locale();
    if (isJapanese(locale))
        return Variant(Primitive::String(format(context(), string_t(u"WRWYY\"年\"MM\"月\"DD\"日\""), mValue)));
    return Variant(Primitive::String(string_t(locale.toString(mValue->date(), QLocale::LongFormat))));
}

Variant DateObject::fncToLocaleTimeString(std::vector<Variant>&&) const {
    const QLocale& locale = context().localeManager().locale();
    if (isJapanese(locale))
        return Variant(Primitive::String(format(context(), string_t(u"HH24\"時\"MI\"分\"SS\"秒\""), mValue)));
    return Variant(Primitive::String(string_t(locale.toString(mValue->time(), QLocale::LongFormat))));
}

// --- others ---

Variant DateObject::fncIsEmpty(std::vector<Variant>&&) const { return Variant(Primitive::Boolean(mValue.empty())); }

Variant DateObject::fncGetLocalCalendarYear(std::vector<Variant>&&) const {
    ActorContext& actor = context();
    const LocalCalendar& calendar = actor.localeManager().calendar();
    Reference::Local<IJEXObject> record = actor.makeRecordObject();
    const auto field = [&record](const char16_t* name, std::size_t length, Reference::Local<IJEXObject>&& value) {
        const symbol_t fieldName = symbol_t::fromStringLiteral(name, length);
        value->_setName(fieldName);
        record->appendChild(value, fieldName, Handle::Id());
    };
    field(u"symbol", 6, actor.makeStringObject(calendar.symbol(mValue)));
    field(u"shortSymbol", 11, actor.makeStringObject(calendar.shortSymbol(mValue)));
    field(u"year", 4, actor.makeNumberObject(static_cast<double>(calendar.year(mValue).toInteger())));
    return Variant(std::move(record));
}

// --- static helpers ---

Variant DateObject::fncParse(ActorContext&, std::vector<Variant>&& args) {
    const date_t date = date_t::fromString(args.front().toString());
    return integer(date.valid() ? date->toMSecsSinceEpoch() : 0);
}

Variant DateObject::fncUtc(ActorContext&, std::vector<Variant>&& args) {
    const QDateTime date(makeDate(args[0].toInteger(), args[1].toInteger(), args[2].toInteger()),
                         makeTime(intArg(args, 3, 0), intArg(args, 4, 0), intArg(args, 5, 0), intArg(args, 6, 0)),
                         Qt::UTC);
    return integer(date.isValid() ? date.toMSecsSinceEpoch() : 0);
}

Variant DateObject::fncSetLocalCalendar(ActorContext& context, std::vector<Variant>&& args) {
    LocaleManager& locales = context.localeManager();
    locales.calendar().addCalendar(locales.locale().name(), args[2].toDate()->date(), args[0].toString(),
                                   args[1].toString());
    return Variant();
}

Variant DateObject::fncGetEndOfMonth(ActorContext&, std::vector<Variant>&& args) {
    QDate first;
    if (args.size() == 1) {
        const QDate date = dateArgument(args.front())->date();
        first = QDate(date.year(), date.month(), 1);
    } else {
        first = makeDate(args[0].toInteger(), args[1].toInteger(), 1);
    }
    if (!first.isValid())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return Variant(Primitive::Date(date_t(first.addMonths(1).addDays(-1).startOfDay())));
}

Variant DateObject::fncIsLeapYear(ActorContext&, std::vector<Variant>&& args) {
    const std::int64_t year = args.front().toInteger();
    return Variant(Primitive::Boolean(fitsInt(year) && QDate::isLeapYear(static_cast<int>(year))));
}

Variant DateObject::fncGetDaysInMonth(ActorContext&, std::vector<Variant>&& args) {
    QDate first;
    if (args.size() == 1) {
        const QDate date = dateArgument(args.front())->date();
        first = QDate(date.year(), date.month(), 1);
    } else {
        first = makeDate(args[0].toInteger(), args[1].toInteger(), 1);
    }
    return integer(first.isValid() ? first.daysInMonth() : 0);
}

Variant DateObject::fncIsValid(ActorContext&, std::vector<Variant>&& args) {
    return Variant(Primitive::Boolean(makeDate(args[0].toInteger(), args[1].toInteger(), intArg(args, 2, 1)).isValid()));
}

Variant DateObject::fncFromLocalCalendar(ActorContext& context, std::vector<Variant>&& args) {
    // Script months count from 0, the calendar's from 1; one beyond any month stays invalid.
    const std::int64_t given = intArg(args, 2, -2);
    const std::int64_t month = args.size() > 2 ? (fitsInt(given) ? given + 1 : given) : -1;
    const std::int64_t day = intArg(args, 3, -1);
    const QDate date =
        context.localeManager().calendar().dateFromEra(args[0].toString(), args[1].toInteger(), month, day);
    if (!date.isValid())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const QDateTime value(date, makeTime(intArg(args, 4, 0), intArg(args, 5, 0), intArg(args, 6, 0), intArg(args, 7, 0)));
    return Variant(Primitive::Date(date_t(value)));
}

} // namespace jex::objects::core
