// The compatibility date edit's keyboard: the key map, typing that overwrites the position at
// the caret, caret movement over the layout, deleting, and the arrow keys' stepping of the
// element at the caret with carry into the larger elements.

#include <jex_compat/objects/date_edit_object.h>

#include "objects/date_edit_eras.h"
#include "objects/date_edit_field.h"

#include <jex_compat/widgets/qjex_line_edit.h>

#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>

namespace jex::objects::compatible {

namespace {

bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }


// The order in which a step's writing back rewrites elements: a step rewrites its own rank
// and every rank above it.
int rankOf(QChar kind) {
    if (kind == u's')
        return 0;
    if (kind == u'm')
        return 1;
    if (kind == u'h')
        return 2;
    if (kind == u'D' || isWeekdayKind(kind))
        return 3;
    if (kind == u'M' || isMonthNameKind(kind))
        return 4;
    return 5;
}

} // namespace

bool DateEditObject::performOnKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) {
    if (ui::EditObject::performOnKeyDown(event, key, mods))
        return true;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    const bool none = !shift && !ctrl && !alt;
    bool ordinary = false;
    switch (key) {
    case Qt::Key_Space:
        if (none && !mDisableHelper)
            onCalendar(date_t());
        ordinary = shift && !ctrl && !alt;
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (none && isEditable()) {
            if (key == Qt::Key_Backspace)
                onBackspace();
            else if (key == Qt::Key_Delete)
                onDelete();
            else
                key == Qt::Key_Up ? onUp() : onDown();
        }
        ordinary = shift && !ctrl && !alt;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!ctrl && !alt)
            key == Qt::Key_Left ? onLeft(shift) : onRight(shift);
        break;
    case Qt::Key_A:
    case Qt::Key_Z:
    case Qt::Key_X:
    case Qt::Key_C:
    case Qt::Key_V:
        if (ctrl && !shift && !alt) {
            if (key == Qt::Key_A)
                setSelection(0, -1);
            else if (key == Qt::Key_Z)
                editOnUndo();
            else if (key == Qt::Key_X)
                onCut();
            else if (key == Qt::Key_C)
                onCopy();
            else
                onPaste();
        } else {
            ordinary = !ctrl && !alt;
        }
        break;
    default:
        ordinary = !ctrl && !alt;
        break;
    }
    if (ordinary && event && !event->text().isEmpty() && isEditable()) {
        const QChar c = event->text()[0];
        const bool letters = mKindMask.contains(QRegularExpression(QStringLiteral("[1234RS]")));
        if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z && letters))
            onNumber(c);
    }
    return true;
}

