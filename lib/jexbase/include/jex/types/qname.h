#pragma once

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QTextStream;

namespace jex {

class qname_t;

// A path of symbols ("a::b::c"). The hash is kept up to date by every change, so
// unequal namespaces usually differ in one 64-bit comparison.
class namespace_t {
public:
    namespace_t() noexcept = default;
    namespace_t(const namespace_t&) = default;
    namespace_t(namespace_t&&) noexcept = default;
    namespace_t& operator=(const namespace_t&) = default;
    namespace_t& operator=(namespace_t&&) noexcept = default;
    ~namespace_t() = default;

    namespace_t(const namespace_t& ns, const symbol_t& last);
    namespace_t(namespace_t&& ns, symbol_t&& last);
    namespace_t(const namespace_t& first, const namespace_t& second);
    namespace_t(namespace_t&& first, namespace_t&& second);

    // Parts separated by "::", or by dots after the last "::"; parts are new, not interned.
    static namespace_t fromString(const string_t& text);
    // The calling thread's cached namespace for a literal; valid until that thread ends.
    static const namespace_t& fromStringLiteral(const char16_t* text, std::size_t length);
    static namespace_t fromSymbols(std::vector<symbol_t>&& symbols);

    void append(const symbol_t& symbol);
    void append(symbol_t&& symbol);
    void append(const namespace_t& ns);
    void append(namespace_t&& ns);

    const symbol_t& at(std::size_t index) const { return mNS.at(index); }
    const symbol_t& operator[](std::size_t index) const noexcept { return mNS[index]; }
    const symbol_t& last() const;

    std::size_t size() const noexcept { return mNS.size(); }
    bool empty() const noexcept { return mNS.empty(); }
    std::size_t hash() const noexcept { return mHash; }

    namespace_t parent() const&;
    namespace_t parent() &&;
    void pop(std::size_t index);
    bool startsWith(const namespace_t& prefix) const noexcept;

    string_t str() const;
    string_t str(const string_t& separator) const;
    // A null separator joins the parts with nothing between them.
    string_t str(const char16_t* separator) const;

    qname_t to_qname() const&;
    qname_t to_qname() &&;
    std::vector<symbol_t> to_symbols() const& { return mNS; }
    std::vector<symbol_t> to_symbols() && { return std::move(mNS); }

    int compare(const namespace_t& other) const noexcept;
    bool operator==(const namespace_t& other) const noexcept;
    bool operator!=(const namespace_t& other) const noexcept { return !(*this == other); }
    bool operator<(const namespace_t& other) const noexcept { return compare(other) < 0; }
    bool operator<=(const namespace_t& other) const noexcept { return compare(other) <= 0; }
    bool operator>(const namespace_t& other) const noexcept { return compare(other) > 0; }
    bool operator>=(const namespace_t& other) const noexcept { return compare(other) >= 0; }

private:
    friend class qname_t;

    explicit namespace_t(std::vector<symbol_t>&& symbols) noexcept;
    static std::uint64_t _calc_hash(const std::vector<symbol_t>& symbols) noexcept;

    std::vector<symbol_t> mNS;
    std::uint64_t mHash = 0;
};

// A qualified name: a namespace part and a final name ("a::b::name").
class qname_t {
public:
    qname_t() noexcept = default;
    qname_t(const qname_t&) = default;
    qname_t(qname_t&&) noexcept = default;
    qname_t& operator=(const qname_t&) = default;
    qname_t& operator=(qname_t&&) noexcept = default;
    ~qname_t() = default;

    qname_t(const namespace_t& ns, const symbol_t& name);
    qname_t(namespace_t&& ns, symbol_t&& name);
    // The namespace's parts followed by the qualified name's namespace parts, then its name.
    qname_t(const namespace_t& ns, const qname_t& qname);
    qname_t(namespace_t&& ns, qname_t&& qname);

    // The last part is the name, the others the namespace part; no parts give the empty name.
    static qname_t fromString(const string_t& text);
    // The calling thread's cached qualified name for a literal; valid until that thread ends.
    static const qname_t& fromStringLiteral(const char16_t* text, std::size_t length);
    static qname_t fromSymbols(std::vector<symbol_t>&& symbols);
    static qname_t fromSymbols(const std::vector<symbol_t>& symbols);

    const namespace_t& ns() const noexcept { return mNamespace; }
    const symbol_t& name() const noexcept { return mName; }
    std::size_t hash() const noexcept { return mHash; }
    bool empty() const noexcept { return mNamespace.empty() && mName.empty(); }

    void popFromNS(std::size_t index);

    string_t str() const;
    string_t str(const string_t& separator) const;
    // A null separator means "::".
    string_t str(const char16_t* separator) const;

    namespace_t to_ns() const&;
    namespace_t to_ns() &&;
    std::vector<symbol_t> to_symbols() const&;
    std::vector<symbol_t> to_symbols() &&;

    int compare(const qname_t& other) const noexcept;
    bool operator==(const qname_t& other) const noexcept;
    bool operator!=(const qname_t& other) const noexcept { return !(*this == other); }
    bool operator<(const qname_t& other) const noexcept { return compare(other) < 0; }
    bool operator<=(const qname_t& other) const noexcept { return compare(other) <= 0; }
    bool operator>(const qname_t& other) const noexcept { return compare(other) > 0; }
    bool operator>=(const qname_t& other) const noexcept { return compare(other) >= 0; }

private:
    static std::uint64_t _calc_hash(const namespace_t& ns, const symbol_t& name) noexcept;

    namespace_t mNamespace;
    symbol_t mName;
    std::uint64_t mHash = 0;
};

QTextStream& operator<<(QTextStream& stream, const namespace_t& ns);
QTextStream& operator<<(QTextStream& stream, const qname_t& qname);

// For QHash keys: the low 32 bits of the cached hash plus the seed.
inline uint qHash(const qname_t& qname, uint seed = 0) noexcept {
    return static_cast<uint>(static_cast<std::uint32_t>(qname.hash()) + seed);
}

} // namespace jex

namespace std {
template <>
struct hash<jex::namespace_t> {
    size_t operator()(const jex::namespace_t& ns) const noexcept { return ns.hash(); }
};
template <>
struct hash<jex::qname_t> {
    size_t operator()(const jex::qname_t& qname) const noexcept { return qname.hash(); }
};
} // namespace std
