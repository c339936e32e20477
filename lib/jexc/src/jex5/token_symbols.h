#pragma once

// The symbols of a parse's name tokens, made once per distinct text: every later token of
// the same text shares the first one's symbol instead of asking the thread's intern table
// again (a script names the same few variables, members and classes over and over).

#include <jexc/common/token.h>

#include <jex/types/symbol.h>

#include <cstddef>
#include <vector>

namespace jex::compiler::jex5::grammar {

class ValueStore;

class TokenSymbols {
public:
    // The symbols live in the store.
    explicit TokenSymbols(ValueStore& store) : mStore(store) {}

    // The token's symbol, as Token::toSymbol makes it.
    const symbol_t* get(const common::Token& token);

private:
    void insert(const symbol_t* symbol);

    ValueStore& mStore;
    // Open addressing on the symbol hash; a null slot is free. Never more than half full.
    std::vector<const symbol_t*> mSlots;
    std::size_t mUsed = 0;
};

} // namespace jex::compiler::jex5::grammar
