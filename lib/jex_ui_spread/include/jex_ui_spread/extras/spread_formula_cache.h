#pragma once

// The compiled units of a sheet's formulas, keyed by their exact script text and kept most
// recently used first. Copied formulas translate to one text, so a column of them compiles
// once; past the capacity the least recently used unit is dropped. Units are shared, so one
// that is running stays alive when it is evicted.

#include <jex/types/string.h>

#include <cstdint>
#include <list>
#include <unordered_map>
#include <memory>
#include <utility>

namespace jex::vm {
class Executable;
} // namespace jex::vm

namespace jex::objects::spread {

class SpreadFormulaCache {
public:
    static constexpr std::int64_t kCapacity = 1000;
    using Unit = std::shared_ptr<vm::Executable>;

    // The unit of the text, moved to the front; null when the text is not cached.
    Unit find(const string_t& scriptText);
    // Inserts or replaces the text's unit as the most recently used one.
    Unit put(const string_t& scriptText, Unit unit);
    std::int64_t count() const { return mCount; }
    // Script texts from the most to the least recently used.
    std::list<string_t> texts() const;

private:
    using Order = std::list<std::pair<string_t, Unit>>;
    Order mOrder;
    void forgetBuffer(const string_t& key);

    // Hashed rather than ordered: a lookup per evaluated cell, no order of texts needed.
    std::unordered_map<string_t, Order::iterator> mIndex;
    // The entries by the address of their key's text: formulas that share a tree share their
    // script text, so most lookups find it without hashing the text.
    std::unordered_map<const void*, Order::iterator> mByBuffer;
    std::int64_t mCount = 0;
};

} // namespace jex::objects::spread
