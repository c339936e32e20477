#pragma once

// What a cell holds and what it shows, by its kind. A cell keeps its value as text: a number
// cell (currency, number, percent, scientific) its number ("1234.5"), a date cell the digits
// YYYYMMDD, a time cell HHMMSS, a check box "1" or "0" (and "2" for the third state), any other
// cell its text. It shows the value formatted as its kind says ("1,234.50", "¥1,235",
// "12.50%", "1.23E+04", "2024/12/31", "13:05:00"); a value its kind cannot read shows as it is.

#include <jex_compat/vendor/cell_numbers.h>
#include <jex_compat/vendor/cell_password.h>
#include <jex_compat/vendor/spread_api.h>

#include <QDate>
#include <QString>
#include <QTime>

namespace jex::vendor {

// The number of a value text (surrounding blanks allowed); false for none, or one past the
// doubles' range. A cell keeps a number as its numberText (cell_numbers.h).
bool valueNumber(const QString& text, double& out);

// A date or time value and its digits; false for digits of no real day or time.
bool dateOfValue(const QString& value, QDate& date);
QString valueOfDate(const QDate& date);
bool timeOfValue(const QString& value, QTime& time);
QString valueOfTime(const QTime& time);
// The number a book counts a date or time cell's value by, which formulas compute with: a
// date's day number, a time's fraction of a day; false for any other cell, or digits of no
// real day or time.
bool serialOfValue(const SS_CELLTYPE& type, const QString& value, double& serial);
// Its inverse, the value a date or time cell holds for a book's number: the digits of the day
// it names, or of the time its fraction names; false for any other cell, a day outside the
// years of four digits, or a negative time.
bool valueOfSerial(const SS_CELLTYPE& type, double serial, QString& value);

// The text a cell of the type shows for its value; a combo box shows the item `comboSel`
// (from 0) when that is one of its items.
QString shownText(const SS_CELLTYPE& type, const QString& value, std::int32_t comboSel);
// Whether the value shows in red: a negative number of a kind whose negatives show red.
bool shownRed(const SS_CELLTYPE& type, const QString& value);

// The value that a text written or typed into a cell of the type gives, in the form it shows
// or in the value's own form; false for a text the kind refuses (no number, no real date or
// time, not matching its mask, and, when `bounded`, outside the kind's range: the range bounds
// what a user types, while a script writes any value of the kind). Two-digit years up to
// `twoDigitYearMax` mod 100 are of its century, the others of the one before.
bool valueOfText(const SS_CELLTYPE& type, const QString& text, QString& value, std::int16_t twoDigitYearMax,
                 bool bounded = true);

// Whether a typed character can be part of a text the kind takes.
bool kindTakesCharacter(const SS_CELLTYPE& type, QChar c);

} // namespace jex::vendor