void DateEditObject::onNumber(QChar c) {
    const std::unique_ptr<DateEditField> fieldHolder = editedField();
    DateEditField& field = *fieldHolder;
    if (field.caretKind == 0) {
        // Outside an element only the first element takes the key, and only ahead of the caret.
        const int first = static_cast<int>(std::find_if(field.kindMask.begin(), field.kindMask.end(),
                                                        [](QChar k) { return k != u'_'; }) -
                                           field.kindMask.begin());
        if (first >= field.kindMask.size() || first < field.selectionStart)
            return;
        const int start = field.selectionStart, end = field.selectionEnd;
        field.locateElement(first, first);
        field.selectionStart = start;
        field.selectionEnd = end;
    }
    const QChar kind = field.caretKind;
    const bool digitKind = QStringLiteral("1234DMRSWYhms").contains(kind);
    const bool letterKind = QStringLiteral("RS1234").contains(kind);
    if (!field.elementText || !((isAsciiDigit(c) && digitKind) || (isAsciiLetter(c) && letterKind)))
        return;
    QString buffer = *field.elementText;
    int u = std::max(field.elementStart, field.selectionStart);
    const int elementEnd = field.elementStart + field.elementLength;
    if (u < elementEnd && u < field.selectionEnd) {
        buffer = QString(field.elementLength, QLatin1Char('_')) + buffer.mid(field.elementLength);
        u = field.elementStart;
    }
    const int at = u - field.elementStart;
    if (at >= buffer.size())
        buffer = buffer.leftJustified(at, QLatin1Char('_')) + c;
    else
        buffer[at] = c;
    const int last = elementEnd - 1;
    if (isMonthNameKind(kind)) {
        buffer.truncate(at + 1);
        if (isAsciiLetter(c)) {
            if (at >= 3)
                return;
            int matches = 0, month = 0;
            for (int m = 0; m < 12; ++m)
                if (upperMonthName(m + 1).startsWith(buffer, Qt::CaseInsensitive))
                    ++matches, month = m + 1;
            if (matches == 1) {
                buffer = twoDigits(month);
                u = last;
            }
        } else {
            if (at > 1)
                return;
            if (at == 1 && (buffer[0] == u'0' || buffer[0] == u'1')) {
                const int month = buffer.left(2).toInt();
                if (month >= 1 && month <= 12)
                    u = last;
            }
        }
    } else if (kind == u'R' || kind == u'S') {
        if (c == u'0')
            return;
        buffer = c;
        const std::shared_ptr<const EraTable> table = eraTable();
        if (isAsciiLetter(c)) {
            if (const std::size_t era = table->bySymbol(string_t(QString(c))); era != 0) {
                const std::size_t named = table->byName(table->eras[era].name);
                buffer = table->eras[named != 0 ? named : era].symbol.q_str();
                u = last;
            }
        } else {
            const std::size_t n = static_cast<std::size_t>(c.unicode() - '0');
            if (n < table->eras.size() && !table->eras[n].symbol.empty())
                buffer = table->eras[n].symbol.q_str();
        }
    }
    *field.elementText = buffer;
    field.splitText(field.composeText(mDefaultDate));
    const int caret = rightOf(field, std::max(field.selectionStart, u), true);
    int next = caret;
    while (next < field.kindMask.size() && (field.kindMask[next] == u'_' || isWeekdayKind(field.kindMask[next])))
        ++next;
    const bool lastTyped = next >= field.kindMask.size();
    field.locateElement(caret, caret);
    mUndoText.clear();
    setWindowText(field);
    if (lastTyped && autoTab()) {
        const std::unique_ptr<DateEditField> read = newField();
        getWindowText(*read);
        DateParts parts;
        const bool ok = read->readParts(parts, mDefaultDate, mLastFieldKind);
        if (!partsAreSet(parts) || (ok && dateOfParts(parts).valid()))
            editFocusOperation();
    }
}

int DateEditObject::rightOf(const DateEditField& field, int p, bool skipLiterals) const {
    const QString& mask = field.kindMask;
    // An era name and a localised weekday are passed as a whole.
    const auto step = [&field, &mask](int from) {
        if (from < mask.size() && (mask[from] == u'R' || mask[from] == u'j')) {
            int start = 0, length = 0;
            field.runAt(from, start, length);
            return start + length;
        }
        return from < mask.size() ? from + 1 : from;
    };
    int to = step(p);
    if (skipLiterals)
        while (to < mask.size() && mask[to] == u'_')
            ++to;
    if (to >= mask.size())
        to = step(p);
    return to;
}

// The caret at the position with no selection; with Shift the whole element there selected.
void DateEditObject::placeCaret(DateEditField& field, int to, bool shift) {
    field.locateElement(to, to);
    if (shift && field.caretKind != 0) {
        field.selectionStart = field.elementStart;
        field.selectionEnd = field.elementStart + field.elementLength;
    }
    if (mLineEdit)
        mLineEdit->setSelection(field.selectionStart, field.selectionEnd - field.selectionStart);
}

void DateEditObject::onRight(bool shift) {
    const std::unique_ptr<DateEditField> field = newField();
    getWindowText(*field);
    int to = rightOf(*field, field->selectionEnd, true);
    const int length = mLineEdit ? mLineEdit->text().size() : 0;
    to = std::min(to, length);
    placeCaret(*field, to, shift);
}

