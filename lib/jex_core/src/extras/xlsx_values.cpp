#include "xlsx_values.h"

#include <jex_core/xlsx/xlsx_worksheet.h>

#include <cmath>

namespace jex::xlsx {

namespace {
constexpr double kMsPerDay = 86400000.0;

QDateTime epoch(bool date1904) {
    return date1904 ? QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC)
                    : QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
}
} // namespace

double toSerial(const QDateTime& dateTime, bool date1904) {
    // Wall-clock time: the file knows no zones.
    const QDateTime wall(dateTime.date(), dateTime.time(), Qt::UTC);
    double serial = static_cast<double>(epoch(date1904).msecsTo(wall)) / kMsPerDay;
    if (!date1904 && serial > 0 && serial < 61)
        serial -= 1;
    return serial;
}

QDateTime fromSerial(double serial, bool date1904) {
    if (!date1904 && serial > 0 && serial < 60)
        serial += 1;
    const qint64 ms = static_cast<qint64>(std::llround(serial * kMsPerDay));
    const QDateTime utc = epoch(date1904).addMSecs(ms);
    return QDateTime(utc.date(), utc.time());
}

QString translateFormula(const QString& formula, int rowOffset, int columnOffset) {
    QString out;
    out.reserve(formula.size() + 8);
    const int n = formula.size();
    const auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'); };
    int i = 0;
    while (i < n) {
        const QChar c = formula[i];
        if (c == QLatin1Char('"')) {
            // A text constant, doubled quotes inside.
            int j = i + 1;
            while (j < n && !(formula[j] == QLatin1Char('"') && (j + 1 >= n || formula[j + 1] != QLatin1Char('"'))))
                j += formula[j] == QLatin1Char('"') ? 2 : 1;
            out += formula.midRef(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // A quoted sheet name.
            int j = i + 1;
            while (j < n && !(formula[j] == QLatin1Char('\'') && (j + 1 >= n || formula[j + 1] != QLatin1Char('\''))))
                j += formula[j] == QLatin1Char('\'') ? 2 : 1;
            out += formula.midRef(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if ((c == QLatin1Char('$') || c.isLetter()) && (i == 0 || !isWord(formula[i - 1]))) {
            // [$]LETTERS[$]DIGITS not followed by a word character or "(": a cell reference.
            int j = i;
            const bool absColumn = formula[j] == QLatin1Char('$');
            if (absColumn)
                ++j;
            const int letters = j;
            while (j < n && j - letters < 3 && formula[j].isLetter() && formula[j].unicode() < 128)
                ++j;
            const int lettersEnd = j;
            const bool absRow = j < n && formula[j] == QLatin1Char('$');
            if (absRow)
                ++j;
            const int digits = j;
            while (j < n && formula[j].isDigit())
                ++j;
            if (lettersEnd > letters && j > digits && (j >= n || (!isWord(formula[j]) && formula[j] != QLatin1Char('(')))) {
                int column = 0;
                for (int k = letters; k < lettersEnd; ++k)
                    column = column * 26 + (formula[k].toUpper().unicode() - 'A' + 1);
                int row = formula.midRef(digits, j - digits).toInt();
                if (!absColumn)
                    column += columnOffset;
                if (!absRow)
                    row += rowOffset;
                if (column < 1 || row < 1 || column > kMaxColumns || row > kMaxRows) {
                    out += QStringLiteral("#REF!");
                } else {
                    out += (absColumn ? QStringLiteral("$") : QString()) + columnName(column) +
                           (absRow ? QStringLiteral("$") : QString()) + QString::number(row);
                }
                i = j;
                continue;
            }
            // Not a reference: copy the whole word.
            int k = i + 1;
            while (k < n && isWord(formula[k]))
                ++k;
            out += formula.midRef(i, k - i);
            i = k;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace jex::xlsx
