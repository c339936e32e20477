// The CSV document's key expressions and the members that select, change, reorder, split and
// join rows with them.

#include <jex_core/objects/csv_document_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/exceptions/core_errors.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/logging/log.h>
#include <jex/types/primitive.h>

#include "objects/text_sort_order.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

namespace jex::objects::core {

namespace {

using Keys = CsvDocumentObject::FindKeys;

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The decimal digits from `pos` on (stepped over), 0 without digits. Saturates instead of
// overflowing, so that a huge index simply lies outside every row.
std::int64_t readIndex(const QString& text, int& pos) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        const int digit = text[pos].unicode() - u'0';
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

// The cell as an operand of a key: a string primitive, or its number.
Primitive cellOperand(string_t&& cell, bool numeric) {
    Primitive value = Primitive::String(std::move(cell));
    return numeric ? std::move(value).cast(Primitive::Type::Number) : value;
}

bool relationHolds(std::int32_t op, const Primitive& left, const Primitive& right) {
    switch (op) {
    case 1: return left != right;
    case 2: return left > right;
    case 3: return left >= right;
    case 4: return left < right;
    case 5: return left <= right;
    default: return left == right;
    }
}

// A number as an unsigned integer that orders as the script's operators order numbers: -0
// level with 0, NaN after every other number and level with another NaN, so that the order is
// consistent whatever the cells hold.
std::uint64_t numberOrder(double value) {
    if (std::isnan(value))
        return std::numeric_limits<std::uint64_t>::max();
    if (value == 0)
        value = 0; // -0
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    constexpr std::uint64_t kSign = std::uint64_t(1) << 63;
    return (bits & kSign) ? ~bits : bits | kSign;
}

// What one row gives for one sort key, read once before the sort: the cell's number or its
// text (a missing cell reads as the empty text).
struct SortValue {
    std::uint64_t number = 0;
    string_t text;
};

// -1, 0 or +1 for two values under one sort key.
int compareValues(const SortValue& a, const SortValue& b, const CsvDocumentObject::SORT_KEY& key) {
    const int order = key.numeric ? (a.number < b.number ? -1 : (a.number > b.number ? 1 : 0)) : a.text.compare(b.text);
    const int result = order < 0 ? -1 : (order > 0 ? 1 : 0);
    return key.descending ? -result : result;
}

CsvDocumentObject::SORT_KEY sortKey(const string_t& argument) {
    const QString text = argument.q_str().toLower();
    CsvDocumentObject::SORT_KEY key;
    int pos = 0;
    // A 32-bit column: the digits wrap as an unsigned 32-bit number would.
    std::uint32_t column = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
        column = column * 10u + static_cast<std::uint32_t>(text[pos].unicode() - u'0');
    key.column = static_cast<std::int32_t>(column);
    // A key without a column index (a name, say) reads as column 0: a sort by it is no sort
    // by what it names, and is said.
    if (pos == 0)
        Log::w(LogType::ClsLib, [&](QTextStream& s) {
            s << "CsvDocument.sort: the key \"" << argument.q_str() << "\" names no column index; it sorts by column 0";
        });
    if (pos < text.size() && text[pos] == QLatin1Char('n')) {
        key.numeric = true;
        ++pos;
    }
    if (pos < text.size() && text[pos] == QLatin1Char('d'))
        key.descending = true;
    return key;
}

} // namespace

CsvDocumentObject::FindKeys CsvDocumentObject::parseKey(std::int64_t first, std::vector<Variant>&& args) const {
    FindKeys keys;
    for (std::size_t i = static_cast<std::size_t>(std::max<std::int64_t>(first, 0)); i < args.size(); ++i) {
        const string_t argument = args[i].toString();
        const QString& text = argument.q_str();
        FIND_KEY key;
        int pos = 0;
        if (text.startsWith(QLatin1Char('['))) {
            const int close = text.indexOf(QLatin1Char(']'), 1);
            // An unclosed name gives no key, whether or not it matches.
            if (close < 0)
                continue;
            key.column = findColumn(string_t(text.mid(1, close - 1)));
            if (key.column < 0) {
                // The key is left out, so the query holds for rows it would have refused: said once.
                Log::w(LogType::ClsLib, [&](QTextStream& s) {
                    s << "CsvDocument: no column is named \"" << text.mid(1, close - 1) << "\": the key \"" << text
                      << "\" is left out, and the query holds without it";
                });
                continue;
            }
            pos = close + 1;
        } else {
            key.column = readIndex(text, pos);
        }
        if (pos < text.size() && (text[pos] == QLatin1Char('n') || text[pos] == QLatin1Char('N'))) {
            key.numeric = 1;
            ++pos;
        }
        // Two-character operators first, so that ">=" is not read as ">" and "=".
        static const struct {
            const char* text;
            std::int32_t op;
        } kOperators[] = {{"==", 0}, {"!=", 1}, {">=", 3}, {">", 2}, {"<=", 5}, {"<", 4}};
        const QStringRef rest = text.midRef(pos);
        for (const auto& candidate : kOperators)
            if (rest.startsWith(QLatin1String(candidate.text))) {
                key.op = candidate.op;
                pos += static_cast<int>(std::strlen(candidate.text));
                break;
            }
        if (pos < text.size() && text[pos] == QLatin1Char('[')) {
            ++pos;
            key.refColumn = readIndex(text, pos);
        } else if (pos < text.size()) {
            key.value = string_t(text.mid(pos));
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

CsvDocumentObject::FindKeys CsvDocumentObject::parseRep(const string_t& data) const {
    const QString& text = data.q_str();
    FIND_KEY key;
    if (text.startsWith(QLatin1Char('['))) {
        int pos = 1;
        key.refColumn = readIndex(text, pos);
        // "[" and digits without the closing "]" are rejected like any other malformed form.
        if (pos != text.size() - 1 || text[pos] != QLatin1Char(']'))
            return {};
        return {std::move(key)};
    }
    QString value;
    value.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size())
            ++i;
        value += text[i];
    }
    key.value = string_t(std::move(value));
    return {std::move(key)};
}

bool CsvDocumentObject::compareKey(const FindKeys& keys, const CsvRow& row) const {
    for (const FIND_KEY& key : keys) {
        string_t left;
        if (!row.getColumn(key.column, left))
            return false;
        string_t right = key.value;
        if (key.refColumn >= 0 && !row.getColumn(key.refColumn, right))
            return false;
        const bool numeric = key.numeric != 0;
        if (!relationHolds(key.op, cellOperand(std::move(left), numeric), cellOperand(std::move(right), numeric)))
            return false;
    }
    return true;
}

std::size_t CsvDocumentObject::startRow(std::int64_t requested) const {
    return requested > 0 ? static_cast<std::size_t>(std::min(requested, getRows())) : 0;
}

Variant CsvDocumentObject::fncFind(std::vector<Variant>&& args) const {
    if (mColumns == 0)
        return Variant(Primitive::Integer(-1));
    const std::size_t start = startRow(args[0].toInteger());
    const FindKeys keys = parseKey(1, std::move(args));
    for (std::size_t i = start; i < mRows.size(); ++i)
        if (compareKey(keys, mRows[i]))
            return Variant(Primitive::Integer(static_cast<std::int64_t>(i)));
    return Variant(Primitive::Integer(-1));
}

Variant CsvDocumentObject::fncReplace(std::vector<Variant>&& args) {
    const std::int64_t column = args[1].toInteger();
    if (column < 0 || column >= mColumns)
        throw exceptions::Core::CSV::Access_InvalidColumnPosition();
    const FindKeys data = parseRep(args[2].toString());
    if (data.empty() || data[0].refColumn >= mColumns)
        throw exceptions::Core::CSV::Access_InvalidColumnPosition();
    const std::size_t start = startRow(args[0].toInteger());
    const FindKeys keys = parseKey(3, std::move(args));
    std::int64_t changed = 0;
    for (std::size_t i = start; i < mRows.size(); ++i) {
        CsvRow& row = mRows[i];
        if (!compareKey(keys, row))
            continue;
        string_t text = data[0].value;
        if (data[0].refColumn >= 0)
            row.getColumn(data[0].refColumn, text);
        row.setColumn(column, text);
        ++changed;
    }
    return Variant(Primitive::Integer(changed));
}

Variant CsvDocumentObject::fncSort(std::vector<Variant>&& args) {
    if (mColumns == 0 || args.empty())
        return Variant();
    std::vector<SORT_KEY> keys;
    keys.reserve(args.size());
    for (const Variant& argument : args)
        keys.push_back(sortKey(argument.toString()));
    // Each cell a key reads is read once, as Python's sort with a key function does: the rows'
    // values are sorted with the rows' places, rows that compare equal by place (stable), and
    // then the rows move to their new places without being copied.
    const std::size_t count = mRows.size();
    const std::size_t width = keys.size();
    std::vector<SortValue> values(count * width);
    for (std::size_t r = 0; r < count; ++r)
        for (std::size_t k = 0; k < width; ++k) {
            SortValue& value = values[r * width + k];
            mRows[r].getColumn(keys[k].column, value.text);
            if (keys[k].numeric) {
                value.number = numberOrder(value.text.toNumber());
                value.text = string_t();
            }
        }
    // The first key's value beside each place, so that most comparisons read no further: a
    // number's order, or the first units of a text packed into words (a cell holds no U+0000,
    // so texts of no more units than the words hold are equal where their words are).
    constexpr std::size_t kWords = 3;
    constexpr std::size_t kPackedUnits = kWords * 4;
    struct Place {
        std::uint64_t first[kWords];
        std::size_t row;
    };
    std::vector<Place> places(count);
    const bool firstIsNumber = keys[0].numeric;
    const bool firstDescending = keys[0].descending;
    for (std::size_t r = 0; r < count; ++r) {
        Place& place = places[r];
        place.row = r;
        const SortValue& value = values[r * width];
        if (firstIsNumber) {
            place.first[0] = value.number;
            place.first[1] = place.first[2] = 0;
        } else {
            const std::u16string_view text(value.text.c_str(), value.text.size());
            for (std::size_t w = 0; w < kWords; ++w)
                place.first[w] = packedUnits<char16_t>(text, 4 * w);
        }
    }
    std::sort(places.begin(), places.end(), [&](const Place& a, const Place& b) {
        for (std::size_t w = 0; w < kWords; ++w)
            if (a.first[w] != b.first[w])
                return firstDescending ? a.first[w] > b.first[w] : a.first[w] < b.first[w];
        const bool firstDecided =
            firstIsNumber || (values[a.row * width].text.size() <= kPackedUnits && values[b.row * width].text.size() <= kPackedUnits);
        for (std::size_t k = firstDecided ? 1 : 0; k < width; ++k)
            if (const int result = compareValues(values[a.row * width + k], values[b.row * width + k], keys[k]))
                return result < 0;
        return a.row < b.row;
    });
    values.clear();
    values.shrink_to_fit();
    std::deque<CsvRow> sorted;
    for (const Place& place : places)
        sorted.push_back(std::move(mRows[place.row]));
    mRows.swap(sorted);
    return Variant();
}

Variant CsvDocumentObject::fncSplice(std::vector<Variant>&& args) {
    Reference::Local<IJEXObject> made = makeDocument(context());
    auto& target = static_cast<CsvDocumentObject&>(*made);
    target.mColumns = mColumns;
    target.notifyChange(sym(u"columns"));
    const std::size_t start = startRow(args[0].toInteger());
    const FindKeys keys = parseKey(1, std::move(args));
    // One pass keeps the move linear; each moved row is then announced on both documents.
    std::deque<CsvRow> kept(std::make_move_iterator(mRows.begin()),
                            std::make_move_iterator(mRows.begin() + static_cast<std::ptrdiff_t>(start)));
    for (std::size_t i = start; i < mRows.size(); ++i)
        (compareKey(keys, mRows[i]) ? target.mRows : kept).push_back(std::move(mRows[i]));
    mRows = std::move(kept);
    for (std::size_t i = 0; i < target.mRows.size(); ++i) {
        notifyChange(sym(u"rows"));
        target.notifyChange(sym(u"rows"));
    }
    return Variant(std::move(made));
}

Variant CsvDocumentObject::fncMerge(std::vector<Variant>&& args) {
    const Reference::Local<IJEXObject> other =
        args[0].isReference() ? args[0].toReference(context(), TypeInfo()) : Reference::Local<IJEXObject>();
    const auto* source = dynamic_cast<const CsvDocumentObject*>(other.get());
    if (source == nullptr)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    Reference::Local<IJEXObject> made = makeDocument(context());
    auto& target = static_cast<CsvDocumentObject&>(*made);
    target.mColumns = std::max(mColumns, source->mColumns);
    for (const CsvDocumentObject* from : {source, static_cast<const CsvDocumentObject*>(this)})
        for (const CsvRow& row : from->mRows) {
            target.mRows.push_back(row);
            for (std::int64_t j = row.getColumns(); j < target.mColumns; ++j)
                target.mRows.back().addColumn(-1);
        }
    return Variant(std::move(made));
}

} // namespace jex::objects::core
