// Values the spreadsheet control declares a number for, and the texts that are none.

#include "objects/sspread_number_values.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace jex::objects::compatible {

namespace {

// The declared types of a signature's parameters in order ("int (int col, str text)": int, str);
// a colour, which takes a colour's name or "#RRGGBB" as well as a number, as a text.
QStringList parameterTypes(const char16_t* signature) {
    const QString text = QString::fromUtf16(signature);
    const int open = text.indexOf(u'('), close = text.lastIndexOf(u')');
    QStringList types;
    if (open < 0 || close <= open)
        return types;
    for (QString parameter : text.mid(open + 1, close - open - 1).split(u',', Qt::SkipEmptyParts)) {
        parameter.remove(u'[').remove(u']');
        const QString type = parameter.trimmed().section(u' ', 0, 0);
        const QString name = parameter.trimmed().section(u' ', 1, 1).toLower();
        const bool colour = name.startsWith(QLatin1String("back")) || name.startsWith(QLatin1String("fore")) ||
                            name.contains(QLatin1String("color"));
        if (!type.isEmpty())
            types << (colour ? QStringLiteral("str") : type);
    }
    return types;
}

bool numberTypeName(const QString& type) {
    return type == QLatin1String("int") || type == QLatin1String("int?") || type == QLatin1String("num") ||
           type == QLatin1String("num?");
}

} // namespace

bool spreadNumberType(const char16_t* declared) {
    return numberTypeName(QString::fromUtf16(declared));
}

bool spreadNullableType(const char16_t* declared) {
    return QString::fromUtf16(declared).endsWith(u'?');
}

std::vector<bool> spreadNumberParameters(const SpreadMethod& method) {
    const QStringList first = parameterTypes(method.signature);
    const QStringList second = method.overload ? parameterTypes(method.overload) : first;
    std::vector<bool> numbers(std::size_t(std::max(first.size(), second.size())), false);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int at = int(i);
        numbers[i] = (at >= first.size() || numberTypeName(first[at])) && (at >= second.size() || numberTypeName(second[at]));
    }
    return numbers;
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

string_t spreadRefusedText(const Variant& value) {
    return value.isNull() ? string_t(u"null") : value.toString();
}

} // namespace jex::objects::compatible
