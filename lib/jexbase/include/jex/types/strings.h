#pragma once

#include <jex/types/string.h>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

class QTextCodec;

namespace jex {

class binary_t;

// Conversions of other values into text. Byte strings are read in the local 8-bit code page
// unless the name says UTF-8.
struct strings {
    static string_t from(const QString& s) { return string_t(s); }
    static string_t from(QString&& s) noexcept { return string_t(std::move(s)); }
    static string_t from(const std::string& bytes);
    static string_t from(const char* bytes);                    // up to the zero byte; null: null text
    static string_t from(const char* bytes, std::size_t count); // null or 0: null text
    static string_t from(const unsigned char* bytes, std::size_t count, QTextCodec* codec); // null codec: UTF-8
    static string_t from(const std::u16string& units);
    static string_t from(const std::wstring& units);
    static string_t from(const char16_t* units);                    // null: null text
    static string_t from(const wchar_t* units);                     // null: null text
    static string_t from(const char16_t* units, std::size_t count); // null or 0: null text
    static string_t from(const wchar_t* units, std::size_t count);  // null or 0: null text

    // Decimal digits without leading zeros, "-" in front of a negative value.
    static string_t from(int value);
    static string_t from(unsigned int value);
    static string_t from(long value);
    static string_t from(unsigned long value);
    static string_t from(long long value);
    static string_t from(unsigned long long value);
    // The units of from(long long) written into the end of `buffer`, with no text made.
    static std::u16string_view decimalUnits(long long value, char16_t (&buffer)[24]) noexcept;

    // Plain decimal notation, never an exponent: at most 15 significant integer-plus-fraction
    // digits for a double (6 for a float) without trailing zeros; beyond that the 16 (7) leading
    // digits followed by zeros. Not-a-number and the infinities give "nan", "inf" and "-inf".
    static string_t from(float value);
    static string_t from(double value);

    static string_t from_utf8(const std::string& bytes);
    static string_t from_utf8(const QByteArray& bytes); // every byte, also past a zero byte
    static string_t from_utf8(const char* bytes);       // up to the zero byte; null: null text
    static string_t from_utf8(const char* bytes, std::size_t count);
    static string_t from_utf8(const unsigned char* bytes, std::size_t count);
    static string_t from_utf8(const binary_t& bytes);
};

} // namespace jex
