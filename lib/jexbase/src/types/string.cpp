#include <jex/types/string.h>

#include <jex/types/codepage.h>

#include <QDataStream>
#include <QTextStream>

#include <algorithm>
#include <climits>

namespace jex {

namespace {
// Qt takes positions as int; npos becomes -1, which Qt reads as "from the end".
inline int qpos(string_t::size_type pos) noexcept { return static_cast<int>(pos); }

inline string_t::size_type widen(int r) noexcept {
    return static_cast<string_t::size_type>(static_cast<std::int64_t>(r));
}

void checkRange(const string_t::const_iterator& first, const string_t::const_iterator& last) {
    first.checkSame(last);
    JEX_ASSERT(first <= last);
    first.checkValid();
}
} // namespace

string_t::string_t(const_iterator first, const_iterator last) {
    checkRange(first, last);
    // fromUtf16 honours a byte-order mark at the start of the range.
    _s = QString::fromUtf16(first._v->c_str() + first._p, static_cast<int>(last._p - first._p));
}

string_t& string_t::append(const_iterator first, const_iterator last) {
    checkRange(first, last);
    return append(QStringView(first._v->c_str() + first._p, static_cast<qsizetype>(last._p - first._p)));
}

string_t& string_t::erase(size_type pos, size_type count) {
    const int n = static_cast<int>(count);
    const int size = _s.size();
    if (pos >= static_cast<size_type>(size))
        return *this;
    const int p = static_cast<int>(pos);
    if (n == -1) {
        _s.truncate(p);
        return *this;
    }
    _s.remove(p, std::max(0, std::min(n, size - p)));
    return *this;
}

string_t::iterator string_t::erase(const_iterator it) {
    _s.remove(static_cast<int>(it._p), 1);
    return {this, it._p};
}

string_t::iterator string_t::erase(const_iterator first, const_iterator last) {
    first.checkSame(last);
    JEX_ASSERT(first <= last);
    _s.remove(static_cast<int>(first._p), static_cast<int>(last._p - first._p));
    return {this, first._p};
}

string_t string_t::substr(size_type pos, size_type len) const {
    const int n = len > static_cast<size_type>(INT_MAX) ? -1 : static_cast<int>(len);
    if (pos > static_cast<size_type>(INT_MAX))
        return string_t();
    return string_t(_s.mid(static_cast<int>(pos), n));
}

std::string string_t::toUtf8() const {
    const QByteArray b = _s.toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

std::string string_t::toStdString() const { return toLocal8(_s); }

string_t::size_type string_t::find(QStringView s, size_type pos) const noexcept {
    return widen(_s.indexOf(s, qpos(pos)));
}

string_t::size_type string_t::rfind(QStringView s, size_type pos) const noexcept {
    return widen(_s.lastIndexOf(s, qpos(pos)));
}

// The set searches follow the standard string's rules over the text up to its first zero unit.
string_t::size_type string_t::find_first_of(std::u16string_view set, size_type pos) const {
    return std::u16string_view(c_str()).find_first_of(set, pos);
}
string_t::size_type string_t::find_first_not_of(std::u16string_view set, size_type pos) const {
    return std::u16string_view(c_str()).find_first_not_of(set, pos);
}
string_t::size_type string_t::find_last_of(std::u16string_view set, size_type pos) const {
    return std::u16string_view(c_str()).find_last_of(set, pos);
}
string_t::size_type string_t::find_last_not_of(std::u16string_view set, size_type pos) const {
    return std::u16string_view(c_str()).find_last_not_of(set, pos);
}

int string_t::compare_case(const char16_t* a, size_type m, const char16_t* b, size_type n) noexcept {
    const size_type k = std::min(m, n);
    for (size_type i = 0; i < k; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return m < n ? -1 : (m > n ? 1 : 0);
}

int string_t::compare_nocase(const char16_t* a, size_type m, const char16_t* b, size_type n) noexcept {
    const size_type k = std::min(m, n);
    for (size_type i = 0; i < k; ++i) {
        const int d = int(lower_case(a[i])) - int(lower_case(b[i]));
        if (d != 0)
            return d;
    }
    return m < n ? -1 : (m > n ? 1 : 0);
}

bool string_t::equals_nocase(const char16_t* a, size_type m, const char16_t* b, size_type n) noexcept {
    if (m != n)
        return false;
    for (size_type i = 0; i < m; ++i) {
        if (a[i] != b[i] && lower_case(a[i]) != lower_case(b[i]))
            return false;
    }
    return true;
}

} // namespace jex

using jex::string_t;

QTextStream& operator<<(QTextStream& s, const string_t& v) { return s << v.q_str(); }

QTextStream& operator<<(QTextStream& s, const std::string& v) { return s << jex::fromLocal8(v); }

QTextStream& operator<<(QTextStream& s, const std::u16string& v) {
    return s << QStringView(v.data(), static_cast<qsizetype>(v.size())).toString();
}

QTextStream& operator<<(QTextStream& s, const std::wstring& v) { return s << QString::fromStdWString(v); }

QTextStream& operator<<(QTextStream& s, const char16_t* v) {
    if (v)
        s << string_t(v).q_str();
    return s;
}

QDataStream& operator<<(QDataStream& s, const std::string& v) { return s << jex::fromLocal8(v); }

QDataStream& operator<<(QDataStream& s, const std::u16string& v) { return s << string_t(v).q_str(); }

QDataStream& operator<<(QDataStream& s, const std::wstring& v) { return s << QString::fromStdWString(v); }

QDataStream& operator<<(QDataStream& s, const char16_t* v) {
    return s << (v ? string_t(v).q_str() : QString());
}

QDataStream& operator>>(QDataStream& s, std::string& v) {
    QString q;
    s >> q;
    v = string_t(q).toStdString();
    return s;
}

QDataStream& operator>>(QDataStream& s, std::u16string& v) {
    QString q;
    s >> q;
    v = string_t(q).toStdU16String();
    return s;
}

QDataStream& operator>>(QDataStream& s, std::wstring& v) {
    QString q;
    s >> q;
    v = q.toStdWString();
    return s;
}
