#pragma once

#include <jex/types/assert.h>
#include <jex/types/iterator.h>

#include <QHash>
#include <QString>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QTextStream;
class QDataStream;

namespace jex {

// The text value of the whole system: exactly one implicitly shared QString, with a
// standard-library shaped interface. Lengths and positions count UTF-16 units.
class string_t {
public:
    using size_type = std::uint64_t;
    using value_type = char16_t;
    using iterator = basic_iterator<string_t, char16_t>;
    using const_iterator = basic_iterator<const string_t, const char16_t>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    static constexpr size_type npos = ~size_type(0);

    // --- construction ---
    string_t() noexcept = default;
    string_t(const string_t&) noexcept = default;
    string_t(string_t&&) noexcept = default;
    string_t(const QString& s) noexcept : _s(s) {}
    string_t(QString&& s) noexcept : _s(std::move(s)) {}
    string_t(const std::u16string& s) : _s(qs(s.data(), s.size())) {}
    string_t(const char16_t* s) : _s(reinterpret_cast<const QChar*>(s), -1) {}
    string_t(const char16_t* s, size_type n) : _s(qs(s, n)) {}
    string_t(std::u16string_view s) : _s(qs(s.data(), s.size())) {}
    string_t(size_type count, char16_t ch) : _s(static_cast<int>(count), QChar(ch)) {}
    string_t(const_iterator first, const_iterator last);
    ~string_t() = default;

    string_t& operator=(const string_t&) noexcept = default;
    string_t& operator=(string_t&&) noexcept = default;
    string_t& operator=(const QString& s) {
        _s = s;
        return *this;
    }
    string_t& operator=(QString&& s) noexcept {
        _s = std::move(s);
        return *this;
    }
    string_t& operator=(const std::u16string& s) {
        _s = qs(s.data(), s.size());
        return *this;
    }
    string_t& operator=(const char16_t* s) {
        _s = QString(reinterpret_cast<const QChar*>(s), -1);
        return *this;
    }
    string_t& operator=(char16_t ch) {
        _s = QString(QChar(ch));
        return *this;
    }

    // --- conversions out ---
    QString& q_str() noexcept { return _s; }
    const QString& q_str() const noexcept { return _s; }
    operator QString&() noexcept { return _s; }
    operator const QString&() const noexcept { return _s; }
    QString& operator*() noexcept { return _s; }
    const QString& operator*() const noexcept { return _s; }
    QString* operator->() noexcept { return &_s; }
    const QString* operator->() const noexcept { return &_s; }
    // A view reads size() units and needs no terminator: the units where they lie, without
    // QString::utf16's out-of-line check for data that is not its own.
    operator std::u16string_view() const noexcept { return {units(_s), size()}; }

    const char16_t* c_str() const noexcept { return reinterpret_cast<const char16_t*>(_s.utf16()); }
    const char16_t* data() const noexcept { return c_str(); }
    char16_t* data() { return reinterpret_cast<char16_t*>(_s.data()); }

    std::string toStdString() const;  // local 8-bit code page
    std::string toUtf8() const;
    std::u16string toStdU16String() const { return std::u16string(c_str(), size()); }
    std::wstring toStdWString() const { return _s.toStdWString(); }

    // --- size and capacity ---
    size_type size() const noexcept { return static_cast<size_type>(_s.size()); }
    size_type length() const noexcept { return size(); }
    bool empty() const noexcept { return _s.isEmpty(); }
    size_type capacity() const noexcept { return static_cast<size_type>(_s.capacity()); }
    void reserve(size_type n) { _s.reserve(static_cast<int>(n)); }
    void shrink_to_fit() { _s.squeeze(); }
    void resize(size_type n) { _s.resize(static_cast<int>(n)); }
    void resize(size_type n, char16_t ch) { _s.resize(static_cast<int>(n), QChar(ch)); }
    void clear() noexcept { _s = QString(); }

