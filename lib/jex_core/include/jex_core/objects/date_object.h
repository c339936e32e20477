#pragma once

// The script class "JEX::Common::Core::Date": the boxed date-and-time value. It holds one
// date_t (possibly the empty date) and offers its fields in local time and in UTC, setters
// without carry between fields, calendar arithmetic, text forms, parsing, era dates through
// the actor's local calendar and static calendar helpers. Script months count from 0.
//
// The class also owns the date format language ("YYYY/MM/DD HH24:MI:SS", era tokens, the
// extended-hour clock "HH25".."HH47", the UTC switch "u"): the static format operations are
// used by the UI and compatibility libraries too, which fill DateFormatInfo themselves.

#include <jex_core/class_glue.h>
#include <jex_core/objects/primitive_object.h>

#include <jex/types/date.h>
#include <jex/types/parcel.h>
#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::core {

class DateObject : public PrimitiveObject {
public:
    // One date in one time zone as ready-made texts, read by the formatter.
    struct DateFormatFields {
        string_t year;
        string_t month;
        string_t monthNameUpper;
        string_t monthName;
        string_t monthAbbrUpper;
        string_t monthAbbr;
        string_t day;
        string_t dayNameUpper;
        string_t dayName;
        string_t dayAbbrUpper;
        string_t dayAbbr;
        string_t localeDayAbbr;
        string_t localeDayAbbr2;
        string_t hour12;
        string_t hour24;
        string_t minute;
        string_t second;
        string_t millisecond;
        bool hasEras = false;
        string_t eraSymbol;
        string_t eraShortSymbol;
        string_t eraYear;
        bool hasHour = false;
        bool hasMinute = false;
        bool hasSecond = false;
        bool hasMillisecond = false;
        bool hasZone = false;
        string_t zone;
        std::int32_t hour = 0; // 0-23, for the extended-hour clock
    };

    // The prepared input of the formatter.
    struct DateFormatInfo {
        // Any token not accepted, and any token repeated directly, empties the result.
        bool strict = false;
        // "u" switches to the utc record.
        bool allowUtc = true;
        // When not 0, separators and quoted text are written as this character.
        char16_t maskChar = 0;
        char16_t dateSeparator = u'/';
        char16_t timeSeparator = u':';
        char16_t dateTimeSeparator = u' ';
        string_t format;
        DateFormatFields local;
        DateFormatFields utc;
    };

