// The order in which Array.sort leaves its values: by their texts compared unit by unit
// (unsigned), every empty text after every other one, equal texts in their former order.

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jex::objects::core {

// The units of a text from `first` on packed into one word, most significant first, missing
// ones as zero: words that differ order as their texts do (a zero only pads a shorter text or
// equals a zero unit), so that most comparisons of texts never read them.
template <typename Unit>
std::uint64_t packedUnits(std::basic_string_view<Unit> text, std::size_t first) {
    using UnsignedUnit = std::make_unsigned_t<Unit>;
    constexpr std::size_t kUnitBits = 8 * sizeof(Unit);
    constexpr std::size_t kUnitsPerWord = 64 / kUnitBits;
    std::uint64_t word = 0;
    for (std::size_t k = 0; k < kUnitsPerWord; ++k) {
        word <<= kUnitBits;
        if (first + k < text.size())
            word |= static_cast<UnsignedUnit>(text[first + k]);
    }
    return word;
}

// The positions of `count` values in sorted order. `appendText(i, units)` appends the text of
// the i-th value to `units`; it is called once per value, in order, before any comparison.
template <typename Unit, typename AppendText>
std::vector<std::size_t> textSortOrder(std::size_t count, AppendText appendText) {
    using Units = std::basic_string<Unit>;
    using View = std::basic_string_view<Unit>;
    constexpr std::size_t kUnitsPerWord = 64 / (8 * sizeof(Unit));

    // Every text in one buffer: no allocation per value.
    Units units;
    std::vector<std::size_t> starts(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        starts[i] = units.size();
        appendText(i, units);
    }
    starts[count] = units.size();
    const auto text = [&](std::size_t i) { return View(units.data() + starts[i], starts[i + 1] - starts[i]); };

    const auto packed = [](View t, std::size_t first) { return packedUnits<Unit>(t, first); };
    struct Key {
        std::uint64_t high;
        std::uint64_t low;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(count);
    std::vector<std::size_t> empties;
    for (std::size_t i = 0; i < count; ++i) {
        const View t = text(i);
        if (t.empty())
            empties.push_back(i);
        else
            keys.push_back(Key{packed(t, 0), packed(t, kUnitsPerWord), i});
    }
    // The former position breaks ties, which makes the unstable sort keep equal texts in order.
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const int c = text(a.index).compare(text(b.index));
        return c < 0 || (c == 0 && a.index < b.index);
    });

    std::vector<std::size_t> order;
    order.reserve(count);
    for (const Key& key : keys)
        order.push_back(key.index);
    order.insert(order.end(), empties.begin(), empties.end());
    return order;
}

} // namespace jex::objects::core
