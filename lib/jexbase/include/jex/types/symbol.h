#pragma once

#include <jex/types/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QTextStream;

namespace jex {

// An identifier: a reference to an immutable shared record of a text and its hash.
// Copying copies one pointer; symbols compare without regard to the case of A-Z.
class symbol_t {
public:
    struct element_type {
        string_t text;
        std::uint64_t hash;
    };

    // The empty symbol holds no record, so making, copying and dropping one touches no shared
    // count: every accessor answers for the empty text.
    symbol_t() noexcept = default;
    symbol_t(const symbol_t&) noexcept = default;
    // Leaves the source empty.
    symbol_t(symbol_t&&) noexcept = default;
    symbol_t& operator=(const symbol_t&) noexcept = default;
    symbol_t& operator=(symbol_t&&) noexcept = default;
    ~symbol_t() = default;

    // A new record with the text and its computed hash; not interned.
    explicit symbol_t(const string_t& text);
    explicit symbol_t(string_t&& text);
    // A new record with a hash the caller already computed with calcHash for this text.
    symbol_t(const string_t& text, std::size_t hash);
    symbol_t(string_t&& text, std::size_t hash);

    static symbol_t fromString(const string_t& text) { return symbol_t(text); }
    static symbol_t fromString(string_t&& text) { return symbol_t(std::move(text)); }

    // A symbol sharing the calling thread's interned record for the same exact text.
    static symbol_t intern(const symbol_t& symbol);
    // The same for a text the caller holds, with its calcHash hash: a record is made only
    // when the thread has none for the text yet.
    static symbol_t intern(const char16_t* text, std::size_t length, std::size_t hash);

    // The cached symbol of a literal text; the reference stays valid until process exit.
    static const symbol_t& fromStringLiteral(const char16_t* text, std::size_t length);

    // The symbol hash: CRC-32 (zlib kind) over one byte per unit of the first 16 units,
    // with A-Z lowered first. The empty text hashes to 0.
    static std::size_t calcHash(const char16_t* units, std::size_t length) noexcept;
    static std::size_t calcHash(const string_t& text) noexcept { return calcHash(text.c_str(), text.size()); }

    const string_t& str() const noexcept { return mPtr ? mPtr->text : emptyText(); }
    std::size_t size() const noexcept { return mPtr ? mPtr->text.size() : 0; }
    std::size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return !mPtr || mPtr->text.empty(); }
    std::size_t hash() const noexcept { return mPtr ? mPtr->hash : 0; }

    // Three-way comparison with A-Z folded; a differing unit gives the folded difference.
    int compare(const symbol_t& other) const noexcept;

    bool operator==(const symbol_t& other) const noexcept {
        if (mPtr == other.mPtr)
            return true;
        if (hash() != other.hash())
            return false;
        return string_t::equals_nocase(str(), other.str());
    }
    bool operator!=(const symbol_t& other) const noexcept { return !(*this == other); }
    bool operator<(const symbol_t& other) const noexcept { return compare(other) < 0; }
    bool operator<=(const symbol_t& other) const noexcept { return compare(other) <= 0; }
    bool operator>(const symbol_t& other) const noexcept { return compare(other) > 0; }
    bool operator>=(const symbol_t& other) const noexcept { return compare(other) >= 0; }

private:
    using pointer = std::shared_ptr<const element_type>;

    explicit symbol_t(const pointer& record) noexcept : mPtr(record) {}
    explicit symbol_t(pointer&& record) noexcept : mPtr(std::move(record)) {}

    static pointer intern(const pointer& record);
    static const string_t& emptyText() noexcept;

    pointer mPtr;
};

QTextStream& operator<<(QTextStream& stream, const symbol_t& symbol);

} // namespace jex

// Unordered containers keyed by symbols match keys without regard to the case of A-Z.
namespace std {
template <>
struct hash<jex::symbol_t> {
    size_t operator()(const jex::symbol_t& s) const noexcept { return s.hash(); }
};
} // namespace std
