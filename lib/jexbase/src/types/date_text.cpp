#include <jex/types/date.h>

#include <jex/types/assert.h>
#include <jex/types/conversion_mode.h>

#include <QString>

#include <array>
#include <string>

namespace jex {

namespace {

// A view of caller-owned units; QDateTime parses it without a copy.
QString viewOf(const char16_t* text) {
    if (!text)
        return QString();
    return QString::fromRawData(reinterpret_cast<const QChar*>(text),
                                static_cast<int>(std::char_traits<char16_t>::length(text)));
}

// A text read, a local time the zone skips among them (Qt holds one invalid, with its fields).
bool read(const QDateTime& value) {
    return value.isValid() || (value.timeSpec() == Qt::LocalTime && value.date().isValid() && value.time().isValid());
}

date_t readAcceptedForms(const QString& text) {
    if (text.isEmpty())
        return date_t();
    for (Qt::DateFormat form : {Qt::TextDate, Qt::ISODate, Qt::RFC2822Date}) {
        QDateTime value = QDateTime::fromString(text, form);
        if (read(value))
            return value;
    }
    // Built on the first call; the initialisation is thread-safe.
    static const std::array<QString, 10> patterns{
        QStringLiteral("yy/M/d"),         QStringLiteral("yy/M/d h:m"),     QStringLiteral("yy/M/d h:m:s"),
        QStringLiteral("yy/M/d h:m:s.z"), QStringLiteral("yyyy/M/d"),       QStringLiteral("yyyy/M/d h:m"),
        QStringLiteral("yyyy/M/d h:m:s"), QStringLiteral("yyyy/M/d h:m:s.z"), QStringLiteral("yyyyMMdd"),
        QStringLiteral("yyyyMMddhhmmss"),
    };
    for (const QString& pattern : patterns) {
        QDateTime value = QDateTime::fromString(text, pattern);
        if (read(value))
            return value;
    }
    return date_t();
}

date_t readFormat(const QString& text, const char16_t* format) {
    if (!format)
        return date_t();
    QDateTime value = QDateTime::fromString(text, viewOf(format));
    return read(value) ? date_t(std::move(value)) : date_t();
}

enum class Fields { Date, Minutes, Seconds };

char16_t* putTwoDigits(char16_t* out, int value) {
    *out++ = static_cast<char16_t>(u'0' + value / 10);
    *out++ = static_cast<char16_t>(u'0' + value % 10);
    return out;
}

// "yyyy/MM/dd", then " hh:mm" and ":ss" as asked. The year takes at least four digits
// after its sign, as Qt writes it.
string_t formatFields(const QDateTime& value, Fields fields) {
    const QDate date = value.date();
    char16_t buf[32];
    char16_t* out = buf;
    const int year = date.year();
    if (year < 0)
        *out++ = u'-';
    char16_t reversed[12];
    int count = 0;
    const unsigned magnitude = year < 0 ? 0u - static_cast<unsigned>(year) : static_cast<unsigned>(year);
    for (unsigned y = magnitude; count < 4 || y != 0; y /= 10)
        reversed[count++] = static_cast<char16_t>(u'0' + y % 10);
    while (count != 0)
        *out++ = reversed[--count];
    *out++ = u'/';
    out = putTwoDigits(out, date.month());
    *out++ = u'/';
    out = putTwoDigits(out, date.day());
    if (fields != Fields::Date) {
        const QTime time = value.time();
        *out++ = u' ';
        out = putTwoDigits(out, time.hour());
        *out++ = u':';
        out = putTwoDigits(out, time.minute());
        if (fields == Fields::Seconds) {
            *out++ = u':';
            out = putTwoDigits(out, time.second());
        }
    }
    return string_t(buf, static_cast<string_t::size_type>(out - buf));
}

} // namespace

date_t date_t::fromString(const string_t& text) {
    return readAcceptedForms(text.q_str());
}

date_t date_t::fromString(const char16_t* text) {
    return readAcceptedForms(viewOf(text));
}

date_t date_t::fromString(const string_t& text, const char16_t* format) {
    return readFormat(text.q_str(), format);
}

date_t date_t::fromString(const char16_t* text, const char16_t* format) {
    return readFormat(viewOf(text), format);
}

string_t date_t::toString() const {
    Fields fields = Fields::Seconds;
    switch (getThreadLocalConvertionMode()) {
    case ConversionMode::Current:
        break;
    case ConversionMode::CompatV:
        if (mValue.isValid()) {
            if (isJustMidnight())
                fields = Fields::Date;
            else if (mValue.time().second() == 0)
                fields = Fields::Minutes;
        }
        break;
    default:
        JEX_ASSERT_X(false, "invalid convertion mode.");
    }
    // Like Qt, an invalid date formats as the empty text.
    if (!mValue.isValid())
        return string_t();
    return formatFields(mValue, fields);
}

string_t date_t::toString(const char16_t* format) const {
    return mValue.toString(viewOf(format));
}

string_t date_t::toInternetDate() const {
    return mValue.toString(Qt::RFC2822Date);
}

} // namespace jex
