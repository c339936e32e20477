#include <jex_core/xlsx/xlsx_worksheet.h>

#include <jex_core/xlsx/xlsx_workbook.h>

#include "xlsx_values.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace jex::xlsx {

namespace {
bool inside(int row, int column) { return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns; }
} // namespace

QString columnName(std::int64_t column) {
    QString name;
    while (column > 0) {
        const int digit = int((column - 1) % 26);
        name.prepend(QChar('A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

QString cellReference(int row, int column) {
    return inside(row, column) ? columnName(column) + QString::number(row) : QString();
}

bool parseCellReference(const QString& text, int& row, int& column) {
    int i = 0;
    const int n = text.size();
    if (i < n && text[i] == QLatin1Char('$'))
        ++i;
    column = 0;
    const int letters = i;
    while (i < n && i - letters < 3 && text[i].isLetter() && text[i].unicode() < 128)
        column = column * 26 + (text[i++].toUpper().unicode() - 'A' + 1);
    if (i == letters)
        return false;
    if (i < n && text[i] == QLatin1Char('$'))
        ++i;
    bool ok = false;
    row = text.midRef(i).toInt(&ok);
    return ok && text.midRef(i).size() > 0 && text[i].isDigit() && inside(row, column);
}

bool parseRange(const QString& text, CellRange& range) {
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        if (!parseCellReference(text, range.firstRow, range.firstColumn))
            return false;
        range.lastRow = range.firstRow;
        range.lastColumn = range.firstColumn;
        return true;
    }
    return parseCellReference(text.left(colon), range.firstRow, range.firstColumn) &&
           parseCellReference(text.mid(colon + 1), range.lastRow, range.lastColumn);
}

bool RichString::isRichString() const { return mRuns.size() > 1 || (mRuns.size() == 1 && !mRuns[0].font.isEmpty()); }

QString RichString::toPlainString() const {
    if (mRuns.size() == 1)
        return mRuns[0].text;
    QString text;
    for (const RichRun& run : mRuns)
        text += run.text;
    return text;
}

bool RichString::operator==(const RichString& other) const {
    if (mRuns.size() != other.mRuns.size())
        return false;
    for (int i = 0; i < mRuns.size(); ++i)
        if (mRuns[i].text != other.mRuns[i].text || mRuns[i].font.formatKey() != other.mRuns[i].font.formatKey())
            return false;
    return true;
}

Worksheet::Worksheet(Workbook& workbook, const QString& name) : mWorkbook(workbook), mName(name) {}

const Cell* Worksheet::cellAt(int row, int column) const {
    if (!inside(row, column))
        return nullptr;
    const auto it = mCells.find(key(row, column));
    return it == mCells.end() ? nullptr : &it->second;
}

void Worksheet::visitCells(const std::function<void(int row, int column)>& visit) const {
    for (const auto& entry : mCells)
        visit(int(entry.first >> 14), int(entry.first & 0x3FFF) + 1);
}

bool Worksheet::setCellAt(int row, int column, Cell&& cell) {
    if (!inside(row, column))
        return false;
    const std::uint64_t at = key(row, column);
    mCells[at] = std::move(cell);
    mHyperlinks.erase(at);
    mEmptied = false;
    return true;
}

bool Worksheet::removeCell(int row, int column) {
    if (!inside(row, column))
        return false;
    mHyperlinks.erase(key(row, column));
    return mCells.erase(key(row, column)) > 0;
}

bool Worksheet::write(int row, int column, const QVariant& value, const Format& format) {
    if (!value.isValid())
        return writeBlank(row, column, format);
    switch (value.userType()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        return text.startsWith(QLatin1Char('=')) ? writeFormula(row, column, text, format)
                                                 : writeText(row, column, text, format);
    }
    case QMetaType::QUrl: {
        const QString target = value.toUrl().toString();
        if (!writeString(row, column, target, format))
            return false;
        mHyperlinks[key(row, column)] = target;
        return true;
    }
    case QMetaType::Bool:
        return writeBool(row, column, value.toBool(), format);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return writeNumeric(row, column, value.toDouble(), format);
    case QMetaType::QDateTime:
        return writeDateTime(row, column, value.toDateTime(), format);
    case QMetaType::QDate:
        return writeDateTime(row, column, QDateTime(value.toDate(), QTime(0, 0)), format);
    case QMetaType::QTime:
        return writeTime(row, column, value.toTime(), format);
    default:
        return false;
    }
}

bool Worksheet::writeText(int row, int column, const QString& text, const Format& format) {
    static const QRegularExpression address(QStringLiteral("^([fh]tt?ps?://)|(mailto:)|(file://)"));
    if (!writeString(row, column, text, format))
        return false;
    if (address.match(text).hasMatch())
        mHyperlinks[key(row, column)] = text;
    return true;
}

bool Worksheet::writeBlank(int row, int column, const Format& format) {
    Cell cell;
    cell.format = format;
    return setCellAt(row, column, std::move(cell));
}

bool Worksheet::writeBool(int row, int column, bool value, const Format& format) {
    Cell cell;
    cell.type = CellType::Boolean;
    cell.value = value;
    cell.format = format;
    return setCellAt(row, column, std::move(cell));
}

bool Worksheet::writeError(int row, int column, const QString& name, const Format& format) {
    Cell cell;
    cell.type = CellType::Error;
    cell.value = name;
    cell.format = format;
    return setCellAt(row, column, std::move(cell));
}

bool Worksheet::writeNumeric(int row, int column, double value, const Format& format) {
    Cell cell;
    cell.value = value;
    cell.format = format;
    return setCellAt(row, column, std::move(cell));
}

bool Worksheet::writeString(int row, int column, const QString& value, const Format& format) {
    return writeRichString(row, column, RichString(value), format);
}

bool Worksheet::writeRichString(int row, int column, const RichString& value, const Format& format) {
    Cell cell;
    cell.type = CellType::SharedString;
    cell.value = value.toPlainString();
    cell.rich = value;
    cell.format = format;
    return setCellAt(row, column, std::move(cell));
}

namespace {
// A date or time value needs a date number format to read back as one.
Format withDateFormat(const Format& format, const char* code) {
    if (format.isDateTimeFormat())
        return format;
    Format dated = format;
    dated.setProperty(Format::NumFmtCode, QString::fromLatin1(code));
    return dated;
}
} // namespace

bool Worksheet::writeDateTime(int row, int column, const QDateTime& value, const Format& format) {
    if (!value.isValid())
        return false;
    return writeNumeric(row, column, toSerial(value, mWorkbook.date1904), withDateFormat(format, "yyyy-mm-dd hh:mm:ss"));
}

bool Worksheet::writeTime(int row, int column, const QTime& value, const Format& format) {
    if (!value.isValid())
        return false;
    return writeNumeric(row, column, value.msecsSinceStartOfDay() / 86400000.0, withDateFormat(format, "hh:mm:ss"));
}

bool Worksheet::writeFormula(int row, int column, const QString& formula, const Format& format, const QVariant& result) {
    QString text = formula;
    Formula::Type type = Formula::Normal;
    if (text.startsWith(QLatin1String("{=")) && text.endsWith(QLatin1Char('}'))) {
        text = text.mid(2, text.size() - 3);
    } else if (text.startsWith(QLatin1Char('='))) {
        text.remove(0, 1);
    }
    Cell cell;
    cell.value = result;
    cell.format = format;
    cell.formula.type = type;
    cell.formula.text = text;
    return setCellAt(row, column, std::move(cell));
}

bool Worksheet::writeArrayFormula(int row, int column, const QString& formula, const QString& range,
                                  const Format& format) {
    Cell cell;
    cell.format = format;
    cell.formula.type = Formula::Array;
    cell.formula.text = formula;
    cell.formula.ref = range;
    return setCellAt(row, column, std::move(cell));
}

int Worksheet::firstRow() const {
    if (mCells.empty())
        return mEmptied ? 1 : -1;
    return static_cast<int>(mCells.begin()->first >> 14);
}

int Worksheet::lastRow() const {
    if (mCells.empty())
        return mEmptied ? 1 : -2;
    return static_cast<int>(mCells.rbegin()->first >> 14);
}

int Worksheet::firstColumn() const {
    if (mCells.empty())
        return mEmptied ? 1 : -1;
    int first = kMaxColumns;
    for (const auto& item : mCells)
        first = std::min(first, static_cast<int>(item.first & 0x3FFF) + 1);
    return first;
}

int Worksheet::lastColumn() const {
    if (mCells.empty())
        return mEmptied ? 1 : -2;
    int last = 1;
    for (const auto& item : mCells)
        last = std::max(last, static_cast<int>(item.first & 0x3FFF) + 1);
    return last;
}

bool Worksheet::mergeCells(const CellRange& range, const Format& format) {
    if (!inside(range.firstRow, range.firstColumn) || range.lastRow < range.firstRow ||
        range.lastColumn < range.firstColumn ||
        (range.firstRow == range.lastRow && range.firstColumn == range.lastColumn))
        return false;
    const int lastRow = std::min(range.lastRow, kMaxRows);
    const int lastColumn = std::min(range.lastColumn, kMaxColumns);
    for (int r = range.firstRow; r <= lastRow; ++r)
        for (int c = range.firstColumn; c <= lastColumn; ++c)
            if (r != range.firstRow || c != range.firstColumn)
                writeBlank(r, c, format);
    mMerges.push_back(CellRange{range.firstRow, range.firstColumn, lastRow, lastColumn});
    return true;
}

bool Worksheet::unmergeCells(int row, int column) {
    for (int i = 0; i < mMerges.size(); ++i)
        if (mMerges[i].firstRow == row && mMerges[i].firstColumn == column) {
            mMerges.removeAt(i);
            return true;
        }
    return false;
}

void Worksheet::clearContents() {
    mCells.clear();
    mRows.clear();
    mColumns.clear();
    mMerges.clear();
    mHyperlinks.clear();
    mEmptied = true;
}

} // namespace jex::xlsx
