#pragma once

// The text model of the compatibility date edit: the kind mask that gives each position of the
// laid-out text the element it belongs to (one letter a kind, "_" for literal text), the split
// of a text into one text per element and its layout again, and the reading of element texts
// into date parts and the writing of parts into them. Every editing operation makes one
// DateEditField, changes its element texts and shows its layout.

#include <jex/types/date.h>

#include <QString>

#include <cstdint>

namespace jex {
class ActorContext;
}

namespace jex::objects::compatible {

struct DateParts {
    QString eraSymbol;
    std::int64_t eraYear = 0;
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;
    std::int64_t weekday = 0; // 0 Monday to 6 Sunday
    std::int64_t hour = -1;
    std::int64_t minute = -1;
    std::int64_t second = -1;
};

bool isMonthKind(QChar kind);
bool isMonthNameKind(QChar kind);
bool isWeekdayKind(QChar kind);
QString twoDigits(std::int64_t value);
// The upper-case full name of a month from 1 to 12.
QString upperMonthName(std::int64_t month);

// The kind mask of a format; empty for a format the date formatter refuses.
QString dateEditKindMask(ActorContext& context, const QString& format);
// The parts of the date, without era (all date parts 0 before 1900-01-01).
DateParts dateToParts(const date_t& date);
// The same with the era symbol and era year of the era at the date.
DateParts datePartsWithEra(const date_t& date);
// Whether any date or time part is set.
bool partsAreSet(const DateParts& parts);
// The local date-time of the parts, unset times counting 0.
date_t dateOfParts(const DateParts& parts);
std::int64_t daysInMonth(std::int64_t year, std::int64_t month);
// Whether a year fits a year element of that many digits (1950 to 2049 for two).
bool yearInRange(std::int64_t year, int digits);

class DateEditField {
public:
    DateEditField(ActorContext& context, const QString& format, const QString& kindMask, bool showFormat);
    // The field keeps references to its format and mask, so neither may be a temporary.
    DateEditField(ActorContext&, const QString&&, const QString&, bool) = delete;
    DateEditField(ActorContext&, const QString&, const QString&&, bool) = delete;

    // Takes each element's characters from its positions of the text.
    void splitText(const QString& text);
    // The element at the start of the selection.
    void locateElement(int start, int end);
    // The laid-out text of the element texts.
    QString composeText(const date_t& defaultDate) const;
    bool readDateParts(DateParts& parts, const date_t& defaultDate, char16_t lastKind) const;
    bool readTimeParts(DateParts& parts) const;
    // The date and time parts, completed without a day when they do not read as they stand.
    bool readParts(DateParts& parts, const date_t& defaultDate, char16_t lastKind) const;
    // The date the texts describe: true with the null date when nothing is set.
    bool readDate(date_t& date, const date_t& defaultDate) const;
    // Fills and clamps the parts of a format without a day element.
    bool completeWithoutDay(DateParts& parts, const date_t& defaultDate) const;
    void writeParts(const DateParts& parts);

    int yearDigitCount() const;
    bool has(char16_t kind) const { return kindMask.contains(QChar(kind)); }
    bool hasMonth() const;
    bool hasEraSymbol() const { return has(u'R') || has(u'S'); }
    bool hasEra() const { return hasEraSymbol() || has(u'W'); }
    bool hasTime() const { return has(u'h') || has(u'm') || has(u's'); }
    // The element text of a kind; null for literal and weekday kinds.
    QString* textOf(char16_t kind);
    const QString* textOf(char16_t kind) const { return const_cast<DateEditField*>(this)->textOf(kind); }
    void clearTexts();
    // The run of positions of the kind that contains the position.
    void runAt(int position, int& start, int& length) const;

    char16_t caretKind = 0;
    int elementLength = 0;
    QString* elementText = nullptr;
    int elementStart = 0;
    int selectionStart = 0;
    int selectionEnd = 0;
    QString text;
    QString eraSymbolText, eraYearText, yearText, monthText, dayText, hourText, minuteText, secondText;
    ActorContext& context;
    const QString& format;
    const QString& kindMask;
    bool showFormat;
    QString templateText;
};

} // namespace jex::objects::compatible
