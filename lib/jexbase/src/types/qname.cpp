#include <jex/types/qname.h>

#include "qname_parse.h"

#include <QTextStream>

namespace jex {
namespace {

constexpr std::uint64_t kQNameFactor = 20201;

string_t joinQName(const namespace_t& ns, const symbol_t& name, const char16_t* separator,
                   std::size_t separatorLength) {
    if (ns.empty())
        return name.str();
    string_t text = ns.str(string_t(separator, separatorLength));
    text.append(separator, separatorLength);
    text.append(name.str());
    return text;
}

} // namespace

qname_t::qname_t(const namespace_t& ns, const symbol_t& name)
    : mNamespace(ns), mName(name), mHash(_calc_hash(mNamespace, mName)) {}

qname_t::qname_t(namespace_t&& ns, symbol_t&& name)
    : mNamespace(std::move(ns)), mName(std::move(name)), mHash(_calc_hash(mNamespace, mName)) {}

qname_t::qname_t(const namespace_t& ns, const qname_t& qname)
    : mNamespace(ns, qname.mNamespace), mName(qname.mName), mHash(_calc_hash(mNamespace, mName)) {}

qname_t::qname_t(namespace_t&& ns, qname_t&& qname)
    : mNamespace(std::move(ns), std::move(qname.mNamespace)),
      mName(std::move(qname.mName)),
      mHash(_calc_hash(mNamespace, mName)) {}

// The parts share the thread's interned records: names repeat their leading parts, so most
// parts need no new record.
qname_t qname_t::fromString(const string_t& text) {
    std::vector<symbol_t> parts;
    detail::forEachNamePart(text.c_str(), text.size(), [&parts](const char16_t* part, std::size_t length) {
        parts.push_back(symbol_t::intern(part, length, symbol_t::calcHash(part, length)));
    });
    return fromSymbols(std::move(parts));
}

qname_t qname_t::fromSymbols(std::vector<symbol_t>&& symbols) {
    if (symbols.empty())
        return qname_t();
    symbol_t name = std::move(symbols.back());
    symbols.pop_back();
    return qname_t(namespace_t::fromSymbols(std::move(symbols)), std::move(name));
}

qname_t qname_t::fromSymbols(const std::vector<symbol_t>& symbols) {
    return fromSymbols(std::vector<symbol_t>(symbols));
}

void qname_t::popFromNS(std::size_t index) {
    mNamespace.pop(index);
    mHash = _calc_hash(mNamespace, mName);
}

string_t qname_t::str() const { return joinQName(mNamespace, mName, u"::", 2); }

string_t qname_t::str(const string_t& separator) const {
    return joinQName(mNamespace, mName, separator.c_str(), separator.size());
}

string_t qname_t::str(const char16_t* separator) const {
    if (separator == nullptr)
        return str();
    return joinQName(mNamespace, mName, separator, std::char_traits<char16_t>::length(separator));
}

namespace_t qname_t::to_ns() const& { return namespace_t(mNamespace, mName); }

namespace_t qname_t::to_ns() && { return namespace_t(std::move(mNamespace), std::move(mName)); }

std::vector<symbol_t> qname_t::to_symbols() const& { return to_ns().to_symbols(); }

std::vector<symbol_t> qname_t::to_symbols() && { return std::move(*this).to_ns().to_symbols(); }

int qname_t::compare(const qname_t& other) const noexcept {
    if (&other == this)
        return 0;
    if (const int c = mNamespace.compare(other.mNamespace))
        return c;
    return mName.compare(other.mName);
}

bool qname_t::operator==(const qname_t& other) const noexcept {
    if (&other == this)
        return true;
    return mHash == other.mHash && mName == other.mName && mNamespace == other.mNamespace;
}

std::uint64_t qname_t::_calc_hash(const namespace_t& ns, const symbol_t& name) noexcept {
    return ns.hash() * kQNameFactor + name.hash();
}

QTextStream& operator<<(QTextStream& stream, const qname_t& qname) { return stream << qname.str().q_str(); }

} // namespace jex
