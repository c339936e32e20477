#include <jex/types/binary.h>
#include <jex/types/primitive.h>
#include <jex/types/strings.h>

#include <QTextCodec>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace jex {

binary_t binary_t::operator+(const binary_t& other) const {
    QByteArray joined;
    joined.reserve(_b.size() + other._b.size());
    joined.append(_b);
    joined.append(other._b);
    return binary_t(std::move(joined));
}

void binary_t::resize(std::size_t size, unsigned char fill) {
    const int old = _b.size();
    _b.resize(static_cast<int>(size));
    if (_b.size() > old)
        std::memset(_b.data() + old, fill, static_cast<std::size_t>(_b.size() - old));
}

int binary_t::compare(const binary_t& other) const noexcept {
    if (this == &other)
        return 0;
    const std::size_t m = size();
    const std::size_t n = other.size();
    const std::size_t common = std::min(m, n);
    if (common != 0) {
        const int d = std::memcmp(_b.constData(), other._b.constData(), common);
        if (d != 0)
            return d < 0 ? -1 : 1;
    }
    return m < n ? -1 : (m > n ? 1 : 0);
}

std::size_t binary_t::hash() const noexcept {
    const std::size_t n = size();
    std::uint64_t h = static_cast<std::uint64_t>(n) * 56957u;
    const unsigned char* p = data();
    for (std::size_t i = 0, k = std::min<std::size_t>(n, 8); i < k; ++i)
        h = h * 11839u + p[i];
    return static_cast<std::size_t>(h);
}

string_t binary_t::hex_str() const {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    const int n = _b.size();
    QString text(n * 2, Qt::Uninitialized);
    QChar* out = text.data();
    const unsigned char* p = data();
    for (int i = 0; i < n; ++i) {
        *out++ = QChar(digits[p[i] >> 4]);
        *out++ = QChar(digits[p[i] & 0x0F]);
    }
    return string_t(std::move(text));
}

string_t binary_t::str(QTextCodec* codec) const {
    if (!codec)
        return strings::from_utf8(*this);
    return string_t(codec->toUnicode(_b.constData(), _b.size()));
}

string_t binary_t::toString(std::size_t offset, std::size_t len) const {
    // The range test must not wrap around, so it is spelled out rather than summed.
    if (offset > size() || len > size() - offset)
        assertion_failed(__FILE__, __LINE__, "offset + len <= size()");
    return string_t(QString::fromUtf8(_b.constData() + offset, static_cast<int>(len)));
}

binary_t binary_t::fromString(const string_t& text, QTextCodec* codec) {
    return fromString(text.c_str(), text.size(), codec);
}

binary_t binary_t::fromString(const char16_t* text, QTextCodec* codec) {
    return text ? fromString(text, std::char_traits<char16_t>::length(text), codec) : binary_t();
}

binary_t binary_t::fromString(const char16_t* text, std::size_t length, QTextCodec* codec) {
    if (!text || length == 0)
        return binary_t();
    const QChar* units = reinterpret_cast<const QChar*>(text);
    const int n = static_cast<int>(length);
    if (!codec)
        return binary_t(QString::fromRawData(units, n).toUtf8());
    return binary_t(codec->fromUnicode(units, n));
}

binary_t binary_t::fromBytes(const void* bytes, std::size_t length) {
    if (!bytes || length == 0)
        return binary_t();
    return binary_t(QByteArray(static_cast<const char*>(bytes), static_cast<int>(length)));
}

namespace {

// One view for both sub-range sources, so the check reads the same for either.
struct ByteView {
    const char* bytes;
    std::size_t count;
    std::size_t size() const noexcept { return count; }
};

binary_t subRange(const ByteView& bytes, std::size_t pos, std::size_t len) {
    if (len == 0 || (len == std::numeric_limits<std::size_t>::max() && bytes.size() == 0))
        return binary_t();
    JEX_ASSERT(pos < bytes.size());
    const std::size_t n = std::min(len, bytes.size() - pos);
    return binary_t(QByteArray(bytes.bytes + pos, static_cast<int>(n)));
}

} // namespace

binary_t binary_t::fromBytes(const std::vector<unsigned char>& bytes, std::size_t pos, std::size_t len) {
    return subRange({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, pos, len);
}

binary_t binary_t::fromBytes(const QByteArray& bytes, std::size_t pos, std::size_t len) {
    return subRange({bytes.constData(), static_cast<std::size_t>(bytes.size())}, pos, len);
}

binary_t binary_t::fromByteArrayConstructorParam(Primitive&& value) {
    std::uint64_t n;
    if (value.isInteger()) {
        n = static_cast<std::uint64_t>(value.getInteger());
    } else if (value.isNumber() && value.getNumber() >= 0.0 && value.getNumber() <= 18446744073709549568.0) {
        n = static_cast<std::uint64_t>(value.getNumber()); // NaN and infinities fail the test above
    } else {
        return std::move(value).toBinary();
    }
    const int width = n < 0x100u ? 1 : n < 0x10000u ? 2 : n < 0x100000000u ? 4 : 8;
    QByteArray bytes(width, Qt::Uninitialized);
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<char>(n >> (8 * i));
    return binary_t(std::move(bytes));
}

} // namespace jex
