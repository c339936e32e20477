#include <jex/types/symbol.h>

#include <QTextStream>

#include <unordered_map>

namespace jex {
namespace {

using record_ptr = std::shared_ptr<const symbol_t::element_type>;

record_ptr makeRecord(string_t&& text, std::uint64_t hash) {
    return std::make_shared<const symbol_t::element_type>(symbol_t::element_type{std::move(text), hash});
}

// Per thread: hash -> weak reference, so that the table never keeps a record alive.
using intern_table = std::unordered_multimap<std::uint64_t, std::weak_ptr<const symbol_t::element_type>>;

intern_table& internTable() {
    thread_local intern_table table(8);
    return table;
}

} // namespace

const string_t& symbol_t::emptyText() noexcept {
    static const string_t text;
    return text;
}

symbol_t::symbol_t(const string_t& text) : mPtr(makeRecord(string_t(text), calcHash(text))) {}

// makeRecord takes the text by reference, so the hash is computed before the text moves.
symbol_t::symbol_t(string_t&& text) : mPtr(makeRecord(std::move(text), calcHash(text))) {}

symbol_t::symbol_t(const string_t& text, std::size_t hash) : mPtr(makeRecord(string_t(text), hash)) {}

symbol_t::symbol_t(string_t&& text, std::size_t hash) : mPtr(makeRecord(std::move(text), hash)) {}

int symbol_t::compare(const symbol_t& other) const noexcept {
    if (mPtr == other.mPtr)
        return 0;
    return string_t::compare_nocase(str(), other.str());
}

symbol_t symbol_t::intern(const symbol_t& symbol) { return symbol_t(intern(symbol.mPtr)); }

symbol_t::pointer symbol_t::intern(const pointer& record) {
    if (!record || record->text.empty())
        return pointer();

    intern_table& table = internTable();
    auto range = table.equal_range(record->hash);
    for (auto it = range.first; it != range.second;) {
        pointer alive = it->second.lock();
        if (!alive) {
            it = table.erase(it);
            continue;
        }
        // Interning is exact: "Name" and "name" keep records of their own.
        if (alive->hash == record->hash && alive->text == record->text)
            return alive;
        ++it;
    }
    table.emplace(record->hash, record);
    return record;
}

QTextStream& operator<<(QTextStream& stream, const symbol_t& symbol) { return stream << symbol.str().q_str(); }

} // namespace jex
