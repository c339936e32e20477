#pragma once

#include <cstdint>

namespace jex::compiler::common {

// An offset into a source text, in UTF-16 code units. -1 means "no location". A location the
// lexer handed out also knows its token: the index, in the lexer's list, of the token that
// begins there (a range's begin) or ends there (a range's end), so that trimming a range to
// its tokens needs no search. Offsets fit 32 bits (a text is a QString); locations compare by
// offset alone, and arithmetic gives a location without a token.
class SourceLocation {
public:
    static constexpr std::uint32_t NoToken = ~std::uint32_t(0);

    constexpr SourceLocation() noexcept = default;
    // Explicit, so that SourceRange(int, int) cannot silently pick the (begin, length) form.
    constexpr explicit SourceLocation(std::int64_t pos) noexcept : mPos(static_cast<std::int32_t>(pos)) {}
    constexpr SourceLocation(std::int64_t pos, std::uint32_t token) noexcept
        : mPos(static_cast<std::int32_t>(pos)), mToken(token) {}

    constexpr std::int64_t pos() const noexcept { return mPos; }
    constexpr bool empty() const noexcept { return mPos == -1; }
    // The index of the token that begins or ends here; NoToken when not known.
    constexpr std::uint32_t token() const noexcept { return mToken; }

    constexpr SourceLocation& operator++() noexcept {
        ++mPos;
        mToken = NoToken;
        return *this;
    }
    constexpr SourceLocation& operator--() noexcept {
        --mPos;
        mToken = NoToken;
        return *this;
    }
    constexpr SourceLocation operator+(std::int64_t n) const noexcept { return SourceLocation(mPos + n); }
    constexpr SourceLocation operator-(std::int64_t n) const noexcept { return SourceLocation(mPos - n); }
    constexpr std::int64_t operator-(SourceLocation b) const noexcept { return mPos - b.mPos; }

    friend constexpr bool operator==(SourceLocation a, SourceLocation b) noexcept { return a.mPos == b.mPos; }
    friend constexpr bool operator!=(SourceLocation a, SourceLocation b) noexcept { return a.mPos != b.mPos; }
    friend constexpr bool operator<(SourceLocation a, SourceLocation b) noexcept { return a.mPos < b.mPos; }
    friend constexpr bool operator<=(SourceLocation a, SourceLocation b) noexcept { return a.mPos <= b.mPos; }
    friend constexpr bool operator>(SourceLocation a, SourceLocation b) noexcept { return a.mPos > b.mPos; }
    friend constexpr bool operator>=(SourceLocation a, SourceLocation b) noexcept { return a.mPos >= b.mPos; }

private:
    std::int32_t mPos = -1;
    std::uint32_t mToken = NoToken;
};

// A span [begin, end) of a source text. Nothing checks begin <= end; only (-1, -1) is empty,
// a zero-length range at a real offset is not.
class SourceRange {
public:
    constexpr SourceRange() noexcept = default;
    constexpr SourceRange(SourceLocation begin, SourceLocation end) noexcept : mBegin(begin), mEnd(end) {}
    constexpr SourceRange(SourceLocation at) noexcept : mBegin(at), mEnd(at) {}
    constexpr SourceRange(SourceLocation begin, std::uint64_t length) noexcept
        : mBegin(begin), mEnd(begin + static_cast<std::int64_t>(length)) {}

    constexpr SourceLocation begin() const noexcept { return mBegin; }
    constexpr SourceLocation end() const noexcept { return mEnd; }
    constexpr void setBegin(SourceLocation l) noexcept { mBegin = l; }
    constexpr void setEnd(SourceLocation l) noexcept { mEnd = l; }

    constexpr operator SourceLocation() const noexcept { return mBegin; }

    constexpr std::int64_t distance() const noexcept { return mEnd - mBegin; }
    constexpr bool empty() const noexcept { return mBegin.empty() && mEnd.empty(); }
    constexpr bool contains(SourceLocation l) const noexcept { return mBegin <= l && l < mEnd; }
    constexpr bool contains(const SourceRange& r) const noexcept { return mBegin <= r.mBegin && r.mEnd <= mEnd; }

    friend constexpr bool operator==(const SourceRange& a, const SourceRange& b) noexcept {
        return a.mBegin == b.mBegin && a.mEnd == b.mEnd;
    }
    friend constexpr bool operator!=(const SourceRange& a, const SourceRange& b) noexcept { return !(a == b); }

private:
    SourceLocation mBegin;
    SourceLocation mEnd;
};

} // namespace jex::compiler::common
