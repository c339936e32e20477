// The CSV text form: the lexer, the row reader of the document and its writer.

#include "objects/csv_lexer.h"

#include <jex_core/objects/csv_document_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <QString>

#include <algorithm>
#include <utility>

namespace jex::objects::core {

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kTab = u'\t';
constexpr char16_t kSpace = u' ';
constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

} // namespace

CsvLexer::TOKEN CsvLexer::getToken() {
    mTokenCell = string_t();
    if (atEnd())
        return END_OF_TEXT;
    const QString& text = mSrcText.q_str();
    const std::uint64_t length = static_cast<std::uint64_t>(text.size());
    char16_t c = at(mPosition);
    if (c == mSeparator) {
        ++mPosition;
        return SEPARATOR;
    }
    if (c == kCr || c == kLf) {
        if (c == kCr)
            ++mPosition;
        if (mPosition < length && at(mPosition) == kLf)
            ++mPosition;
        return NEWLINE;
    }
    QString cell;
    if (c == kQuote) {
        ++mPosition;
        while (mPosition < length) {
            c = at(mPosition);
            if (c == kQuote) {
                if (mPosition + 1 < length && at(mPosition + 1) == kQuote) {
                    cell += QChar(kQuote);
                    mPosition += 2;
                    continue;
                }
                ++mPosition;
                break;
            }
            cell += QChar(c);
            ++mPosition;
        }
        while (mPosition < length && ((at(mPosition) == kSpace && mSeparator != kSpace) ||
                                      (at(mPosition) == kTab && mSeparator != kTab)))
            ++mPosition;
    } else {
        while (mPosition < length) {
            c = at(mPosition);
            if (c == mSeparator || c == kCr || c == kLf)
                break;
            if (c == kQuote && mPosition + 1 < length && at(mPosition + 1) == kQuote)
                ++mPosition;
            cell += QChar(c);
            ++mPosition;
        }
    }
    mTokenCell = string_t(std::move(cell));
    return CELL;
}

CsvLexer::TOKEN CsvLexer::getTrimToken() {
    while (!atEnd() && at(mPosition) == kTab)
        ++mPosition;
    return getToken();
}

bool CsvDocumentObject::parse(string_t&& text, long long& line, long long& column, const FindKeys& filter,
                              bool strict) {
    line = column = 1;
    CsvLexer lexer(mSeparator);
    lexer.setSrcText(std::move(text));
    std::int64_t kept = 0;
    std::int64_t width = -1;
    for (;;) {
        CsvLexer::TOKEN token = mSeparator == kTab ? lexer.getToken() : lexer.getTrimToken();
        if (token == CsvLexer::END_OF_TEXT)
            break;
        CsvRow row;
        for (std::int64_t i = 0;; ++i) {
            CsvLexer::TOKEN next = token;
            if (token == CsvLexer::CELL) {
                row.setColumn(i, lexer.getTokenCell());
                next = lexer.getToken();
            } else {
                row.setColumn(i, string_t());
            }
            if (next == CsvLexer::END_OF_TEXT || next == CsvLexer::NEWLINE)
                break;
            if (next == CsvLexer::CELL)
                throw exceptions::Core::CSV::Syntax_ParsingError(kept + 1, i + 1);
            token = lexer.getToken(); // after a separator
            if (token == CsvLexer::END_OF_TEXT)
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
    return true;
}

namespace {

// A cell as the writer puts it: enclosed in quotes, its quotes doubled, when it holds the
// separator, a quote, CR or LF, so that it reads back as the same one cell.
void appendCell(QString& line, const string_t& cell, char16_t separator) {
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

} // namespace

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
