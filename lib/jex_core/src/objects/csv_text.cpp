// The CSV text form: the lexer, the row reader of the document and its writer.

#include "objects/csv_lexer.h"
#include "objects/undecodable_bytes.h"
#include "objects/utf8_text.h"

#include <jex_core/objects/csv_document_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jex/types/strings.h>

#include <QString>

#include <algorithm>
#include <string_view>
#include <utility>

namespace jex::objects::core {

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kTab = u'\t';
constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

} // namespace

template <typename Lexer>
void CsvDocumentObject::readRows(Lexer& lexer, const FindKeys& filter, bool strict) {
    std::int64_t kept = 0;
    std::int64_t width = -1;
    for (;;) {
        typename Lexer::TOKEN token = mSeparator == kTab ? lexer.getToken() : lexer.getTrimToken();
        if (token == Lexer::END_OF_TEXT)
            break;
        CsvRow row;
        // Every row after the first is as wide as it, or gets there.
        row.reserve(static_cast<std::size_t>(std::max<std::int64_t>(width, 0)));
        for (std::int64_t i = 0;; ++i) {
            typename Lexer::TOKEN next = token;
            if (token == Lexer::CELL) {
                row.setColumn(i, string_t(lexer.getTokenCell()));
                next = lexer.getToken();
            } else {
                row.setColumn(i, string_t());
            }
            if (next == Lexer::END_OF_TEXT || next == Lexer::NEWLINE)
                break;
            if (next == Lexer::CELL)
                throw exceptions::Core::CSV::Syntax_ParsingError(kept + 1, i + 1);
            token = lexer.getToken(); // after a separator
            if (token == Lexer::END_OF_TEXT)
                break;
        }
        if (width < 0)
            width = row.getColumns();
        if (!filter.empty() && !compareKey(filter, row))
            continue;
        if (row.getColumns() > width && strict)
            throw exceptions::Core::CSV::Access_ColumnCountMismatch(kept + 1);
        for (std::int64_t i = row.getColumns(); i < width; ++i)
            row.addColumn(-1);
        mRows.push_back(std::move(row));
        ++kept;
    }
    mColumns = std::max<std::int64_t>(width, 0);
}

bool CsvDocumentObject::parse(string_t&& text, long long& line, long long& column, const FindKeys& filter,
                              bool strict) {
    line = column = 1;
    const string_t source = std::move(text);
    RepeatedTexts cells;
    CsvLexer<char16_t> lexer(reinterpret_cast<const char16_t*>(source.q_str().utf16()),
                             static_cast<std::size_t>(source.q_str().size()), mSeparator, cells);
    readRows(lexer, filter, strict);
    return true;
}

bool CsvDocumentObject::parse(const QByteArray& utf8, long long& line, long long& column, const FindKeys& filter,
                              bool strict, const char* member) {
    // Read as bytes only where that gives what the decoded text gives: an ASCII separator,
    // whose byte never stands inside a sequence, and well-formed UTF-8, of which decoding
    // changes nothing but a leading byte order mark.
    const std::optional<UndecodableByte> fault = firstUndecodableByte(utf8);
    if (fault)
        tellReplacedBytes(member, *fault);
    if (mSeparator >= 0x80 || fault)
        return parse(strings::from_utf8(utf8), line, column, filter, strict);
    line = column = 1;
    std::string_view bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (bytes.substr(0, 3) == kByteOrderMark)
        bytes.remove_prefix(3);
    RepeatedTexts cells;
    CsvLexer<char> lexer(bytes.data(), bytes.size(), mSeparator, cells);
    readRows(lexer, filter, strict);
    return true;
}

void CsvDocumentObject::appendCell(QString& line, const string_t& cell, char16_t separator) {
    const QString& text = cell.q_str();
    const bool quoted = !text.isEmpty() && (text.contains(QChar(separator)) || text.contains(QChar(kQuote)) ||
                                            text.contains(QChar(kCr)) || text.contains(QChar(kLf)));
    if (!quoted) {
        line += text;
        return;
    }
    line += QChar(kQuote);
    for (const QChar c : text) {
        if (c == QChar(kQuote))
            line += QChar(kQuote);
        line += c;
    }
    line += QChar(kQuote);
}

void CsvDocumentObject::toString(const FindKeys& filter, const std::function<void(string_t&&)>& sink) const {
    const std::int64_t batch = std::min<std::int64_t>(getRows() / 10, 100);
    QString buffer;
    std::int64_t count = 0;
    for (const CsvRow& row : mRows) {
        if (!filter.empty() && !compareKey(filter, row))
            continue;
        for (std::int64_t j = 0; j < mColumns; ++j) {
            if (j > 0)
                buffer += QChar(mSeparator);
            string_t cell;
            row.getColumn(j, cell);
            appendCell(buffer, cell, mSeparator);
        }
        buffer += QChar(kLf);
        if (++count > batch) {
            sink(string_t(std::move(buffer)));
            buffer = QString();
            count = 0;
        }
    }
    if (!buffer.isEmpty() || count > 0)
        sink(string_t(std::move(buffer)));
}

} // namespace jex::objects::core