    // --- element access ---
    char16_t& operator[](size_type pos) { return data()[pos]; }
    const char16_t& operator[](size_type pos) const noexcept { return c_str()[pos]; }
    char16_t& at(size_type pos) {
        JEX_ASSERT(pos < size());
        return data()[pos];
    }
    const char16_t& at(size_type pos) const {
        JEX_ASSERT(pos < size());
        return c_str()[pos];
    }
    char16_t& front() {
        JEX_ASSERT(!empty());
        return data()[0];
    }
    const char16_t& front() const {
        JEX_ASSERT(!empty());
        return c_str()[0];
    }
    char16_t& back() {
        JEX_ASSERT(!empty());
        return data()[size() - 1];
    }
    const char16_t& back() const {
        JEX_ASSERT(!empty());
        return c_str()[size() - 1];
    }

    // --- iterators ---
    iterator begin() noexcept { return {this, 0}; }
    iterator end() noexcept { return {this, size()}; }
    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, size()}; }
    const_iterator cbegin() const noexcept { return {this, 0}; }
    const_iterator cend() const noexcept { return {this, size()}; }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator crend() const noexcept { return const_reverse_iterator(begin()); }

    // --- modification ---
    string_t& append(const string_t& s) { return append(s._s); }
    string_t& append(const QString& s) {
        _s.append(s);
        return *this;
    }
    string_t& append(const std::u16string& s) { return append(s.data(), s.size()); }
    string_t& append(const char16_t* s) { return append(QStringView(s)); }
    string_t& append(const char16_t* s, size_type n) { return append(QStringView(s, static_cast<qsizetype>(n))); }
    string_t& append(size_type count, char16_t ch) { return append(QString(static_cast<int>(count), QChar(ch))); }
    string_t& append(const_iterator first, const_iterator last);

    string_t& operator+=(const string_t& s) { return append(s._s); }
    string_t& operator+=(const QString& s) { return append(s); }
    string_t& operator+=(const std::u16string& s) { return append(s); }
    string_t& operator+=(const char16_t* s) { return append(s); }
    string_t& operator+=(char16_t ch) {
        _s.append(QChar(ch));
        return *this;
    }

    void push_back(char16_t ch) { _s.append(QChar(ch)); }
    void pop_back() {
        JEX_ASSERT(!empty());
        _s.chop(1);
    }

    string_t& insert(size_type pos, const string_t& s) { return insert(pos, s._s); }
    string_t& insert(size_type pos, const QString& s) {
        _s.insert(static_cast<int>(pos), s);
        return *this;
    }
    string_t& insert(size_type pos, const std::u16string& s) { return insert(pos, s.data(), s.size()); }
    string_t& insert(size_type pos, const char16_t* s) { return insert(pos, string_t(s)._s); }
    string_t& insert(size_type pos, const char16_t* s, size_type n) { return insert(pos, qs(s, n)); }
    string_t& insert(size_type pos, char16_t ch) {
        _s.insert(static_cast<int>(pos), QChar(ch));
        return *this;
    }
    string_t& insert(size_type pos, size_type count, char16_t ch) {
        return insert(pos, QString(static_cast<int>(count), QChar(ch)));
    }

    string_t& erase(size_type pos = 0, size_type count = npos);
    iterator erase(const_iterator it);
    iterator erase(const_iterator first, const_iterator last);

    string_t& replace(size_type pos, size_type len, const string_t& s) {
        _s.replace(static_cast<int>(pos), static_cast<int>(len), s._s);
        return *this;
    }
    string_t& replace(size_type pos, size_type len, const char16_t* s) {
        return replace(pos, len, string_t(s));
    }
    string_t& replace(size_type pos, size_type len, const char16_t* s, size_type n) {
        _s.replace(static_cast<int>(pos), static_cast<int>(len), reinterpret_cast<const QChar*>(s),
                   static_cast<int>(n));
        return *this;
    }

    void swap(string_t& other) noexcept { _s.swap(other._s); }
    string_t substr(size_type pos = 0, size_type len = npos) const;

    // --- search (positions from the start position; npos when nothing is found) ---
    size_type find(const string_t& s, size_type pos = 0) const { return find(QStringView(s._s), pos); }
    size_type find(const QString& s, size_type pos = 0) const { return find(QStringView(s), pos); }
    size_type find(const std::u16string& s, size_type pos = 0) const { return find(sv(s.data(), s.size()), pos); }
    size_type find(const char16_t* s, size_type pos = 0) const { return find(QStringView(s), pos); }
    size_type find(const char16_t* s, size_type pos, size_type n) const { return find(sv(s, n), pos); }
    size_type find(char16_t ch, size_type pos = 0) const { return find(sv(&ch, 1), pos); }

    size_type rfind(const string_t& s, size_type pos = npos) const { return rfind(QStringView(s._s), pos); }
    size_type rfind(const QString& s, size_type pos = npos) const { return rfind(QStringView(s), pos); }
    size_type rfind(const std::u16string& s, size_type pos = npos) const { return rfind(sv(s.data(), s.size()), pos); }
    size_type rfind(const char16_t* s, size_type pos = npos) const { return rfind(QStringView(s), pos); }
    size_type rfind(const char16_t* s, size_type pos, size_type n) const { return rfind(sv(s, n), pos); }
    size_type rfind(char16_t ch, size_type pos = npos) const { return rfind(sv(&ch, 1), pos); }

