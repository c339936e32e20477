#pragma once

#include <jex/types/string.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace jex::detail {

// Literal caches are keyed by the literal's address and length, and a hit is only
// taken when the cached text still equals the units at that address. So a part of a
// literal ("a" of "a::b") never collides with the whole, and a different literal that
// later occupies the same address (an unloaded and reloaded module) is not answered
// with the old entry.
struct literal_key {
    const char16_t* text;
    std::size_t length;
    bool operator==(const literal_key& other) const noexcept {
        return text == other.text && length == other.length;
    }
};

struct literal_key_hash {
    std::size_t operator()(const literal_key& key) const noexcept {
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key.text));
        return static_cast<std::size_t>((address ^ (std::uint64_t(key.length) << 40)) * 0x9E3779B97F4A7C15ull >> 7);
    }
};

inline bool same_units(const string_t& cached, const char16_t* text, std::size_t length) noexcept {
    return cached.size() == length &&
           (length == 0 || std::memcmp(cached.c_str(), text, length * sizeof(char16_t)) == 0);
}

// A per-thread cache that owns its values. `make` is called with a copy of the literal's
// text the first time an entry is needed. Entries are never replaced: when an address
// is reused by a different text a second entry is added beside the first, so a
// reference handed out earlier on this thread stays valid.
template <class T>
class owned_literal_cache {
public:
    owned_literal_cache() : mEntries(8) {}

    template <class Make>
    const T& get(const char16_t* text, std::size_t length, Make&& make) {
        const literal_key key{text, length};
        const auto range = mEntries.equal_range(key);
        for (auto it = range.first; it != range.second; ++it) {
            if (same_units(it->second->text, text, length))
                return it->second->value;
        }
        string_t copy(text, length);
        T value = make(static_cast<const string_t&>(copy));
        auto added = std::make_unique<entry>(entry{std::move(copy), std::move(value)});
        return mEntries.emplace(key, std::move(added))->second->value;
    }

private:
    struct entry {
        string_t text;
        T value;
    };
    std::unordered_multimap<literal_key, std::unique_ptr<entry>, literal_key_hash> mEntries;
};

} // namespace jex::detail
