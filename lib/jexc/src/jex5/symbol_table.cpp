#include <jexc/jex5/symbol_table.h>

namespace jex::compiler::jex5 {

SymbolTable::SymbolTable() {
    const symbol_t empty = symbol_t::intern(symbol_t());
    mSymbols.push_back(empty);
    mIndex.emplace(empty, symbol_id_t(0));
}

symbol_id_t SymbolTable::add(const symbol_t& symbol) {
    if (const symbol_id_t found = find(symbol); found.id() != 0)
        return found;
    const symbol_id_t id(count());
    const symbol_t interned = symbol_t::intern(symbol);
    // emplace keeps an existing entry: the empty symbol stays mapped to 0.
    mIndex.emplace(interned, id);
    mSymbols.push_back(interned);
    return id;
}

const symbol_t& SymbolTable::operator[](symbol_id_t id) const noexcept {
    return id.id() < mSymbols.size() ? mSymbols[id.id()] : mSymbols.front();
}

symbol_id_t SymbolTable::find(const symbol_t& symbol) const {
    const auto it = mIndex.find(symbol);
    return it != mIndex.end() ? it->second : symbol_id_t(0);
}

} // namespace jex::compiler::jex5