#define JEX_STRING_SET_SEARCH(name, defpos)                                                          \
    size_type name(const string_t& s, size_type pos = defpos) const { return name(untilZero(s._s), pos); } \
    size_type name(const QString& s, size_type pos = defpos) const { return name(untilZero(s), pos); }    \
    size_type name(const std::u16string& s, size_type pos = defpos) const {                          \
        return name(std::u16string_view(s), pos);                                                    \
    }                                                                                                \
    size_type name(const char16_t* s, size_type pos = defpos) const {                                \
        return name(std::u16string_view(s), pos);                                                    \
    }                                                                                                \
    size_type name(const char16_t* s, size_type pos, size_type n) const {                            \
        return name(std::u16string_view(s, n), pos);                                                 \
    }                                                                                                \
    size_type name(char16_t ch, size_type pos = defpos) const { return name(std::u16string_view(&ch, 1), pos); } \
    size_type name(std::u16string_view set, size_type pos) const;

    JEX_STRING_SET_SEARCH(find_first_of, 0)
    JEX_STRING_SET_SEARCH(find_first_not_of, 0)
    JEX_STRING_SET_SEARCH(find_last_of, npos)
    JEX_STRING_SET_SEARCH(find_last_not_of, npos)
#undef JEX_STRING_SET_SEARCH

    // --- comparison: by raw UTF-16 unit values; "nocase" folds only A-Z ---
    int compare(const string_t& s) const noexcept { return compare_case(*this, s); }
    int compare(const QString& s) const noexcept { return compare_case(_s, s); }
    int compare(const std::u16string& s) const noexcept {
        return compare_case(c_str(), size(), s.data(), s.size());
    }
    int compare(const char16_t* s) const noexcept { return compare_case(c_str(), s); }

    static constexpr char16_t lower_case(char16_t c) noexcept {
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
    }
    static constexpr char16_t upper_case(char16_t c) noexcept {
        return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    }

    static int compare_case(const char16_t* a, size_type m, const char16_t* b, size_type n) noexcept;
    static int compare_nocase(const char16_t* a, size_type m, const char16_t* b, size_type n) noexcept;
    // Inline: every text comparison for equality (map keys, names) comes here, mostly with
    // lengths that differ or a few units to compare. Equal units are equal bytes: memcmp
    // compares them many at a time.
    static bool equals_case(const char16_t* a, size_type m, const char16_t* b, size_type n) noexcept {
        return m == n && (m == 0 || std::memcmp(a, b, m * sizeof(char16_t)) == 0);
    }
    static bool equals_nocase(const char16_t* a, size_type m, const char16_t* b, size_type n) noexcept;

#define JEX_STRING_COMPARE_FORMS(name, R)                                                             \
    static R name(const string_t& a, const string_t& b) noexcept {                                  \
        return name(units(a._s), a.size(), units(b._s), b.size());                                   \
    }                                                                                                \
    static R name(const QString& a, const QString& b) noexcept {                                    \
        return name(units(a), static_cast<size_type>(a.size()), units(b), static_cast<size_type>(b.size())); \
    }                                                                                                \
    static R name(const char16_t* a, const char16_t* b) noexcept {                                  \
        return name(a, std::char_traits<char16_t>::length(a), b, std::char_traits<char16_t>::length(b)); \
    }
    JEX_STRING_COMPARE_FORMS(compare_case, int)
    JEX_STRING_COMPARE_FORMS(compare_nocase, int)
    JEX_STRING_COMPARE_FORMS(equals_case, bool)
    JEX_STRING_COMPARE_FORMS(equals_nocase, bool)
