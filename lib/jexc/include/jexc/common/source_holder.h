#pragma once

#include <jexc/common/line_position.h>
#include <jexc/common/source_location.h>

#include <jex/types/string.h>

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jex::compiler::common {

// One source text as the compiler reads it: the text, where it came from and where each
// line begins. Tokens and syntax nodes carry only offsets; lines and columns are worked out
// here when a message needs them. Only the line feed ends a line (a CR belongs to its line).
// Tokens point into this holder's text, so it must outlive every token made from it.
class SourceHolder {
public:
    SourceHolder() = default;
    SourceHolder(const QUrl& url, string_t&& code);
    SourceHolder(const SourceHolder&) = default;
    SourceHolder& operator=(const SourceHolder&) = default;

    const QUrl& url() const noexcept { return mUrl; }
    const string_t& code() const noexcept { return mCode; }

    SourceLocation begin() const noexcept { return SourceLocation(0); }
    SourceLocation end() const noexcept { return SourceLocation(static_cast<std::int64_t>(mCode.size())); }
    SourceRange range() const noexcept { return SourceRange(begin(), end()); }
    std::uint64_t totalLines() const noexcept { return mBeginningOfLines.size(); }

    // The code unit at the offset; 0 outside the text.
    char16_t getChar(SourceLocation l) const noexcept {
        return l.pos() >= 0 && l.pos() < length() ? mCode[static_cast<string_t::size_type>(l.pos())] : u'\0';
    }

    // 1-based line of the offset; 0 for -1 or an offset past the end of the text.
    std::int64_t line(SourceLocation l) const;
    // Line and column of the offset; (0, 0) for -1 or an offset past the end of the text.
    LinePosition location(SourceLocation l) const;
    // The whole line holding the offset, with its CR and LF; empty outside the text.
    string_t getLine(SourceLocation l) const;
    // The text of the range, its end clamped to the text; empty when begin < 0 or begin >= end.
    string_t substr(const SourceRange& r) const;
    QString substr_q(const SourceRange& r) const;

private:
    std::int64_t length() const noexcept { return static_cast<std::int64_t>(mCode.size()); }
    // Index into mBeginningOfLines of the line that holds the offset (0 <= p <= length).
    std::size_t lineIndexOf(std::int64_t p) const;

    QUrl mUrl;
    string_t mCode;
    // Offset of each line's first code unit, ascending; line n starts at element n - 1.
    // A sorted array searched by bisection: smaller and faster than a node-based map.
    std::vector<std::int64_t> mBeginningOfLines;
};

} // namespace jex::compiler::common
