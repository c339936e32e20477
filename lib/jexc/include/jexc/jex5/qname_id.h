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

// A qualified name as the compiler handles it: its symbols, outermost first, and whether
// it is ambiguous (resolved from the namespace where it is used; no leading "::") or
// absolute (resolved from the global namespace; printed with a leading "::").
//
// In instruction operands the name travels as the ids of its symbols in the compiled
// unit's table: unsigned 32-bit little-endian words, preceded by a 0 word when the name
// is ambiguous. Id 0 is the empty symbol's, so a leading 0 word is always that marker.
class qname_id_t {
public:
    qname_id_t() = default;
    qname_id_t(std::vector<symbol_t>&& syms, bool ambiguous) noexcept
        : mSyms(std::move(syms)), mAmbiguous(ambiguous) {}
    qname_id_t(const qname_id_t&) = default;
    qname_id_t(qname_id_t&&) noexcept = default;
    qname_id_t& operator=(const qname_id_t&) = default;
    qname_id_t& operator=(qname_id_t&&) noexcept = default;
    ~qname_id_t() = default;

    const std::vector<symbol_t>& syms() const noexcept { return mSyms; }
    std::size_t size() const noexcept { return mSyms.size(); }
    bool empty() const noexcept { return mSyms.empty(); }

    // Unchecked: the caller keeps the index below size().
    const symbol_t& operator[](std::size_t index) const noexcept { return mSyms[index]; }
    // Throws std::out_of_range for an index not below size().
    const symbol_t& at(std::size_t index) const { return mSyms.at(index); }

    // Appends the symbols in their order; the name's own list may be passed.
    void append(const std::vector<symbol_t>& syms);

    bool isAmbiguous() const noexcept { return mAmbiguous; }
    // A plain identifier: ambiguous and exactly one symbol.
    bool isSymbol() const noexcept { return mAmbiguous && mSyms.size() == 1; }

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
    std::vector<symbol_t> mSyms;
    bool mAmbiguous = false;
};

} // namespace jex::compiler::jex5
