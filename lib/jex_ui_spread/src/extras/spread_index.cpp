#include <jex_ui_spread/extras/spread_index.h>

#include <jex/types/strings.h>

#include <algorithm>
#include <limits>

namespace jex::objects::spread {

namespace {

bool isUpperLetter(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// The pair that a normalising setter leaves: unset, or first <= last.
std::pair<std::int64_t, std::int64_t> normalised(std::int64_t a, std::int64_t b) {
    if (a < 0 || b < 0)
        return {-1, -1};
    return {std::min(a, b), std::max(a, b)};
}

} // namespace

SpreadIndex::SpreadIndex(const string_t& text) {
    set(text);
}

bool SpreadIndex::set(const string_t& text) {
    std::int64_t row = -1;
    std::int64_t column = -1;
    if (!columnRowToNumber(&row, &column, text))
        return false;
    set(row, column);
    return true;
}

string_t SpreadIndex::text() const {
    if (mRow > 0 && mColumn > 0)
        return columnRowToName(mRow, mColumn);
    if (mColumn > 0)
        return columnNumberToName(mColumn);
    if (mRow > 0)
        return strings::from(mRow);
    return string_t(u"(") + strings::from(mRow) + string_t(u",") + strings::from(mColumn) + string_t(u")");
}

bool SpreadIndex::next(const SpreadRange& range) {
    if (++mColumn > range.column2()) {
        mColumn = range.column1();
        ++mRow;
    }
    return mRow <= range.row2();
}

string_t SpreadIndex::columnNumberToName(std::int64_t column) {
    QString name;
    for (std::int64_t n = column; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + char16_t((n - 1) % 26)));
    return name;
}

std::int64_t SpreadIndex::columnNameToNumber(const string_t& name) {
    std::int64_t value = 0;
    for (const QChar c : name.q_str().toUpper()) {
        if (!isUpperLetter(c))
            break;
        // A name beyond 64 bits names no column.
        if (value > (std::numeric_limits<std::int64_t>::max() - 26) / 26)
            return 0;
        value = value * 26 + (c.unicode() - u'A' + 1);
    }
    return value;
}

bool SpreadIndex::isColumnName(const string_t& name) {
    const QString upper = name.q_str().toUpper();
    return std::all_of(upper.begin(), upper.end(), isUpperLetter);
}

string_t SpreadIndex::columnRowToName(std::int64_t row, std::int64_t column) {
    return columnNumberToName(column) + strings::from(row);
}

bool SpreadIndex::columnRowToNumber(std::int64_t* row, std::int64_t* column, const string_t& text) {
    return columnRowToNumber(row, column, QStringView(text.q_str()));
}

bool SpreadIndex::columnRowToNumber(std::int64_t* row, std::int64_t* column, QStringView text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        return unicodeColumnRowToNumber(row, column, text.toString());
    // The addresses documents hold, read where they lie.
    qsizetype i = 0;
    std::int64_t letters = 0;
    bool tooLong = false;
    for (; i < text.size() && text[i].isLetter(); ++i) {
        tooLong = tooLong || letters > (std::numeric_limits<std::int64_t>::max() - 26) / 26;
        if (!tooLong)
            letters = letters * 26 + (text[i].toUpper().unicode() - u'A' + 1);
    }
    std::int64_t number = i == text.size() ? -1 : 0;
    for (qsizetype d = i; d < text.size(); ++d) {
        const char16_t c = text[d].unicode();
        if (c < u'0' || c > u'9')
            return false;
        // A row number beyond 64 bits is no address, rather than row 0.
        if (number > (std::numeric_limits<std::int64_t>::max() - (c - u'0')) / 10)
            return false;
        number = number * 10 + (c - u'0');
    }
    // A name beyond 64 bits names no column.
    if (tooLong)
        return false;
    if (row)
        *row = number;
    if (column)
        *column = i == 0 ? -1 : letters;
    return true;
}

bool SpreadIndex::unicodeColumnRowToNumber(std::int64_t* row, std::int64_t* column, const QString& s) {
    int i = 0;
    while (i < s.size() && s[i].isLetter())
        ++i;
    const QString letters = s.left(i).toUpper();
    const QString digits = s.mid(i);
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // A row number beyond 64 bits is no address, rather than row 0.
    bool inRange = true;
    const std::int64_t number = digits.isEmpty() ? -1 : digits.toLongLong(&inRange);
    if (!inRange || (!letters.isEmpty() && isColumnName(letters) && columnNameToNumber(letters) == 0))
        return false;
    if (row)
        *row = number;
    if (column)
        *column = letters.isEmpty() ? -1 : columnNameToNumber(letters);
    return true;
}

SpreadRange SpreadRange::fromRows(std::int64_t a, std::int64_t b) {
    SpreadRange range;
    range.setRow(a, b);
    return range;
}

SpreadRange SpreadRange::fromColumns(std::int64_t a, std::int64_t b) {
    SpreadRange range;
    range.setColumn(a, b);
    return range;
}

void SpreadRange::setRow(std::int64_t a, std::int64_t b) {
    const auto [first, last] = normalised(a, b);
    mTopLeft.setRow(first);
    mBottomRight.setRow(last);
}

void SpreadRange::setColumn(std::int64_t a, std::int64_t b) {
    const auto [first, last] = normalised(a, b);
    mTopLeft.setColumn(first);
    mBottomRight.setColumn(last);
}

void SpreadRange::set(std::int64_t r1, std::int64_t c1, std::int64_t r2, std::int64_t c2) {
    setRow(r1, r2);
    setColumn(c1, c2);
}

void SpreadRange::set(const SpreadIndex& a, const SpreadIndex& b) {
    set(a.row(), a.column(), b.row(), b.column());
}

void SpreadRange::set(const SpreadIndex& index) {
    mTopLeft = index;
    mBottomRight = SpreadIndex();
}

void SpreadRange::set(const string_t& text) {
    const int colon = text.q_str().indexOf(QLatin1Char(':'));
    const string_t first = colon < 0 ? text : string_t(text.q_str().left(colon));
    const string_t second = colon < 0 ? string_t() : string_t(text.q_str().mid(colon + 1));
    SpreadIndex a;
    if (!a.set(first))
        return;
    SpreadIndex b;
    if (second.empty() || !b.set(second)) {
        set(a);
        return;
    }
    set(a, b);
}

bool SpreadRange::contain(std::int64_t row, std::int64_t column) const {
    return (column1() < 0 || (column1() <= column && column <= column2())) &&
           (row1() < 0 || (row1() <= row && row <= row2()));
}

bool SpreadRange::contain(const SpreadRange& other) const {
    if (isIndex())
        return other.isIndex() && other.mTopLeft == mTopLeft;
    if (other.isIndex())
        return contain(other.row1(), other.column1());
    return (column1() < 0 || (column1() <= other.column1() && other.column2() <= column2())) &&
           (row1() < 0 || (row1() <= other.row1() && other.row2() <= row2()));
}

bool SpreadRange::intersect(const SpreadRange& other) const {
    if (isIndex() && other.isIndex())
        return mTopLeft == other.mTopLeft;
    if (isIndex())
        return other.contain(row1(), column1());
    if (other.isIndex())
        return contain(other.row1(), other.column1());
    const bool columns = column1() < 0 || other.column1() < 0 ||
                         (column1() <= other.column2() && other.column1() <= column2());
    const bool rows = row1() < 0 || other.row1() < 0 || (row1() <= other.row2() && other.row1() <= row2());
    return columns && rows;
}

bool SpreadRange::cross(const SpreadRange& other) const {
    return !contain(other) && !other.contain(*this) && intersect(other);
}

SpreadRange SpreadRange::operator+=(const SpreadRange& other) {
    if (!isValid()) {
        *this = other;
        return *this;
    }
    const SpreadRange a = block();
    const SpreadRange b = other.block();
    if (a.row1() >= 0 && a.row2() >= 0 && b.row1() >= 0 && b.row2() >= 0)
        setRow(std::min(a.row1(), b.row1()), std::max(a.row2(), b.row2()));
    else
        setRow(-1, -1);
    if (a.column1() >= 0 && a.column2() >= 0 && b.column1() >= 0 && b.column2() >= 0)
        setColumn(std::min(a.column1(), b.column1()), std::max(a.column2(), b.column2()));
    else
        setColumn(-1, -1);
    return *this;
}

SpreadRange SpreadRange::operator+=(const SpreadIndex& index) {
    return *this += SpreadRange(index.row(), index.column(), index.row(), index.column());
}

void SpreadRange::each(const std::function<void(const SpreadIndex&)>& visit) const {
    if (isIndex()) {
        visit(mTopLeft);
        return;
    }
    for (std::int64_t r = std::max<std::int64_t>(row1(), 1); r <= row2(); ++r)
        for (std::int64_t c = std::max<std::int64_t>(column1(), 1); c <= column2(); ++c)
            visit(SpreadIndex(r, c));
}

void SpreadRange::each(const std::function<void(std::int64_t, std::int64_t)>& visit) const {
    each([&visit](const SpreadIndex& i) { visit(i.row() - 1, i.column() - 1); });
}

void SpreadRange::eachRow(const std::function<void(const SpreadIndex&)>& visit) const {
    if (isIndex()) {
        visit(mTopLeft);
        return;
    }
    for (std::int64_t r = std::max<std::int64_t>(row1(), 1); r <= row2(); ++r)
        visit(SpreadIndex(r, -1));
}

void SpreadRange::eachRow(const std::function<void(std::int64_t)>& visit) const {
    eachRow([&visit](const SpreadIndex& i) { visit(i.row() - 1); });
}

void SpreadRange::eachColumn(const std::function<void(const SpreadIndex&)>& visit) const {
    if (isIndex()) {
        visit(mTopLeft);
        return;
    }
    for (std::int64_t c = std::max<std::int64_t>(column1(), 1); c <= column2(); ++c)
        visit(SpreadIndex(-1, c));
}

void SpreadRange::eachColumn(const std::function<void(std::int64_t)>& visit) const {
    eachColumn([&visit](const SpreadIndex& i) { visit(i.column() - 1); });
}

SpreadIndex SpreadRange::offset(std::int64_t r, std::int64_t c) const {
    const auto part = [](std::int64_t first, std::int64_t off, std::int64_t count) -> std::int64_t {
        if (first <= 0)
            return off + 1;
        if (off < 0 || off >= count)
            return -1;
        return first + off;
    };
    return SpreadIndex(part(row1(), r, rowsCount()), part(column1(), c, columnsCount()));
}

SpreadRange SpreadRange::offsetRange(std::int64_t dr, std::int64_t dc) const {
    const auto moved = [](std::int64_t v, std::int64_t d) { return std::max<std::int64_t>(1, v + d); };
    return SpreadRange(moved(row1(), dr), moved(column1(), dc), moved(row2(), dr), moved(column2(), dc));
}

SpreadRange SpreadRange::expand() const {
    return SpreadRange(std::max<std::int64_t>(1, row1() - 1), std::max<std::int64_t>(1, column1() - 1), row2() + 1,
                       column2() + 1);
}

string_t SpreadRange::text() const {
    if (isIndex())
        return mTopLeft.text();
    if (!isValid())
        return string_t(u":");
    // Blocks, whole rows ("2:4") and whole columns ("B:D") all read back through set.
    return mTopLeft.text() + string_t(u":") + mBottomRight.text();
}

void SpreadRangeArray::append(const SpreadRange& range) {
    if (contain(range) || std::find(begin(), end(), range) != end())
        return;
    erase(std::remove_if(begin(), end(), [&range](const SpreadRange& r) { return range.contain(r); }), end());
    push_back(range);
}

bool SpreadRangeArray::contain(const SpreadIndex& index) const {
    return std::any_of(begin(), end(), [&index](const SpreadRange& r) { return r.contain(index.row(), index.column()); });
}

bool SpreadRangeArray::contain(const SpreadRange& range) const {
    return std::any_of(begin(), end(), [&range](const SpreadRange& r) { return r.contain(range); });
}

bool SpreadRangeArray::cross(const SpreadRange& range) const {
    return std::any_of(begin(), end(), [&range](const SpreadRange& r) { return r.cross(range); });
}

bool SpreadRangeArray::intersect(const SpreadRange& range) const {
    return std::any_of(begin(), end(), [&range](const SpreadRange& r) { return r.intersect(range); });
}

void SpreadIndexSetHelper::append(std::set<SpreadIndex>& indexes, const SpreadRange& range) {
    range.each([&indexes](const SpreadIndex& i) { indexes.insert(i); });
}

} // namespace jex::objects::spread