void DateEditObject::onLeft(bool shift) {
    const std::unique_ptr<DateEditField> field = newField();
    getWindowText(*field);
    const QString& mask = field->kindMask;
    const int p = field->selectionStart;
    int to = p;
    const auto kindAt = [&mask](int at) { return at < mask.size() ? mask[at] : QChar(); };
    if (kindAt(p) == u'R' || kindAt(p) == u'j') {
        int start = 0, length = 0;
        field->runAt(p, start, length);
        to = start > 0 ? start - 1 : 0;
    } else if (p > 0) {
        --to;
    }
    while (to > 0 && (kindAt(to) == u'R' || kindAt(to) == u'j' || kindAt(to) == u'_'))
        --to;
    if (kindAt(to) == u'_')
        to = p;
    if (kindAt(to) == u'R' || kindAt(to) == u'j') {
        int start = 0, length = 0;
        field->runAt(to, start, length);
        to = start;
    }
    placeCaret(*field, to, shift);
}

void DateEditObject::deleteInField(DateEditField& field) {
    const int length = mLineEdit ? mLineEdit->text().size() : 0;
    if (field.selectionStart == 0 && field.selectionEnd == length && length > 0) {
        field.clearTexts();
        int caret = 0;
        if (!field.kindMask.isEmpty() && field.kindMask[0] == u'_')
            caret = rightOf(field, 0, true);
        field.locateElement(caret, caret);
        return;
    }
    if (field.caretKind == 0 || !field.elementText) {
        field.locateElement(field.selectionStart, field.selectionStart);
        return;
    }
    const int d = std::max(0, field.selectionStart - field.elementStart);
    int e = std::min(field.elementLength, field.selectionEnd - field.elementStart);
    if (e <= d)
        e = d + 1;
    const QChar kind = field.caretKind;
    if (kind == u'R' || kind == u'S') {
        field.elementText->clear();
    } else {
        QString shown = *field.elementText;
        if (isMonthNameKind(kind)) {
            const QString text = field.composeText(mDefaultDate);
            shown = text.mid(field.elementStart, field.elementLength);
        }
        if (e < field.elementLength) {
            for (int i = d; i < e && i < shown.size(); ++i)
                if (!(isMonthNameKind(kind) && shown[i] == u' '))
                    shown[i] = u'_';
        } else {
            shown.truncate(d);
        }
        *field.elementText = shown;
    }
    field.locateElement(field.elementStart + d, field.elementStart + d);
}

void DateEditObject::onDelete() {
    const std::unique_ptr<DateEditField> field = editedField();
    deleteInField(*field);
    mUndoText.clear();
    setWindowText(*field);
}

void DateEditObject::onBackspace() {
    const std::unique_ptr<DateEditField> field = newField();
    getWindowText(*field);
    if (field->selectionStart == field->selectionEnd) {
        onLeft(false);
        getWindowText(*field);
    }
    mLastFieldKind = field->caretKind;
    deleteInField(*field);
    mUndoText.clear();
    setWindowText(*field);
}

