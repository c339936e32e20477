#include <jexrt/runtime/class_manager.h>

namespace jex::detail {

namespace {

using Pieces = QNameIndex::Pieces;

std::size_t pieceCount(const Pieces& p) noexcept {
    return p.prefixLength + (p.middle ? p.middle->size() : 0) + (p.last ? 1 : 0);
}

const symbol_t& pieceAt(const Pieces& p, std::size_t i) noexcept {
    if (i < p.prefixLength)
        return (*p.prefix)[i];
    i -= p.prefixLength;
    if (p.middle) {
        if (i < p.middle->size())
            return (*p.middle)[i];
        i -= p.middle->size();
    }
    return *p.last;
}

// Symbols hash without regard to case, as they compare; so does the sequence.
std::size_t hashOf(const Pieces& p) noexcept {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const std::size_t n = pieceCount(p);
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ pieceAt(p, i).hash()) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h);
}

Pieces piecesOf(const qname_t& key) noexcept {
    return Pieces{&key.ns(), key.ns().size(), nullptr, &key.name()};
}

bool equals(const qname_t& key, const Pieces& p) noexcept {
    const std::size_t n = key.ns().size();
    if (pieceCount(p) != n + 1)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!(key.ns()[i] == pieceAt(p, i)))
            return false;
    }
    return key.name() == pieceAt(p, n);
}

} // namespace

void QNameIndex::insert(const qname_t& key) {
    mIndex.emplace(hashOf(piecesOf(key)), &key);
}

void QNameIndex::erase(const qname_t& key) {
    auto [it, end] = mIndex.equal_range(hashOf(piecesOf(key)));
    for (; it != end; ++it) {
        if (it->second == &key) {
            mIndex.erase(it);
            return;
        }
    }
}

const qname_t* QNameIndex::find(const Pieces& pieces) const {
    if (pieceCount(pieces) == 0)
        return nullptr;
    auto [it, end] = mIndex.equal_range(hashOf(pieces));
    for (; it != end; ++it) {
        if (equals(*it->second, pieces))
            return it->second;
    }
    return nullptr;
}

} // namespace jex::detail
