#pragma once

#include <jex/types/assert.h>
#include <jex/types/string.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QTextCodec;

namespace jex {

class Primitive;

// The byte-string value of the system: exactly one implicitly shared QByteArray. Copies cost a
// reference-count change; writing through a non-const accessor detaches the copy.
class binary_t {
public:
    binary_t() noexcept = default;
    binary_t(const binary_t&) noexcept = default;
    binary_t(binary_t&&) noexcept = default;
    binary_t(const QByteArray& bytes) noexcept : _b(bytes) {}
    binary_t(QByteArray&& bytes) noexcept : _b(std::move(bytes)) {}
    ~binary_t() = default;

    binary_t& operator=(const binary_t&) noexcept = default;
    binary_t& operator=(binary_t&&) noexcept = default;
    binary_t& operator=(const QByteArray& bytes) noexcept {
        _b = bytes;
        return *this;
    }
    binary_t& operator=(QByteArray&& bytes) noexcept {
        _b = std::move(bytes);
        return *this;
    }

    // --- direct access to the byte array ---
    operator QByteArray&() noexcept { return _b; }
    operator const QByteArray&() const noexcept { return _b; }
    QByteArray* operator->() noexcept { return &_b; }
    const QByteArray* operator->() const noexcept { return &_b; }
    QByteArray& operator*() noexcept { return _b; }
    const QByteArray& operator*() const noexcept { return _b; }

    // --- size and elements ---
    std::size_t size() const noexcept { return static_cast<std::size_t>(_b.size()); }
    bool empty() const noexcept { return _b.isEmpty(); }
    unsigned char* data() { return reinterpret_cast<unsigned char*>(_b.data()); }
    const unsigned char* data() const noexcept { return reinterpret_cast<const unsigned char*>(_b.constData()); }
    unsigned char& operator[](std::size_t pos) { return data()[pos]; }
    const unsigned char& operator[](std::size_t pos) const noexcept { return data()[pos]; }
    unsigned char& at(std::size_t pos) {
        JEX_ASSERT(pos < size());
        return data()[pos];
    }
    const unsigned char& at(std::size_t pos) const {
        JEX_ASSERT(pos < size());
        return data()[pos];
    }

    // --- modification ---
    void append(const binary_t& other) { _b.append(other._b); }
    void append(const QByteArray& bytes) { _b.append(bytes); }
    void append(const void* bytes, std::size_t length) {
        _b.append(static_cast<const char*>(bytes), static_cast<int>(length));
    }
    binary_t& operator+=(const binary_t& other) {
        _b.append(other._b);
        return *this;
    }
    binary_t operator+(const binary_t& other) const;
    void clear() { _b.clear(); }
    void reserve(std::size_t capacity) { _b.reserve(static_cast<int>(capacity)); }
    void resize(std::size_t size) { _b.resize(static_cast<int>(size)); }
    void resize(std::size_t size, unsigned char fill);

    // --- comparison and hash ---
    // -1, 0 or 1: unsigned bytes over the common length, then the shorter one first.
    int compare(const binary_t& other) const noexcept;
    bool operator==(const binary_t& other) const noexcept { return _b == other._b; }
    bool operator!=(const binary_t& other) const noexcept { return _b != other._b; }
    bool operator<(const binary_t& other) const noexcept { return compare(other) < 0; }
    bool operator<=(const binary_t& other) const noexcept { return compare(other) <= 0; }
    bool operator>(const binary_t& other) const noexcept { return compare(other) > 0; }
    bool operator>=(const binary_t& other) const noexcept { return compare(other) >= 0; }
    // Reads the size and at most the first eight bytes.
    std::size_t hash() const noexcept;

    // --- text ---
    string_t hex_str() const;                       // upper-case, two digits a byte
    std::string native_str() const { return std::string(_b.constData(), size()); }
    string_t str(QTextCodec* codec = nullptr) const; // null codec: UTF-8
    string_t toString(std::size_t offset, std::size_t len) const; // that range as UTF-8

    static binary_t fromString(const string_t& text, QTextCodec* codec = nullptr); // null codec: UTF-8
    static binary_t fromString(const char16_t* text, QTextCodec* codec = nullptr);
    static binary_t fromString(const char16_t* text, std::size_t length, QTextCodec* codec = nullptr);

    // --- construction from bytes ---
    static binary_t fromBytes(const void* bytes, std::size_t length);
    // The bytes from pos on, at most len of them; a len of SIZE_MAX takes the rest.
    static binary_t fromBytes(const std::vector<unsigned char>& bytes, std::size_t pos, std::size_t len);
    static binary_t fromBytes(const QByteArray& bytes, std::size_t pos, std::size_t len);

    // The bytes the script's byte-array constructor makes of its one argument: an integer,
    // or a number from 0 to the largest double below 2^64, as the fewest little-endian bytes
    // of 1, 2, 4 or 8 that hold it (a negative integer as its two's complement); any other
    // value as its conversion to bytes.
    static binary_t fromByteArrayConstructorParam(Primitive&& value);

private:
    QByteArray _b;
};

} // namespace jex
