#include <jex/types/symbol.h>

#include <jex/types/literal_cache.h>

#include <forward_list>
#include <mutex>
#include <unordered_map>

namespace jex {
namespace {

// Owns every literal symbol of the process, so references stay valid after the thread
// that made them has ended; emptied at process exit.
struct literal_symbol_list {
    std::mutex mutex;
    std::forward_list<symbol_t> symbols;
};

literal_symbol_list& literalSymbols() {
    static literal_symbol_list list;
    return list;
}

// Per thread; the entries point into the process-wide list and do not own the symbols.
using literal_symbol_cache = std::unordered_map<detail::literal_key, const symbol_t*, detail::literal_key_hash>;

literal_symbol_cache& literalCache() {
    thread_local literal_symbol_cache cache(8);
    return cache;
}

const symbol_t& emptySymbol() {
    static const symbol_t empty;
    return empty;
}

} // namespace

const symbol_t& symbol_t::fromStringLiteral(const char16_t* text, std::size_t length) {
    if (text == nullptr || length == 0)
        return emptySymbol();

    literal_symbol_cache& cache = literalCache();
    const detail::literal_key key{text, length};
    const auto found = cache.find(key);
    if (found != cache.end() && detail::same_units(found->second->str(), text, length))
        return *found->second;

    // A miss, or a different text now at this address: make a fresh symbol. An older
    // symbol of this address stays in the list, so references to it remain valid.
    symbol_t made = intern(text, length, calcHash(text, length));
    const symbol_t* object;
    {
        literal_symbol_list& list = literalSymbols();
        std::lock_guard<std::mutex> lock(list.mutex);
        list.symbols.push_front(std::move(made));
        object = &list.symbols.front();
    }
    cache.insert_or_assign(key, object);
    return *object;
}

} // namespace jex
