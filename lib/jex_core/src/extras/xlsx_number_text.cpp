#include <jex_core/xlsx/xlsx_number_text.h>

#include <QLocale>

#include <cmath>

namespace jex::xlsx {

QString numberText(double value) {
    // Qt drops the sign of a negative zero.
    if (value == 0 && std::signbit(value))
        return QStringLiteral("-0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace jex::xlsx
