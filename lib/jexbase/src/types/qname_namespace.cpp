#include <jex/types/qname.h>

#include "qname_parse.h"
#include "symbol_sequence.h"

#include <QTextStream>

namespace jex {
namespace {

constexpr std::uint64_t kNamespaceFactor = 18121;

string_t join(const std::vector<symbol_t>& parts, const char16_t* separator, std::size_t separatorLength) {
    if (parts.empty())
        return string_t();
    std::size_t total = separatorLength * (parts.size() - 1);
    for (const symbol_t& part : parts)
        total += part.size();
    QString text;
    text.reserve(static_cast<int>(total));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0 && separatorLength != 0)
            text.append(reinterpret_cast<const QChar*>(separator), static_cast<int>(separatorLength));
        text.append(parts[i].str().q_str());
    }
    return string_t(std::move(text));
}

} // namespace

namespace_t::namespace_t(std::vector<symbol_t>&& symbols) noexcept
    : mNS(std::move(symbols)), mHash(_calc_hash(mNS)) {}

namespace_t::namespace_t(const namespace_t& ns, const symbol_t& last) : mNS(ns.mNS) {
    mNS.push_back(last);
    mHash = _calc_hash(mNS);
}

namespace_t::namespace_t(namespace_t&& ns, symbol_t&& last) : mNS(std::move(ns.mNS)) {
    mNS.push_back(std::move(last));
    mHash = _calc_hash(mNS);
}

namespace_t::namespace_t(const namespace_t& first, const namespace_t& second) : mNS(first.mNS) {
    mNS.insert(mNS.end(), second.mNS.begin(), second.mNS.end());
    mHash = _calc_hash(mNS);
}

namespace_t::namespace_t(namespace_t&& first, namespace_t&& second) : mNS(std::move(first.mNS)) {
    mNS.insert(mNS.end(), std::make_move_iterator(second.mNS.begin()), std::make_move_iterator(second.mNS.end()));
    mHash = _calc_hash(mNS);
}

namespace_t namespace_t::fromString(const string_t& text) {
    std::vector<symbol_t> parts;
    detail::forEachNamePart(text.c_str(), text.size(), [&parts](const char16_t* part, std::size_t length) {
        parts.emplace_back(string_t(part, length));
    });
    return namespace_t(std::move(parts));
}

namespace_t namespace_t::fromSymbols(std::vector<symbol_t>&& symbols) { return namespace_t(std::move(symbols)); }

void namespace_t::append(const symbol_t& symbol) {
    mNS.push_back(symbol);
    mHash = _calc_hash(mNS);
}

void namespace_t::append(symbol_t&& symbol) {
    mNS.push_back(std::move(symbol));
    mHash = _calc_hash(mNS);
}

void namespace_t::append(const namespace_t& ns) {
    mNS.insert(mNS.end(), ns.mNS.begin(), ns.mNS.end());
    mHash = _calc_hash(mNS);
}

void namespace_t::append(namespace_t&& ns) {
    mNS.insert(mNS.end(), std::make_move_iterator(ns.mNS.begin()), std::make_move_iterator(ns.mNS.end()));
    mHash = _calc_hash(mNS);
}

const symbol_t& namespace_t::last() const {
    JEX_ASSERT(!mNS.empty());
    return mNS.back();
}

namespace_t namespace_t::parent() const& {
    if (mNS.empty())
        return namespace_t();
    return namespace_t(std::vector<symbol_t>(mNS.begin(), mNS.end() - 1));
}

namespace_t namespace_t::parent() && {
    if (!mNS.empty())
        mNS.pop_back();
    return namespace_t(std::move(mNS));
}

void namespace_t::pop(std::size_t index) {
    JEX_ASSERT(index < mNS.size());
    mNS.erase(mNS.begin() + static_cast<std::ptrdiff_t>(index));
    mHash = _calc_hash(mNS);
}

bool namespace_t::startsWith(const namespace_t& prefix) const noexcept {
    if (&prefix == this)
        return true;
    if (prefix.mNS.size() > mNS.size())
        return false;
    for (std::size_t i = 0; i < prefix.mNS.size(); ++i) {
        if (prefix.mNS[i] != mNS[i])
            return false;
    }
    return true;
}

string_t namespace_t::str() const { return join(mNS, u"::", 2); }

string_t namespace_t::str(const string_t& separator) const { return join(mNS, separator.c_str(), separator.size()); }

string_t namespace_t::str(const char16_t* separator) const {
    return separator ? join(mNS, separator, std::char_traits<char16_t>::length(separator)) : join(mNS, nullptr, 0);
}

qname_t namespace_t::to_qname() const& {
    if (mNS.empty())
        return qname_t();
    return qname_t(namespace_t(std::vector<symbol_t>(mNS.begin(), mNS.end() - 1)), symbol_t(mNS.back()));
}

qname_t namespace_t::to_qname() && {
    if (mNS.empty())
        return qname_t();
    symbol_t name = std::move(mNS.back());
    mNS.pop_back();
    return qname_t(namespace_t(std::move(mNS)), std::move(name));
}

int namespace_t::compare(const namespace_t& other) const noexcept {
    return detail::compareSymbolSequences(mNS, other.mNS);
}

bool namespace_t::operator==(const namespace_t& other) const noexcept {
    if (&other == this)
        return true;
    if (mHash != other.mHash || mNS.size() != other.mNS.size())
        return false;
    for (std::size_t i = 0; i < mNS.size(); ++i) {
        if (mNS[i] != other.mNS[i])
            return false;
    }
    return true;
}

std::uint64_t namespace_t::_calc_hash(const std::vector<symbol_t>& symbols) noexcept {
    std::uint64_t hash = 0;
    for (const symbol_t& symbol : symbols)
        hash = hash * kNamespaceFactor + symbol.hash();
    return hash;
}

QTextStream& operator<<(QTextStream& stream, const namespace_t& ns) { return stream << ns.str().q_str(); }

} // namespace jex
