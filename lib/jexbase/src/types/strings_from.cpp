#include <jex/types/strings.h>

#include <jex/types/binary.h>
#include <jex/types/codepage.h>

#include <QTextCodec>

#include <cstring>
#include <type_traits>

namespace jex {

namespace {

inline const QChar* qchars(const char16_t* units) noexcept { return reinterpret_cast<const QChar*>(units); }

// The digits of 0 to 99, two each.
constexpr char kDigitPairs[] = "0001020304050607080910111213141516171819"
                               "2021222324252627282930313233343536373839"
                               "4041424344454647484950515253545556575859"
                               "6061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Digits are written from the last one; the magnitude is taken as unsigned so that the most
// negative value of each width comes out right. ASCII digits read the same in every code page
// we use, so the text is built directly.
template <class T>
std::u16string_view integerUnits(T value, char16_t (&buffer)[24]) noexcept {
    using U = std::make_unsigned_t<T>;
    U magnitude = static_cast<U>(value);
    bool negative = false;
    if constexpr (std::is_signed_v<T>) {
        negative = value < 0;
        if (negative)
            magnitude = static_cast<U>(U(0) - magnitude);
    }
    char16_t* const end = buffer + sizeof(buffer) / sizeof(buffer[0]);
    char16_t* p = end;
    // Two digits per division: half the divisions of one digit at a time.
    while (magnitude >= 100) {
        const unsigned pair = static_cast<unsigned>(magnitude % 100) * 2;
        magnitude /= 100;
        *--p = static_cast<char16_t>(kDigitPairs[pair + 1]);
        *--p = static_cast<char16_t>(kDigitPairs[pair]);
    }
    if (magnitude >= 10) {
        const unsigned pair = static_cast<unsigned>(magnitude) * 2;
        *--p = static_cast<char16_t>(kDigitPairs[pair + 1]);
        *--p = static_cast<char16_t>(kDigitPairs[pair]);
    } else {
        *--p = static_cast<char16_t>(u'0' + magnitude);
    }
    if (negative)
        *--p = u'-';
    return std::u16string_view(p, static_cast<std::size_t>(end - p));
}

template <class T>
string_t integerText(T value) {
    char16_t buffer[24];
    const std::u16string_view units = integerUnits(value, buffer);
    return string_t(units.data(), static_cast<string_t::size_type>(units.size()));
}

} // namespace

string_t strings::from(const std::string& bytes) { return string_t(fromLocal8(bytes)); }

string_t strings::from(const char* bytes) {
    return bytes ? string_t(fromLocal8(bytes, std::strlen(bytes))) : string_t();
}

string_t strings::from(const char* bytes, std::size_t count) {
    return bytes && count ? string_t(fromLocal8(bytes, count)) : string_t();
}

string_t strings::from(const unsigned char* bytes, std::size_t count, QTextCodec* codec) {
    if (!bytes)
        return string_t();
    if (!codec)
        return from_utf8(bytes, count);
    return string_t(codec->toUnicode(reinterpret_cast<const char*>(bytes), static_cast<int>(count)));
}

string_t strings::from(const std::u16string& units) { return string_t(units); }

string_t strings::from(const std::wstring& units) { return string_t(QString::fromStdWString(units)); }

string_t strings::from(const char16_t* units) { return units ? string_t(units) : string_t(); }

string_t strings::from(const wchar_t* units) {
    return units ? string_t(QString::fromWCharArray(units)) : string_t();
}

string_t strings::from(const char16_t* units, std::size_t count) {
    return units && count ? string_t(QString(qchars(units), static_cast<int>(count))) : string_t();
}

string_t strings::from(const wchar_t* units, std::size_t count) {
    return units && count ? string_t(QString::fromWCharArray(units, static_cast<int>(count))) : string_t();
}

string_t strings::from(int value) { return integerText(value); }
string_t strings::from(unsigned int value) { return integerText(value); }
string_t strings::from(long value) { return integerText(value); }
string_t strings::from(unsigned long value) { return integerText(value); }
string_t strings::from(long long value) { return integerText(value); }
string_t strings::from(unsigned long long value) { return integerText(value); }

std::u16string_view strings::decimalUnits(long long value, char16_t (&buffer)[24]) noexcept {
    return integerUnits(value, buffer);
}

string_t strings::from_utf8(const std::string& bytes) {
    return string_t(QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())));
}

string_t strings::from_utf8(const QByteArray& bytes) {
    // QString's QByteArray overload stops at the first zero byte; byte strings may hold zeros.
    if (bytes.isNull())
        return string_t();
    return string_t(QString::fromUtf8(bytes.constData(), bytes.size()));
}

string_t strings::from_utf8(const char* bytes) { return string_t(QString::fromUtf8(bytes)); }

string_t strings::from_utf8(const char* bytes, std::size_t count) {
    return string_t(QString::fromUtf8(bytes, static_cast<int>(count)));
}

string_t strings::from_utf8(const unsigned char* bytes, std::size_t count) {
    return from_utf8(reinterpret_cast<const char*>(bytes), count);
}

string_t strings::from_utf8(const binary_t& bytes) { return from_utf8(*bytes); }

} // namespace jex
