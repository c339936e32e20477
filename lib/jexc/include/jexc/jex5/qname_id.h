#pragma once

#include <jex/types/binary.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace jex::compiler::jex5 {

class SymbolTable;

// The symbols of a name, outermost first, as contiguous storage that someone else owns.
class symbol_span_t {
public:
    symbol_span_t() noexcept = default;
    symbol_span_t(const symbol_t* first, std::size_t count) noexcept : mFirst(first), mCount(count) {}
    symbol_span_t(const std::vector<symbol_t>& syms) noexcept : mFirst(syms.data()), mCount(syms.size()) {}

    const symbol_t* begin() const noexcept { return mFirst; }
    const symbol_t* end() const noexcept { return mFirst + mCount; }
    std::size_t size() const noexcept { return mCount; }
    bool empty() const noexcept { return mCount == 0; }
    // Unchecked: the caller keeps the span non-empty, the index below size().
    const symbol_t& operator[](std::size_t index) const noexcept { return mFirst[index]; }
    const symbol_t& front() const noexcept { return mFirst[0]; }
    const symbol_t& back() const noexcept { return mFirst[mCount - 1]; }

    std::vector<symbol_t> toVector() const { return std::vector<symbol_t>(begin(), end()); }

private:
    const symbol_t* mFirst = nullptr;
    std::size_t mCount = 0;
};

// A qualified name as the compiler handles it: its symbols, outermost first, and whether
// it is ambiguous (resolved from the namespace where it is used; no leading "::") or
// absolute (resolved from the global namespace; printed with a leading "::"). A one-part
// name, by far the most common, holds its symbol without a list of its own.
//
// In instruction operands the name travels as the ids of its symbols in the compiled
// unit's table: unsigned 32-bit little-endian words, preceded by a 0 word when the name
// is ambiguous. Id 0 is the empty symbol's, so a leading 0 word is always that marker.
class qname_id_t {
public:
    qname_id_t() = default;
    qname_id_t(symbol_t sym, bool ambiguous) noexcept : mOne(std::move(sym)), mOnePart(true), mAmbiguous(ambiguous) {}
    qname_id_t(std::vector<symbol_t>&& syms, bool ambiguous) noexcept : mAmbiguous(ambiguous) {
        if (syms.size() == 1) {
            mOne = std::move(syms.front());
            mOnePart = true;
        } else {
            mSyms = std::move(syms);
        }
    }
    qname_id_t(const qname_id_t&) = default;
    // Leaves the source empty.
    qname_id_t(qname_id_t&& other) noexcept
        : mOne(std::move(other.mOne)), mSyms(std::move(other.mSyms)), mOnePart(other.mOnePart),
          mAmbiguous(other.mAmbiguous) {
        other.mOnePart = false;
    }
    qname_id_t& operator=(const qname_id_t&) = default;
    qname_id_t& operator=(qname_id_t&& other) noexcept {
        if (this != &other) {
            mOne = std::move(other.mOne);
            mSyms = std::move(other.mSyms);
            mOnePart = other.mOnePart;
            mAmbiguous = other.mAmbiguous;
            other.mOnePart = false;
        }
        return *this;
    }
    ~qname_id_t() = default;

    symbol_span_t syms() const noexcept { return symbol_span_t(begin(), size()); }
    const symbol_t* begin() const noexcept { return mOnePart ? &mOne : mSyms.data(); }
    const symbol_t* end() const noexcept { return begin() + size(); }
    std::size_t size() const noexcept { return mOnePart ? 1 : mSyms.size(); }
    bool empty() const noexcept { return size() == 0; }

    // Unchecked: the caller keeps the index below size().
    const symbol_t& operator[](std::size_t index) const noexcept { return begin()[index]; }
    // Throws std::out_of_range for an index not below size().
    const symbol_t& at(std::size_t index) const;

    // Appends the symbols in their order; the name's own symbols may be passed.
    void append(symbol_span_t syms);

    bool isAmbiguous() const noexcept { return mAmbiguous; }
    // A plain identifier: ambiguous and exactly one symbol.
    bool isSymbol() const noexcept { return mAmbiguous && size() == 1; }

    string_t str() const;
    // The last symbol becomes the name, the others its namespace. The ambiguous flag is
    // not carried over; resolvers test isAmbiguous() themselves.
    qname_t to_qname() const;

    // The encoded form; adds the symbols the table does not hold yet.
    binary_t to_binary(SymbolTable& table) const;
    // Reads an encoded name back against the table it was encoded with (or a later copy).
    // Trailing bytes short of a word are ignored and unknown ids give the empty symbol;
    // fewer than four bytes is a broken invariant, since every encoding that decoding
    // accepts holds at least one word.
    static qname_id_t fromBinary(const SymbolTable& table, const binary_t& bytes);

private:
    symbol_t mOne;                // a one-part name's symbol
    std::vector<symbol_t> mSyms;  // the symbols of any other name
    bool mOnePart = false;
    bool mAmbiguous = false;
};

} // namespace jex::compiler::jex5
