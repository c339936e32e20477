#include <jex_core/xlsx/xlsx_format.h>

#include <jex_core/xlsx/xlsx_color.h>

#include <QDataStream>
#include <QRegularExpression>

#include <array>

namespace jex::xlsx {

class Format::Data : public QSharedData {
public:
    std::array<QVariant, PropertyCount> values;
};

Format::Format() = default;
Format::Format(const Format& other) = default;
Format& Format::operator=(const Format& other) = default;
Format::~Format() = default;

bool Format::hasProperty(Property property) const { return d && d->values[property].isValid(); }

QVariant Format::property(Property property, const QVariant& unset) const {
    return hasProperty(property) ? d->values[property] : unset;
}

void Format::setProperty(Property property, const QVariant& value) {
    if (!d)
        d = new Data;
    d->values[property] = value;
}

bool Format::isEmpty() const { return formatKey().isEmpty(); }

QByteArray Format::keyOf(int first, int last) const {
    QByteArray key;
    if (!d)
        return key;
    for (int p = first; p <= last; ++p) {
        const QVariant& value = d->values[p];
        if (!value.isValid())
            continue;
        key += QByteArray::number(p) + '=';
        if (value.userType() == qMetaTypeId<Color>())
            key += value.value<Color>().key();
        else if (value.type() == QVariant::String)
            key += value.toString().toUtf8().toHex();
        else
            key += value.toString().toUtf8();
        key += ';';
    }
    return key;
}

QByteArray Format::formatKey() const { return keyOf(0, PropertyCount - 1); }
QByteArray Format::fontKey() const { return keyOf(FontName, FontColor); }
QByteArray Format::fillKey() const { return keyOf(FillPattern, FillBackground); }
QByteArray Format::borderKey() const { return keyOf(BorderLeftStyle, BorderDiagonalType); }

bool Format::isDateTimeFormatIndex(int index) {
    return (index >= 14 && index <= 22) || (index >= 27 && index <= 36) || (index >= 45 && index <= 47) ||
           (index >= 50 && index <= 58);
}

bool Format::isDateTimeFormatCode(const QString& code) {
    // Only the first section counts; quoted text, escaped characters and colours or
    // conditions in brackets are not date parts, elapsed-time brackets ([h], [mm]) are.
    QString text = code.section(QLatin1Char(';'), 0, 0);
    static const QRegularExpression noise(QStringLiteral("\"[^\"]*\"|\\\\.|_.|\\*.|\\[(?![hms]+\\])[^\\]]*\\]"),
                                          QRegularExpression::CaseInsensitiveOption);
    text.remove(noise);
    static const QRegularExpression datePart(QStringLiteral("[dmyhs]"), QRegularExpression::CaseInsensitiveOption);
    return text.contains(datePart);
}

bool Format::isDateTimeFormat() const {
    if (hasProperty(NumFmtCode))
        return isDateTimeFormatCode(property(NumFmtCode).toString());
    return isDateTimeFormatIndex(property(NumFmtIndex, 0).toInt());
}

} // namespace jex::xlsx