bool DateEditObject::stepParts(DateEditField& field, DateParts& parts, char16_t kind, int amount, bool carry) {
    const std::shared_ptr<const EraTable> table = eraTable();
    const auto yearStep = [&]() {
        if (field.hasEra() && (!field.has(u'Y') || amount < 0))
            return stepParts(field, parts, u'W', amount, true);
        if (!field.has(u'Y') && !field.has(u'W'))
            return false;
        const std::int64_t year = parts.year + amount;
        if (!yearInRange(year, field.yearDigitCount()))
            return false;
        parts.year = year;
        return true;
    };
    switch (kind) {
    case u'D': case u'd': case u'y': case u'w': case u'v': case u'j': {
        const std::int64_t day = parts.day + amount;
        if (day > daysInMonth(parts.year, parts.month)) {
            if (!field.hasMonth() || !stepParts(field, parts, u'M', amount, true))
                return false;
            parts.day = 1;
        } else if (day < 1) {
            if (!field.hasMonth() || !stepParts(field, parts, u'M', amount, true))
                return false;
            parts.day = daysInMonth(parts.year, parts.month);
        } else {
            parts.day = day;
        }
        return true;
    }
    case u'M': case u'1': case u'2': case u'3': case u'4': {
        DateParts stepped = parts;
        stepped.month += amount;
        if (stepped.month > 12 || stepped.month < 1) {
            stepped.month = stepped.month > 12 ? 1 : 12;
            if (!field.has(u'Y') && !field.has(u'W'))
                return false;
            std::swap(parts, stepped);
            const bool carried = yearStep();
            std::swap(parts, stepped);
            if (!carried)
                return false;
        }
        if (!carry && parts.day > daysInMonth(stepped.year, stepped.month)) {
            parts.month = stepped.month;
            return true;
        }
        parts = stepped;
        return true;
    }
    case u'Y':
        return yearStep();
    case u'R': case u'S': {
        const std::size_t era = table->bySymbol(string_t(parts.eraSymbol));
        if (era == 0)
            return false;
        const std::size_t next = amount > 0 ? era + 1 : era - 1;
        if (next >= 1 && next < table->eras.size())
            parts.eraSymbol = table->eras[next].symbol.q_str();
        return true;
    }
    case u'W': {
        const std::size_t era = table->bySymbol(string_t(parts.eraSymbol));
        if (era == 0)
            return false;
        if (amount > 0 && parts.eraYear >= table->lastYearNumber(era) && era + 1 < table->eras.size()) {
            if (!field.hasEraSymbol())
                return false;
            parts.eraSymbol = table->eras[era + 1].symbol.q_str();
            parts.eraYear = carry && parts.month == 1 ? 2 : 1;
        } else {
            const std::int64_t eraYear = parts.eraYear + amount;
            if (eraYear > 99)
                return false;
            if (eraYear <= 0) {
                if (!field.hasEraSymbol() || era <= 1)
                    return false;
                // A carry lands in the year before the era began, which need not be the previous
                // era's last year number (December before Reiwa 1 is Heisei 30, not 31).
                const WarekiSpec& current = table->eras[era];
                const std::size_t before =
                    carry ? table->eraAt(current.startYear - 1, current.startMonth, current.startDay) : era - 1;
                if (before == 0)
                    return false;
                parts.eraSymbol = table->eras[before].symbol.q_str();
                parts.eraYear = carry ? table->eraYear(before, current.startYear - 1) : table->lastYearNumber(before);
            } else {
                parts.eraYear = eraYear;
            }
        }
        const std::size_t now = table->bySymbol(string_t(parts.eraSymbol));
        const std::int64_t year = std::clamp<std::int64_t>(table->eras[now].startYear + parts.eraYear - 1, 1900, 2099);
        if (carry && parts.month >= 1 && parts.day >= 1) {
            // A carry names a whole date: its era is the one at that date.
            const std::size_t at = table->eraAt(year, parts.month, parts.day);
            if (at == 0)
                return false;
            parts.eraSymbol = table->eras[at].symbol.q_str();
            parts.eraYear = table->eraYear(at, year);
        }
        if (!yearInRange(year, field.yearDigitCount()))
            return false;
        parts.year = year;
        return true;
    }
    case u'h': case u'm': case u's': {
        std::int64_t& value = kind == u'h' ? parts.hour : kind == u'm' ? parts.minute : parts.second;
        const std::int64_t limit = kind == u'h' ? 24 : 60;
        const char16_t above = kind == u'h' ? u'D' : kind == u'm' ? u'h' : u'm';
        const std::int64_t stepped = value + amount;
        if (stepped >= limit || stepped < 0) {
            if (!field.has(above) || !stepParts(field, parts, above, amount, true))
                return false;
            value = stepped < 0 ? limit - 1 : 0;
        } else {
            value = stepped;
        }
        return true;
    }
    default:
        return false;
    }
}

