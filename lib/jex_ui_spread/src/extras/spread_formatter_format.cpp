// The display text of a value under a parsed format code: the choice of the section by sign
// and condition, the section's colour, and the date and text layouts (numbers go to the
// number layout).

#include <jex_ui_spread/extras/spread_formatter.h>

#include <jex_core/extras/excel_sheet.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/local_calendar.h>
#include <jexrt/runtime/locale_manager.h>

#include <jex/types/strings.h>

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace jex::objects::spread {

namespace {

using Kind = SpreadFormatter::FormatTokenKind;
using Section = SpreadFormatter::FormatParameter;

constexpr double kMsecsPerDay = 86400000.0;

bool isNumeric(const Primitive& v) {
    return v.isInteger() || v.isNumber() || v.isFixed() || v.isDate();
}

bool satisfies(const Section& section, double x) {
    const double n = section.conditionValue;
    switch (static_cast<Kind>(section.conditionOperator)) {
    case Kind::Equal: return x == n;
    case Kind::NotEqual: return x != n;
    case Kind::LessEqual: return x <= n;
    case Kind::Less: return x < n;
    case Kind::GreaterEqual: return x >= n;
    case Kind::Greater: return x > n;
    default: return false;
    }
}

Kind conditionOf(const Section& section) {
    return static_cast<Kind>(section.conditionOperator);
}

// The section that shows a number, or -1 when none does (the caller then falls back).
int sectionFor(const std::vector<Section>& sections, double x) {
    const std::size_t n = sections.size();
    for (std::size_t index = 0; index < std::min<std::size_t>(n, 2); ++index) {
        const Section& section = sections[index];
        bool taken;
        if (section.conditionOperator != 0)
            taken = satisfies(section, x);
        else if (index == 0)
            taken = n == 2 && sections[1].conditionOperator == 0 ? x >= 0 : x > 0;
        else
            taken = n == 2 || x < 0;
        if (taken)
            return int(index);
    }
    return n >= 3 ? 2 : -1;
}

// True when every number that reaches the section is negative, so it shows no minus sign of
// its own.
bool dropsSign(const std::vector<Section>& sections, int index) {
    const Section& section = sections[std::size_t(index)];
    const double v = section.conditionValue;
    switch (conditionOf(section)) {
    case Kind::Less: return v <= 0;
    case Kind::LessEqual: return v < 0;
    case Kind::None: break;
    default: return false;
    }
    if (index != 1)
        return false;
    if (sections.size() > 2)
        return true;
    const Section& first = sections[0];
    switch (conditionOf(first)) {
    case Kind::None: return true;
    case Kind::GreaterEqual: return first.conditionValue <= 0;
    case Kind::Greater: return first.conditionValue < 0;
    default: return false;
    }
}

QColor colorOf(const string_t& name) {
    const QString& s = name.q_str();
    if (s.isEmpty())
        return QColor();
    if (s.size() == 1) {
        switch (s[0].unicode()) {
        case u'黒': return QColor(0x00, 0x00, 0x00);
        case u'緑': return QColor(0x00, 0xFF, 0x00);
        case u'白': return QColor(0xFF, 0xFF, 0xFF);
        case u'青': return QColor(0x00, 0x00, 0xFF);
        case u'紫': return QColor(0xFF, 0x00, 0xFF);
        case u'黄': return QColor(0xFF, 0xFF, 0x00);
        case u'水': return QColor(0x00, 0xFF, 0xFF);
        case u'赤': return QColor(0xFF, 0x00, 0x00);
        default: return QColor();
        }
    }
    // "色" and a number of the palette, 1 to 56.
    if (s[0] != QChar(u'色'))
        return QColor();
    int number = 0;
    for (int i = 1; i < s.size(); ++i) {
        if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9'))
            return QColor();
        number = std::min(number * 10 + (s[i].unicode() - u'0'), 1000);
    }
    return number >= 1 && number <= 56 ? SpreadFormatter::colorPalette()[std::size_t(number)] : QColor();
}

void twoDigits(QString& out, int value) {
    if (value >= 0 && value < 10)
        out += QLatin1Char('0');
    out += QString::number(value);
}

// One or two digits of a date field, else the token's own text (or nothing).
void field(QString& out, int value, const QString& text, bool textOtherwise = true) {
    if (text.size() == 1)
        out += QString::number(value);
    else if (text.size() == 2)
        twoDigits(out, value);
    else if (textOtherwise)
        out += text;
}

// A month or day as a number (one or two letters), the name's first three letters (three) or
// the whole name (four); false for longer forms.
bool numberOrName(QString& out, const QString& text, int value, const QString& name) {
    switch (text.size()) {
    case 1:
    case 2: field(out, value, text); return true;
    case 3: out += name.leftRef(3); return true;
    case 4: out += name; return true;
    default: return false;
    }
}

// The digits of the fraction of a second that the section shows (ss.00: 2), or 0.
int secondFractionDigits(const Section& section) {
    for (std::size_t i = 2; i < section.tokens.size(); ++i) {
        if (section.tokens[i].kind == Kind::Digits && section.tokens[i - 1].kind == Kind::DecimalPoint)
            return section.tokens[i].text.size();
    }
    return 0;
}

// The milliseconds that the shown time is rounded to: a thousandth of a second, or the last
// digit of a fraction of a second that shows fewer.
double shownUnit(int fractionDigits) {
    return fractionDigits == 1 ? 100.0 : fractionDigits == 2 ? 10.0 : 1.0;
}

// The microseconds of the serial's day.
double dayMicroseconds(double serial) { return std::round((serial - std::floor(serial)) * kMsecsPerDay * 1000.0); }

// The serial's date and time rounded to the unit: the base library's conversion cuts the
// fraction, which would show 13:05 stored as a serial as 13:04. Cut, the time of day is cut to
// its millisecond, so that a time just short of the next second stays in its own.
date_t dateOf(const Primitive& value, double serial, double unit, bool cut = false) {
    if (value.isDate() && unit == 1.0 && !cut)
        return value.getDate();
    date_t date = SpreadFormatter::fromExcelSerial(serial);
    if (!date.valid())
        return date;
    date_t origin = SpreadFormatter::fromExcelSerial(1.0);
    const double msecs = cut ? (std::floor(serial) - 1) * kMsecsPerDay + std::floor(dayMicroseconds(serial) / 1000.0)
                             : std::round((serial - 1) * kMsecsPerDay / unit) * unit;
    return origin.addMSec(std::llround(msecs));
}

// A count of at least `digits` digits, zeros in front.
QString padded(double count, int digits) {
    QString text = strings::from(count).q_str();
    const int sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() - sign < digits)
        text.insert(sign, QString(digits - (text.size() - sign), QLatin1Char('0')));
    return text;
}

bool isElapsed(Kind kind) {
    return kind == Kind::ElapsedHours || kind == Kind::ElapsedMinutes || kind == Kind::ElapsedSeconds;
}

string_t layoutDate(const Section& section, const Primitive& value, double serial, const ActorContext& context) {
    const int fractionDigits = secondFractionDigits(section);
    const bool duration = std::any_of(section.tokens.begin(), section.tokens.end(),
                                      [](const SpreadFormatter::FormatToken& token) { return isElapsed(token.kind); });
    // A duration is rounded to the fraction of a second it shows; a clock time keeps its second
    // and rounds only the fraction, which stops short of the next second (12.96 s in ss.0 is
    // 12.9), as a workbook's clock shows it.
    const double unit = duration ? shownUnit(fractionDigits) : 1.0;
    // A negative duration is the duration of its size with a minus sign.
    const bool negativeDuration = serial < 0 && duration;
    if (negativeDuration)
        serial = -serial;
    const date_t date = negativeDuration ? dateOf(Primitive::Number(serial), serial, unit)
                                         : dateOf(value, serial, unit, !duration && fractionDigits > 0);
    if (!date.valid())
        return string_t(u"Error");
    const QDate day = date->date();
    const QTime time = date->time();
    const LocalCalendar& calendar = context.localeManager().calendar();
    // Elapsed time counts from serial 0, so one and a half days are 36 hours.
    const double msecs = std::round(serial * kMsecsPerDay / unit) * unit;
    const auto elapsed = [&](double per, int digits) { return padded(std::floor(msecs / per), digits); };
    bool afterPoint = false;
    QString out;
    if (negativeDuration)
        out += QLatin1Char('-');
    for (const SpreadFormatter::FormatToken& token : section.tokens) {
        const QString& text = token.text.q_str();
        const int length = text.size();
        const bool fraction = afterPoint && token.kind == Kind::Digits;
        afterPoint = token.kind == Kind::DecimalPoint;
        if (fraction) {
            if (!duration && length <= 3) {
                const double per = std::pow(10.0, 6 - length);
                const double most = std::pow(10.0, length) - 1;
                const double micros = std::fmod(dayMicroseconds(serial), 1000000.0);
                out += padded(std::min(std::round(micros / per), most), length);
                continue;
            }
            // The thousandths of the second, as many of their digits as the run has zeros.
            const QString thousandths = padded(double(time.msec()), 3);
            out += length <= 3 ? thousandths.left(length) : thousandths + QString(length - 3, QLatin1Char('0'));
            continue;
        }
        switch (token.kind) {
        case Kind::Literal:
        case Kind::DecimalPoint:
        case Kind::Slash: out += text; break;
        case Kind::Spacer: out += QLatin1Char(' '); break;
        case Kind::Year:
            if (length == 2)
                twoDigits(out, ((day.year() % 100) + 100) % 100);
            else if (length == 4)
                out += QString::number(day.year());
            else
                out += text;
            break;
        case Kind::Month: {
            const QString& name = SpreadFormatter::monthNames()[std::size_t(day.month() - 1)].q_str();
            if (!numberOrName(out, text, day.month(), name) && length == 5)
                out += name[0];
            break;
        }
        case Kind::Day:
            if (!numberOrName(out, text, day.day(), SpreadFormatter::weekdayNames()[std::size_t(day.dayOfWeek())].q_str()))
                out += text;
            break;
        case Kind::Weekday: {
            const QString& name = SpreadFormatter::japaneseWeekdayNames()[std::size_t(day.dayOfWeek())].q_str();
            if (length == 3)
                out += name[0];
            else if (length == 4)
                out += name;
            else
                out += text;
            break;
        }
        case Kind::Era:
            if (length == 1)
                out += calendar.shortSymbol(date).q_str();
            else if (length == 2)
                out += calendar.symbol(date).q_str().left(1);
            else if (length == 3)
                out += calendar.symbol(date).q_str();
            else
                out += text;
            break;
        case Kind::EraYear:
        case Kind::Exponent:
            if (token.kind == Kind::Exponent && length != 1)
                out += text;
            else
                field(out, int(calendar.year(date).toInteger()), text);
            break;
        case Kind::Hour: {
            int hour = time.hour();
            if (section.twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            field(out, hour, text);
            break;
        }
        case Kind::Minute: field(out, time.minute(), text, false); break;
        case Kind::Second: field(out, time.second(), text); break;
        case Kind::ElapsedHours: out += elapsed(3600000.0, length); break;
        case Kind::ElapsedMinutes: out += elapsed(60000.0, length); break;
        case Kind::ElapsedSeconds: out += elapsed(1000.0, length); break;
        case Kind::AmPm: {
            const bool pm = time.hour() >= 12;
            if (length == 5)
                out += text.midRef(pm ? 3 : 0, 2);
            else if (length == 3)
                out += text[pm ? 2 : 0];
            else
                out += text;
            break;
        }
        default: break;
        }
    }
    return string_t(std::move(out));
}

string_t layoutText(const Section& section, const string_t& v) {
    QString out;
    for (const SpreadFormatter::FormatToken& token : section.tokens) {
        switch (token.kind) {
        case Kind::Literal: out += token.text.q_str(); break;
        case Kind::Spacer: out += QLatin1Char(' '); break;
        case Kind::TextPlaceholder: out += v.q_str(); break;
        default: break;
        }
    }
    return string_t(std::move(out));
}

} // namespace

const std::array<string_t, 12>& SpreadFormatter::monthNames() {
    static const std::array<string_t, 12> names = [] {
        std::array<string_t, 12> t;
        for (int m = 1; m <= 12; ++m)
            t[std::size_t(m - 1)] = QLocale::c().monthName(m, QLocale::LongFormat);
        return t;
    }();
    return names;
}

namespace {

// Entry 0 repeats Sunday, which the ISO numbering puts at 7.
std::array<string_t, 8> dayNames(const QLocale& locale) {
    std::array<string_t, 8> t;
    for (int d = 1; d <= 7; ++d)
        t[std::size_t(d)] = locale.dayName(d, QLocale::LongFormat);
    t[0] = t[7];
    return t;
}

} // namespace

const std::array<string_t, 8>& SpreadFormatter::weekdayNames() {
    static const std::array<string_t, 8> names = dayNames(QLocale::c());
    return names;
}

const std::array<string_t, 8>& SpreadFormatter::japaneseWeekdayNames() {
    static const std::array<string_t, 8> names = dayNames(QLocale(QLocale::Japanese, QLocale::Japan));
    return names;
}

const std::array<QColor, 57>& SpreadFormatter::colorPalette() {
    // The legacy palette's entries 1 to 56 are the indexed colours 8 to 63.
    static const std::array<QColor, 57> palette = [] {
        std::array<QColor, 57> t;
        for (int i = 1; i <= 56; ++i)
            t[std::size_t(i)] = core::ExcelThemeColor::indexedColor(i + 7);
        return t;
    }();
    return palette;
}

string_t SpreadFormatter::format(const Primitive& value, const ActorContext& context, QColor* color,
                                 FormatType* type) const {
    if (value.isVoid() || value.isNull())
        return string_t();
    const Primitive v = value.isBoolean() ? Primitive::String(value.getBoolean() ? u"TRUE" : u"FALSE") : value;
    if (color)
        *color = QColor();
    if (type)
        *type = v.isDate() ? FormatType::DateTime : isNumeric(v) ? FormatType::Number : FormatType::Text;
    const QString& code = mCode.q_str();
    if (code.isEmpty() || mCode == u"G/標準" || mCode == u"General" || mCode == u"@")
        return v.toString();

    // The section.
    const bool text = v.isString() || v.isNativeString();
    int index = 0;
    double x = 0;
    bool dropSign = false;
    if (text) {
        index = mParameters.size() == 4 ? 3 : 0;
    } else {
        x = toExcelSerial(v, nullptr);
        if (mParameters.size() > 1 || mParameters.front().conditionOperator != 0) {
            index = sectionFor(mParameters, x);
            if (index < 0)
                return mParameters.size() == 1 ? v.toString() : string_t(u"##########");
            dropSign = dropsSign(mParameters, index);
        }
    }
    const Section& section = mParameters[std::size_t(index)];
    const auto colored = [&](FormatType kind) {
        if (color)
            *color = colorOf(section.name);
        if (type)
            *type = kind;
    };
    if (section.tokens.empty()) {
        if (color)
            *color = colorOf(section.name);
        return v.toString();
    }
    switch (section.type) {
    case FormatType::Number: {
        if (!isNumeric(v) || !std::isfinite(x))
            return v.toString();
        colored(FormatType::Number);
        string_t number = strings::from(x);
        if (dropSign && number.q_str().startsWith(QLatin1Char('-')))
            number.q_str().remove(0, 1);
        return layoutNumber(section, number);
    }
    case FormatType::DateTime:
        if (!isNumeric(v))
            return v.toString();
        colored(FormatType::DateTime);
        return layoutDate(section, v, x, context);
    case FormatType::Text:
        if (isNumeric(v))
            return v.toString();
        colored(FormatType::Text);
        return layoutText(section, v.toString());
    case FormatType::None:
        // A section of literals only shows them for a number, as the zero section "-" of an
        // accounting format is meant to.
        if (!isNumeric(v))
            return v.toString();
        if (color)
            *color = colorOf(section.name);
        return layoutText(section, string_t());
    default: return v.toString();
    }
}

} // namespace jex::objects::spread
