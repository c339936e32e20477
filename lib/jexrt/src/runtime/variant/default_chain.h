#pragma once

// Following an object's default property can come back to an object already passed
// (an object whose default value is itself, two objects that name each other). Every walk
// along default properties records the objects it passes and stops at the first repeat,
// or after a fixed number of objects, instead of looping forever.

#include <jexrt/runtime/handle.h>

#include <jex/types/symbol.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace jex {

class IJEXObject;

namespace variant_detail {

class DefaultChain {
public:
    // Real chains are one or two objects long; nothing sensible is longer than this.
    static constexpr std::size_t kLimit = 32;

    // Records the object; false when it was passed before or the chain is already kLimit
    // objects long.
    bool enter(const Handle::Id& id) noexcept {
        for (std::size_t i = 0; i < mCount; ++i)
            if (mSerials[i] == id.id())
                return false;
        if (mCount == kLimit)
            return false;
        mSerials[mCount++] = id.id();
        return true;
    }

private:
    std::array<std::uint64_t, kLimit> mSerials;
    std::size_t mCount = 0;
};

// "<default>": the member name under which a class answers with its default property.
inline const symbol_t& defaultPropertyName() {
    static const symbol_t name = symbol_t::fromStringLiteral(u"<default>", 9);
    return name;
}

// Warnings of the Runtime category that name the object by its path and class.
void warnNoDefaultProperty(const IJEXObject& object);
void warnEndlessDefaultChain(const IJEXObject& object);

} // namespace variant_detail
} // namespace jex