#undef JEX_STRING_COMPARE_FORMS

    static int compare_case(char16_t a, char16_t b) noexcept { return int(a) - int(b); }
    static int compare_nocase(char16_t a, char16_t b) noexcept { return int(lower_case(a)) - int(lower_case(b)); }
    static bool equals_case(char16_t a, char16_t b) noexcept { return a == b; }
    static bool equals_nocase(char16_t a, char16_t b) noexcept { return lower_case(a) == lower_case(b); }

    // --- numeric text (strings_numeric.cpp) ---
    // A run of units inside the caller's text; an absent part is {nullptr, 0}.
    using span_t = std::pair<const char16_t*, std::size_t>;

    // Splits [sign] digits [. digits] [e|E [sign] digits] in place; sign is +1, -1 or 0.
    // Returns the index after the last part found.
    static size_type parseNumericalString(const char16_t* str, size_type len, int& sign,
                                          span_t& integer) noexcept;
    static size_type parseNumericalString(const char16_t* str, size_type len, int& sign, span_t& integer,
                                          bool& hasFraction, span_t& fraction, bool& hasExponent,
                                          int& exponentSign, span_t& exponent) noexcept;

    // The leading integer; 0 when there is none. Overflow keeps the wrapped value and is only
    // reported through the flag (which may be null).
    std::int64_t toInteger() const noexcept;
    static std::int64_t toInteger(const QString& s) noexcept;
    static std::int64_t toInteger(const char16_t* str) noexcept;
    static std::int64_t toInteger(const char16_t* str, size_type len, bool* overflow) noexcept;
    static std::int64_t toInteger(int sign, const span_t& digits, bool* overflow) noexcept;

    // The leading number as strtod reads it in the C locale; 0 when there is none, NaN when it
    // is too large for a double.
    double toNumber() const;
    static double toNumber(const QString& s);
    static double toNumber(const char16_t* str);
    static double toNumber(const char16_t* str, size_type len);

    // --- text utilities (strings_utils.cpp) ---
    std::vector<string_t> split(const string_t& separator, bool skipEmpty = false) const;
    std::vector<string_t> split(char16_t separator, bool skipEmpty = false) const;
    static string_t join(const string_t& separator, const std::vector<string_t>& items);
    static string_t join(const string_t& separator, std::vector<string_t>::const_iterator first,
                         std::vector<string_t>::const_iterator last);
    static string_t join(const string_t& separator, const string_t& prefix, const string_t& suffix,
                         const std::vector<string_t>& items, bool emptyWhenNone);
    string_t& replace_all(const string_t& before, const string_t& after);
    string_t& replace_all(char16_t before, char16_t after);
    static string_t& replace_all(string_t& target, const string_t& before, const string_t& after);
    static string_t& replace_all(string_t& target, char16_t before, char16_t after);
    static std::string& replace_all(std::string& target, const std::string& before, const std::string& after);
    static std::string& replace_all(std::string& target, char before, char after);
    string_t ellipsize(size_type maxLength, const string_t& ellipsis) const;
    string_t expandEnvironmentVariable() const;

private:
    static const char16_t* units(const QString& s) noexcept { return reinterpret_cast<const char16_t*>(s.constData()); }
    static QString qs(const char16_t* s, size_type n) {
        return QString(reinterpret_cast<const QChar*>(s), static_cast<int>(n));
    }
    static QStringView sv(const char16_t* s, size_type n) noexcept {
        return QStringView(s, static_cast<qsizetype>(n));
    }
    static std::u16string_view untilZero(const QString& s) noexcept {
        return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()));
    }
    string_t& append(QStringView s) {
        _s.append(s.data(), static_cast<int>(s.size()));
        return *this;
    }
    size_type find(QStringView s, size_type pos) const noexcept;
    size_type rfind(QStringView s, size_type pos) const noexcept;

    QString _s;
};