    DateObject(ActorContext& context, const Class& cls, const symbol_t& name, date_t&& date);
    ~DateObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The date in the format for the actor (its locale, local calendar and compatibility
    // mode): the empty text for an invalid date, the default text for a format that writes
    // nothing.
    static string_t format(ActorContext& context, const string_t& format, const date_t& date);
    // The formatter proper; `compat` changes only what "@s" writes.
    static string_t format(const DateFormatInfo& info, bool compat);
    // The nearest Qt date-time format; era, zone, extended-hour and UTC tokens have none.
    static QString jexFormatToQtFormat(const string_t& format);

    const date_t& value() const noexcept { return mValue; }

    Primitive toPrimitive() const override;
    // Sets the value to the current time (not to the empty date).
    void clear() override;
    // Only a Date of the very same class with an equal value.
    bool equalsEquivalent(const IJEXComparableObject& other) const override;

    void onCloning(IJEXObject& target) const override;
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;

private:
    // Announces the change of "value".
    void markAsDirty();
    // Stores the value, invalid results as the empty date, announces it and returns it.
    Variant store(QDateTime&& value);
    // The time fields from the index on (0 hour .. 3 millisecond), or the date fields from the
    // index on (0 year, 1 month, 2 day), replaced by the arguments; the UTC forms work on the
    // value's UTC form and keep the result in local time.
    Variant setTimeFields(const std::vector<Variant>& args, std::size_t first);
    Variant setUtcTimeFields(const std::vector<Variant>& args, std::size_t first);
    Variant setDateFields(const std::vector<Variant>& args, std::size_t first);
    Variant setUtcDateFields(const std::vector<Variant>& args, std::size_t first);

    Variant constructor(std::vector<Variant>&& args);
    Variant getValue() const;
    void setValue(Variant&& value);

    Variant fncToDateString(std::vector<Variant>&& args) const;
    Variant fncToTimeString(std::vector<Variant>&& args) const;
    Variant fncToLocaleString(std::vector<Variant>&& args) const;
    Variant fncToLocaleDateString(std::vector<Variant>&& args) const;
    Variant fncToLocaleTimeString(std::vector<Variant>&& args) const;
    Variant fncGetTime(std::vector<Variant>&& args) const;
    Variant fncGetFullYear(std::vector<Variant>&& args) const;
    Variant fncGetUtcFullYear(std::vector<Variant>&& args) const;
    Variant fncGetMonth(std::vector<Variant>&& args) const;
    Variant fncGetUtcMonth(std::vector<Variant>&& args) const;
    Variant fncGetDate(std::vector<Variant>&& args) const;
    Variant fncGetUtcDate(std::vector<Variant>&& args) const;
    Variant fncGetDay(std::vector<Variant>&& args) const;
    Variant fncGetUtcDay(std::vector<Variant>&& args) const;
    Variant fncGetHours(std::vector<Variant>&& args) const;
    Variant fncGetUtcHours(std::vector<Variant>&& args) const;
    Variant fncGetMinutes(std::vector<Variant>&& args) const;
    Variant fncGetUtcMinutes(std::vector<Variant>&& args) const;
    Variant fncGetSeconds(std::vector<Variant>&& args) const;
    Variant fncGetUtcSeconds(std::vector<Variant>&& args) const;
    Variant fncGetMilliSeconds(std::vector<Variant>&& args) const;
    Variant fncGetUtcMilliSeconds(std::vector<Variant>&& args) const;
    Variant fncGetTimezoneOffset(std::vector<Variant>&& args) const;
    Variant fncSetTime(std::vector<Variant>&& args);
    Variant fncSetMilliSeconds(std::vector<Variant>&& args);
    Variant fncSetUtcMilliSeconds(std::vector<Variant>&& args);
    Variant fncSetSeconds(std::vector<Variant>&& args);
    Variant fncSetUtcSeconds(std::vector<Variant>&& args);
    Variant fncSetMinutes(std::vector<Variant>&& args);
    Variant fncSetUtcMinutes(std::vector<Variant>&& args);
    Variant fncSetHours(std::vector<Variant>&& args);
    Variant fncSetUtcHours(std::vector<Variant>&& args);
    Variant fncSetDate(std::vector<Variant>&& args);
    Variant fncSetUtcDate(std::vector<Variant>&& args);
    Variant fncSetMonth(std::vector<Variant>&& args);
    Variant fncSetUtcMonth(std::vector<Variant>&& args);
    Variant fncSetFullYear(std::vector<Variant>&& args);
    Variant fncSetUtcFullYear(std::vector<Variant>&& args);
    Variant fncToUtcString(std::vector<Variant>&& args) const;
    Variant fncToInternetString(std::vector<Variant>&& args) const;
    Variant fncToString(std::vector<Variant>&& args) const;
    Variant fncGetDayOfYear(std::vector<Variant>&& args) const;
    Variant fncAddYears(std::vector<Variant>&& args);
    Variant fncAddMonths(std::vector<Variant>&& args);
    Variant fncAddDays(std::vector<Variant>&& args);
    Variant fncAddHours(std::vector<Variant>&& args);
    Variant fncAddMinutes(std::vector<Variant>&& args);
    Variant fncAddSeconds(std::vector<Variant>&& args);
    Variant fncAddMilliSeconds(std::vector<Variant>&& args);
    Variant fncGetLocalCalendarYear(std::vector<Variant>&& args) const;
    Variant fncIsEmpty(std::vector<Variant>&& args) const;

    static Variant fncParse(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncUtc(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncSetLocalCalendar(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncGetEndOfMonth(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncIsLeapYear(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncGetDaysInMonth(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncIsValid(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncDatedif(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncFromLocalCalendar(ActorContext& context, std::vector<Variant>&& args);

    date_t mValue;

    JEX_CORE_CLASS_GLUE(DateObject)
};

} // namespace jex::objects::core
