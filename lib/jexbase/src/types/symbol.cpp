#include <jex/types/symbol.h>

#include <QTextStream>

#include <cstring>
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

// The live record of exactly this text ("Name" and "name" keep records of their own), or
// null; dead entries met on the way are dropped.
record_ptr findInterned(intern_table& table, std::uint64_t hash, const char16_t* text, std::size_t length) {
    auto range = table.equal_range(hash);
    for (auto it = range.first; it != range.second;) {
        record_ptr alive = it->second.lock();
        if (!alive) {
            it = table.erase(it);
            continue;
        }
        if (alive->hash == hash && alive->text.size() == length &&
            std::memcmp(alive->text.c_str(), text, length * sizeof(char16_t)) == 0)
            return alive;
        ++it;
    }
    return nullptr;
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
    if (pointer alive = findInterned(table, record->hash, record->text.c_str(), record->text.size()))
        return alive;
    table.emplace(record->hash, record);
    return record;
}

symbol_t symbol_t::intern(const char16_t* text, std::size_t length, std::size_t hash) {
    if (length == 0)
        return symbol_t();

    intern_table& table = internTable();
    if (pointer alive = findInterned(table, hash, text, length))
        return symbol_t(std::move(alive));
    pointer made = makeRecord(string_t(text, length), hash);
    table.emplace(hash, made);
    return symbol_t(std::move(made));
}

QTextStream& operator<<(QTextStream& stream, const symbol_t& symbol) { return stream << symbol.str().q_str(); }

} // namespace jex