void DateEditObject::onStep(int amount) {
    const std::unique_ptr<DateEditField> fieldHolder = editedField();
    DateEditField& field = *fieldHolder;
    if (field.caretKind == 0)
        return;
    DateParts parts;
    field.readDateParts(parts, mDefaultDate, mLastFieldKind);
    field.readTimeParts(parts);
    // What the user has not typed comes from the default date, unstepped.
    const DateParts base = datePartsWithEra(mDefaultDate);
    const QChar kind = field.caretKind;
    const bool typed = field.elementText && field.elementText->contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]")));
    if (parts.year < 1900 || parts.year > 2099)
        parts.year = base.year;
    if (parts.month < 1 || parts.month > 12)
        parts.month = base.month;
    if (parts.day < 1 || parts.day > 31)
        parts.day = base.day;
    if (parts.hour < 0 || parts.hour >= 24)
        parts.hour = base.hour;
    if (parts.minute < 0 || parts.minute >= 60)
        parts.minute = base.minute;
    if (parts.second < 0 || parts.second >= 60)
        parts.second = base.second;
    parts.day = std::min(parts.day, daysInMonth(parts.year, parts.month));
    const std::shared_ptr<const EraTable> table = eraTable();
    if (field.hasEra() && (parts.eraSymbol.isEmpty() || parts.eraYear <= 0)) {
        const std::size_t era = table->eraAt(parts.year, parts.month, parts.day);
        if (era != 0) {
            parts.eraSymbol = table->eras[era].symbol.q_str();
            parts.eraYear = table->eraYear(era, parts.year);
        }
    }
    if (typed && !stepParts(field, parts, kind.unicode(), amount, false))
        return;
    // The two sides of a format with eras agree again.
    if (field.hasEra() && rankOf(kind) >= 3) {
        const bool eraSide = kind == u'R' || kind == u'S' || kind == u'W' || !field.has(u'Y');
        if (eraSide) {
            std::size_t era = table->bySymbol(string_t(parts.eraSymbol));
            if (era == 0)
                era = table->eras.size() - 1;
            if (era != 0)
                parts.year = table->eras[era].startYear + parts.eraYear - 1;
        } else if (const std::size_t era = table->eraAt(parts.year, parts.month, parts.day); era != 0) {
            parts.eraSymbol = table->eras[era].symbol.q_str();
            parts.eraYear = table->eraYear(era, parts.year);
        }
    }
    // The stepped element and those above it are written again.
    const int rank = rankOf(kind);
    const int digits = field.yearDigitCount();
    for (int at = 0; at < field.kindMask.size(); ++at) {
        const QChar k = field.kindMask[at];
        QString* text = field.textOf(k.unicode());
        if (!text || rankOf(k) < rank)
            continue;
        if (k == u'R' || k == u'S') {
            if (!parts.eraSymbol.isEmpty())
                *text = parts.eraSymbol;
        } else if (k == u'W') {
            if (parts.eraYear != 0)
                *text = twoDigits(parts.eraYear);
        } else if (k == u'Y') {
            if (parts.year != 0)
                *text = QStringLiteral("%1").arg(parts.year, 4, 10, QLatin1Char('0')).right(digits);
        } else {
            const std::int64_t value = k == u'D' ? parts.day : k == u'h' ? parts.hour : k == u'm' ? parts.minute
                                       : k == u's' ? parts.second : parts.month;
            *text = twoDigits(value);
        }
    }
    const int start = field.elementStart, length = field.elementLength;
    field.selectionStart = start;
    field.selectionEnd = start + length;
    mUndoText.clear();
    setWindowText(field);
}

} // namespace jex::objects::compatible