// --- concatenation ---
inline string_t operator+(const string_t& a, const string_t& b) { return string_t(a.q_str() + b.q_str()); }
inline string_t operator+(const string_t& a, const QString& b) { return string_t(a.q_str() + b); }
inline string_t operator+(const QString& a, const string_t& b) { return string_t(a + b.q_str()); }
inline string_t operator+(const string_t& a, const std::u16string& b) { return string_t(a).append(b); }
inline string_t operator+(const std::u16string& a, const string_t& b) { return string_t(a).append(b); }
inline string_t operator+(const string_t& a, const char16_t* b) { return string_t(a).append(b); }
inline string_t operator+(const char16_t* a, const string_t& b) { return string_t(a).append(b); }

// --- relational operators (by raw unit values) ---
namespace detail {
inline std::u16string_view units(const string_t& s) noexcept { return s; }
inline std::u16string_view units(const QString& s) noexcept {
    return {reinterpret_cast<const char16_t*>(s.constData()), static_cast<std::size_t>(s.size())};
}
inline std::u16string_view units(const std::u16string& s) noexcept { return s; }
inline std::u16string_view units(const char16_t* s) noexcept { return s; }
inline bool eq(std::u16string_view a, std::u16string_view b) noexcept {
    return string_t::equals_case(a.data(), a.size(), b.data(), b.size());
}
inline int cmp(std::u16string_view a, std::u16string_view b) noexcept {
    return string_t::compare_case(a.data(), a.size(), b.data(), b.size());
}
} // namespace detail

#define JEX_STRING_RELOPS(L, R)                                                                                        \
    inline bool operator==(L a, R b) noexcept { return detail::eq(detail::units(a), detail::units(b)); }             \
    inline bool operator!=(L a, R b) noexcept { return !detail::eq(detail::units(a), detail::units(b)); }            \
    inline bool operator<(L a, R b) noexcept { return detail::cmp(detail::units(a), detail::units(b)) < 0; }         \
    inline bool operator<=(L a, R b) noexcept { return detail::cmp(detail::units(a), detail::units(b)) <= 0; }       \
    inline bool operator>(L a, R b) noexcept { return detail::cmp(detail::units(a), detail::units(b)) > 0; }         \
    inline bool operator>=(L a, R b) noexcept { return detail::cmp(detail::units(a), detail::units(b)) >= 0; }
JEX_STRING_RELOPS(const string_t&, const string_t&)
JEX_STRING_RELOPS(const string_t&, const QString&)
JEX_STRING_RELOPS(const QString&, const string_t&)
JEX_STRING_RELOPS(const string_t&, const std::u16string&)
JEX_STRING_RELOPS(const std::u16string&, const string_t&)
JEX_STRING_RELOPS(const string_t&, const char16_t*)
JEX_STRING_RELOPS(const char16_t*, const string_t&)
#undef JEX_STRING_RELOPS

inline void swap(string_t& a, string_t& b) noexcept { a.swap(b); }

} // namespace jex

namespace std {
template <>
struct hash<jex::string_t> {
    size_t operator()(const jex::string_t& s) const noexcept {
        return static_cast<size_t>(static_cast<std::uint32_t>(qHash(s.q_str(), 0)));
    }
};
template <>
struct equal_to<jex::string_t> {
    bool operator()(const jex::string_t& a, const jex::string_t& b) const noexcept { return a == b; }
};
} // namespace std

// --- stream operators ---
QTextStream& operator<<(QTextStream& s, const jex::string_t& v);
QTextStream& operator<<(QTextStream& s, const std::string& v);
QTextStream& operator<<(QTextStream& s, const std::u16string& v);
QTextStream& operator<<(QTextStream& s, const std::wstring& v);
QTextStream& operator<<(QTextStream& s, const char16_t* v);
QDataStream& operator<<(QDataStream& s, const std::string& v);
QDataStream& operator<<(QDataStream& s, const std::u16string& v);
QDataStream& operator<<(QDataStream& s, const std::wstring& v);
QDataStream& operator<<(QDataStream& s, const char16_t* v);
QDataStream& operator>>(QDataStream& s, std::string& v);
QDataStream& operator>>(QDataStream& s, std::u16string& v);
QDataStream& operator>>(QDataStream& s, std::wstring& v);
