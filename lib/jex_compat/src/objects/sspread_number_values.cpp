// Values the spreadsheet control declares a number or a colour for, and the values that are none.

#include "objects/sspread_number_values.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace jex::objects::compatible {

namespace {

struct Parameter {
    QString type;
    bool colour = false;
};

// The declared parameters of a signature in order ("int (int col, str text)": int, str); a
// colour takes a colour's name or "#RRGGBB" as well as a number.
std::vector<Parameter> parametersOf(const char16_t* signature) {
    const QString text = QString::fromUtf16(signature);
    const int open = text.indexOf(u'('), close = text.lastIndexOf(u')');
    std::vector<Parameter> parameters;
    if (open < 0 || close <= open)
        return parameters;
    for (QString parameter : text.mid(open + 1, close - open - 1).split(u',', Qt::SkipEmptyParts)) {
        parameter.remove(u'[').remove(u']');
        const QString type = parameter.trimmed().section(u' ', 0, 0);
        const QString name = parameter.trimmed().section(u' ', 1, 1).toLower();
        if (type.isEmpty())
            continue;
        parameters.push_back({type, name.startsWith(QLatin1String("back")) || name.startsWith(QLatin1String("fore")) ||
                                        name.contains(QLatin1String("color"))});
    }
    return parameters;
}

bool numberTypeName(const QString& type) {
    return type == QLatin1String("int") || type == QLatin1String("int?") || type == QLatin1String("num") ||
           type == QLatin1String("num?");
}

bool integerTypeName(const QString& type) {
    return type == QLatin1String("int") || type == QLatin1String("int?");
}

SpreadParameter kindOf(const Parameter& p, bool wide) {
    if (p.colour)
        return SpreadParameter::Colour;
    if (integerTypeName(p.type))
        return wide ? SpreadParameter::WideInteger : SpreadParameter::Integer;
    return numberTypeName(p.type) ? SpreadParameter::Number : SpreadParameter::Other;
}

// The value as a number, an integer exactly.
double numberOf(const Variant& value) {
    if (value.isInteger())
        return double(value.toInteger());
    return std::trunc(value.toNumber());
}

} // namespace

bool spreadNumberType(const char16_t* declared) {
    return numberTypeName(QString::fromUtf16(declared));
}

bool spreadIntegerType(const char16_t* declared) {
    return integerTypeName(QString::fromUtf16(declared));
}

bool spreadNullableType(const char16_t* declared) {
    return QString::fromUtf16(declared).endsWith(u'?');
}

bool spreadColourProperty(const SpreadProperty& property) {
    return !spreadNumberType(property.type) &&
           (property.name.contains(QLatin1String("Color")) || property.name.startsWith(QLatin1String("Shadow")));
}

std::vector<SpreadParameter> spreadParameters(const SpreadMethod& method) {
    // The integers the control keeps or compares in 64 bits: a line's item data, a column
    // number made a letter, and the indexes that a list or a holder checks itself.
    static const QHash<QString, std::size_t> wideAt = {
        {QStringLiteral("SetColItemData"), 1}, {QStringLiteral("SetRowItemData"), 1},
        {QStringLiteral("ColNumberToLetter"), 0}, {QStringLiteral("GetSelection"), 0},
        {QStringLiteral("ColUserSortIndicator"), 0}, {QStringLiteral("ColWidth"), 0},
        {QStringLiteral("MaxTextColWidth"), 0}, {QStringLiteral("MaxTextRowHeight"), 0},
        {QStringLiteral("RowHeight"), 0}, {QStringLiteral("SortKey"), 0},
        {QStringLiteral("SortKeyOrder"), 0}, {QStringLiteral("TypeCheckPicture"), 0}};
    const auto wideParameter = wideAt.constFind(method.name);
    const std::vector<Parameter> first = parametersOf(method.signature);
    const std::vector<Parameter> second = method.overload ? parametersOf(method.overload) : first;
    std::vector<SpreadParameter> kinds(std::max(first.size(), second.size()), SpreadParameter::Other);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const bool wide = wideParameter != wideAt.constEnd() && *wideParameter == i;
        const SpreadParameter a = kindOf(i < first.size() ? first[i] : second[i], wide);
        const SpreadParameter b = kindOf(i < second.size() ? second[i] : first[i], wide);
        const auto numeric = [](SpreadParameter k) { return k != SpreadParameter::Other && k != SpreadParameter::Colour; };
        // A colour taken as a number by one signature and as a text by the other is a colour.
        if (a == SpreadParameter::Colour || b == SpreadParameter::Colour)
            kinds[i] = SpreadParameter::Colour;
        else if (a == b)
            kinds[i] = a;
        else if (numeric(a) && numeric(b))
            kinds[i] = SpreadParameter::Number;
    }
    return kinds;
}

bool spreadNoNumber(const Variant& value, bool nullable) {
    if (value.isNull())
        return !nullable;
    if (!value.isString() && !value.isNativeString())
        return false;
    bool ok = false;
    const double number = value.toString().q_str().trimmed().toDouble(&ok);
    return !ok || !std::isfinite(number);
}

bool spreadBeyond32Bits(const Variant& value) {
    return spreadIntegerOutside(value, double(std::numeric_limits<std::int32_t>::min()),
                                double(std::numeric_limits<std::int32_t>::max()));
}

bool spreadIntegerOutside(const Variant& value, double first, double last) {
    if (value.isNull())
        return false;
    const double n = numberOf(value);
    return !(n >= first && n <= last);
}

bool spreadNoColour(const Variant& value) {
    if (!value.isString() && !value.isNativeString())
        return false;
    return !QColor(value.toString().q_str()).isValid() && spreadNoNumber(value, true);
}

string_t spreadRefusedText(const Variant& value) {
    return value.isNull() ? string_t(u"null") : value.toString();
}

} // namespace jex::objects::compatible
