#pragma once

#include <jexc/jex5/qname_id.h>

#include <jex/types/id_base.h>
#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <deque>
#include <unordered_map>

namespace jex::compiler::jex5 {

struct _symbol_id_tag;
// The number of a symbol in one compiled unit's table; 0 is the empty symbol and also
// the answer for a symbol the table does not hold.
using symbol_id_t = jex::id_base_t<_symbol_id_tag, unsigned int, 0>;

// Numbers the symbols a compiled unit uses, densely from 0 in the order of first
// addition. Lookups ignore the case of A-Z, so "a" and "A" share the id of the text
// added first. Entries are only ever appended.
class SymbolTable {
public:
    // Registers the empty symbol as id 0, so every other symbol gets an id of 1 or more.
    SymbolTable();
    // Copies keep every id; afterwards the tables number new symbols independently.
    // There are deliberately no move operations: a moved-from table would lose id 0,
    // which operator[] answers for unknown ids, so moving copies instead.
    SymbolTable(const SymbolTable&) = default;
    SymbolTable& operator=(const SymbolTable&) = default;
    ~SymbolTable() = default;

    // The id of the symbol, adding an interned copy when the table does not hold it.
    // The empty symbol is never found (its id is 0), so each add of it appends anew.
    symbol_id_t add(const symbol_t& symbol);
    // The same, keeping the given symbol as it is: callers that already hold an interned
    // symbol (the lexer's) save the second lookup in the intern cache.
    symbol_id_t add(symbol_t&& symbol);
    // Adds every part of the name (interned) and returns its parts as an absolute name.
    qname_id_t add(const qname_t& name);

    // The symbol of an id below count(); the empty symbol for any other id.
    const symbol_t& operator[](symbol_id_t id) const noexcept;

    std::uint32_t count() const noexcept { return static_cast<std::uint32_t>(mSymbols.size()); }

protected:
    // The id the index holds for the symbol, or 0.
    symbol_id_t find(const symbol_t& symbol) const;
    // The parts of the name as an absolute name; the table is neither read nor changed.
    qname_id_t find(const qname_t& name) const;

private:
    symbol_id_t append(symbol_t&& symbol);

    std::deque<symbol_t> mSymbols;
    std::unordered_map<symbol_t, symbol_id_t> mIndex;
};

} // namespace jex::compiler::jex5
