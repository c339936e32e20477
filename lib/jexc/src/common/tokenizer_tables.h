#pragma once

// The script language's vocabulary as the tokenizer looks it up: literal words, keywords,
// annotations and custom literals. Filled once per process, read-only afterwards.

#include <jexc/common/token_type.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <array>
#include <cstddef>

namespace jex::compiler::common::tokenizer_tables {

// A named literal that carries raw text between its delimiters: CSV { ... }, XML <<- ... ->>.
struct CustomLiteral {
    symbol_t name;
    string_t open;
    string_t close;
};

// A small open-addressing hash map keyed by symbols. Lookups take the name's units and its
// symbol hash, so the scanner can look a name up without building a symbol (no allocation
// per name); matching is symbol equality: equal hash, then equal text without regard to the
// case of A-Z.
template <typename V>
class WordTable {
public:
    void add(const symbol_t& key, const V& value);
    const V* find(const char16_t* units, std::size_t length, std::size_t hash) const noexcept {
        for (std::size_t i = hash & kMask;; i = (i + 1) & kMask) {
            const Slot& slot = mSlots[i];
            if (!slot.used)
                return nullptr;
            if (slot.hash == hash &&
                string_t::equals_nocase(slot.key.str().c_str(), slot.key.size(), units, length))
                return &slot.value;
        }
    }

private:
    // Room for the largest table (the keywords) at a low load factor, so probes stay short.
    static constexpr std::size_t kSize = 256;
    static constexpr std::size_t kMask = kSize - 1;

    struct Slot {
        std::size_t hash = 0; // the key's hash, kept here so a miss costs no indirection
        symbol_t key;
        V value{};
        bool used = false;
    };

    std::array<Slot, kSize> mSlots;
    std::size_t mCount = 0;
};

struct Tables {
    WordTable<TokenType> literalWords;
    WordTable<TokenType> keywords;
    WordTable<CustomLiteral> customLiterals;
    WordTable<TokenType> annotations;
};

// The tables, filled on the first call (process-wide call-once; a call that throws leaves them
// to the next caller).
const Tables& get();

} // namespace jex::compiler::common::tokenizer_tables
