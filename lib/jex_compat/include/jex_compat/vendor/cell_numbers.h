#pragma once

// Numbers as the spreadsheet control's library keeps them in its cells, read once for the
// library and for the control that hands it a workbook's values: the text of a number, and
// the day numbers and day fractions that books count dates and times in.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <cmath>

namespace jex::vendor {

// The shortest text that reads back as the same number, its exponent written "E" ("0.1",
// "1E+300", "5E-324").
inline QString numberText(double v) {
    if (v == 0)
        return QStringLiteral("0");
    return QString::number(v, 'g', QLocale::FloatingPointShortest).replace(u'e', u'E');
}

// The day a day number counted from 1900 names: day 1 is 1 January 1900, and the days up to 60
// (the 29 February 1900 that never was) count from 31 December 1899; the others, those before
// 1900 among them, from 30 December 1899. None for a number past every calendar's days.
inline QDate dateOfDayNumber(double days) {
    if (!(std::fabs(days) < 1e9))
        return QDate();
    const auto whole = qint64(std::floor(days));
    return whole >= 1 && whole < 61 ? QDate(1899, 12, 31).addDays(whole) : QDate(1899, 12, 30).addDays(whole);
}
inline double dayNumberOfDate(const QDate& date) {
    if (date < QDate(1900, 3, 1) && date >= QDate(1900, 1, 1))
        return double(QDate(1899, 12, 31).daysTo(date));
    return double(QDate(1899, 12, 30).daysTo(date));
}

// The time of day a day number's fraction names, to the nearest second.
inline QTime timeOfDayFraction(double days) {
    if (!std::isfinite(days))
        return QTime(0, 0);
    return QTime(0, 0).addSecs(int(std::lround(std::fmod(std::fabs(days), 1.0) * 86400)) % 86400);
}

} // namespace jex::vendor
