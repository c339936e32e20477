#include <jexc/jex5/symbol_table.h>

#include <utility>

namespace jex::compiler::jex5 {

SymbolTable::SymbolTable() {
    const symbol_t empty = symbol_t::intern(symbol_t());
    mSymbols.push_back(empty);
    mIndex.emplace(empty, symbol_id_t(0));
}

symbol_id_t SymbolTable::add(const symbol_t& symbol) {
    if (const symbol_id_t found = find(symbol); found.id() != 0)
        return found;
    return append(symbol_t::intern(symbol));
}

symbol_id_t SymbolTable::add(symbol_t&& symbol) {
    if (const symbol_id_t found = find(symbol); found.id() != 0)
        return found;
    return append(std::move(symbol));
}

qname_id_t SymbolTable::add(const qname_t& name) {
    qname_id_t parts = find(name);
    for (const symbol_t& part : parts.syms())
        add(part);
    return parts;
}

symbol_id_t SymbolTable::append(symbol_t&& symbol) {
    const symbol_id_t id(count());
    // emplace keeps an existing entry: the empty symbol stays mapped to 0.
    mIndex.emplace(symbol, id);
    mSymbols.push_back(std::move(symbol));
    return id;
}

const symbol_t& SymbolTable::operator[](symbol_id_t id) const noexcept {
    return id.id() < mSymbols.size() ? mSymbols[id.id()] : mSymbols.front();
}

symbol_id_t SymbolTable::find(const symbol_t& symbol) const {
    const auto it = mIndex.find(symbol);
    return it != mIndex.end() ? it->second : symbol_id_t(0);
}

qname_id_t SymbolTable::find(const qname_t& name) const { return qname_id_t(name.to_symbols(), false); }

} // namespace jex::compiler::jex5
