#include "jex5/token_symbols.h"

#include "jex5/grammar_values.h"

#include <cstring>

namespace jex::compiler::jex5::grammar {

namespace {
constexpr std::size_t kFirstSlots = 256;
} // namespace

const symbol_t* TokenSymbols::get(const common::Token& token) {
    // Only a token that carries its text's hash is looked up: a backquoted name's hash is
    // computed from its inner text by toSymbol, and a token without text names nothing.
    if (token.isRawSymbol() || !token.text || token.range.begin().pos() < 0 || token.range.distance() <= 0)
        return mStore.make<symbol_t>(token.toSymbol());

    const char16_t* text = token.text + token.range.begin().pos();
    const std::size_t length = static_cast<std::size_t>(token.range.distance());
    const std::size_t hash = static_cast<std::size_t>(token.value);
    if (!mSlots.empty()) {
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t i = hash & mask; mSlots[i]; i = (i + 1) & mask) {
            const symbol_t& known = *mSlots[i];
            // The exact text, as the intern table matches it: names differing in letter case
            // are equal symbols but keep their own spelling.
            if (known.hash() == hash && known.size() == length &&
                std::memcmp(known.str().c_str(), text, length * sizeof(char16_t)) == 0)
                return &known;
        }
    }
    const symbol_t* made = mStore.make<symbol_t>(token.toSymbol());
    insert(made);
    return made;
}

void TokenSymbols::insert(const symbol_t* symbol) {
    if ((mUsed + 1) * 2 > mSlots.size()) {
        std::vector<const symbol_t*> old(mSlots.empty() ? kFirstSlots : mSlots.size() * 2, nullptr);
        old.swap(mSlots);
        mUsed = 0;
        for (const symbol_t* kept : old) {
            if (kept)
                insert(kept);
        }
    }
    const std::size_t mask = mSlots.size() - 1;
    std::size_t i = symbol->hash() & mask;
    while (mSlots[i])
        i = (i + 1) & mask;
    mSlots[i] = symbol;
    ++mUsed;
}

} // namespace jex::compiler::jex5::grammar
