#pragma once

// A cell's number format code and the worksheet's reading of values.
//
// The format code is written in the spreadsheet convention: sections separated by ";", digit
// placeholders, date and time letters, bracketed colours and conditions, with the Japanese
// general keyword "G/標準", kanji and numbered colours and the weekday, era and era-year
// letters "a", "g" and "e". A code is parsed once into its sections; `format` only walks
// their tokens. Nothing fails: every code parses and every value gets a text.
//
// The static members read values: numeric text as a spreadsheet reads it, date and time
// text with a two-digit-year window, dates as serial numbers (serial 0 is 1899-12-30, so from
// 1900-03-01 on they match the common spreadsheet serials) and full-width input folded to
// half width. Nothing throws: an unusable input is reported through ok.

#include <jex/types/date.h>
#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <QColor>

#include <array>
#include <cstdint>
#include <vector>

namespace jex {
class ActorContext;
}

namespace jex::objects::spread {

class SpreadFormatter {
public:
    enum class FormatTokenKind : std::uint32_t {
        None = 0, // only as a condition operator: no condition
        Literal = 1,
        Spacer = 2,
        Fill = 3,
        Equal = 5,
        NotEqual = 6,
        LessEqual = 7,
        Less = 8,
        GreaterEqual = 9,
        Greater = 10,
        TextPlaceholder = 11,
        Digits = 12,
        DecimalPoint = 13,
        Exponent = 14,
        Percent = 15,
        Slash = 16,
        Month = 17,
        Day = 18,
        Weekday = 19,
        Year = 20,
        Era = 21,
        EraYear = 22,
        Hour = 23,
        ElapsedHours = 24,
        Minute = 25,
        ElapsedMinutes = 26,
        Second = 27,
        ElapsedSeconds = 28,
        AmPm = 29,
    };

    enum class FormatType : std::int32_t { None = 0, Mixed = 1, Text = 2, Number = 3, DateTime = 4 };

    struct FormatToken {
        FormatTokenKind kind = FormatTokenKind::None;
        string_t text; // the characters of the code that made the token

        bool operator<(const FormatToken& o) const;
        bool operator==(const FormatToken& o) const { return kind == o.kind && text == o.text; }
    };

    // One section of a code. The compatibility sheet classes read these fields, so their
    // order and widths stay as they are; the counts saturate at the 8-bit limits.
    struct FormatParameter {
        std::vector<FormatToken> tokens;
        FormatType type = FormatType::None;
        std::uint32_t conditionOperator = 0; // a comparison kind (5 to 10), 0 for none
        double conditionValue = 0;
        string_t name; // the colour name
        std::int8_t integerDigits = 0;
        std::int8_t decimalDigits = 0;
        bool thousandsSeparator = false;
        std::int8_t scale = 0; // power of ten the value is divided by
        std::int8_t exponentDigits = 0;
        std::int8_t numeratorDigits = 0;
        std::int8_t denominatorDigits = 0;
        bool twelveHour = false;
        // The denominator written in digits after the slash ("# ?/16"), 0 for none; last, so
        // that the fields before it keep their places.
        std::int32_t fixedDenominator = 0;

        bool operator<(const FormatParameter& o) const;
    };

    // The general format.
    SpreadFormatter();
    explicit SpreadFormatter(const string_t& code);
    SpreadFormatter(const SpreadFormatter&) = default;
    SpreadFormatter& operator=(const SpreadFormatter&) = default;

    void parse(const string_t& code);

    // The display text of the value. `color` (when given) receives the colour of the section
    // used, invalid for none; `type` the kind of the result; neither is touched for void and
    // null values. The context's locale supplies the eras of "g" and "e".
    string_t format(const Primitive& value, const ActorContext& context, QColor* color = nullptr,
                    FormatType* type = nullptr) const;

    const string_t& code() const noexcept { return mCode; }
    // The type of the only section; Mixed for a code of several.
    FormatType formatType() const;
    const std::vector<FormatParameter>& getFormatParameters() const noexcept { return mParameters; }
    // Some section has a day letter (month and year alone do not count).
    bool hasDate() const;
    // Some section has an hour letter (elapsed, minute and second codes alone do not count).
    bool hasTime() const;
    // The most decimal places of any section.
    std::int64_t numberDigitsDecimal() const;

    bool operator<(const SpreadFormatter& o) const;
    bool operator==(const SpreadFormatter& o) const { return !(*this < o) && !(o < *this); }
    bool operator!=(const SpreadFormatter& o) const { return !(*this == o); }

    // English month names, January first; weekday names by ISO day (1 Monday to 7 Sunday,
    // entry 0 Sunday and never looked up); the 56 colours of the legacy indexed palette,
    // entry 1 first (entry 0 is invalid).
    static const std::array<string_t, 12>& monthNames();
    static const std::array<string_t, 8>& weekdayNames();
    static const std::array<string_t, 8>& japaneseWeekdayNames();
    static const std::array<QColor, 57>& colorPalette();

    static double toExcelNumber(const string_t& text, bool* ok = nullptr);
    static date_t toDate(const string_t& text, std::int64_t maxTwoDigitYear, bool* ok = nullptr);
    static double toExcelSerial(const Primitive& value, bool* ok);
    static double toExcelSerial(const date_t& date) { return date.toNumber() + 1; }
    static date_t fromExcelSerial(const Primitive& value, bool* ok);
    static date_t fromExcelSerial(double serial) { return date_t::fromNumber(serial - 1); }
    static string_t toHankaku(const string_t& text);
    static string_t trimString(const string_t& text);

private:
    // The number layout of one section over the decimal text of a number.
    static string_t layoutNumber(const FormatParameter& section, const string_t& number);

    string_t mCode;
    std::vector<FormatParameter> mParameters;
};

} // namespace jex::objects::spread
